// A save that fails must leave the player's file exactly as it was, with its mode, leave nothing
// else behind and not start the script. Each fault is set up for real: another user, a file-size
// limit, errors injected into system calls by strace. A fault that cannot be set up fails the test.

#include "tests/support/read_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uid_t nobody = 65534; // Debian's "nobody" and "nogroup"

void Write(const fs::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}

mode_t Mode(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

struct Result {
    int exit_code = -1;
    std::string err;
};

// Runs argv in `cwd` with PATH starting at the stub opener's folder; returns the exit code and
// what it printed on stderr.
Result RunSave(const std::vector<std::string>& argv, const fs::path& cwd, const fs::path& stub_dir,
               const fs::path& record) {
    int pipefd[2];
    if (::pipe(pipefd) != 0)
        return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipefd[1], 2);
        ::close(pipefd[0]);
        if (::chdir(cwd.c_str()) != 0)
            ::_exit(126);
        std::string path = "PATH=" + stub_dir.string() + ":/usr/sbin:/usr/bin:/sbin:/bin";
        std::string rec = "KORVO_RECORD=" + record.string();
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        char* env[] = {path.data(), rec.data(), nullptr};
        ::execvpe(args[0], args.data(), env);
        ::_exit(127);
    }
    ::close(pipefd[1]);
    Result r;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipefd[0], buf, sizeof buf)) > 0;)
        r.err.append(buf, static_cast<std::size_t>(n));
    ::close(pipefd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

// Waits a bounded time for the stub opener's record: the opener runs detached, after the probe
// has already returned.
std::string AwaitRecord(const fs::path& record, std::chrono::milliseconds limit) {
    for (auto until = std::chrono::steady_clock::now() + limit;
         std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
        std::string text = test_support::ReadFile(record);
        if (text.find('\n') != std::string::npos)
            return text;
    }
    return test_support::ReadFile(record);
}

class SaveFaults : public ::testing::Test {
public:
    void SetUp() override {
        char tmpl[] = "/tmp/korvo-faults-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        fs::permissions(root_, fs::perms::all); // nobody must reach what is inside
        // A folder name with everything a player's folder may have: Cyrillic, blanks, & and ().
        work_ = root_ / "Мои игры (x86) & co";
        stubs_ = root_ / "bin";
        record_ = root_ / "opener.log";
        fs::create_directory(work_);
        fs::create_directory(stubs_);
        Write(stubs_ / "xdg-open",
              "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" >> \"$KORVO_RECORD\"\n");
        fs::permissions(stubs_ / "xdg-open", fs::perms::owner_all | fs::perms::group_read |
                                                 fs::perms::group_exec | fs::perms::others_read |
                                                 fs::perms::others_exec);
        Write(record_, "");
        ASSERT_EQ(::chmod(record_.c_str(), 0666), 0);
        fs::permissions(stubs_, fs::perms::all);
    }
    void TearDown() override { fs::remove_all(root_); }

    void Own(const fs::path& p, uid_t uid) { ASSERT_EQ(::lchown(p.c_str(), uid, uid), 0) << p; }

    fs::path root_, work_, stubs_, record_;
};

const std::string old_content = "<the player's own settings>\r\n";
const fs::path probe = KORVO_SAVE_PROBE;

std::vector<std::string> AsNobody(std::vector<std::string> argv) {
    argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    return argv;
}

std::vector<std::string> Traced(const std::string& inject) {
    return {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=" + inject, probe.string()};
}

struct FaultCase {
    const char* name;
    // Prepares work_ (which already holds settings.xml) and returns the command that saves.
    std::function<std::vector<std::string>(SaveFaults&)> set_up;
    const char* reason;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedSave : public SaveFaults, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FailedSave, KeepsTheOldFileAndStartsNothing) {
    const fs::path file = work_ / "settings.xml";
    Write(file, old_content);
    const auto command = GetParam().set_up(*this);
    ASSERT_FALSE(HasFatalFailure());
    const mode_t mode_before = Mode(file);
    const auto listing_before = Listing(work_);

    const Result r = RunSave(command, work_, stubs_, record_);

    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.err.find("Не удалось сохранить файл \"" + file.string() + "\""), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(GetParam().reason), std::string::npos) << r.err;
    EXPECT_EQ(test_support::ReadFile(file), old_content);
    EXPECT_EQ(Mode(file), mode_before);
    EXPECT_EQ(Listing(work_), listing_before);
    EXPECT_EQ(AwaitRecord(record_, std::chrono::milliseconds(300)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedSave,
    ::testing::Values(
        // rename() would replace a read-only file in a writable folder, and root writes anything:
        // the read-only mark itself must stop the save.
        FaultCase{"ReadOnlyAsRoot",
                  [](SaveFaults& t) {
                      ::chmod((t.work_ / "settings.xml").c_str(), 0444);
                      return std::vector<std::string>{probe.string()};
                  },
                  "Отказано в доступе"},
        FaultCase{"ReadOnlyAsUser",
                  [](SaveFaults& t) {
                      t.Own(t.work_, nobody);
                      t.Own(t.work_ / "settings.xml", nobody);
                      ::chmod((t.work_ / "settings.xml").c_str(), 0444);
                      return AsNobody({probe.string()});
                  },
                  "Отказано в доступе"},
        // The folder is the user's, the file is not: a rename would take it over all the same.
        FaultCase{"SomeoneElsesFile",
                  [](SaveFaults& t) {
                      t.Own(t.work_, nobody);
                      ::chmod((t.work_ / "settings.xml").c_str(), 0644);
                      return AsNobody({probe.string()});
                  },
                  "Отказано в доступе"},
        FaultCase{"FolderNotWritable",
                  [](SaveFaults& t) {
                      ::chmod(t.work_.c_str(), 0755);
                      ::chmod((t.work_ / "settings.xml").c_str(), 0666);
                      return AsNobody({probe.string()});
                  },
                  "Отказано в доступе"},
        // A write cut off part way: 512 bytes allowed. The limit's signal must not kill the save.
        FaultCase{"FileSizeLimit",
                  [](SaveFaults&) {
                      return std::vector<std::string>{"sh", "-c", "ulimit -f 1; exec \"$0\"",
                                                      probe.string()};
                  },
                  "Файл слишком большой"},
        FaultCase{"DiskFullOnWrite",
                  [](SaveFaults&) { return Traced("write:error=ENOSPC:when=1"); },
                  "На устройстве не осталось свободного места"},
        FaultCase{"IoErrorOnFlush", [](SaveFaults&) { return Traced("fsync:error=EIO"); },
                  "Ошибка ввода-вывода"},
        FaultCase{"IoErrorOnRename",
                  [](SaveFaults&) { return Traced("rename,renameat,renameat2:error=EIO"); },
                  "Ошибка ввода-вывода"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFaults, SavesAsAUserKeepingTheModeAndStartsTheScript) {
    const fs::path file = work_ / "settings.xml";
    Write(file, old_content);
    Own(work_, nobody);
    Own(file, nobody);
    ::chmod(file.c_str(), 0640);
    Write(work_ / "command.bat", "@echo off\r\n");
    // Wine, first on PATH, records like the opener.
    fs::copy_file(stubs_ / "xdg-open", stubs_ / "wine");

    const Result r = RunSave(AsNobody({probe.string()}), work_, stubs_, record_);

    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(test_support::ReadFile(file),
              test_support::ReadFile(fs::path(KORVO_FIXTURES) / "untouched.xml"));
    EXPECT_EQ(Mode(file), 0640u);
    EXPECT_EQ(Listing(work_), (std::set<std::string>{"command.bat", "settings.xml"}));
    // Wine gets the script's full path and runs in the working directory.
    EXPECT_EQ(AwaitRecord(record_, std::chrono::seconds(10)),
              work_.string() + "\nstart\n/unix\n" + (work_ / "command.bat").string() + "\n");
}

TEST_F(SaveFaults, ANewFileFollowsTheUmask) {
    const Result r =
        RunSave({"sh", "-c", "umask 027; exec \"$0\"", probe.string()}, work_, stubs_, record_);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(Mode(work_ / "settings.xml"), 0640u);
}

TEST_F(SaveFaults, AWorkingFolderRemovedUnderTheProgramIsReported) {
    const Result r = RunSave({"sh", "-c", "rmdir \"$PWD\" && exec \"$0\"", probe.string()}, work_,
                             stubs_, record_);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(
        r.err.find("\"" + (work_ / "settings.xml").string() + "\": Нет такого файла или каталога"),
        std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(work_));
    EXPECT_EQ(AwaitRecord(record_, std::chrono::milliseconds(300)), "");
}

// A link to the file in the game's folder stays a link; the file it points to gets the content.
TEST_F(SaveFaults, ALinkStaysALinkAndItsTargetIsReplaced) {
    fs::create_directory(root_ / "elsewhere");
    Write(root_ / "elsewhere" / "settings.xml", old_content);
    fs::create_symlink("../elsewhere/settings.xml", work_ / "settings.xml");

    const Result r = RunSave({probe.string()}, work_, stubs_, record_);

    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(work_ / "settings.xml"));
    EXPECT_EQ(test_support::ReadFile(root_ / "elsewhere" / "settings.xml"),
              test_support::ReadFile(fs::path(KORVO_FIXTURES) / "untouched.xml"));
    EXPECT_EQ(Listing(root_ / "elsewhere"), std::set<std::string>{"settings.xml"});
}

} // namespace
