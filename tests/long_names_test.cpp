// A folder name of 120 letters without a blank, as a player may well have: the launcher's refusal
// and the save's error dialog show the whole message, inside the box, and the box inside the
// screen; a screen reader reads the message whole, without the box's line breaks.

#include "launcher/texts.h"
#include "platform/forms.h"
#include "tests/support/desktop_fonts.h"
#include "tests/support/driver.h"
#include "tests/support/utf8.h"
#include "tests/support/window_fixture.h"
#include "window/mainform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Korvo_settings {
namespace {

namespace fs = std::filesystem;
using namespace platform;
using namespace test_support;

// 120 letters, no blank.
const std::u8string long_name =
    u8"Сохранённые_настройки_Сохранённые_настройки_Сохранённые_настройки_"
    u8"Сохранённые_настройки_Сохранённые_настройки_Сохранённы";

bool Inside(const Rectangle& inner, const Rectangle& outer) {
    return inner.X >= outer.X && inner.Y >= outer.Y &&
           inner.X + inner.Width <= outer.X + outer.Width &&
           inner.Y + inner.Height <= outer.Y + outer.Height;
}

std::string Describe(const Rectangle& r) {
    return "(" + std::to_string(r.X) + ", " + std::to_string(r.Y) + ", " + std::to_string(r.Width) +
           " x " + std::to_string(r.Height) + ")";
}

// The box read as a screen reader reads it, and seen whole: the text it shows fits the room it
// shows it in, that room lies inside the box, the box inside the screen.
void ExpectWhole(const Dialog& seen, const std::string& message) {
    EXPECT_EQ(seen.spoken_text, message);
    EXPECT_LE(seen.text_needs.Width, seen.text_area.Width) << seen.text;
    EXPECT_LE(seen.text_needs.Height, seen.text_area.Height) << seen.text;
    EXPECT_TRUE(Inside(seen.text_area, seen.frame))
        << Describe(seen.text_area) << " in " << Describe(seen.frame);
    EXPECT_TRUE(Inside(seen.frame, {0, 0, seen.screen.Width, seen.screen.Height}))
        << Describe(seen.frame) << " on a screen of " << seen.screen.Width << " x "
        << seen.screen.Height;
}

// At the desktop's font and at a large one, which makes the name wider than many screens.
class LongName : public Window, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        Window::SetUp();
        PinDesktopFont(GetParam());
    }
};

TEST_P(LongName, TheLaunchersRefusalShowsItWhole) {
    // The launcher's own words, as its folder rules give them for a folder that is not there.
    const std::string message = launcher::texts::FolderRefused("/home/player/" + Utf8(long_name),
                                                               launcher::texts::folder_missing);
    Dialog seen;
    AnswerNextDialog([&](const Dialog& dialog) {
        seen = dialog;
        return "OK";
    });
    MessageBox::Show(message, launcher::texts::title);
    EXPECT_EQ(seen.title, launcher::texts::title);
    ExpectWhole(seen, message);
}

TEST_P(LongName, TheSaveErrorShowsItWhole) {
    const fs::path folder = dir_ / long_name;
    fs::create_directory(folder);
    fs::current_path(folder);
    std::ofstream("settings.xml") << "old";
    fs::permissions("settings.xml",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    mainform form;
    Show(form);
    Dialog seen;
    AnswerNextDialog([&](const Dialog& dialog) {
        seen = dialog;
        return "Продолжить";
    });
    Click(Find(form, "button1"));
    ExpectWhole(seen, "В программе произошла ошибка.\n«Продолжить» — вернуться к окну программы, "
                      "«Выход» — немедленно закрыть программу.\n\nНе удалось сохранить файл \"" +
                          Utf8(folder / "settings.xml") + "\": " + AccessDeniedReason() +
                          ": файл только для чтения.");
    fs::current_path(dir_);
}

INSTANTIATE_TEST_SUITE_P(Window, LongName, ::testing::Values("desktop", "DejaVu Sans 15 pt"),
                         [](const auto& info) {
                             return info.index == 0 ? "DesktopFont" : "LargeFont";
                         });

} // namespace
} // namespace Korvo_settings
