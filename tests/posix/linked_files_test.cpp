// A settings.xml hard-linked to the game's own file (`ln`): the save changes the file both names
// share, so the game's name gets the new bytes too and stays the same file. A save that fails
// leaves both names with the old bytes and nothing beside them; a save killed at any point leaves
// the old bytes whole, in the file or in the copy beside it, and the next save finishes the job.

#include "tests/posix/save_fixture.h"

#include <sstream>

namespace {

using namespace save_tests;

const std::string copy_name = "settings.xml.korvo_settings-old";

class LinkedFile : public SaveFaults {
public:
    // The game's folder with its settings.xml (mode 0640), and a second name for that file in the
    // program's folder, both inside `top` (one file system: a hard link cannot leave it).
    void Link(const fs::path& top, uid_t user) {
        game_ = top / "Игра";
        work_ = top / "Мои игры (x86) & co";
        fs::create_directories(game_);
        fs::create_directories(work_);
        Write(game_ / "settings.xml", old_content);
        ASSERT_EQ(::chmod((game_ / "settings.xml").c_str(), 0640), 0);
        Own(game_ / "settings.xml", user);
        Own(work_, user);
        fs::create_hard_link(game_ / "settings.xml", work_ / "settings.xml");
        inode_ = Inode(game_ / "settings.xml");
    }
    static ino_t Inode(const fs::path& p) {
        struct stat info {};
        return ::stat(p.c_str(), &info) == 0 ? info.st_ino : 0;
    }
    // Both names, one file with these bytes, and nothing else in either folder.
    void ExpectBothNames(const std::string& bytes, const std::set<std::string>& work_listing) {
        EXPECT_EQ(ReadFile(game_ / "settings.xml"), bytes);
        EXPECT_EQ(ReadFile(work_ / "settings.xml"), bytes);
        EXPECT_EQ(Inode(work_ / "settings.xml"), inode_) << "no longer the game's file";
        EXPECT_EQ(Mode(game_ / "settings.xml"), mode_);
        EXPECT_EQ(Listing(game_), std::set<std::string>{"settings.xml"});
        EXPECT_EQ(Listing(work_), work_listing);
    }

    fs::path game_;
    ino_t inode_ = 0;
    mode_t mode_ = 0640;
};

const char* Who(uid_t user) {
    return user == 0 ? "AsRoot" : "AsUser";
}

class SavedLink : public LinkedFile, public ::testing::WithParamInterface<uid_t> {};

TEST_P(SavedLink, GivesTheGameItsNewSettings) {
    const uid_t user = GetParam();
    Link(root_, user);
    ASSERT_FALSE(HasFatalFailure());
    Script(user);

    const Result r = RunSave(SaveAs(user), work_, stubs_, record_);

    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Whatever the window would tell about the save names the file.
    EXPECT_EQ(r.err.find("settings.xml"), std::string::npos) << r.err;
    ExpectBothNames(ReadFile(fs::path(KORVO_FIXTURES) / "untouched.xml"),
                    {"command.bat", "settings.xml"});
    EXPECT_EQ(AwaitRecord(record_, std::chrono::seconds(10)), ScriptStarted());
}

INSTANTIATE_TEST_SUITE_P(HardLink, SavedLink, ::testing::Values(uid_t{0}, nobody),
                         [](const auto& info) { return std::string(Who(info.param)); });

struct LinkFault {
    const char* name;
    // Links the file (through t.Link) and returns the command that saves.
    std::function<std::vector<std::string>(LinkedFile&)> set_up;
    const char* reason;
};

void PrintTo(const LinkFault& c, std::ostream* os) {
    *os << c.name;
}

class FailedLinkedSave : public LinkedFile, public ::testing::WithParamInterface<LinkFault> {};

TEST_P(FailedLinkedSave, LeavesBothNamesWithTheOldBytes) {
    const auto command = GetParam().set_up(*this);
    ASSERT_FALSE(HasFatalFailure());

    const Result r = RunSave(command, work_, stubs_, record_);

    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(r.err, "Не удалось сохранить файл \"" + (work_ / "settings.xml").string() +
                         "\": " + GetParam().reason + ".\n");
    ExpectBothNames(old_content, {"settings.xml"});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedLinkedSave,
    ::testing::Values(
        // Full for real: no room even for the copy of the old bytes.
        LinkFault{"DiskFull",
                  [](LinkedFile& t) {
                      fs::create_directory(t.root_ / "disk");
                      t.Mount(t.root_ / "disk", "size=8k,mode=0755");
                      t.Link(t.root_ / "disk", 0);
                      Write(t.root_ / "disk" / "filler", std::string(64 * 1024, 'x'));
                      return std::vector<std::string>{probe.string()};
                  },
                  "На устройстве не осталось свободного места: диск заполнен"},
        // The disk fills up in the middle of writing the new bytes into the file (the first
        // write is the copy's).
        LinkFault{"DiskFullInTheFile",
                  [](LinkedFile& t) {
                      t.Link(t.root_, 0);
                      return Traced("pwrite64:error=ENOSPC:when=2");
                  },
                  "На устройстве не осталось свободного места: диск заполнен"},
        // A real limit of 2048 bytes: the copy of the old bytes fits, the new 72 lines do not.
        LinkFault{"FileSizeLimitInTheFile",
                  [](LinkedFile& t) {
                      t.Link(t.root_, 0);
                      return std::vector<std::string>{"sh", "-c", "ulimit -f 2; exec \"$0\"",
                                                      probe.string()};
                  },
                  "Файл слишком большой"},
        LinkFault{"IoErrorCuttingTheFile",
                  [](LinkedFile& t) {
                      t.Link(t.root_, 0);
                      return Traced("ftruncate:error=EIO:when=1");
                  },
                  "Ошибка ввода-вывода"},
        LinkFault{"ReadOnlyAsUser",
                  [](LinkedFile& t) {
                      t.Link(t.root_, nobody);
                      ::chmod((t.game_ / "settings.xml").c_str(), 0440);
                      t.mode_ = 0440;
                      return AsNobody({probe.string()});
                  },
                  "Отказано в доступе: файл только для чтения"}),
    [](const auto& info) { return std::string(info.param.name); });

// The copy a killed save left: the file itself may be cut off, so the copy's bytes are the ones a
// failed save puts back. One that another user planted is never taken for it.
enum class Afterwards { new_bytes, old_bytes, cut_off };

struct LeftCopyCase {
    const char* name;
    uid_t copy_owner;
    const char* inject; // "" for a save that goes through
    Afterwards in_both_names;
};

void PrintTo(const LeftCopyCase& c, std::ostream* os) {
    *os << c.name;
}

class LeftCopy : public LinkedFile, public ::testing::WithParamInterface<LeftCopyCase> {};

TEST_P(LeftCopy, HoldsTheOldBytesUntilASaveGoesThrough) {
    const LeftCopyCase& c = GetParam();
    Link(root_, 0);
    ASSERT_FALSE(HasFatalFailure());
    const std::string cut_off = "<the player's own sett";
    Write(work_ / "settings.xml", cut_off);
    Write(work_ / copy_name, old_content);
    Own(work_ / copy_name, c.copy_owner);

    const Result r =
        RunSave(*c.inject ? Traced(c.inject) : std::vector{probe.string()}, work_, stubs_, record_);

    EXPECT_EQ(r.exit_code, *c.inject ? 1 : 0) << r.err;
    switch (c.in_both_names) {
    case Afterwards::new_bytes:
        ExpectBothNames(ReadFile(fs::path(KORVO_FIXTURES) / "untouched.xml"), {"settings.xml"});
        break;
    case Afterwards::old_bytes:
        ExpectBothNames(old_content, {"settings.xml"});
        break;
    case Afterwards::cut_off:
        ExpectBothNames(cut_off, {"settings.xml"});
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    KilledSave, LeftCopy,
    ::testing::Values(LeftCopyCase{"NextSaveGoesThrough", 0, "", Afterwards::new_bytes},
                      // With a copy there, the first write is the one into the file.
                      LeftCopyCase{"NextSaveFails", 0, "pwrite64:error=ENOSPC:when=1",
                                   Afterwards::old_bytes},
                      // Not the saver's: the file's own bytes are the ones put back, and the
                      // planted file is replaced by the save's own copy (the first write), then
                      // removed.
                      LeftCopyCase{"PlantedByAnotherUser", stranger, "pwrite64:error=ENOSPC:when=2",
                                   Afterwards::cut_off}),
    [](const auto& info) { return std::string(info.param.name); });

// The system calls of one save, in order, by name.
std::vector<std::string> CallsOf(const fs::path& trace) {
    std::vector<std::string> calls;
    std::istringstream lines(ReadFile(trace));
    for (std::string line; std::getline(lines, line);) {
        const auto paren = line.find('(');
        if (paren != std::string::npos && paren > 0 &&
            line.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == paren)
            calls.push_back(line.substr(0, paren));
    }
    if (!calls.empty() && calls.front() == "execve")
        calls.erase(calls.begin());
    return calls;
}

// Killed at each of its system calls in turn: the old bytes are whole in the file or in the copy,
// and the next save leaves the new bytes in both names and nothing beside.
TEST_F(LinkedFile, AKilledSaveKeepsTheOldBytesAndTheNextSaveFinishes) {
    const std::string new_content = ReadFile(fs::path(KORVO_FIXTURES) / "untouched.xml");
    auto fresh = [&] {
        fs::remove_all(game_);
        fs::remove_all(work_);
        Link(root_, 0);
    };
    fresh();
    ASSERT_FALSE(HasFatalFailure());
    const fs::path trace = root_ / "trace";
    Result r = RunSave(Strace({"-o", trace.string()}), work_, stubs_, record_);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<std::string> calls = CallsOf(trace);
    ASSERT_GT(calls.size(), 20u) << ReadFile(trace);

    int copy_left = 0, new_in_place = 0;
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const std::string& call = calls[i];
        const std::string when = std::to_string(++seen[call]);
        SCOPED_TRACE("killed at system call " + std::to_string(i + 1) + ": " + call + " #" + when);
        fresh();
        r = RunSave(Strace({"-o", "/dev/null", "-e", "trace=" + call, "-e",
                            "inject=" + call + ":signal=KILL:when=" + when}),
                    work_, stubs_, record_);
        EXPECT_EQ(r.exit_code, 128 + SIGKILL) << r.err;
        const std::string now = ReadFile(game_ / "settings.xml");
        const bool copy = fs::exists(work_ / copy_name);
        EXPECT_TRUE(now == old_content || now == new_content ||
                    (copy && ReadFile(work_ / copy_name) == old_content))
            << now.size() << " bytes, no copy of the old ones";
        copy_left += copy;
        new_in_place += now == new_content;

        r = RunSave({probe.string()}, work_, stubs_, record_);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        ExpectBothNames(new_content, {"settings.xml"});
        if (HasFailure())
            break;
    }
    // Killed with the copy there, and after the new bytes were in: else the sweep missed the
    // middle of the save.
    EXPECT_GT(copy_left, 0);
    EXPECT_GT(new_in_place, 0);
    std::printf("%zu system calls, killed at each: the copy left %d times, the new bytes in "
                "place %d times, each finished by the next save\n",
                calls.size(), copy_left, new_in_place);
}

} // namespace
