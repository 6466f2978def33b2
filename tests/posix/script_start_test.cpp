// Save on Linux starts command.bat through Wine, or hands it to the desktop's opener where there
// is no Wine. Either program is looked up only in absolute PATH entries: the working folder is the
// game's, and anything downloaded into it must not run. When the script cannot be started the
// save stands and the player is told why. Driven through the window; stand-ins for the programs
// record how they were started.

#include "platform/forms.h"
#include "tests/support/driver.h"
#include "tests/support/window_fixture.h"
#include "window/mainform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Korvo_settings {
namespace {

using namespace platform;
using namespace test_support;

std::string Fixture(const std::string& name) {
    return ReadFile(fs::path(KORVO_FIXTURES) / name);
}

// One start of a stand-in, as it saw itself.
struct Start {
    std::string pid;
    std::string session;
    std::string cwd;
    std::string wineprefix;
    std::vector<std::string> arguments; // without the program's own name
};

// A stand-in program `name` in `folder`: each start appends one line to `log` with its pid, its
// session, its working folder, WINEPREFIX and its arguments, separated by tabs. It needs nothing
// from PATH (only the shell's built-ins), as PATH may hold nothing else.
void WriteStandIn(const fs::path& folder, const std::string& name, const fs::path& log) {
    fs::create_directories(folder);
    std::ofstream(folder / name)
        << "#!/bin/sh\n"
           "read -r pid comm state ppid group session rest </proc/$$/stat\n"
           "line=$(printf '%s\\t' \"$$\" \"$session\" \"$PWD\" "
           "\"${WINEPREFIX-(unset)}\" \"$@\")\n"
           "printf '%s\\n' \"$line\" >>'"
        << log.string() << "'\n";
    fs::permissions(folder / name, fs::perms::owner_all);
}

std::vector<Start> ReadStarts(const fs::path& log) {
    std::vector<Start> starts;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        if (fields.size() < 4) {
            ADD_FAILURE() << "a torn line in " << log << ": " << line;
            continue;
        }
        starts.push_back(
            {fields[0], fields[1], fields[2], fields[3], {fields.begin() + 4, fields.end()}});
    }
    return starts;
}

// The stand-ins run detached from us: their lines are awaited; the limit only keeps a broken start
// from hanging the suite. Waiting for nothing gives a start that should not happen time to show.
std::vector<Start> AwaitStarts(const fs::path& log, std::size_t count) {
    const auto limit = std::chrono::milliseconds(count == 0 ? 300 : 10000);
    for (auto until = std::chrono::steady_clock::now() + limit;
         std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds(10)))
        if (count > 0 && ReadStarts(log).size() >= count)
            break;
    return ReadStarts(log);
}

// Children of this process that have ended and were never waited for.
int Zombies() {
    int zombies = 0;
    const std::string us = std::to_string(::getpid());
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        if (!std::getline(in, stat) || stat.rfind(')') == std::string::npos)
            continue;
        std::istringstream after_name(stat.substr(stat.rfind(')') + 1));
        std::string state, parent;
        after_name >> state >> parent;
        zombies += state == "Z" && parent == us;
    }
    return zombies;
}

// Each test sets PATH and WINEPREFIX as a player's desktop might; the window fixture puts PATH
// back, this puts WINEPREFIX back.
class ScriptStart : public Window {
protected:
    void SetUp() override {
        Window::SetUp();
        if (const char* prefix = std::getenv("WINEPREFIX"))
            prefix_before_ = prefix;
    }
    void TearDown() override {
        if (prefix_before_)
            ::setenv("WINEPREFIX", prefix_before_->c_str(), 1);
        else
            ::unsetenv("WINEPREFIX");
        Window::TearDown();
    }

    // Saves through the window; returns the text of the dialog that followed, "" when none did.
    std::string Save(mainform& form) {
        std::string seen;
        AnswerNextDialog([&](const Dialog& dialog) {
            seen = dialog.text;
            EXPECT_EQ(dialog.buttons, (std::vector<std::string>{"Продолжить", "Выход"}));
            return "Продолжить";
        });
        Click(Find(form, "button1"));
        TakeUnansweredDialogs(); // drops the answer when no dialog came
        return seen;
    }

    std::optional<std::string> prefix_before_;
};

TEST_F(ScriptStart, WineRunsTheScriptByItsFullPathInItsOwnSessionWithoutAShell) {
    // Every character a shell would act on, in the folder's name.
    const fs::path folder =
        dir_ / "Мои игры (x86) & co $(touch pwned); `touch pwned` 'q' \"d\" \\ $HOME *";
    fs::create_directory(folder);
    fs::current_path(folder);
    std::ofstream(folder / "command.bat") << "@echo off\r\n";
    WriteStandIn(dir_ / "programs", "wine", dir_ / "wine.log");
    ::setenv("PATH", (dir_ / "programs").c_str(), 1);
    const std::string prefix = (dir_ / "the game's prefix").string();
    ::setenv("WINEPREFIX", prefix.c_str(), 1);

    mainform form;
    Show(form);
    EXPECT_EQ(Save(form), "");
    EXPECT_EQ(Save(form), "");

    const std::vector<Start> starts = AwaitStarts(dir_ / "wine.log", 2);
    ASSERT_EQ(starts.size(), 2u);
    for (const Start& start : starts) {
        EXPECT_EQ(start.arguments,
                  (std::vector<std::string>{"start", "/unix", (folder / "command.bat").string()}));
        EXPECT_EQ(start.cwd, folder.string());
        EXPECT_EQ(start.session, start.pid);
        EXPECT_EQ(start.wineprefix, prefix);
    }
    EXPECT_NE(starts[0].pid, starts[1].pid);
    EXPECT_EQ(ReadFile(folder / "settings.xml"), Fixture("untouched.xml"));
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
        EXPECT_NE(entry.path().filename(), "pwned");

    // Both have ended; neither may be left as a zombie of the window's process.
    int zombies = Zombies();
    for (int i = 0; i < 500 && zombies > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        zombies = Zombies();
    }
    EXPECT_EQ(zombies, 0);
}

// Where Wine and the opener lie on PATH, and the fakes of both lying in the working folder and in
// a folder under it, which no relative or empty entry may reach.
struct PathCase {
    const char* name;
    const char* path; // W: a folder with wine, O: one with xdg-open; ":" and relative ones as given
    const char* started; // "wine", "xdg-open", or "" for neither
};

void PrintTo(const PathCase& path_case, std::ostream* out) {
    *out << path_case.name;
}

class ProgramLookup : public ScriptStart, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ProgramLookup, OnlyAbsolutePathEntriesAreSearched) {
    for (const fs::path& fakes : {dir_, dir_ / "bin", dir_ / "relative"})
        for (const char* name : {"wine", "xdg-open"})
            WriteStandIn(fakes, name, dir_ / "fakes.log");
    WriteStandIn(dir_ / "W", "wine", dir_ / "wine.log");
    WriteStandIn(dir_ / "O", "xdg-open", dir_ / "opener.log");
    std::string path;
    for (const char* c = GetParam().path; *c; ++c)
        path += *c == 'W'   ? (dir_ / "W").string()
                : *c == 'O' ? (dir_ / "O").string()
                            : std::string(1, *c);
    ::setenv("PATH", path.c_str(), 1);

    mainform form;
    Show(form);
    const std::string message = Save(form);
    EXPECT_EQ(Saved(), Fixture("untouched.xml"));

    const std::string started = GetParam().started;
    const auto wine = AwaitStarts(dir_ / "wine.log", started == "wine" ? 1 : 0);
    const auto opener = AwaitStarts(dir_ / "opener.log", started == "xdg-open" ? 1 : 0);
    EXPECT_TRUE(ReadStarts(dir_ / "fakes.log").empty());
    if (started == "wine") {
        ASSERT_EQ(wine.size(), 1u);
        EXPECT_EQ(wine[0].arguments,
                  (std::vector<std::string>{"start", "/unix", (dir_ / "command.bat").string()}));
        EXPECT_TRUE(opener.empty());
        EXPECT_EQ(message, "");
    } else if (started == "xdg-open") {
        // The opener gets the script's bare name and runs in the working directory.
        ASSERT_EQ(opener.size(), 1u);
        EXPECT_EQ(opener[0].arguments, std::vector<std::string>{"command.bat"});
        EXPECT_EQ(opener[0].cwd, dir_.string());
        EXPECT_EQ(opener[0].session, opener[0].pid);
        EXPECT_TRUE(wine.empty());
        EXPECT_EQ(message, "");
    } else {
        EXPECT_TRUE(wine.empty());
        EXPECT_TRUE(opener.empty());
        EXPECT_NE(message.find("Файл \"" + (dir_ / "settings.xml").string() +
                               "\" сохранён.\n"
                               "Не удалось запустить \"" +
                               (dir_ / "command.bat").string() +
                               "\": Не найдены ни wine, ни xdg-open"),
                  std::string::npos)
            << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Window, ProgramLookup,
    ::testing::Values(PathCase{"WineFirst", "W:O", "wine"},
                      // Wine runs a batch file; the opener would only show its text.
                      PathCase{"WineAfterTheOpener", "O:W", "wine"},
                      PathCase{"OnlyTheOpener", "O", "xdg-open"},
                      PathCase{"EmptyFirstEntryThenTheOpener", ":O", "xdg-open"},
                      PathCase{"EmptyEntriesAroundWine", "::W:", "wine"}, PathCase{"Empty", "", ""},
                      PathCase{"OnlyEmptyEntries", "::", ""},
                      PathCase{"OnlyRelativeEntries", "bin:relative:.:./bin", ""},
                      PathCase{"NeitherInstalled", "/nonexistent:/", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A Steam player runs the game under Proton, which brings its own Wine in
// "steamapps/common/Proton <version>/files/bin", with the game's prefix in
// "steamapps/compatdata/<app id>/pfx". Debian's wine lies later on PATH: whichever Wine comes first
// runs the script, in the prefix named by WINEPREFIX.
struct WineCase {
    const char* name;
    bool proton_first;
};

void PrintTo(const WineCase& wine_case, std::ostream* out) {
    *out << wine_case.name;
}

class TwoWines : public ScriptStart, public ::testing::WithParamInterface<WineCase> {};

TEST_P(TwoWines, TheFirstWineOnPathRunsTheScriptInTheGivenPrefix) {
    const fs::path steam = dir_ / "Steam library" / "steamapps";
    const fs::path proton = steam / "common" / "Proton 8.0" / "files" / "bin";
    const fs::path system = dir_ / "usr" / "bin";
    WriteStandIn(proton, "wine", dir_ / "proton.log");
    WriteStandIn(system, "wine", dir_ / "system.log");
    const std::string path = GetParam().proton_first ? proton.string() + ":" + system.string()
                                                     : system.string() + ":" + proton.string();
    ::setenv("PATH", path.c_str(), 1);
    const std::string prefix = (steam / "compatdata" / "1234560" / "pfx").string();
    ::setenv("WINEPREFIX", prefix.c_str(), 1);

    mainform form;
    Show(form);
    EXPECT_EQ(Save(form), "");
    EXPECT_EQ(Saved(), Fixture("untouched.xml"));

    const fs::path used = dir_ / (GetParam().proton_first ? "proton.log" : "system.log");
    const fs::path unused = dir_ / (GetParam().proton_first ? "system.log" : "proton.log");
    const std::vector<Start> starts = AwaitStarts(used, 1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].arguments,
              (std::vector<std::string>{"start", "/unix", (dir_ / "command.bat").string()}));
    EXPECT_EQ(starts[0].wineprefix, prefix);
    EXPECT_EQ(starts[0].cwd, dir_.string());
    EXPECT_TRUE(AwaitStarts(unused, 0).empty());
}

INSTANTIATE_TEST_SUITE_P(Window, TwoWines,
                         ::testing::Values(WineCase{"ProtonsWineFirst", true},
                                           WineCase{"SystemWineFirst", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Wine is there, the script is not: the save stands, nothing is started, and the player learns
// both.
struct MissingScript {
    const char* name;
    bool folder_in_its_place;
    const char* reason;
};

void PrintTo(const MissingScript& missing, std::ostream* out) {
    *out << missing.name;
}

class NoScript : public ScriptStart, public ::testing::WithParamInterface<MissingScript> {};

TEST_P(NoScript, TheSaveStandsAndThePlayerIsToldWhy) {
    fs::remove(dir_ / "command.bat");
    if (GetParam().folder_in_its_place)
        fs::create_directory(dir_ / "command.bat");
    WriteStandIn(dir_ / "W", "wine", dir_ / "wine.log");
    ::setenv("PATH", (dir_ / "W").c_str(), 1);

    mainform form;
    Show(form);
    const std::string message = Save(form);

    EXPECT_EQ(Saved(), Fixture("untouched.xml"));
    EXPECT_NE(message.find("Файл \"" + (dir_ / "settings.xml").string() +
                           "\" сохранён.\n"
                           "Не удалось запустить \"" +
                           (dir_ / "command.bat").string() + "\": " + GetParam().reason),
              std::string::npos)
        << message;
    EXPECT_TRUE(AwaitStarts(dir_ / "wine.log", 0).empty());
    EXPECT_FALSE(form.IsDisposed());
}

INSTANTIATE_TEST_SUITE_P(
    Window, NoScript,
    ::testing::Values(MissingScript{"Missing", false, "В папке нет такого файла"},
                      MissingScript{"AFolderInItsPlace", true, "Это папка, а не файл"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Korvo_settings
