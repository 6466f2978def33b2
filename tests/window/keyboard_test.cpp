// The keyboard and the wheel in the window: the tab order, Enter and Escape that do nothing, and a
// wheel that turns no list it does not have the focus of.

#include "tests/support/accepted_texts.h"
#include "tests/support/window_fixture.h"
#include "window/mainform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Korvo_settings {
namespace {

namespace fs = std::filesystem;
using namespace platform;
using namespace test_support;

TEST_F(Window, TabAndShiftTabVisitTheControlsInTabOrderAndWrap) {
    mainform form;
    Show(form);
    const std::vector<std::string> forward = {"water",         "grass",   "texture",
                                              "shadow_enable", "button1", "vsync",
                                              "directx",       "about",   "water"};
    std::vector<std::string> seen = {FocusedControlName(form)};
    for (int i = 0; i < 8; ++i) {
        Press(Key::Tab);
        seen.push_back(FocusedControlName(form));
    }
    EXPECT_EQ(seen, forward);

    seen = {FocusedControlName(form)};
    for (int i = 0; i < 8; ++i) {
        Press(Key::ShiftTab);
        seen.push_back(FocusedControlName(form));
    }
    EXPECT_EQ(seen, std::vector<std::string>(forward.rbegin(), forward.rend()));
}

// Only the focused list shows its text selected, so the player sees where typing goes: after a
// whole round of Tab every list has had the focus once, and has given up its selection with it.
TEST_F(Window, AfterARoundOfTabOnlyTheFocusedListShowsItsTextSelected) {
    mainform form;
    Show(form);
    for (int i = 0; i < 8; ++i)
        Press(Key::Tab);
    ASSERT_EQ(FocusedControlName(form), "water");
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"shadow_enable", ""}, {"grass", ""}, {"texture", ""},
        {"water", "..."},      {"vsync", ""}, {"directx", ""}};
    for (const auto& [name, selected] : expected)
        EXPECT_EQ(SelectedText(Find<ComboBox>(form, name)), selected) << name;
}

// The wheel over a list that lacks the focus changes nothing: two notches over "texture", while
// "water" has the focus, change neither its text nor where the focus is. A player scrolling past
// must not change a setting unawares. (That the focused list still turns with the wheel is the
// Qt suite's: under Wine the editor of a list takes the wheel without turning it.)
TEST_F(Window, TheWheelOverAListWithoutTheFocusChangesNothing) {
    mainform form;
    Show(form);
    ASSERT_EQ(FocusedControlName(form), "water");
    Wheel(Find<ComboBox>(form, "texture"), -2);
    EXPECT_EQ(Find<ComboBox>(form, "texture").GetText(), "...");
    EXPECT_EQ(Find<ComboBox>(form, "texture").GetSelectedIndex(), -1);
    EXPECT_EQ(FocusedControlName(form), "water");
}

TEST_F(Window, EnterSavesNothingAndEscapeClosesNothing) {
    mainform form;
    Show(form);
    // Enter after a typed text must not add it to the list either.
    Type("Своё");
    for (const char* selector : {"water", "vsync", "directx"}) {
        TabTo(form, selector);
        Press(Key::Enter);
        Press(Key::Escape);
        EXPECT_EQ(FocusedControlName(form), selector);
    }
    EXPECT_EQ(Find<ComboBox>(form, "water").GetText(), "Своё");
    for (const DesignedSelector& selector : designed_selectors)
        EXPECT_EQ(Find<ComboBox>(form, selector.name).GetItems(), OptionTexts(selector));
    EXPECT_FALSE(fs::exists("settings.xml"));
    EXPECT_FALSE(form.IsDisposed());
}

} // namespace
} // namespace Korvo_settings
