// The game folder on a share or a mount a player's desktop makes: sshfs to a private sshd on this
// machine, an overlay (the old file in its lower layer), a bind mount. The save works there as a
// copy does. When the share is cut under the running program (its server's connection killed,
// sshfs then gone and unmounted, or sshfs itself killed), the message names the whole folder the
// program was started in and says the network folder was lost; the old file is there when the
// share comes back, and the same program then saves there.

#include "tests/posix/save_fixture.h"

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>

namespace {

using namespace save_tests;

const fs::path saver = KORVO_SAVER;

// Starts argv in `cwd` with its output (both streams) in `log`; its process id.
pid_t StartLogged(const std::vector<std::string>& argv, const fs::path& cwd, const fs::path& log) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (out < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0 || ::chdir(cwd.c_str()) != 0)
            ::_exit(126);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

// Waits, within reason, for `done`; whether it came.
bool AwaitThat(const std::function<bool()>& done) {
    for (int i = 0; i < 400; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

bool Mounted(const fs::path& folder) {
    std::istringstream mounts(ReadFile("/proc/self/mountinfo"));
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        fields >> id >> parent >> device >> root >> point;
        if (point == folder.string())
            return true;
    }
    return false;
}

// A port no one listens on now, for the test's own sshd.
int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

class MountedFolder : public SaveFaults {
public:
    void TearDown() override {
        if (sshfs_ > 0 && ::kill(sshfs_, SIGTERM) == 0)
            ::waitpid(sshfs_, nullptr, 0);
        if (!share_.empty() && Mounted(share_))
            Tool({"fusermount", "-u", "-z", share_.string()});
        if (sshd_ > 0) {
            KillSessions();
            ::kill(sshd_, SIGKILL);
            ::waitpid(sshd_, nullptr, 0);
        }
        SaveFaults::TearDown();
    }

    // An sshd of the test's own on 127.0.0.1: its own host key and configuration, root let in by
    // a key made here, nothing of the system's changed. sshd wants its empty folder /run/sshd, so
    // it runs in a mount namespace of its own with a fresh /run that no one else sees.
    void StartServer() {
        served_ = root_ / "server" / "nas3";
        share_ = root_ / "nas3";
        const fs::path keys = root_ / "ssh";
        fs::create_directory(keys);
        for (const char* key : {"host_key", "client_key"})
            Must({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", (keys / key).string()});
        fs::copy_file(keys / "client_key.pub", keys / "authorized_keys");
        port_ = FreePort();
        ASSERT_NE(port_, 0);
        Write(keys / "sshd_config",
              "Port " + std::to_string(port_) + "\nListenAddress 127.0.0.1\nHostKey " +
                  (keys / "host_key").string() + "\nAuthorizedKeysFile " +
                  (keys / "authorized_keys").string() +
                  "\nPermitRootLogin prohibit-password\nPasswordAuthentication no\n"
                  "KbdInteractiveAuthentication no\nUsePAM no\nStrictModes no\nPidFile none\n"
                  "Subsystem sftp internal-sftp\n");
        sshd_ =
            StartLogged({"unshare", "--mount", "sh", "-c",
                         "mount -t tmpfs korvo-sshd /run && mkdir /run/sshd && exec /usr/sbin/sshd "
                         "-D -e -f \"$0\"",
                         (keys / "sshd_config").string()},
                        root_, root_ / "sshd.log");
        ASSERT_TRUE(AwaitThat([&] {
            return ReadFile(root_ / "sshd.log").find("listening") != std::string::npos;
        })) << ReadFile(root_ / "sshd.log");
    }

    // The server's folder `served_` mounted on `share_` by sshfs, in the foreground as the test's
    // child, so that its end can be waited for.
    void MountShare() {
        fs::create_directories(served_);
        fs::create_directories(share_);
        const fs::path key = root_ / "ssh" / "client_key";
        sshfs_ =
            StartLogged({"sshfs", "-f", "-o",
                         "IdentityFile=" + key.string() +
                             ",BatchMode=yes,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,"
                             "port=" +
                             std::to_string(port_),
                         "root@127.0.0.1:" + served_.string(), share_.string()},
                        root_, root_ / "sshfs.log");
        ASSERT_TRUE(AwaitThat([&] { return Mounted(share_); })) << ReadFile(root_ / "sshfs.log");
    }

    // Ends the server's side of every connection, as a share's server going away does.
    void KillSessions() {
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::string process = entry.path().filename().string();
            if (process.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::istringstream stat(ReadFile(entry.path() / "stat"));
            std::string pid, name, state;
            pid_t parent = 0;
            stat >> pid >> name >> state >> parent;
            if (parent == sshd_)
                ::kill(std::stoi(pid), SIGKILL);
        }
    }

    // sshfs gone after its connection went: it unmounts the share lazily on its way out.
    void AwaitShareGone() {
        ASSERT_EQ(::waitpid(sshfs_, nullptr, 0), sshfs_);
        sshfs_ = -1;
        ASSERT_TRUE(AwaitThat([&] { return !Mounted(share_); }));
    }

    fs::path served_, share_; // set by StartServer
    int port_ = 0;
    pid_t sshd_ = -1, sshfs_ = -1;
};

// The first save makes the file, the second replaces it: both byte for byte, nothing beside.
struct MountedCase {
    const char* name;
    // Mounts and sets work_ to the player's folder on the mount.
    std::function<void(MountedFolder&)> mount;
    // The folder where the saved file lies, seen from outside the mount.
    std::function<fs::path(MountedFolder&)> beneath;
    // Where the old file must stay as it was (an overlay's lower layer); none for no such place.
    std::function<fs::path(MountedFolder&)> kept = nullptr;
};

void PrintTo(const MountedCase& c, std::ostream* os) {
    *os << c.name;
}

class SavedOnMount : public MountedFolder, public ::testing::WithParamInterface<MountedCase> {};

TEST_P(SavedOnMount, TwiceAsACopyWould) {
    GetParam().mount(*this);
    ASSERT_FALSE(HasFatalFailure());
    const std::string fixture = ReadFile(fs::path(KORVO_FIXTURES) / "untouched.xml");

    for (const char* save : {"first", "second"}) {
        const Result r = RunSave({probe.string()}, work_, stubs_, record_);
        ASSERT_EQ(r.exit_code, 0) << save << " save: " << r.err;
        EXPECT_EQ(ReadFile(work_ / "settings.xml"), fixture) << save << " save";
        EXPECT_EQ(Listing(work_), std::set<std::string>{"settings.xml"}) << save << " save";
        EXPECT_EQ(ReadFile(GetParam().beneath(*this) / "settings.xml"), fixture) << save;
        if (GetParam().kept) {
            EXPECT_EQ(ReadFile(GetParam().kept(*this) / "settings.xml"), old_content) << save;
        }
    }
}

const fs::path player = "Мои игры (x86) & co";

INSTANTIATE_TEST_SUITE_P(
    Mounts, SavedOnMount,
    ::testing::Values(
        MountedCase{"Sshfs",
                    [](MountedFolder& t) {
                        ASSERT_NO_FATAL_FAILURE(t.StartServer());
                        ASSERT_NO_FATAL_FAILURE(t.MountShare());
                        t.work_ = t.share_ / player;
                        fs::create_directory(t.work_);
                    },
                    [](MountedFolder& t) { return t.served_ / player; }},
        // The old file in the lower layer, which stays as it was; the save goes to the upper one.
        MountedCase{"OverlayWithTheOldFileBelow",
                    [](MountedFolder& t) {
                        for (const char* folder : {"lower", "upper", "overlay-work", "merged"})
                            fs::create_directories(t.root_ / folder);
                        fs::create_directory(t.root_ / "lower" / player);
                        Write(t.root_ / "lower" / player / "settings.xml", old_content);
                        t.Must({"mount", "-t", "overlay", "korvo-test", "-o",
                                "lowerdir=" + (t.root_ / "lower").string() +
                                    ",upperdir=" + (t.root_ / "upper").string() +
                                    ",workdir=" + (t.root_ / "overlay-work").string(),
                                (t.root_ / "merged").string()});
                        t.mounts_.push_back(t.root_ / "merged");
                        t.work_ = t.root_ / "merged" / player;
                    },
                    [](MountedFolder& t) { return t.root_ / "upper" / player; },
                    [](MountedFolder& t) { return t.root_ / "lower" / player; }},
        MountedCase{"BindMount",
                    [](MountedFolder& t) {
                        fs::create_directories(t.root_ / "game");
                        fs::create_directories(t.root_ / "bound");
                        Write(t.root_ / "game" / "settings.xml", old_content);
                        t.Must({"mount", "--bind", (t.root_ / "game").string(),
                                (t.root_ / "bound").string()});
                        t.mounts_.push_back(t.root_ / "bound");
                        t.work_ = t.root_ / "bound";
                    },
                    [](MountedFolder& t) { return t.root_ / "game"; }}),
    [](const auto& info) { return std::string(info.param.name); });

// The share cut under the program, which was started in a folder on it and is waiting to save.
struct ShareCut {
    const char* name;
    std::function<void(MountedFolder&)> cut;
};

void PrintTo(const ShareCut& c, std::ostream* os) {
    *os << c.name;
}

class CutShare : public MountedFolder, public ::testing::WithParamInterface<ShareCut> {};

TEST_P(CutShare, NamesTheWholeFolderKeepsTheOldFileAndSavesOnceItIsBack) {
    ASSERT_NO_FATAL_FAILURE(StartServer());
    ASSERT_NO_FATAL_FAILURE(MountShare());
    work_ = share_ / "Korvo" / player;
    fs::create_directories(work_);
    Write(work_ / "settings.xml", old_content);
    int to_saver[2];
    ASSERT_EQ(::pipe2(to_saver, O_CLOEXEC), 0);
    const fs::path log = root_ / "saver.log";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(to_saver[0], 0);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (out < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0 || ::chdir(work_.c_str()) != 0)
            ::_exit(126);
        ::execl(saver.c_str(), saver.c_str(), "wait", nullptr);
        ::_exit(127);
    }
    ::close(to_saver[0]);
    ASSERT_TRUE(AwaitThat([&] { return ReadFile(log) == "ready\n"; })) << ReadFile(log);

    GetParam().cut(*this);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(::write(to_saver[1], "\n", 1), 1);
    const std::string refused =
        "ready\nНе удалось сохранить файл \"" + (work_ / "settings.xml").string() +
        "\": Связь с сетевой папкой потеряна. Подключите её снова и сохраните ещё раз.\n";
    EXPECT_TRUE(AwaitThat([&] { return ReadFile(log).size() >= refused.size(); }));
    EXPECT_EQ(ReadFile(log), refused);
    // Saved again before the share is back: refused alike, and nothing goes to the disk under
    // the share's mount point.
    if (!Mounted(share_)) {
        EXPECT_EQ(::write(to_saver[1], "\n", 1), 1);
        const std::string twice = refused + refused.substr(std::string("ready\n").size());
        EXPECT_TRUE(AwaitThat([&] { return ReadFile(log).size() >= twice.size(); }));
        EXPECT_EQ(ReadFile(log), twice);
        EXPECT_TRUE(fs::is_empty(share_));
    }

    // The share back, as the player connects it again: the old file is there, and the same
    // program saves there when told to again.
    if (Mounted(share_))
        Must({"fusermount", "-u", "-z", share_.string()});
    if (sshfs_ > 0 && ::waitpid(sshfs_, nullptr, 0) == sshfs_)
        sshfs_ = -1;
    ASSERT_NO_FATAL_FAILURE(MountShare());
    EXPECT_EQ(ReadFile(work_ / "settings.xml"), old_content);
    EXPECT_EQ(Listing(work_), std::set<std::string>{"settings.xml"});
    EXPECT_EQ(::write(to_saver[1], "\n", 1), 1);
    ::close(to_saver[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(log);
    EXPECT_EQ(ReadFile(work_ / "settings.xml"),
              ReadFile(fs::path(KORVO_FIXTURES) / "untouched.xml"));
    EXPECT_EQ(Listing(work_), std::set<std::string>{"settings.xml"});
}

INSTANTIATE_TEST_SUITE_P(Network, CutShare,
                         ::testing::Values(
                             // sshfs ends with its connection and unmounts the share: the kernel
                             // then names the folder only from the share's root ("/Korvo/...").
                             ShareCut{"ServerGoneAndShareUnmounted",
                                      [](MountedFolder& t) {
                                          t.KillSessions();
                                          t.AwaitShareGone();
                                      }},
                             // The share still mounted, with no one behind it.
                             ShareCut{"ConnectionLost",
                                      [](MountedFolder& t) {
                                          ::kill(t.sshfs_, SIGKILL);
                                          ASSERT_EQ(::waitpid(t.sshfs_, nullptr, 0), t.sshfs_);
                                          t.sshfs_ = -1;
                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
