// Started where there is no display: the program and the menu's launcher say why in one Russian
// line on stderr and end with code 1, never by Qt's abort; ./run says why before it installs or
// builds anything.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The display named in the cases that name one; no X server may listen there.
constexpr const char* missing_display = ":987";

struct Case {
    const char* name;
    const char* program; // its full path; "run" is the checkout's ./run
    const char* display; // DISPLAY; null leaves it unset
    const char* stderr_text;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

constexpr const char* no_display_named =
    "korvo_settings: Окно программы негде показать: дисплей не задан (переменные DISPLAY и "
    "WAYLAND_DISPLAY пусты).\n";
constexpr const char* display_not_opened =
    "korvo_settings: Окно программы негде показать: не удалось подключиться к дисплею "
    "\":987\".\n";
constexpr const char* run_without_display =
    "Нет графического экрана (DISPLAY не задан): окну программы негде открыться.\n"
    "Запустите ./run в графическом сеансе или на виртуальном экране:  xvfb-run -a ./run\n"
    "No display (DISPLAY is not set): there is nowhere to open the window.\n"
    "Run ./run from a desktop session, or on a virtual display:  xvfb-run -a ./run\n";

// The launcher starts the program in the player's folder, so it is the program that speaks.
const Case cases[] = {
    {"ProgramWithNoDisplayNamed", KORVO_PROGRAM, nullptr, no_display_named},
    {"ProgramWithAMissingDisplay", KORVO_PROGRAM, missing_display, display_not_opened},
    {"LauncherWithNoDisplayNamed", KORVO_LAUNCHER, nullptr, no_display_named},
    {"LauncherWithAMissingDisplay", KORVO_LAUNCHER, missing_display, display_not_opened},
    {"RunWithNoDisplayNamed", KORVO_RUN, nullptr, run_without_display},
};

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether anything accepts connections for the missing display, on the abstract socket X servers
// listen on first or on the socket file.
bool SomethingListens() {
    const std::string path = std::string("/tmp/.X11-unix/X") + (missing_display + 1);
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
        const socklen_t size =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool connected =
            ::connect(peer, reinterpret_cast<const sockaddr*>(&address), size) == 0;
        ::close(peer);
        if (connected)
            return true;
    }
    return false;
}

class NoDisplay : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        std::random_device seed;
        dir_ = fs::temp_directory_path() / ("korvo-no-display-" + std::to_string(seed()));
        fs::create_directories(dir_ / "stubs");
        // Whatever ./run would install or build with notes that it was called.
        for (const char* tool : {"dpkg-query", "apt-get", "sudo", "cmake"}) {
            const fs::path stub = dir_ / "stubs" / tool;
            std::ofstream(stub) << "#!/bin/sh\necho \"$0\" >>\"" << (dir_ / "called").string()
                                << "\"\nexit 1\n";
            fs::permissions(stub, fs::perms::owner_all);
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The environment of a session without a display, or with `display` alone.
    std::vector<std::string> Environment(const char* display) const {
        constexpr std::string_view dropped[] = {
            "DISPLAY=",          "WAYLAND_DISPLAY=",    "WAYLAND_SOCKET=", "QT_QPA_PLATFORM=",
            "XDG_SESSION_TYPE=", "KORVO_SETTINGS_DIR=", "HOME=",           "PATH=",
            "KORVO_BUILD="};
        std::vector<std::string> variables;
        for (char** entry = environ; *entry; ++entry) {
            const std::string_view variable = *entry;
            bool drop = false;
            for (std::string_view name : dropped)
                drop = drop || variable.substr(0, name.size()) == name;
            if (!drop)
                variables.emplace_back(variable);
        }
        if (display)
            variables.push_back(std::string("DISPLAY=") + display);
        variables.push_back("HOME=" + dir_.string());
        variables.push_back("KORVO_SETTINGS_DIR=" + dir_.string());
        variables.push_back("KORVO_BUILD=" + (dir_ / "build").string());
        variables.push_back("PATH=" + (dir_ / "stubs").string() + ":/usr/bin:/bin");
        return variables;
    }

    // Runs `program` with its output in files of the test's folder; the status waitpid gives.
    int RunProgram(const Case& c) const {
        std::vector<std::string> variables = Environment(c.display);
        std::vector<char*> envp;
        for (std::string& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        std::string program = c.program;
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        EXPECT_EQ(::posix_spawn_file_actions_init(&actions), 0);
        ::posix_spawn_file_actions_addopen(&actions, 1, (dir_ / "stdout").c_str(),
                                           O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::posix_spawn_file_actions_addopen(&actions, 2, (dir_ / "stderr").c_str(),
                                           O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t child = 0;
        const int error =
            ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
        ::posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(error, 0) << std::strerror(error);
        int status = 0;
        while (error == 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return status;
    }

    fs::path dir_;
};

TEST_P(NoDisplay, SaysWhyOnStderrAndEndsWithCode1) {
    const Case& c = GetParam();
    if (c.display) {
        ASSERT_FALSE(SomethingListens()) << "an X server listens on " << c.display;
    }
    const int status = RunProgram(c);
    ASSERT_FALSE(WIFSIGNALED(status))
        << "ended by signal " << WTERMSIG(status) << ": " << Read(dir_ / "stderr");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(Read(dir_ / "stderr"), c.stderr_text);
    EXPECT_EQ(Read(dir_ / "stdout"), "");
    EXPECT_FALSE(fs::exists(dir_ / "called")) << Read(dir_ / "called");
    EXPECT_FALSE(fs::exists(dir_ / "build"));
}

INSTANTIATE_TEST_SUITE_P(Started, NoDisplay, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
