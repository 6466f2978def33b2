#pragma once

// What the Linux save tests share: a test folder of their own under /tmp, the real save process
// (save_probe) run in it as root or as `nobody`, under strace or a limit, a stub opener on PATH
// that notes every start of the script, and a record of a folder tree to compare before and after.

#include "tests/support/read_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <linux/fs.h>
#include <map>
#include <set>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace save_tests {

namespace fs = std::filesystem;
using test_support::ReadFile;

constexpr uid_t nobody = 65534; // Debian's "nobody" and "nogroup"
// A third user, neither the saver nor root, who owns nothing on the machine.
constexpr uid_t stranger = 4242;

inline const std::string old_content = "<the player's own settings>\r\n";
// The file replacement alone, few system calls: for tracing and killing a save at each of them.
inline const fs::path probe = KORVO_SAVE_PROBE;
// A save through the window's own Save handler: for every case that asks whether the script was
// started, so that the order of saving and starting is the window's, not a copy of it.
inline const fs::path window_probe = KORVO_WINDOW_PROBE;

inline void Write(const fs::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}

inline mode_t Mode(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

inline std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// Every entry under `dir`: its type, mode, owner, and what it holds (a file's bytes, a link's
// text, a device's number). Special files are only looked at, never opened, and links never
// followed.
inline void Snapshot(const fs::path& dir, const fs::path& top,
                     std::map<std::string, std::string>& entries) {
    for (const auto& e : fs::directory_iterator(dir)) {
        struct stat st {};
        if (::lstat(e.path().c_str(), &st) != 0)
            continue;
        std::string what = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + ":" +
                           std::to_string(st.st_gid) + " ";
        if (S_ISREG(st.st_mode))
            what += ReadFile(e.path());
        else if (S_ISLNK(st.st_mode))
            what += fs::read_symlink(e.path()).string();
        else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
            what += std::to_string(major(st.st_rdev)) + "," + std::to_string(minor(st.st_rdev));
        // Not fs::relative: it resolves links, and a loop of links is one of the cases.
        entries[e.path().string().substr(top.string().size() + 1)] = what;
        if (S_ISDIR(st.st_mode))
            Snapshot(e.path(), top, entries);
    }
}

inline std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> entries;
    Snapshot(dir, dir, entries);
    return entries;
}

struct Result {
    int exit_code = -1;
    std::string err;
};

// Runs argv in `cwd` with PATH starting at the stub opener's folder; returns the exit code and
// what it printed on stderr.
inline Result RunSave(const std::vector<std::string>& argv, const fs::path& cwd,
                      const fs::path& stub_dir, const fs::path& record) {
    int pipefd[2];
    if (::pipe(pipefd) != 0)
        return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipefd[1], 2);
        // Only as stderr: a process it leaves behind (a file system's) must not keep the pipe open.
        ::close(pipefd[1]);
        ::close(pipefd[0]);
        if (::chdir(cwd.c_str()) != 0)
            ::_exit(126);
        std::string path = "PATH=" + stub_dir.string() + ":/usr/sbin:/usr/bin:/sbin:/bin";
        std::string rec = "KORVO_RECORD=" + record.string();
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        std::vector<std::string> vars{path, rec};
        // A sanitized probe keeps the suite's sanitizer options (its leak suppressions).
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = std::getenv(name))
                vars.push_back(std::string(name) + "=" + value);
        std::vector<char*> env;
        for (auto& v : vars)
            env.push_back(v.data());
        env.push_back(nullptr);
        ::execvpe(args[0], args.data(), env.data());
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
inline std::string AwaitRecord(const fs::path& record, std::chrono::milliseconds limit) {
    for (auto until = std::chrono::steady_clock::now() + limit;
         std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
        std::string text = ReadFile(record);
        if (text.find('\n') != std::string::npos)
            return text;
    }
    return ReadFile(record);
}

inline std::vector<std::string> AsNobody(std::vector<std::string> argv) {
    argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    return argv;
}

// The probe run as `user` (root or nobody); a save that waits (on a FIFO, say) is ended after
// 20 s and shows as exit code 124.
inline std::vector<std::string> SaveAs(uid_t user, std::vector<std::string> argv = {}) {
    if (argv.empty())
        argv = {window_probe.string()};
    if (user != 0)
        argv = AsNobody(argv);
    argv.insert(argv.begin(), {"timeout", "20"});
    return argv;
}

// The probe under strace with `options`. LeakSanitizer cannot work in a traced process (it traces
// the process itself at exit), so a sanitized probe runs without it there.
inline std::vector<std::string> Strace(std::vector<std::string> options) {
    options.insert(options.begin(), {"strace", "-qq", "-E", "ASAN_OPTIONS=detect_leaks=0"});
    options.push_back(probe.string());
    return options;
}

inline std::vector<std::string> Traced(const std::string& inject) {
    return Strace({"-f", "-o", "/dev/null", "-e", "inject=" + inject});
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
    void TearDown() override {
        for (const auto& p : protected_) {
            Tool({"chattr", "-i", "-a", p.string()});
        }
        for (auto m = mounts_.rbegin(); m != mounts_.rend(); ++m)
            ::umount2(m->c_str(), MNT_DETACH);
        fs::remove_all(root_);
    }

    // A command.bat in the working folder and a Wine on PATH that notes each start like the
    // opener, so that a script start would show in the record.
    void Script(uid_t owner) {
        fs::copy_file(stubs_ / "xdg-open", stubs_ / "wine", fs::copy_options::overwrite_existing);
        WriteScript(owner);
    }
    void WriteScript(uid_t owner) {
        Write(work_ / "command.bat", "@echo off\r\n");
        Own(work_ / "command.bat", owner);
    }
    std::string ScriptStarted() const {
        return work_.string() + "\nstart\n/unix\n" + (work_ / "command.bat").string() + "\n";
    }

    void Own(const fs::path& p, uid_t uid) { ASSERT_EQ(::lchown(p.c_str(), uid, uid), 0) << p; }

    // Runs a tool in the test folder; its exit code.
    int Tool(const std::vector<std::string>& argv) {
        return RunSave(argv, root_, stubs_, root_ / "tool.log").exit_code;
    }
    // Sets up a fault with a tool; a tool that fails fails the test.
    void Must(const std::vector<std::string>& argv) {
        const Result r = RunSave(argv, root_, stubs_, root_ / "tool.log");
        ASSERT_EQ(r.exit_code, 0) << argv[0] << ": " << r.err;
    }
    // chattr flags and mounts are undone before the folder is removed.
    void Protect(const fs::path& p, const std::string& flag) {
        protected_.push_back(p);
        Must({"chattr", flag, p.string()});
    }
    void Mount(const fs::path& p, const std::string& options) {
        Must({"mount", "-t", "tmpfs", "-o", options, "korvo-test", p.string()});
        mounts_.push_back(p);
    }

    fs::path root_, work_, stubs_, record_;
    std::vector<fs::path> protected_, mounts_;
};

} // namespace save_tests
