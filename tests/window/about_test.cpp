// The About message: its text exactly as the design gives it, only OK, no icon, and a window
// that takes keys again however the message is answered.

#include "tests/support/window_fixture.h"
#include "window/mainform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace Korvo_settings {
namespace {

namespace fs = std::filesystem;
using namespace platform;
using namespace test_support;

// The About text as the window's design gives it: bare line feeds, the blanks around them included.
const std::string about_text =
    "Данная программа позволяет изменять настройки игры Korvo не заходя в саму игру. \n\n \n\n\n "
    "Инструкция:  \n Всё очень просто.\n 1.Выбираем те настройки, которые нам нужны. \n 2.Жмём на "
    "кнопку Сохранить. \n 3.Готово! \n \n Внимание! Ваши старые настройки стираются. Так что "
    "сделайте копию файла настроек. \nВерсия: 1.0";

TEST_F(Window, AboutShowsItsTextAsGivenWithOnlyOkAndNoIcon) {
    mainform form;
    Show(form);
    Dialog seen;
    AnswerNextDialog([&](const Dialog& dialog) {
        seen = dialog;
        return "OK";
    });
    TabTo(form, "about");
    Press(Key::Space);

    EXPECT_EQ(seen.title, "О программе");
    EXPECT_EQ(seen.text, about_text);
    EXPECT_EQ(std::count(seen.text.begin(), seen.text.end(), '\n'), 12);
    EXPECT_NE(seen.text.find("игру. \n\n \n\n\n Инструкция:  \n"), std::string::npos);
    EXPECT_EQ(seen.buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(seen.has_icon);
    EXPECT_EQ(FocusedControlName(form), "about");
    EXPECT_FALSE(fs::exists("settings.xml"));
}

// The About message goes away however the player answers it, and the window is usable after.
class AboutCloses : public Window, public ::testing::WithParamInterface<Answer> {};

TEST_P(AboutCloses, AndTheWindowTakesKeysAgain) {
    mainform form;
    Show(form);
    bool asked = false;
    AnswerNextDialog([&](const Dialog&) {
        asked = true;
        return GetParam();
    });
    TabTo(form, "about");
    Press(Key::Space);
    EXPECT_TRUE(asked);
    ASSERT_FALSE(form.IsDisposed());
    Press(Key::Tab);
    EXPECT_EQ(FocusedControlName(form), "water");
}

INSTANTIATE_TEST_SUITE_P(Window, AboutCloses,
                         ::testing::Values(Answer("OK"), Answer(Answer::By::Escape),
                                           Answer(Answer::By::Enter), Answer(Answer::By::CloseBox)),
                         [](const auto& info) { return AnswerName(info.param); });

} // namespace
} // namespace Korvo_settings
