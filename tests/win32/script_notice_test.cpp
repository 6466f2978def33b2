// Save in the Windows program when command.bat cannot be started: the save stands, and the player
// gets the same plain message as on Linux, naming the script and the reason, before cmd is asked;
// cmd itself would say nothing the player sees. The window stays usable, and once the cause is
// gone the next Save starts the script through cmd.

#include "platform/command_interpreter.h"
#include "tests/support/notice_case.h"
#include "tests/support/utf8.h"
#include "tests/support/window_fixture.h"
#include "window/mainform.h"

#include <functional>
#include <optional>

namespace Korvo_settings {
namespace {

using namespace test_support;
using platform::MessageBox;

// A folder under `dir` whose command.bat has a full path of `length` characters, with a recorder
// of its starts in dir's record, made the working folder. Its names are Cyrillic: Windows counts
// UTF-16 characters.
void EnterFolderOfLength(const fs::path& dir, std::size_t length) {
    const std::wstring first(100, L'я');
    std::size_t taken = dir.wstring().size() + 1 + first.size() + 1 + 12;
    const std::wstring second(length - taken, L'я');
    const fs::path folder = dir / first / second;
    fs::create_directories(folder);
    InstallScriptRecorder(folder, dir / "opened");
    fs::current_path(folder);
}

class WindowsScriptNotice : public Window, public ::testing::WithParamInterface<NoticeCase> {
protected:
    // Saves through the window; returns the message that followed, which must be a plain one with
    // OK alone (never the error dialog), or nullopt when none did.
    std::optional<Dialog> Save(mainform& form) {
        std::optional<Dialog> seen;
        AnswerNextDialog([&](const Dialog& dialog) {
            seen = dialog;
            EXPECT_EQ(dialog.buttons, std::vector<std::string>{"OK"});
            return "OK";
        });
        Click(Find(form, "button1"));
        for (const Dialog& dialog : TakeUnansweredDialogs())
            ADD_FAILURE() << "a second dialog: " << dialog.title << ": " << dialog.text;
        return seen;
    }
};

TEST_P(WindowsScriptNotice, TellsWhyInAPlainMessageAndTheSaveStands) {
    GetParam().cause(dir_);
    const fs::path here = fs::current_path();
    ASSERT_FALSE(fs::exists(here / "settings.xml"));

    mainform form;
    Show(form);
    const std::optional<Dialog> notice = Save(form);

    ASSERT_TRUE(notice.has_value()) << "no message";
    EXPECT_EQ(notice->title, "command.bat");
    EXPECT_EQ(notice->spoken_text, "Файл \"" + Utf8(here / "settings.xml") +
                                       "\" сохранён.\n\n"
                                       "Не удалось запустить \"" +
                                       Utf8(here / "command.bat") + "\". " + GetParam().reason);
    EXPECT_EQ(ReadFile(here / "settings.xml"), ReadFixture("untouched.xml"));
    ExpectNothingStarted();
    ASSERT_FALSE(form.IsDisposed());

    GetParam().cure(dir_);
    EXPECT_FALSE(Save(form).has_value());
    const fs::path cured = fs::current_path();
    EXPECT_EQ(ReadFile(cured / "settings.xml"), ReadFixture("untouched.xml"));
    // cmd writes what its console's code page lacks as "?".
    std::string folder;
    for (const wchar_t c : cured.wstring())
        folder += c < 0x80 ? static_cast<char>(c) : '?';
    EXPECT_EQ(OpenerRecord(), std::vector<std::string>{"command.bat in " + folder});
}

const NoticeCase notices[] = {
    {"Missing", [](const fs::path& dir) { fs::remove(dir / "command.bat"); },
     [](const fs::path& dir) { InstallScriptRecorder(dir, dir / "opened"); },
     "В папке нет такого файла."},
    {"AFolderInItsPlace",
     [](const fs::path& dir) {
         fs::remove(dir / "command.bat");
         fs::create_directory(dir / "command.bat");
     },
     [](const fs::path& dir) {
         fs::remove(dir / "command.bat");
         InstallScriptRecorder(dir, dir / "opened");
     },
     "Это папка, а не файл."},
    // Start runs no file by a path longer than 259 characters (MAX_PATH less its closing null):
    // cmd, given one, says nothing the player sees and runs nothing.
    {"PathTooLongForWindows", [](const fs::path& dir) { EnterFolderOfLength(dir, 260); },
     [](const fs::path& dir) { EnterFolderOfLength(dir, 259); },
     "Путь к файлу слишком длинный для Windows: по такому пути Windows файлы не запускает. "
     "Сократите путь: переименуйте папки покороче или перенесите папку выше."},
    // A working folder of 250 letters: the save there works, and the script's notice is the one
    // the player meets.
    {"WorkingFolderOf250Letters", [](const fs::path& dir) { EnterFolderOfLength(dir, 250 + 12); },
     [](const fs::path& dir) { EnterFolderOfLength(dir, 259); },
     "Путь к файлу слишком длинный для Windows: по такому пути Windows файлы не запускает. "
     "Сократите путь: переименуйте папки покороче или перенесите папку выше."},
};

// cmd takes no network folder for its working folder ("UNC paths are not supported. Defaulting to
// Windows directory.") and would look for the script in C:\Windows: the player is told why and
// what to do, and cmd is not asked. Wine has no network folders to enter, so the script's path is
// given whole, in both of the forms Windows names such a folder by.
TEST(WindowsScriptInNetworkFolder, IsNotStartedAndThePlayerIsToldWhy) {
    for (const std::string path :
         {"\\\\NAS\\games\\Korvo\\command.bat", "\\\\?\\UNC\\NAS\\games\\Korvo\\command.bat"}) {
        const platform::CommandResult result = platform::System("start " + path);
        EXPECT_EQ(result.status, 127) << path;
        EXPECT_EQ(result.complaint,
                  "Не удалось запустить \"" + path +
                      "\". Это сетевая папка, а cmd не запускает файлы из сетевой папки (с путём "
                      "вида \\\\сервер\\папка). Подключите её как сетевой диск (в Проводнике: "
                      "«Подключить сетевой диск») и запустите программу с этого диска или "
                      "перенесите папку на свой диск.");
    }
}

INSTANTIATE_TEST_SUITE_P(Window, WindowsScriptNotice, ::testing::ValuesIn(notices),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Korvo_settings
