// Save: what the player picks or types is written as the game's file, and the script is started.

#include "tests/support/accepted_texts.h"
#include "tests/support/window_fixture.h"
#include "window/mainform.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace Korvo_settings {
namespace {

using namespace platform;
using namespace test_support;

// What the player does in one selector: arrow keys ('D' down, 'U' up), then typed text.
struct Step {
    const char* selector;
    const char* keys;
    const char* typed;
    const char* shown; // the text the selector shows afterwards
};

enum class SaveBy { Mouse, Space };

struct SaveCase {
    const char* fixture;
    std::vector<Step> steps;
    SaveBy save_by;
};

void PrintTo(const SaveCase& save_case, std::ostream* out) {
    *out << save_case.fixture;
}

class Saving : public Window, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(Saving, WritesTheChosenTextsAndStartsTheScript) {
    mainform form;
    Show(form);
    for (const Step& step : GetParam().steps) {
        TabTo(form, step.selector);
        for (const char* key = step.keys; *key; ++key)
            Press(*key == 'D' ? Key::Down : Key::Up);
        if (*step.typed)
            Type(step.typed);
        EXPECT_EQ(Find<ComboBox>(form, step.selector).GetText(), step.shown) << step.selector;
    }
    // Leaving each selector must not change what it shows or what its list holds.
    for (const Step& step : GetParam().steps)
        EXPECT_EQ(Find<ComboBox>(form, step.selector).GetText(), step.shown) << step.selector;
    for (const DesignedSelector& selector : designed_selectors)
        EXPECT_EQ(Find<ComboBox>(form, selector.name).GetItems(), OptionTexts(selector));

    if (GetParam().save_by == SaveBy::Mouse) {
        Click(Find(form, "button1"));
    } else {
        TabTo(form, "button1");
        Press(Key::Space);
    }
    EXPECT_EQ(Saved(), ReadFixture(GetParam().fixture));
    EXPECT_EQ(OpenerRecord(), Started("command.bat"));
    EXPECT_FALSE(form.IsDisposed());
}

INSTANTIATE_TEST_SUITE_P(
    Window, Saving,
    ::testing::Values(
        SaveCase{"untouched.xml", {}, SaveBy::Mouse},
        // The first Down picks the first option; Down past the end stays on the last one.
        SaveCase{"highest.xml",
                 {{"water", "DDD", "", "Очень высокие"},
                  {"grass", "DDDDD", "", "Ультра"},
                  {"texture", "DDD", "", "Очень высокие"},
                  {"shadow_enable", "DDDD", "", "Очень высокие"},
                  {"vsync", "DD", "", "50%"},
                  {"directx", "DDDUD", "", "11"}},
                 SaveBy::Space},
        // Typed texts stay exactly as typed, even one that differs from an option only in the
        // case of a letter, and none of them joins a list.
        SaveCase{"mixed.xml",
                 {{"water", "", "Ультра", "Ультра"},
                  {"grass", "", "низкие", "низкие"},
                  {"texture", "DD", "", "Высокие"},
                  {"shadow_enable", "DD", "", "Низкие"},
                  {"vsync", "", "...", "..."},
                  {"directx", "DD", "", "10.1"}},
                 SaveBy::Space}),
    [](const auto& info) {
        std::string name = info.param.fixture;
        return name.substr(0, name.find('.'));
    });

} // namespace
} // namespace Korvo_settings
