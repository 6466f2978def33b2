// Save on Linux starts command.bat through Wine, or hands it to the desktop's opener where there
// is no Wine. Either program is looked up only in absolute PATH entries: the working folder is the
// game's, and anything downloaded into it must not run. When neither is found the save stands and
// the player is told why (the other causes: script_notice_test.cpp). Driven through the window;
// stand-ins for the programs record how they were started.

#include "tests/posix/script_start_fixture.h"

#include <unistd.h>

namespace Korvo_settings {
namespace {

using namespace script_tests;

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
    EXPECT_FALSE(Save(form).has_value());
    EXPECT_FALSE(Save(form).has_value());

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
    // W: a folder with wine, S: one with wine64 alone (Debian's wine64 package without wine), O:
    // one with xdg-open; ":" and relative ones as given.
    const char* path;
    const char* started; // "wine", "wine64", "xdg-open", or "" for none
};

void PrintTo(const PathCase& path_case, std::ostream* out) {
    *out << path_case.name;
}

class ProgramLookup : public ScriptStart, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ProgramLookup, OnlyAbsolutePathEntriesAreSearched) {
    for (const fs::path& fakes : {dir_, dir_ / "bin", dir_ / "relative"})
        for (const char* name : {"wine", "wine64", "xdg-open"})
            WriteStandIn(fakes, name, dir_ / "fakes.log");
    WriteStandIn(dir_ / "W", "wine", dir_ / "wine.log");
    WriteStandIn(dir_ / "S", "wine64", dir_ / "wine64.log");
    WriteStandIn(dir_ / "O", "xdg-open", dir_ / "opener.log");
    std::string path;
    for (const char* c = GetParam().path; *c; ++c)
        path += *c == 'W' || *c == 'S' || *c == 'O' ? (dir_ / std::string(1, *c)).string()
                                                    : std::string(1, *c);
    ::setenv("PATH", path.c_str(), 1);

    mainform form;
    Show(form);
    const std::optional<Dialog> message = Save(form);
    EXPECT_EQ(Saved(), Fixture("untouched.xml"));

    const std::string started = GetParam().started;
    const auto wine = AwaitStarts(dir_ / "wine.log", started == "wine" ? 1 : 0);
    const auto wine64 = AwaitStarts(dir_ / "wine64.log", started == "wine64" ? 1 : 0);
    const auto opener = AwaitStarts(dir_ / "opener.log", started == "xdg-open" ? 1 : 0);
    EXPECT_TRUE(ReadStarts(dir_ / "fakes.log").empty());
    if (started == "wine" || started == "wine64") {
        const auto& ran = started == "wine" ? wine : wine64;
        ASSERT_EQ(ran.size(), 1u);
        EXPECT_EQ(ran[0].arguments,
                  (std::vector<std::string>{"start", "/unix", (dir_ / "command.bat").string()}));
        EXPECT_EQ(ran[0].cwd, dir_.string());
        EXPECT_TRUE((started == "wine" ? wine64 : wine).empty());
        EXPECT_TRUE(opener.empty());
        EXPECT_FALSE(message.has_value());
    } else if (started == "xdg-open") {
        // The opener gets the script's bare name and runs in the working directory.
        ASSERT_EQ(opener.size(), 1u);
        EXPECT_EQ(opener[0].arguments, std::vector<std::string>{"command.bat"});
        EXPECT_EQ(opener[0].cwd, dir_.string());
        EXPECT_EQ(opener[0].session, opener[0].pid);
        EXPECT_TRUE(wine.empty());
        EXPECT_TRUE(wine64.empty());
        EXPECT_FALSE(message.has_value());
    } else {
        EXPECT_TRUE(wine.empty());
        EXPECT_TRUE(wine64.empty());
        EXPECT_TRUE(opener.empty());
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->text, "Файл \"" + (dir_ / "settings.xml").string() +
                                     "\" сохранён.\n\n"
                                     "Не удалось запустить \"" +
                                     (dir_ / "command.bat").string() +
                                     "\". Не найдены ни wine, ни xdg-open. Установите Wine.");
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
                      PathCase{"NeitherInstalled", "/nonexistent:/", ""},
                      PathCase{"OnlyWine64", "S", "wine64"},
                      // Wine's own command wherever it lies; wine64 only without it.
                      PathCase{"Wine64BeforeWine", "S:W", "wine"},
                      PathCase{"Wine64AfterTheOpener", "O:S", "wine64"},
                      PathCase{"Wine64OnlyInRelativeEntries", "bin:relative:.:O", "xdg-open"}),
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
    EXPECT_FALSE(Save(form).has_value());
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

} // namespace
} // namespace Korvo_settings
