// Whatever a player puts into the selectors — a pasted novel, control characters, emoji,
// right-to-left text, near misses of an option — Save must neither crash nor hang, and the file
// must keep its byte rules: 72 lines, CR LF after all but the bare LF of line 2, ASCII only, the
// slot of every selector showing a text it does not accept left empty.

#include "platform/forms.h"
#include "settings/settings_file.h"
#include "tests/support/accepted_texts.h"
#include "tests/support/driver.h"
#include "tests/support/file_shape.h"
#include "tests/support/window_fixture.h"
#include "window/mainform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvo_settings {
namespace {

using namespace platform;
using namespace test_support;

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// How a text reaches a selector: set through the toolkit as a paste would, or typed key by key.
enum class By { Set, Typed };

struct Entry {
    const char* selector;
    By by;
    std::string text;
};

struct BadInput {
    const char* name;
    std::vector<Entry> entries;
    // Counted by hand from the texts, not by the program's table: slots left empty in the file.
    int empty_slots;
    // The line each slot must hold, by selector ("" for an empty line), written out by hand.
    std::array<std::string_view, selector_count> lines{};
};

void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.name;
}

const BadInput bad_inputs[] = {
    {"HundredThousandCharacters",
     {{"shadow_enable", By::Set, std::string(100000, 'x')},
      {"grass", By::Set, Repeat("Ультра", 100000 / 6)},
      {"texture", By::Set, "Высокие" + std::string(99993, ' ')},
      {"water", By::Typed, Repeat("Вода ", 60)},
      {"directx", By::Typed, Repeat("10.1", 50)}},
     5,
     {"", "", "", "", R"(    <VSync value="0" />)", ""}},
    {"ControlCharacters",
     {{"shadow_enable", By::Set, "Низкие\t"},
      {"grass", By::Set, "Ультра\r\n"},
      {"texture", By::Set, "\nВысокие"},
      {"water", By::Set, "Очень\rвысокие"},
      {"vsync", By::Set, std::string("\x01\x02\x1b\x7f", 4)},
      {"directx", By::Set,
       "1\x08"
       "1"}},
     6},
    {"EmojiAndRightToLeft",
     {{"shadow_enable", By::Set, "Высокие 🎮"},
      {"grass", By::Set, "👍🏽👨‍👩‍👧"},
      {"texture", By::Set, "עברית ‏Высокие"},
      {"water", By::Set, "\u202eеикосыВ"},
      {"vsync", By::Typed, "العربية"},
      {"directx", By::Typed, "١١"}},
     6},
    // Near misses stay near misses: case, a blank before, after or inside, and Latin letters that
    // look like Cyrillic ones (o, e, c, B, a) or a digit that looks like a letter.
    {"NearMisses",
     {{"shadow_enable", By::Typed, "откл."},
      {"grass", By::Typed, "УЛЬТРА"},
      {"texture", By::Set, " Высокие"},
      {"water", By::Set, "Высокие "},
      {"vsync", By::Typed, "Bкл"},
      {"directx", By::Set, "1 0"}},
     6},
    {"LookAlikeLetters",
     {{"shadow_enable", By::Set, "Oткл."},
      {"grass", By::Set, "Bысокие"},
      {"texture", By::Set, "Очень высокиe"},
      {"water", By::Set, "Низкиe"},
      {"vsync", By::Set, "5O%"},
      {"directx", By::Set, "l0"}},
     6},
    // Blanks, an empty text, and the exact options between them: only the exact ones count.
    {"BlanksBesideExactOptions",
     {{"shadow_enable", By::Set, ""},
      {"grass", By::Typed, "Ультра"},
      {"texture", By::Set, "   "},
      {"water", By::Set, "Очень высокие"},
      {"vsync", By::Set, "Вкл\u00a0"},
      {"directx", By::Typed, "11"}},
     3,
     {"", R"(    <GrassQuality value="3" />)", "", R"(    <WaterQuality value="2" />)", "",
      R"(    <DX_Version value="2" />)"}},
};

class BadInputs : public Window, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputs, SaveKeepsTheFileRules) {
    mainform form;
    Show(form);
    for (const Entry& entry : GetParam().entries) {
        if (entry.by == By::Set) {
            Find<ComboBox>(form, entry.selector).SetText(entry.text);
        } else {
            TabTo(form, entry.selector);
            Type(entry.text);
        }
        ProcessEvents();
    }
    // A typed or pasted text reaches the selector unchanged (a toolkit may cut a very long one,
    // never change what it keeps).
    for (const Entry& entry : GetParam().entries) {
        const std::string now = Find<ComboBox>(form, entry.selector).GetText();
        EXPECT_FALSE(now.empty() && !entry.text.empty()) << entry.selector;
        EXPECT_EQ(entry.text.substr(0, now.size()), now) << entry.selector;
    }

    Click(Find(form, "button1"));
    ASSERT_FALSE(form.IsDisposed());

    const std::string saved = Saved();
    EXPECT_EQ(saved, WithSlotLines(ReadFile(fs::path(KORVO_FIXTURES) / "untouched.xml"),
                                   GetParam().lines));
    // The byte rules themselves, counted from the bytes rather than trusted to the line table.
    const FileShape shape = MeasureFile(saved);
    EXPECT_EQ(shape.lf, 72u);
    EXPECT_EQ(shape.cr, 71u);
    EXPECT_EQ(shape.crlf, 71u);
    EXPECT_EQ(shape.bare_lf_line, 2u);
    EXPECT_EQ(shape.empty_lines, static_cast<std::size_t>(GetParam().empty_slots));
    EXPECT_TRUE(shape.ascii);
    // The save went through to the end: only then is the script started.
    EXPECT_EQ(OpenerRecord(), Started("command.bat"));
}

INSTANTIATE_TEST_SUITE_P(Window, BadInputs, ::testing::ValuesIn(bad_inputs),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Korvo_settings
