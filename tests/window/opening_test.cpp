// The window as it opens and as it closes: the design's texts, colours and lists, where the focus
// starts, and a close that writes nothing.

#include "tests/support/accepted_texts.h"
#include "tests/support/window_fixture.h"
#include "window/mainform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Korvo_settings {
namespace {

namespace fs = std::filesystem;
using namespace platform;
using namespace test_support;

TEST_F(Window, OpensWithTheInitialTextsAndTheFocusInWater) {
    mainform form;
    Show(form);
    for (const DesignedSelector& selector : designed_selectors) {
        const auto& box = Find<ComboBox>(form, selector.name);
        EXPECT_EQ(box.GetText(), selector.initial_text) << selector.name;
        EXPECT_EQ(box.GetItems(), OptionTexts(selector)) << selector.name;
        EXPECT_EQ(box.GetSelectedIndex(), selector.initial_row) << selector.name;
    }
    EXPECT_EQ(FocusedControlName(form), "water");
}

// Each control's text and colours, and the window's title, as the window's design gives them. The
// footer's text before its 74 blanks is our own.
struct Look {
    const char* name;
    std::string text;
    Color back;
    Color fore;
};

const Look looks[] = {
    {"label1", "Тени", Color::Default, Color::Default},
    {"label2", "Трава", Color::White, Color::Black},
    {"label3", "Текстуры", Color::Default, Color::Default},
    {"label4", "Вода", Color::White, Color::Black},
    {"label5", "Вер.синхр.", Color::Default, Color::Default},
    {"label6", "DirectX версия", Color::Default, Color::Default},
    {"label9", "Для Korvo" + std::string(74, ' ') + "korvo_settings v.1.0", Color::Transparent,
     Color::Default},
    {"button1", "Сохранить", Color::Default, Color::Default},
    {"about", "О программе", Color::Default, Color::Default},
};

TEST_F(Window, ShowsTheDesignsTextsAndColours) {
    mainform form;
    Show(form);
    EXPECT_EQ(form.GetText(), "korvo_settings");
    EXPECT_EQ(form.GetName(), "mainform");
    EXPECT_EQ(form.GetControls().size(), 15u);
    for (const Look& look : looks) {
        const Control& control = Find(form, look.name);
        EXPECT_EQ(control.GetText(), look.text) << look.name;
        EXPECT_EQ(control.GetBackColor(), look.back) << look.name;
        EXPECT_EQ(control.GetForeColor(), look.fore) << look.name;
    }
}

TEST_F(Window, ClosingEndsRunDisposesOnceAndWritesNothing) {
    mainform form;
    bool ran = false;
    RunWith(form, [&] {
        ran = true;
        EXPECT_EQ(FocusedControlName(form), "water");
        Close(form);
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(form.IsDisposed());
    form.Dispose();
    EXPECT_TRUE(form.IsDisposed());
    EXPECT_FALSE(fs::exists("settings.xml"));
    EXPECT_FALSE(fs::exists(dir_ / "opened"));
}

} // namespace
} // namespace Korvo_settings
