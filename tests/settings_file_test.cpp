#include "settings/settings_file.h"
#include "tests/support/accepted_texts.h"
#include "tests/support/file_shape.h"
#include "tests/support/read_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Korvo_settings {
namespace {

std::string ReadFixture(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(KORVO_FIXTURES) / name;
    EXPECT_TRUE(std::filesystem::exists(path)) << name;
    return test_support::ReadFile(path);
}

struct FixtureCase {
    const char* fixture;
    SelectorTexts texts;
};

class Bytes : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(Bytes, MatchTheFixture) {
    EXPECT_EQ(settings_file_bytes(GetParam().texts), ReadFixture(GetParam().fixture));
}

// Order of texts: shadow_enable, grass, texture, water, vsync, directx.
INSTANTIATE_TEST_SUITE_P(
    Choices, Bytes,
    ::testing::Values(
        FixtureCase{"untouched.xml", {"...", "...", "...", "...", "Откл.", "..."}},
        FixtureCase{"highest.xml",
                    {"Очень высокие", "Ультра", "Очень высокие", "Очень высокие", "50%", "11"}},
        // grass, water and vsync show texts they do not accept: their slots stay empty lines.
        FixtureCase{"mixed.xml", {"Низкие", "низкие", "Высокие", "Ультра", "...", "10.1"}}),
    [](const auto& info) {
        std::string name = info.param.fixture;
        return name.substr(0, name.find('.'));
    });

// The rules every file must keep, for any texts: 72 lines, one bare LF as line 2, CR LF after all
// others and nothing after the last, ASCII only.
void ExpectWellFormed(const std::string& bytes) {
    const test_support::FileShape shape = test_support::MeasureFile(bytes);
    EXPECT_EQ(shape.lf, 72u);
    EXPECT_EQ(bytes.find("?>\r\n\n<Settings>\r\n"),
              std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"").size());
    EXPECT_EQ(shape.crlf, 71u);
    EXPECT_EQ(shape.cr, 71u);
    EXPECT_TRUE(bytes.ends_with("</Settings>\r\n"));
    EXPECT_TRUE(shape.ascii);
}

// Every combination of accepted texts gives the untouched file with the chosen lines in their
// slots, so the same length, since all lines of one selector are equally long; an unaccepted text
// leaves that selector's slot an empty line and shortens the file by exactly that line.
TEST(SettingsFile, EveryAcceptedCombinationHasTheSameShape) {
    using test_support::accepted_rows;
    using test_support::WithSlotLines;
    const std::string untouched = ReadFixture("untouched.xml");
    const std::size_t full = untouched.size();
    std::size_t combinations = 0;
    SelectorTexts texts;
    std::array<std::string_view, selector_count> lines;
    auto recurse = [&](auto&& self, std::size_t slot) -> void {
        if (slot == selector_count) {
            auto bytes = settings_file_bytes(texts);
            ASSERT_EQ(bytes.size(), full);
            ASSERT_EQ(bytes, WithSlotLines(untouched, lines))
                << texts[0] << ", " << texts[1] << ", " << texts[2] << ", " << texts[3] << ", "
                << texts[4] << ", " << texts[5];
            ++combinations;
            return;
        }
        for (const auto& row : accepted_rows) {
            if (row.selector != slot)
                continue;
            texts[slot] = row.text;
            lines[slot] = row.line;
            self(self, slot + 1);
        }
    };
    recurse(recurse, 0);
    EXPECT_EQ(combinations, 5u * 5 * 4 * 4 * 3 * 4);
    ExpectWellFormed(settings_file_bytes(texts));

    for (std::size_t slot = 0; slot < selector_count; ++slot) {
        SelectorTexts one_bad = {"...", "...", "...", "...", "Откл.", "..."};
        one_bad[slot] = "нет такого";
        auto bytes = settings_file_bytes(one_bad);
        ExpectWellFormed(bytes);
        std::array<std::string_view, selector_count> expected = test_support::untouched_lines;
        expected[slot] = "";
        EXPECT_EQ(bytes.size(), full - test_support::untouched_lines[slot].size()) << slot;
        EXPECT_EQ(bytes, WithSlotLines(untouched, expected)) << slot;
    }
}

TEST(SettingsFile, HostileTextsNeverReachTheFile) {
    const std::string every_slot_empty =
        test_support::WithSlotLines(ReadFixture("untouched.xml"), {"", "", "", "", "", ""});
    const std::string huge(100000, 'x');
    for (const std::string& text :
         {huge, std::string("\r\n</Settings>"), std::string("\0...", 4),
          std::string("\xF0\x9F\x8E\xAE"), std::string("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"),
          std::string("\xFF\xFE")}) {
        SelectorTexts texts;
        texts.fill(text);
        auto bytes = settings_file_bytes(texts);
        ExpectWellFormed(bytes);
        // Not accepted anywhere: every slot is an empty line, nothing of the text gets in.
        EXPECT_EQ(bytes, every_slot_empty);
    }
}

} // namespace
} // namespace Korvo_settings
