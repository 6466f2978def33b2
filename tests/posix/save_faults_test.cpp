// A save that fails must leave the player's file exactly as it was, with its mode, leave nothing
// else behind and not start the script. Each fault is set up for real: another user, a file-size
// limit, errors injected into system calls by strace. A fault that cannot be set up fails the test.

#include "tests/posix/save_fixture.h"

#include <functional>
#include <sstream>

namespace {

using namespace save_tests;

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
    EXPECT_NE(r.err.find("Не удалось сохранить файл \"" + file.string() +
                         "\": " + GetParam().reason + ".\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadFile(file), old_content);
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
                      return std::vector<std::string>{window_probe.string()};
                  },
                  "Отказано в доступе: файл только для чтения"},
        FaultCase{"ReadOnlyAsUser",
                  [](SaveFaults& t) {
                      t.Own(t.work_, nobody);
                      t.Own(t.work_ / "settings.xml", nobody);
                      ::chmod((t.work_ / "settings.xml").c_str(), 0444);
                      return AsNobody({window_probe.string()});
                  },
                  "Отказано в доступе: файл только для чтения"},
        // The folder is the user's, the file is not: a rename would take it over all the same.
        FaultCase{"SomeoneElsesFile",
                  [](SaveFaults& t) {
                      t.Own(t.work_, nobody);
                      ::chmod((t.work_ / "settings.xml").c_str(), 0644);
                      return AsNobody({window_probe.string()});
                  },
                  "Отказано в доступе: файл только для чтения"},
        FaultCase{"FolderNotWritable",
                  [](SaveFaults& t) {
                      ::chmod(t.work_.c_str(), 0755);
                      ::chmod((t.work_ / "settings.xml").c_str(), 0666);
                      return AsNobody({window_probe.string()});
                  },
                  "Отказано в доступе: нет права на запись в папку"},
        // A write cut off part way: 512 bytes allowed. The limit's signal must not kill the save.
        FaultCase{"FileSizeLimit",
                  [](SaveFaults&) {
                      return std::vector<std::string>{"sh", "-c", "ulimit -f 1; exec \"$0\"",
                                                      probe.string()};
                  },
                  "Файл слишком большой"},
        FaultCase{"DiskFullOnWrite",
                  [](SaveFaults&) { return Traced("pwrite64:error=ENOSPC:when=1"); },
                  "На устройстве не осталось свободного места: диск заполнен"},
        // Full for real: a small file system of the test's own, filled up before the save.
        FaultCase{"DiskFull",
                  [](SaveFaults& t) {
                      t.Mount(t.work_, "size=8k,mode=0755");
                      Write(t.work_ / "settings.xml", old_content);
                      Write(t.work_ / "filler", std::string(64 * 1024, 'x'));
                      return std::vector<std::string>{window_probe.string()};
                  },
                  "На устройстве не осталось свободного места: диск заполнен"},
        // A file system that reports the mode change done and keeps its own (a share that forces
        // modes): the new file, its owner's alone (0600), would let the owner write where the old
        // file (0460) let him only read.
        FaultCase{"ModeChangeReportedButNotTaken",
                  [](SaveFaults& t) {
                      ::chmod((t.work_ / "settings.xml").c_str(), 0460);
                      return Traced("fchmod:retval=0");
                  },
                  "новому файлу не удалось дать права доступа старого (Операция не разрешена)"},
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

    const Result r = RunSave(AsNobody({window_probe.string()}), work_, stubs_, record_);

    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(ReadFile(file), ReadFile(fs::path(KORVO_FIXTURES) / "untouched.xml"));
    EXPECT_EQ(Mode(file), 0640u);
    EXPECT_EQ(Listing(work_), (std::set<std::string>{"command.bat", "settings.xml"}));
    // Wine gets the script's full path and runs in the working directory.
    EXPECT_EQ(AwaitRecord(record_, std::chrono::seconds(10)),
              work_.string() + "\nstart\n/unix\n" + (work_ / "command.bat").string() + "\n");
}

// The processes of `user` that have not ended (a zombie has).
int LiveProcesses(uid_t user) {
    int live = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        std::ifstream in(entry.path() / "status");
        std::string state, uid;
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("State:"))
                state = line;
            if (line.starts_with("Uid:"))
                uid = line;
        }
        std::istringstream ids(uid.substr(uid.find(':') + 1));
        uid_t real = 0;
        live += ids >> real && real == user && state.find('Z') == std::string::npos;
    }
    return live;
}

// With room for one task besides the saver, the system gives either the child that runs the
// script or the thread that waits for it, not both. A start the player is told failed must not
// run all the same; one that runs is not reported. The saver's user is one of its own, so that no
// other process counts against the limit.
TEST_F(SaveFaults, AScriptReportedAsNotStartedNeverRuns) {
    const uid_t user = 100000 + static_cast<uid_t>(::getpid()) % 100000;
    const std::string id = std::to_string(user);
    Own(work_, user);
    Script(user);

    const Result r =
        RunSave({"prlimit", "--nproc=2", "setpriv", "--reuid=" + id, "--regid=" + id,
                 "--clear-groups", "env", "ASAN_OPTIONS=detect_leaks=0", probe.string()},
                work_, stubs_, record_);
    // Whatever the saver started ends before the record is read.
    for (int i = 0; i < 1000 && LiveProcesses(user) > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(LiveProcesses(user), 0);

    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(ReadFile(work_ / "settings.xml"),
              ReadFile(fs::path(KORVO_FIXTURES) / "untouched.xml"));
    const bool ran = !ReadFile(record_).empty();
    EXPECT_EQ(ran, r.err.empty()) << r.err;
    if (!ran) {
        EXPECT_NE(r.err.find("Системе не хватает памяти или процессов"), std::string::npos)
            << r.err;
    }
}

// A player who shares the old file's group with its owner (both in the group "games", say), saving
// in a folder without setgid: the new file is his, but stays in that group with the old mode.
TEST_F(SaveFaults, AMemberOfTheOldGroupKeepsTheGroupAndTheMode) {
    constexpr gid_t shared = 4243;
    const fs::path file = work_ / "settings.xml";
    Write(file, old_content);
    Own(work_, nobody);
    ASSERT_EQ(Mode(work_) & S_ISGID, 0u);
    ASSERT_EQ(::chown(file.c_str(), stranger, shared), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0660), 0);

    const Result r =
        RunSave({"setpriv", "--reuid=65534", "--regid=65534", "--groups=4243", probe.string()},
                work_, stubs_, record_);

    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(ReadFile(file), ReadFile(fs::path(KORVO_FIXTURES) / "untouched.xml"));
    struct stat saved {};
    ASSERT_EQ(::stat(file.c_str(), &saved), 0);
    EXPECT_EQ(saved.st_uid, nobody);
    EXPECT_EQ(saved.st_gid, shared);
    EXPECT_EQ(saved.st_mode & 07777, 0660u);
}

TEST_F(SaveFaults, ANewFileFollowsTheUmask) {
    const Result r =
        RunSave({"sh", "-c", "umask 027; exec \"$0\"", probe.string()}, work_, stubs_, record_);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(Mode(work_ / "settings.xml"), 0640u);
}

TEST_F(SaveFaults, AWorkingFolderRemovedUnderTheProgramIsReported) {
    const Result r = RunSave({"sh", "-c", "rmdir \"$PWD\" && exec \"$0\"", window_probe.string()},
                             work_, stubs_, record_);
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
    EXPECT_EQ(ReadFile(root_ / "elsewhere" / "settings.xml"),
              ReadFile(fs::path(KORVO_FIXTURES) / "untouched.xml"));
    EXPECT_EQ(Listing(root_ / "elsewhere"), std::set<std::string>{"settings.xml"});
}

} // namespace
