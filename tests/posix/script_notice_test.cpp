// Save on Linux when command.bat cannot be started: the save stands, and the player gets a plain
// message naming the script and the reason, as a command interpreter tells of a command it cannot
// run, never the program's error dialog. The window stays usable, and once the cause is gone the
// next Save saves and starts the script. The suite runs as nobody (tests/CMakeLists.txt), since
// root reads a file whatever its mode.

#include "tests/posix/script_start_fixture.h"

#include <functional>
#include <unistd.h>

namespace Korvo_settings {
namespace {

using namespace script_tests;

struct NoticeCase {
    const char* name;
    // Keeps the script from starting in `dir` (the working folder, holding command.bat and a
    // folder W with a Wine stand-in), and puts that right; each sets PATH.
    std::function<void(const fs::path& dir)> cause;
    std::function<void(const fs::path& dir)> cure;
    const char* reason;
};

void PrintTo(const NoticeCase& notice, std::ostream* out) {
    *out << notice.name;
}

void WithWine(const fs::path& dir) {
    ::setenv("PATH", (dir / "W").c_str(), 1);
}

void WriteScript(const fs::path& dir) {
    std::ofstream(dir / "command.bat") << "@echo off\r\n";
}

class ScriptNotice : public ScriptStart, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(ScriptNotice, TellsWhyInAPlainMessageAndTheSaveStands) {
    WriteStandIn(dir_ / "W", "wine", dir_ / "wine.log");
    GetParam().cause(dir_);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(fs::exists(dir_ / "settings.xml"));

    mainform form;
    Show(form);
    const std::optional<Dialog> notice = Save(form);

    ASSERT_TRUE(notice.has_value()) << "no message";
    EXPECT_EQ(notice->title, "command.bat");
    EXPECT_EQ(notice->text, "Файл \"" + (dir_ / "settings.xml").string() +
                                "\" сохранён.\n\n"
                                "Не удалось запустить \"" +
                                (dir_ / "command.bat").string() + "\". " + GetParam().reason);
    EXPECT_EQ(Saved(), Fixture("untouched.xml"));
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
    EXPECT_EQ(Saved(), expected);
    const std::vector<Start> starts = AwaitStarts(dir_ / "wine.log", 1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].arguments,
              (std::vector<std::string>{"start", "/unix", (dir_ / "command.bat").string()}));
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
