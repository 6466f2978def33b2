// settings.xml as someone hostile may leave it: a link planted by another user, a FIFO, a socket,
// a device, a link to one of them, a dangling link (into a folder that is missing or one that is
// there), a link loop, a read-only mount, a file marked immutable or append-only. Each runs as root
// and as an unprivileged user (`nobody`), who owns the folder and the file so that only the fault
// stands in the way. Every fault is made inside the test's own folder, for real; a fault that
// cannot be set up fails the test.

#include "tests/posix/save_fixture.h"

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace {

using namespace save_tests;

const char* UserName(uid_t user) {
    return user == 0 ? "AsRoot" : "AsNobody";
}

// A table row: `set_up` prepares work_ for the saver `user` (nothing is there yet) and returns
// the reason the save must give, or the extra command line it needs.
struct HostileCase {
    const char* name;
    std::function<std::string(SaveFaults&, uid_t user)> set_up;
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

using HostileParam = std::tuple<HostileCase, uid_t>;

std::string ParamName(const ::testing::TestParamInfo<HostileParam>& info) {
    return std::string(std::get<0>(info.param).name) + UserName(std::get<1>(info.param));
}

void MakeSocket(const fs::path& p) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(p.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, p.c_str());
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << p;
    ::close(s);
}

// A file of the saver's own, 0600, that a planted link could aim the save at.
fs::path Victim(SaveFaults& t, uid_t user) {
    fs::create_directory(t.root_ / "elsewhere");
    const fs::path victim = t.root_ / "elsewhere" / "victim";
    Write(victim, old_content);
    ::chmod(victim.c_str(), 0600);
    t.Own(victim, user);
    return victim;
}

class RefusedTarget : public SaveFaults, public ::testing::WithParamInterface<HostileParam> {};

TEST_P(RefusedTarget, IsLeftAsItWasAndNamed) {
    const auto& [kind, user] = GetParam();
    const fs::path file = work_ / "settings.xml";
    Own(work_, user);
    Script(user);
    const std::string reason = kind.set_up(*this, user);
    ASSERT_FALSE(HasFatalFailure());
    const auto before = Snapshot(root_);

    const Result r = RunSave(SaveAs(user), work_, stubs_, record_);

    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.err.find("Не удалось сохранить файл \"" + file.string() + "\": " + reason + ".\n"),
              std::string::npos)
        << r.err;
    // Type, mode, owner and bytes of everything in the test's folder, the link's target
    // included; and no temporary file anywhere.
    EXPECT_EQ(Snapshot(root_), before);
    EXPECT_EQ(AwaitRecord(record_, std::chrono::milliseconds(300)), "");
}

const HostileCase refused[] = {
    {"Fifo",
     [](SaveFaults& t, uid_t user) {
         const fs::path file = t.work_ / "settings.xml";
         EXPECT_EQ(::mkfifo(file.c_str(), 0644), 0);
         t.Own(file, user);
         return std::string("это именованный канал, а не обычный файл");
     }},
    {"Socket",
     [](SaveFaults& t, uid_t user) {
         const fs::path file = t.work_ / "settings.xml";
         MakeSocket(file);
         t.Own(file, user);
         return std::string("это сокет, а не обычный файл");
     }},
    {"CharacterDevice",
     [](SaveFaults& t, uid_t) {
         // The numbers of /dev/null, made in the test folder.
         EXPECT_EQ(::mknod((t.work_ / "settings.xml").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
         return std::string("это файл устройства, а не обычный файл");
     }},
    {"Folder",
     [](SaveFaults& t, uid_t user) {
         fs::create_directory(t.work_ / "settings.xml");
         t.Own(t.work_ / "settings.xml", user);
         return std::string("это каталог, а не обычный файл");
     }},
    {"LinkToFifo",
     [](SaveFaults& t, uid_t user) {
         fs::create_directory(t.root_ / "elsewhere");
         const fs::path fifo = t.root_ / "elsewhere" / "pipe";
         EXPECT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
         fs::create_symlink("../elsewhere/pipe", t.work_ / "settings.xml");
         t.Own(t.work_ / "settings.xml", user);
         return "ссылка ведёт на именованный канал \"" + fifo.string() + "\", а не на обычный файл";
     }},
    {"LinkToDevice",
     [](SaveFaults& t, uid_t user) {
         fs::create_directory(t.root_ / "elsewhere");
         const fs::path device = t.root_ / "elsewhere" / "null";
         EXPECT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
         fs::create_symlink(device, t.work_ / "settings.xml");
         t.Own(t.work_ / "settings.xml", user);
         return "ссылка ведёт на файл устройства \"" + device.string() + "\", а не на обычный файл";
     }},
    // Not created at the link's far end: the link may point into a game folder on a disk that is
    // not mounted now, and a file made there would hide under the mount.
    {"DanglingLink",
     [](SaveFaults& t, uid_t user) {
         fs::create_symlink("../gone/settings.xml", t.work_ / "settings.xml");
         t.Own(t.work_ / "settings.xml", user);
         return "ссылка ведёт в несуществующую папку \"" + (t.root_ / "gone").string() + "\"";
     }},
    // The same where only the file is missing: its folder is there and the saver may write to
    // it, so a save that followed the link would make the file at its far end.
    {"LinkToMissingFileInExistingFolder",
     [](SaveFaults& t, uid_t user) {
         fs::create_directory(t.root_ / "elsewhere");
         t.Own(t.root_ / "elsewhere", user);
         fs::create_symlink("../elsewhere/settings.xml", t.work_ / "settings.xml");
         t.Own(t.work_ / "settings.xml", user);
         return "ссылка ведёт на несуществующий файл \"" +
                (t.root_ / "elsewhere" / "settings.xml").string() + "\"";
     }},
    {"LinkLoop",
     [](SaveFaults& t, uid_t user) {
         fs::create_symlink("loop", t.work_ / "settings.xml");
         fs::create_symlink("settings.xml", t.work_ / "loop");
         t.Own(t.work_ / "settings.xml", user);
         t.Own(t.work_ / "loop", user);
         return std::string("Слишком много уровней символических ссылок");
     }},
    // Another user plants a link to the saver's own 0600 file in a shared folder such as /tmp.
    {"StrangersLinkInStickyFolder",
     [](SaveFaults& t, uid_t user) {
         t.Own(t.work_, 0);
         ::chmod(t.work_.c_str(), 01777);
         const fs::path link = t.work_ / "settings.xml";
         fs::create_symlink(Victim(t, user), link);
         t.Own(link, stranger);
         return "символическая ссылка \"" + link.string() +
                "\" принадлежит другому пользователю, а папка открыта всем на запись";
     }},
    {"ReadOnlyMount",
     [](SaveFaults& t, uid_t user) {
         t.Mount(t.work_, "size=1m,mode=0755,uid=" + std::to_string(user));
         t.WriteScript(user);
         Write(t.work_ / "settings.xml", old_content);
         t.Own(t.work_ / "settings.xml", user);
         t.Must({"mount", "-o", "remount,ro", t.work_.string()});
         return std::string("Файловая система доступна только для чтения");
     }},
    {"Immutable",
     [](SaveFaults& t, uid_t user) {
         Write(t.work_ / "settings.xml", old_content);
         t.Own(t.work_ / "settings.xml", user);
         t.Protect(t.work_ / "settings.xml", "+i");
         return std::string("Операция не разрешена: файл помечен как неизменяемый");
     }},
    {"AppendOnly",
     [](SaveFaults& t, uid_t user) {
         Write(t.work_ / "settings.xml", old_content);
         t.Own(t.work_ / "settings.xml", user);
         t.Protect(t.work_ / "settings.xml", "+a");
         return std::string("Операция не разрешена: в файл разрешено только дописывать");
     }},
};

INSTANTIATE_TEST_SUITE_P(Hostile, RefusedTarget,
                         ::testing::Combine(::testing::ValuesIn(refused),
                                            ::testing::Values(uid_t{0}, nobody)),
                         ParamName);

// Links the kernel itself would follow for the saver: the save goes through them to the file they
// point to, which gets the new bytes and keeps its mode; the link stays a link.
class FollowedLink : public SaveFaults, public ::testing::WithParamInterface<HostileParam> {};

TEST_P(FollowedLink, ReplacesTheFileItPointsTo) {
    const auto& [kind, user] = GetParam();
    fs::create_directory(root_ / "elsewhere");
    const fs::path target = root_ / "elsewhere" / "settings.xml";
    Write(target, old_content);
    ::chmod(target.c_str(), 0640);
    Own(target, user);
    Own(root_ / "elsewhere", user);
    Own(work_, user);
    Script(user);
    kind.set_up(*this, user);
    ASSERT_FALSE(HasFatalFailure());
    const fs::path link = work_ / "settings.xml";
    const fs::path link_text = fs::read_symlink(link);

    const Result r = RunSave(SaveAs(user), work_, stubs_, record_);

    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(fs::read_symlink(link), link_text);
    EXPECT_EQ(ReadFile(target), ReadFile(fs::path(KORVO_FIXTURES) / "untouched.xml"));
    EXPECT_EQ(Mode(target), 0640u);
    EXPECT_EQ(Listing(root_ / "elsewhere"), std::set<std::string>{"settings.xml"});
    EXPECT_EQ(Listing(work_), (std::set<std::string>{"command.bat", "settings.xml"}));
    EXPECT_EQ(AwaitRecord(record_, std::chrono::seconds(10)), ScriptStarted());
}

const HostileCase followed[] = {
    {"OwnLinkInStickyFolder",
     [](SaveFaults& t, uid_t user) {
         t.Own(t.work_, 0);
         ::chmod(t.work_.c_str(), 01777);
         fs::create_symlink("../elsewhere/settings.xml", t.work_ / "settings.xml");
         t.Own(t.work_ / "settings.xml", user);
         return std::string();
     }},
    {"FolderOwnersLinkInStickyFolder",
     [](SaveFaults& t, uid_t) {
         t.Own(t.work_, stranger);
         ::chmod(t.work_.c_str(), 01777);
         fs::create_symlink("../elsewhere/settings.xml", t.work_ / "settings.xml");
         t.Own(t.work_ / "settings.xml", stranger);
         return std::string();
     }},
    // World-writable without the sticky bit: anyone could replace any file here anyway.
    {"StrangersLinkInFolderWithoutStickyBit",
     [](SaveFaults& t, uid_t) {
         ::chmod(t.work_.c_str(), 0777);
         fs::create_symlink("../elsewhere/settings.xml", t.work_ / "settings.xml");
         t.Own(t.work_ / "settings.xml", stranger);
         return std::string();
     }},
    // An absolute link to a link inside a linked folder, with "..": each step taken by hand.
    {"ChainOfLinks",
     [](SaveFaults& t, uid_t user) {
         fs::create_directory(t.root_ / "hop");
         fs::create_symlink("../elsewhere", t.root_ / "hop" / "folder");
         fs::create_symlink("folder/../elsewhere/./settings.xml", t.root_ / "hop" / "second");
         fs::create_symlink(t.root_ / "hop" / "second", t.work_ / "settings.xml");
         t.Own(t.work_ / "settings.xml", user);
         return std::string();
     }},
};

INSTANTIATE_TEST_SUITE_P(Hostile, FollowedLink,
                         ::testing::Combine(::testing::ValuesIn(followed),
                                            ::testing::Values(uid_t{0}, nobody)),
                         ParamName);

// The old file's access list and extended attributes on the new file. When the list cannot be
// carried over, the new file grants no more than the old: its group bits, which with a list are
// the list's mask, go.
struct RightsCase {
    const char* name;
    const char* folder_acl; // setfacl -m on the folder, "" for none
    const char* file_acl;   // setfacl -m on the old file (mode 0640 before), "" for none
    const char* inject;     // a system call fault for strace, "" for none
    const char* getfacl;    // getfacl -n --omit-header of the new file
    mode_t mode;            // of the new file
    const char* user_xattr; // the value of user.origin on the new file, "" for none
    mode_t old_mode = 0640;
    // Another user's file, in a folder of his that anyone may write to (0777, not sticky); 0 for
    // the saver's own file in his own folder.
    uid_t old_owner = 0;
    // Where root, who may keep any owner, gets other rights than `nobody`: 0 for the same.
    mode_t root_mode = 0;
    const char* root_getfacl = "";
};

void PrintTo(const RightsCase& c, std::ostream* os) {
    *os << c.name;
}

using RightsParam = std::tuple<RightsCase, uid_t>;

class AccessRights : public SaveFaults, public ::testing::WithParamInterface<RightsParam> {};

TEST_P(AccessRights, NeverWidenedByASave) {
    const auto& [rights, user] = GetParam();
    const fs::path file = work_ / "settings.xml";
    Write(file, old_content);
    ASSERT_EQ(::chmod(file.c_str(), rights.old_mode), 0);
    Own(file, rights.old_owner ? rights.old_owner : user);
    Own(work_, rights.old_owner ? rights.old_owner : user);
    if (rights.old_owner) {
        ASSERT_EQ(::chmod(work_.c_str(), 0777), 0);
    }
    if (*rights.folder_acl)
        Must({"setfacl", "-d", "-m", rights.folder_acl, work_.string()});
    if (*rights.file_acl)
        Must({"setfacl", "-m", rights.file_acl, file.string()});
    Must({"setfattr", "-n", "user.origin", "-v", "the player", file.string()});

    std::vector<std::string> command = {probe.string()};
    if (*rights.inject)
        command = Traced(rights.inject);
    const Result r = RunSave(SaveAs(user, command), work_, stubs_, record_);

    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(ReadFile(file), ReadFile(fs::path(KORVO_FIXTURES) / "untouched.xml"));
    const bool as_root = user == 0 && rights.root_mode != 0;
    EXPECT_EQ(Mode(file), as_root ? rights.root_mode : rights.mode);
    const Result acl =
        RunSave({"sh", "-c", "getfacl -n --omit-header settings.xml >&2"}, work_, stubs_, record_);
    EXPECT_EQ(acl.err, as_root ? rights.root_getfacl : rights.getfacl);
    const Result xattr =
        RunSave({"sh", "-c", "getfattr --only-values -n user.origin settings.xml >&2 2>/dev/null"},
                work_, stubs_, record_);
    EXPECT_EQ(xattr.err, rights.user_xattr);
    EXPECT_EQ(Listing(work_), std::set<std::string>{"settings.xml"});
}

const RightsCase rights[] = {
    {"AccessListAndAttributesKept", "", "u:4242:rw,g:4243:r", "",
     "user::rw-\nuser:4242:rw-\ngroup::r--\ngroup:4243:r--\nmask::rw-\nother::---\n\n", 0660,
     "the player"},
    // The owning group had nothing, a named group could read: the mask (the group bits) says r.
    // Without the list, 0640 would let the whole owning group read.
    {"AccessListLostDropsTheGroupBits", "", "g::-,g:4243:r", "fsetxattr:error=EIO",
     "user::rw-\ngroup::---\nother::---\n\n", 0600, ""},
    // A folder's default list gives new files more than the old one had: not taken.
    {"FolderDefaultNotGained", "u:4242:rw", "", "", "user::rw-\ngroup::r--\nother::---\n\n", 0640,
     "the player"},
    // Saved by nobody, the new file is nobody's, and nobody is no member of the old group: the
    // group's bits would go to nobody's own group, so they go. Root keeps owner and group.
    {"AnotherUsersFileInAnOpenFolder", "", "", "", "user::rw-\ngroup::---\nother::rw-\n\n", 0606,
     "the player", 0666, stranger, 0666, "user::rw-\ngroup::rw-\nother::rw-\n\n"},
};

INSTANTIATE_TEST_SUITE_P(Rights, AccessRights,
                         ::testing::Combine(::testing::ValuesIn(rights),
                                            ::testing::Values(uid_t{0}, nobody)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    UserName(std::get<1>(info.param));
                         });

// Where there was no file, the new one is made as every other writer makes one: with the entries
// of the folder's default access list, which a mode set afterwards would narrow.
class FirstFile : public SaveFaults, public ::testing::WithParamInterface<uid_t> {};

TEST_P(FirstFile, TakesTheFoldersDefaultAccessList) {
    const uid_t user = GetParam();
    Own(work_, user);
    Must({"setfacl", "-d", "-m", "u::rw,u:4242:rw,g::r,o::-", work_.string()});

    const Result r = RunSave(SaveAs(user, {probe.string()}), work_, stubs_, record_);

    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Result acl =
        RunSave({"sh", "-c", "getfacl -n --omit-header settings.xml >&2"}, work_, stubs_, record_);
    EXPECT_EQ(acl.err, "user::rw-\nuser:4242:rw-\ngroup::r--\nmask::rw-\nother::---\n\n");
    EXPECT_EQ(Mode(work_ / "settings.xml"), 0660u);
}

INSTANTIATE_TEST_SUITE_P(Rights, FirstFile, ::testing::Values(uid_t{0}, nobody),
                         [](const auto& info) { return UserName(info.param); });

// What the save clears from the folder besides its own work: the temporary file of a save that was
// killed, and nothing else. A copy saving at this moment holds a lock on its temporary file.
struct LeftoverCase {
    const char* name;
    const char* entry; // made in the folder beside settings.xml
    std::function<void(SaveFaults&, const fs::path& entry, uid_t user)> make;
    bool locked; // by a save running now
    bool removed;
};

void PrintTo(const LeftoverCase& c, std::ostream* os) {
    *os << c.name;
}

using LeftoverParam = std::tuple<LeftoverCase, uid_t>;

class Leftover : public SaveFaults, public ::testing::WithParamInterface<LeftoverParam> {};

TEST_P(Leftover, OnlyAKilledSavesTemporaryFileIsRemoved) {
    const auto& [leftover, user] = GetParam();
    Write(work_ / "settings.xml", old_content);
    Own(work_ / "settings.xml", user);
    Own(work_, user);
    const fs::path entry = work_ / leftover.entry;
    leftover.make(*this, entry, user);
    ASSERT_FALSE(HasFatalFailure());
    // A live save's lock, held by this process for as long as the save runs.
    int held = -1;
    if (leftover.locked) {
        held = ::open(entry.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
    }
    // All but the saved file itself and the opener's note of the script's start.
    auto before = Snapshot(root_);
    before.erase(fs::relative(work_ / "settings.xml", root_).string());
    before.erase(fs::relative(record_, root_).string());

    const Result r = RunSave(SaveAs(user), work_, stubs_, record_);
    if (held >= 0)
        ::close(held);

    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(ReadFile(work_ / "settings.xml"),
              ReadFile(fs::path(KORVO_FIXTURES) / "untouched.xml"));
    auto after = Snapshot(root_);
    after.erase(fs::relative(work_ / "settings.xml", root_).string());
    after.erase(fs::relative(record_, root_).string());
    if (leftover.removed)
        before.erase(fs::relative(entry, root_).string());
    EXPECT_EQ(after, before);
}

const auto plain = [](SaveFaults& t, const fs::path& p, uid_t user) {
    Write(p, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    ::chmod(p.c_str(), 0600);
    t.Own(p, user);
};

const LeftoverCase leftovers[] = {
    {"KilledSavesTemporary", "settings.xml.korvo_settings-Ab12Cd", plain, false, true},
    {"LiveTemporary", "settings.xml.korvo_settings-Ab12Cd", plain, true, false},
    {"AnotherProgramsTemporary", "settings.xml.Ab12Cd", plain, false, false},
    {"OtherFilesTemporary", "game.xml.korvo_settings-Ab12Cd", plain, false, false},
    {"NameOneLetterShort", "settings.xml.korvo_settings-Ab12C", plain, false, false},
    {"NameWithMore", "settings.xml.korvo_settings-Ab12Cd.bak", plain, false, false},
    {"FifoOfThatName", "settings.xml.korvo_settings-Ab12Cd",
     [](SaveFaults& t, const fs::path& p, uid_t user) {
         EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
         t.Own(p, user);
     },
     false, false},
    {"LinkOfThatName", "settings.xml.korvo_settings-Ab12Cd",
     [](SaveFaults& t, const fs::path& p, uid_t user) {
         plain(t, t.root_ / "linked", user);
         fs::create_symlink(t.root_ / "linked", p);
         t.Own(p, user);
     },
     false, false},
    // A second name for the file elsewhere: then it is someone's file, not only our leftover.
    {"HardLinkOfThatName", "settings.xml.korvo_settings-Ab12Cd",
     [](SaveFaults& t, const fs::path& p, uid_t user) {
         plain(t, t.root_ / "linked", user);
         fs::create_hard_link(t.root_ / "linked", p);
     },
     false, false},
};

INSTANTIATE_TEST_SUITE_P(Cleanup, Leftover,
                         ::testing::Combine(::testing::ValuesIn(leftovers),
                                            ::testing::Values(uid_t{0}, nobody)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    UserName(std::get<1>(info.param));
                         });

} // namespace
