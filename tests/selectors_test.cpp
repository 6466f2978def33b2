#include "settings/selectors.h"

#include <gtest/gtest.h>

#include <string>

namespace Korvo_settings {
namespace {

struct LookupCase {
    SelectorId id;
    std::string text;
    std::optional<std::string> line; // nullopt: not accepted
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << selectors()[c.id].name << " \"" << c.text << "\"";
}

class Lookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(Lookup, YieldsTheElementLineOrNothing) {
    const auto& c = GetParam();
    auto line = line_for(c.id, c.text);
    ASSERT_EQ(line.has_value(), c.line.has_value());
    if (line) {
        EXPECT_EQ(*line, *c.line);
    }
}

const std::string nbsp = "\xC2\xA0";

INSTANTIATE_TEST_SUITE_P(
    Texts, Lookup,
    ::testing::Values(
        // The value scales differ: shadows start at "Откл." = 0, the others at "Низкие" = 0.
        LookupCase{shadow_enable, "Низкие", R"(    <ShadowQuality value="1" />)"},
        LookupCase{grass, "Низкие", R"(    <GrassQuality value="0" />)"},
        LookupCase{texture, "Низкие", R"(    <TextureQuality value="0" />)"},
        LookupCase{water, "Низкие", R"(    <WaterQuality value="0" />)"},
        LookupCase{grass, "Ультра", R"(    <GrassQuality value="3" />)"},
        LookupCase{shadow_enable, "Очень высокие", R"(    <ShadowQuality value="3" />)"},
        LookupCase{vsync, "Вкл", R"(    <VSync value="1" />)"},
        LookupCase{vsync, "50%", R"(    <VSync value="2" />)"},
        LookupCase{directx, "10.1", R"(    <DX_Version value="1" />)"},
        LookupCase{directx, "11", R"(    <DX_Version value="2" />)"},
        // The unset text is accepted by five selectors, and not by vsync.
        LookupCase{directx, "...", R"(    <DX_Version value="0" />)"},
        LookupCase{vsync, "...", std::nullopt},
        // Only the exact text counts: case, blanks, a missing full stop, look-alike letters.
        LookupCase{grass, "низкие", std::nullopt}, LookupCase{grass, "Низкие ", std::nullopt},
        LookupCase{grass, " Низкие", std::nullopt},
        LookupCase{grass, "Очень" + nbsp + "высокие", std::nullopt},
        LookupCase{shadow_enable, "Откл", std::nullopt},
        LookupCase{shadow_enable, "\xE2\x80\xA6", std::nullopt}, // the ellipsis character
        LookupCase{water, "H\xD0\xB8\xD0\xB7\xD0\xBA\xD0\xB8\xD0\xB5", std::nullopt}, // Latin H
        LookupCase{directx, "10.0", std::nullopt}, LookupCase{directx, "", std::nullopt},
        LookupCase{directx, std::string("11\0", 3), std::nullopt},
        // A text belongs to its own selector only.
        LookupCase{grass, "Откл.", std::nullopt}, LookupCase{texture, "Ультра", std::nullopt},
        LookupCase{water, "Ультра", std::nullopt}));

// The unset text always means the setting's lowest value: the same line as the lowest option.
TEST(Selectors, UnsetTextYieldsTheLowestOptionsLine) {
    for (const auto& s : selectors()) {
        auto id = static_cast<SelectorId>(&s - selectors().data());
        if (s.initial_text != unset_text)
            continue;
        SCOPED_TRACE(std::string(s.name));
        EXPECT_EQ(line_for(id, unset_text), line_for(id, s.options.at(0)));
    }
}

// Every option the window offers must be accepted, and the list must not offer the unset text.
TEST(Selectors, EveryOptionIsAcceptedAndNoneIsTheUnsetText) {
    for (const auto& s : selectors()) {
        auto id = static_cast<SelectorId>(&s - selectors().data());
        SCOPED_TRACE(std::string(s.name));
        EXPECT_TRUE(line_for(id, s.initial_text).has_value());
        for (auto option : s.options) {
            EXPECT_TRUE(line_for(id, option).has_value()) << option;
            EXPECT_NE(option, unset_text);
        }
    }
}

} // namespace
} // namespace Korvo_settings
