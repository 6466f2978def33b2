// Save on Linux when command.bat cannot be started: the save stands, and the player gets a plain
// message naming the script and the reason, as a command interpreter tells of a command it cannot
// run, never the program's error dialog. The window stays usable, and once the cause is gone the
// next Save saves and starts the script. The suite runs as nobody (tests/CMakeLists.txt), since
// root reads a file whatever its mode.

#include "tests/posix/script_start_fixture.h"
#include "tests/support/notice_case.h"

#include <functional>
#include <unistd.h>

namespace Korvo_settings {
namespace {

using namespace script_tests;
using test_support::NoticeCase;

void WithWine(const fs::path& dir) {
    ::setenv("PATH", (dir / "W").c_str(), 1);
}

void WriteScript(const fs::path& dir) {
    std::ofstream(dir / "command.bat") << "@echo off\r\n";
}

// Enters a folder under `dir` whose command.bat Wine names by a Windows path of `length`
// characters, "Z:" and the Unix path with backslashes, in a prefix of the folder's own. Its names
// are Cyrillic, two bytes a letter: Wine counts characters, not bytes.
void EnterFolderForWine(const fs::path& dir, std::size_t length) {
    const fs::path prefix = dir / "prefix";
    fs::create_directories(prefix / "drive_c");
    fs::create_directories(prefix / "dosdevices");
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
    fs::create_directory_symlink("/", prefix / "dosdevices" / "z:");
    ::setenv("WINEPREFIX", prefix.c_str(), 1);
    const std::string letter = "я";
    std::string first;
    for (int i = 0; i < 100; ++i)
        first += letter;
    // The test's own folder has an ASCII name: a character a byte.
    const std::string start = dir.string() + "/" + first + "/";
    std::size_t taken = 2 + start.size() - 100 + std::string("/command.bat").size();
    std::string second;
    while (taken < length) {
        second += letter;
        ++taken;
    }
    fs::create_directories(start + second);
    fs::current_path(start + second);
    WriteScript(fs::current_path());
}

// The same folder, its last name one letter shorter.
void ShortenFolderByOneLetter(const fs::path&) {
    const fs::path here = fs::current_path();
    std::string name = here.filename().string();
    name.resize(name.size() - std::string("я").size());
    fs::rename(here, here.parent_path() / name);
    fs::current_path(here.parent_path() / name);
}

// A Wine prefix in `dir` made for `arch` ("win32" or "win64"), its registry's header as Wine
// writes it, and named by WINEPREFIX.
void UsePrefixFor(const fs::path& dir, const std::string& arch) {
    const fs::path prefix = dir / "prefix";
    fs::create_directories(prefix);
    std::ofstream(prefix / "system.reg") << "WINE REGISTRY Version 2\n"
                                            ";; All keys relative to \\\\Machine\n\n"
                                            "#arch="
                                         << arch << "\n\n[Software\\\\Classes] 1700000000\n";
    ::setenv("WINEPREFIX", prefix.c_str(), 1);
}

// The reason, "{dir}" in it standing for the test's folder.
std::string ReasonIn(const fs::path& dir, std::string reason) {
    const std::string mark = "{dir}";
    if (const std::size_t at = reason.find(mark); at != std::string::npos)
        reason.replace(at, mark.size(), dir.string());
    return reason;
}

class ScriptNotice : public ScriptStart, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(ScriptNotice, TellsWhyInAPlainMessageAndTheSaveStands) {
    WriteStandIn(dir_ / "W", "wine", dir_ / "wine.log");
    GetParam().cause(dir_);
    ASSERT_FALSE(HasFatalFailure());
    // A case may have moved the working folder.
    const fs::path here = fs::current_path();
    ASSERT_FALSE(fs::exists(here / "settings.xml"));

    mainform form;
    Show(form);
    const std::optional<Dialog> notice = Save(form);

    ASSERT_TRUE(notice.has_value()) << "no message";
    EXPECT_EQ(notice->title, "command.bat");
    // Whole, as a screen reader reads it: the box may break a long path across lines.
    EXPECT_EQ(notice->spoken_text, "Файл \"" + (here / "settings.xml").string() +
                                       "\" сохранён.\n\n"
                                       "Не удалось запустить \"" +
                                       (here / "command.bat").string() + "\". " +
                                       ReasonIn(dir_, GetParam().reason));
    EXPECT_EQ(ReadFile(here / "settings.xml"), Fixture("untouched.xml"));
    EXPECT_TRUE(AwaitStarts(dir_ / "wine.log", 0).empty());
    ASSERT_FALSE(form.IsDisposed());

    // Still usable: keys reach it, and Save works again once the cause is gone.
    GetParam().cure(dir_);
    TabTo(form, "water");
    Type("Высокие");
    TabTo(form, "button1");
    EXPECT_FALSE(Save(form).has_value());
    std::string expected = Fixture("untouched.xml");
    const std::string water = "<WaterQuality value=\"0\" />";
    expected.replace(expected.find(water), water.size(), "<WaterQuality value=\"1\" />");
    const fs::path cured = fs::current_path();
    EXPECT_EQ(ReadFile(cured / "settings.xml"), expected);
    const std::vector<Start> starts = AwaitStarts(dir_ / "wine.log", 1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].arguments,
              (std::vector<std::string>{"start", "/unix", (cured / "command.bat").string()}));
}

const NoticeCase notices[] = {
    {"Missing",
     [](const fs::path& dir) {
         fs::remove(dir / "command.bat");
         WithWine(dir);
     },
     WriteScript, "В папке нет такого файла."},
    {"AFolderInItsPlace",
     [](const fs::path& dir) {
         fs::remove(dir / "command.bat");
         fs::create_directory(dir / "command.bat");
         WithWine(dir);
     },
     [](const fs::path& dir) {
         fs::remove(dir / "command.bat");
         WriteScript(dir);
     },
     "Это папка, а не файл."},
    // Only its owner's write bit: nobody may read it, and the suite runs as nobody. Root would
    // read it all the same, so as root the case fails here rather than pass for the wrong reason.
    {"Unreadable",
     [](const fs::path& dir) {
         ASSERT_NE(::geteuid(), 0u) << "root reads any file: run this suite as nobody";
         fs::permissions(dir / "command.bat", fs::perms::owner_write);
         ASSERT_FALSE(std::ifstream(dir / "command.bat").is_open());
         WithWine(dir);
     },
     [](const fs::path& dir) {
         fs::permissions(dir / "command.bat", fs::perms::owner_read | fs::perms::owner_write);
     },
     "Нет права читать этот файл."},
    // Wine's start runs a file by a Windows path of 259 characters at most; at 260 it shows box
    // after box of its own and runs nothing, so it is not started at all.
    {"PathTooLongForWine",
     [](const fs::path& dir) {
         EnterFolderForWine(dir, 260);
         WithWine(dir);
     },
     ShortenFolderByOneLetter,
     "Путь к файлу слишком длинный для Wine: по такому пути Wine файлы не запускает. Сократите "
     "путь: переименуйте папки покороче или перенесите папку выше."},
    // 64-bit Windows programs do not run in a 32-bit prefix, and Wine says so only on a terminal.
    {"ThirtyTwoBitPrefix",
     [](const fs::path& dir) {
         UsePrefixFor(dir, "win32");
         WithWine(dir);
     },
     [](const fs::path& dir) { UsePrefixFor(dir, "win64"); },
     "Префикс Wine \"{dir}/prefix\" 32-разрядный (WINEARCH=win32), а 64-разрядные программы "
     "Windows, как korvo_settings.exe, в таком префиксе не запускаются. Создайте 64-разрядный "
     "префикс, как это делают Proton и нынешний Wine (WINEPREFIX=<новая папка> wineboot), и "
     "запускайте игру в нём."},
    // Neither Wine nor the desktop's opener on PATH; the folder W with Wine comes later.
    {"NoWine",
     [](const fs::path& dir) {
         fs::create_directory(dir / "empty");
         ::setenv("PATH", (dir / "empty").c_str(), 1);
     },
     WithWine, "Не найдены ни wine, ни xdg-open. Установите Wine."},
};

INSTANTIATE_TEST_SUITE_P(Window, ScriptNotice, ::testing::ValuesIn(notices),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Korvo_settings
