#include "settings/selectors.h"
#include "tests/support/accepted_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// Every accepted text of every selector: the value scales differ (shadows start at "Откл." = 0,
// the others at "Низкие" = 0), the unset text yields the lowest value and vsync has none.
std::vector<LookupCase> AcceptedCases() {
    std::vector<LookupCase> cases;
    for (const test_support::AcceptedRow& row : test_support::accepted_rows)
        cases.push_back({row.selector, std::string(row.text), std::string(row.line)});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Accepted, Lookup, ::testing::ValuesIn(AcceptedCases()));

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, Lookup,
    ::testing::Values(
        // The unset text is accepted by five selectors (see accepted_texts.h), not by vsync.
        LookupCase{vsync, "...", std::nullopt},
        // Only the exact text counts: case, blanks, a missing full stop, look-alike letters.
        LookupCase{grass, "низкие", std::nullopt},
        LookupCase{grass, "Низкие ", std::nullopt},
        LookupCase{grass, " Низкие", std::nullopt},
        LookupCase{grass, "Очень" + nbsp + "высокие", std::nullopt},
        LookupCase{shadow_enable, "Откл", std::nullopt},
        LookupCase{shadow_enable, "\xE2\x80\xA6", std::nullopt}, // the ellipsis character
        LookupCase{water, "H\xD0\xB8\xD0\xB7\xD0\xBA\xD0\xB8\xD0\xB5", std::nullopt}, // Latin H
        LookupCase{directx, "10.0", std::nullopt},
        LookupCase{directx, "", std::nullopt},
        LookupCase{directx, std::string("11\0", 3), std::nullopt},
        // A text must be the whole accepted text, not one that starts or ends with it.
        LookupCase{directx, "10.11", std::nullopt},
        LookupCase{directx, "1", std::nullopt},
        LookupCase{shadow_enable, "Откл.Откл.", std::nullopt},
        // A text belongs to its own selector only.
        LookupCase{grass, "Откл.", std::nullopt},
        LookupCase{texture, "Ультра", std::nullopt},
        LookupCase{water, "Ультра", std::nullopt}));
// clang-format on

using test_support::designed_selectors;
using test_support::DesignedSelector;

// The unset text always means the setting's lowest value: the same line as the lowest option.
TEST(Selectors, UnsetTextYieldsTheLowestOptionsLine) {
    for (const DesignedSelector& design : designed_selectors) {
        if (design.initial_text != "...")
            continue;
        SCOPED_TRACE(design.name);
        EXPECT_EQ(line_for(design.id, "..."), design.unset_line);
        EXPECT_EQ(line_for(design.id, design.options.at(0).text), design.unset_line);
    }
}

// Every option the window offers must be accepted, and the list must not offer the unset text.
TEST(Selectors, EveryOptionIsAcceptedAndNoneIsTheUnsetText) {
    ASSERT_EQ(selectors().size(), std::size(designed_selectors));
    for (const DesignedSelector& design : designed_selectors) {
        const Selector& selector = selectors()[design.id];
        SCOPED_TRACE(design.name);
        EXPECT_EQ(selector.name, design.name);
        EXPECT_EQ(selector.caption, design.caption);
        const std::vector<std::string> offered(selector.options.begin(), selector.options.end());
        EXPECT_EQ(offered, test_support::OptionTexts(design));
        EXPECT_EQ(selector.initial_text, design.initial_text);
        EXPECT_TRUE(line_for(design.id, design.initial_text).has_value());
        for (const test_support::DesignedOption& option : design.options)
            EXPECT_TRUE(line_for(design.id, option.text).has_value()) << option.text;
        EXPECT_EQ(std::count(offered.begin(), offered.end(), "..."), 0);
    }
}

} // namespace
} // namespace Korvo_settings
