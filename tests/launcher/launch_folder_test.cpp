// Which folder the menu's launcher starts the program in, and every folder it refuses, with the
// exact message. The rules run in a small probe of their own (they change the working folder),
// as root or as an unprivileged player (`nobody`, through setpriv) where rights are the fault;
// nothing may be made but ~/korvo_settings, and only when it is used.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path probe = KORVO_LAUNCH_FOLDER_PROBE;

// "@" in a row stands for the test's own folder.
std::string At(const fs::path& root, std::string text) {
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1))
        text.replace(at, 1, root.string());
    return text;
}

// What the launcher advises after the reason: a folder missing or no folder must be one that
// exists; one the system would not let the player enter or make may well exist, and rights are
// what is wanted.
const char* const must_exist =
    "Папку задаёт переменная KORVO_SETTINGS_DIR: она должна указывать на существующую папку. "
    "Без неё программа работает в папке korvo_settings в домашней папке.";
const char* const may_enter =
    "Папку задаёт переменная KORVO_SETTINGS_DIR: она должна указывать на папку, в которую вам "
    "можно входить и писать. Без неё программа работает в папке korvo_settings в домашней папке.";

struct FolderCase {
    const char* name;
    // Made in the test's folder first: "name/" a folder, "name -> target" a link, else an empty
    // file; " 0700" after a folder gives its mode. All root's.
    std::vector<const char*> entries;
    const char* chosen; // KORVO_SETTINGS_DIR; nullptr: unset
    const char* home;   // HOME; nullptr: unset
    bool as_nobody;
    // Entered: the working folder after, and what was made for it ("" for nothing).
    const char* entered;
    const char* made;
    // Refused: the folder named, the reason and the advice.
    const char* folder;
    const char* reason;
    const char* advice;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const FolderCase cases[] = {
    // name, entries, KORVO_SETTINGS_DIR, HOME, as nobody,
    //     entered, made; or refused folder, reason, advice
    {"Chosen", {"game/"}, "@/game", nullptr, false,
         "@/game", "", "", "", nullptr},
    {"ChosenThroughALink", {"game/", "link -> game"}, "@/link", "@/home", false,
         "@/game", "", "", "", nullptr},
    {"ChosenRelativeToTheWorkingFolder", {"cwd/game/"}, "game", nullptr, false,
         "@/cwd/game", "", "", "", nullptr},
    // A chosen folder is never made, its parent missing or there: it may be a disk not mounted.
    {"ChosenMissingWithItsParent", {}, "@/not mounted/Korvo", "@/home", false,
         "", "", "@/not mounted/Korvo", "Такой папки нет", must_exist},
    {"ChosenMissingInAnExistingFolder", {"games/"}, "@/games/Korvo", "@/home", false,
         "", "", "@/games/Korvo", "Такой папки нет", must_exist},
    {"ChosenRelativeMissing", {}, "game", nullptr, false,
         "", "", "game", "Такой папки нет", must_exist},
    {"ChosenLinkToNothing", {"link -> gone"}, "@/link", nullptr, false,
         "", "", "@/link", "Такой папки нет", must_exist},
    {"ChosenIsAFile", {"a file"}, "@/a file", nullptr, false,
         "", "", "@/a file", "Это не папка", must_exist},
    // There, but not the player's to enter: he is not told to make it.
    {"ChosenNotEnterable", {"closed/ 0700"}, "@/closed", nullptr, true,
         "", "", "@/closed", "Отказано в доступе", may_enter},
    {"ChosenBehindAFolderNotEnterable", {"closed/ 0700", "closed/game/"}, "@/closed/game", nullptr,
         true, "", "", "@/closed/game", "Отказано в доступе", may_enter},
    // ~/korvo_settings, made when missing.
    {"HomeFolderMade", {"home/"}, nullptr, "@/home", false,
         "@/home/korvo_settings", "home/korvo_settings", "", "", nullptr},
    // An empty KORVO_SETTINGS_DIR counts as unset.
    {"HomeFolderThere", {"home/", "home/korvo_settings/"}, "", "@/home", false,
         "@/home/korvo_settings", "", "", "", nullptr},
    {"HomeWithATrailingSlash", {"home/"}, nullptr, "@/home/", false,
         "@/home/korvo_settings", "home/korvo_settings", "", "", nullptr},
    // Named without a doubled slash.
    {"HomeWithATrailingSlashNamed", {"home/", "home/korvo_settings"}, nullptr, "@/home/", false,
         "", "", "@/home/korvo_settings", "Это не папка", must_exist},
    {"HomeUnset", {}, nullptr, nullptr, false,
         "", "", "~/korvo_settings", "Домашняя папка не задана (переменная HOME пуста)",
         must_exist},
    {"HomeEmpty", {}, "", "", false,
         "", "", "~/korvo_settings", "Домашняя папка не задана (переменная HOME пуста)",
         must_exist},
    // As nobody, who could not make /korvo_settings even where the rule failed.
    {"HomeIsTheRoot", {}, nullptr, "/", true,
         "", "", "/korvo_settings", "Домашняя папка — корень файловой системы \"/\"", must_exist},
    {"HomeIsALinkToTheRoot", {"root -> /"}, nullptr, "@/root", true,
         "", "", "@/root/korvo_settings", "Домашняя папка — корень файловой системы \"/\"",
         must_exist},
    // Relative: never taken from the working folder, even where it holds such a folder.
    {"HomeRelative", {"cwd/home/"}, nullptr, "home", false,
         "", "", "home/korvo_settings", "Домашняя папка \"home\" задана не полным путём",
         must_exist},
    {"HomeMissing", {}, nullptr, "@/nowhere", false,
         "", "", "@/nowhere/korvo_settings", "Домашняя папка \"@/nowhere\": Такой папки нет",
         must_exist},
    {"HomeIsAFile", {"home file"}, nullptr, "@/home file", false,
         "", "", "@/home file/korvo_settings", "Домашняя папка \"@/home file\": Это не папка",
         must_exist},
    {"HomeNotEnterable", {"closed/ 0700", "closed/home/"}, nullptr, "@/closed/home", true,
         "", "", "@/closed/home/korvo_settings",
         "Домашняя папка \"@/closed/home\": Отказано в доступе", may_enter},
    {"HomeFolderIsAFile", {"home/", "home/korvo_settings"}, nullptr, "@/home", false,
         "", "", "@/home/korvo_settings", "Это не папка", must_exist},
    {"HomeNotWritable", {"home/"}, nullptr, "@/home", true,
         "", "", "@/home/korvo_settings", "Отказано в доступе", may_enter},
    {"HomeFolderNotEnterable", {"home/", "home/korvo_settings/ 0700"}, nullptr, "@/home", true,
         "", "", "@/home/korvo_settings", "Отказано в доступе", may_enter},
};
// clang-format on

struct Outcome {
    int exit_code = -1;
    std::string out, err;
};

std::string Drain(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

// The probe in `cwd` with only the variables given (a null one unset); as nobody through setpriv.
Outcome RunProbe(const fs::path& cwd, const char* chosen, const char* home, bool as_nobody) {
    std::vector<std::string> argv = {probe.string()};
    if (as_nobody)
        argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    std::vector<std::string> vars;
    if (chosen)
        vars.push_back(std::string("KORVO_SETTINGS_DIR=") + chosen);
    if (home)
        vars.push_back(std::string("HOME=") + home);
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(name))
            vars.push_back(std::string(name) + "=" + value);
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        for (int fd : {out[0], out[1], err[0], err[1]})
            ::close(fd);
        std::vector<char*> args, env;
        for (auto& a : argv)
            args.push_back(a.data());
        for (auto& v : vars)
            env.push_back(v.data());
        args.push_back(nullptr);
        env.push_back(nullptr);
        if (::chdir(cwd.c_str()) == 0)
            ::execvpe(args[0], args.data(), env.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    Outcome run;
    run.out = Drain(out[0]); // the probe writes too little to fill either pipe
    run.err = Drain(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// Every entry under `dir` with its type and mode; links are not followed.
void Snapshot(const fs::path& dir, const fs::path& top, std::map<std::string, std::string>& into) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        struct stat st {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0) << entry.path();
        into[fs::relative(entry.path(), top).string()] = std::to_string(st.st_mode);
        if (S_ISDIR(st.st_mode))
            Snapshot(entry.path(), top, into);
    }
}

class LaunchFolder : public ::testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override {
        char folder[] = "/tmp/korvo-launch-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        root_ = folder;
        // nobody must reach what is inside
        ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
        fs::create_directory(root_ / "cwd");
    }
    void TearDown() override { fs::remove_all(root_); }

    void Make(const std::string& entry) {
        const std::size_t arrow = entry.find(" -> ");
        const std::size_t mode = entry.find("/ ");
        if (arrow != std::string::npos) {
            fs::create_symlink(entry.substr(arrow + 4), root_ / entry.substr(0, arrow));
        } else if (mode != std::string::npos) {
            const fs::path folder = root_ / entry.substr(0, mode);
            fs::create_directories(folder);
            ASSERT_EQ(::chmod(folder.c_str(), std::stoul(entry.substr(mode + 2), nullptr, 8)), 0);
        } else if (entry.back() == '/') {
            fs::create_directories(root_ / entry);
        } else {
            ASSERT_TRUE(std::ofstream(root_ / entry).good()) << entry;
        }
    }

    fs::path root_;
};

TEST_P(LaunchFolder, EntersOrRefusesAndMakesNothingElse) {
    const FolderCase& c = GetParam();
    for (const char* entry : c.entries)
        Make(entry);
    ASSERT_FALSE(HasFatalFailure());
    std::map<std::string, std::string> before, after;
    Snapshot(root_, root_, before);
    const std::string chosen = c.chosen ? At(root_, c.chosen) : "";
    const std::string home = c.home ? At(root_, c.home) : "";

    const Outcome run = RunProbe(root_ / "cwd", c.chosen ? chosen.c_str() : nullptr,
                                 c.home ? home.c_str() : nullptr, c.as_nobody);

    Snapshot(root_, root_, after);
    if (*c.entered) {
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.out, At(root_, c.entered));
        EXPECT_EQ(run.err, "");
        if (*c.made) {
            EXPECT_EQ(after.count(c.made), 1u) << c.made;
            after.erase(c.made);
        }
    } else {
        EXPECT_EQ(run.exit_code, 1) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "Программа не запущена: папка \"" + At(root_, c.folder) +
                               "\" не годится для settings.xml: " + At(root_, c.reason) + ".\n\n" +
                               c.advice);
    }
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Rules, LaunchFolder, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
