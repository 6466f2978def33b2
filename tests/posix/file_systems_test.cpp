// The game may sit on a FAT or exFAT stick or a Windows disk: the save must work there as a plain
// copy does. Each file system is made in an image of the test's own and mounted through FUSE in
// the test's folder, as a player's desktop mounts a stick: every file the player's (uid=, gid=,
// umask=022), or with NTFS's own owners and modes (ntfs-3g's "permissions"). Those file systems
// refuse (ENOSYS) or ignore a change of mode or owner and have no extended attributes; what they
// cannot hold is not carried over, and the new file still grants no more than the old one.

#include "tests/posix/save_fixture.h"

#include <cstring>
#include <fcntl.h>
#include <linux/loop.h>

namespace {

using namespace save_tests;

// exfat-fuse will only mount a block device. A loop device over the image, reached through device
// nodes of the test's own, and cleared by the kernel once exfat-fuse lets it go (autoclear).
class LoopDevice {
public:
    // Attaches `image`; the node's path, or "" where no loop device could be had.
    std::string Attach(const fs::path& folder, const fs::path& image) {
        const fs::path control_node = folder / "loop-control";
        const fs::path node = folder / "loop";
        if (::mknod(control_node.c_str(), S_IFCHR | 0600, ::makedev(10, control_minor)) != 0)
            return "";
        const Descriptor control(::open(control_node.c_str(), O_RDWR | O_CLOEXEC));
        const Descriptor backing(::open(image.c_str(), O_RDWR | O_CLOEXEC));
        // Another test may take the free device first: then ask again.
        for (int attempt = 0; control && backing && attempt < 20; ++attempt) {
            const int number = ::ioctl(control.get(), LOOP_CTL_GET_FREE);
            ::unlink(node.c_str());
            if (number < 0 || ::mknod(node.c_str(), S_IFBLK | 0600,
                                      ::makedev(loop_major, static_cast<unsigned>(number))) != 0)
                return "";
            device_ = Descriptor(::open(node.c_str(), O_RDWR | O_CLOEXEC));
            loop_config config{};
            config.fd = static_cast<unsigned>(backing.get());
            config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
            if (device_ && ::ioctl(device_.get(), LOOP_CONFIGURE, &config) == 0)
                return node.string();
            device_ = Descriptor();
        }
        return "";
    }

private:
    static constexpr unsigned control_minor = 237; // /dev/loop-control's, of the misc devices
    static constexpr unsigned loop_major = 7;

    struct Descriptor {
        explicit Descriptor(int fd = -1) : fd(fd) {}
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(Descriptor&& other) noexcept {
            std::swap(fd, other.fd);
            return *this;
        }
        ~Descriptor() {
            if (fd >= 0)
                ::close(fd);
        }
        int get() const { return fd; }
        explicit operator bool() const { return fd >= 0; }
        int fd;
    };
    Descriptor device_; // held until the mount has it
};

struct MountCase {
    const char* name;
    std::vector<std::string> make;  // the image's path follows
    std::vector<std::string> mount; // the image (or its loop device) and the folder follow
    bool block_device;
    bool owners; // keeps each file's owner and mode, rather than the mount's for all
    mode_t mode; // what the new settings.xml shows after each save
};

void PrintTo(const MountCase& c, std::ostream* os) {
    *os << c.name;
}

// Each file the player's; allow_other lets him in where root mounts (exfat-fuse always allows).
const std::string players = "uid=65534,gid=65534,umask=022";

const MountCase file_systems[] = {
    // fusefat answers ENOSYS to every change of mode or owner.
    {"Fat", {"mkfs.fat"}, {"fusefat", "-o", "rw+,allow_other," + players}, false, false, 0755},
    // exfat-fuse ignores a change of mode and refuses one of owner (EPERM).
    {"ExFat", {"mkfs.exfat"}, {"mount.exfat-fuse", "-o", players}, true, false, 0755},
    // ntfs-3g ignores a change of mode, and one of owner but by root.
    {"Ntfs",
     {"mkntfs", "-F", "-Q"},
     {"ntfs-3g", "-o", "allow_other," + players},
     false,
     false,
     0755},
    // Owners and modes of its own: a new file follows the umask (022), as on any Linux disk.
    {"NtfsWithPermissions",
     {"mkntfs", "-F", "-Q"},
     {"ntfs-3g", "-o", "permissions,allow_other"},
     false,
     true,
     0644},
};

class OnFileSystem : public SaveFaults {
public:
    void TearDown() override {
        // FUSE's own unmount ends its file system's process; what would not go is detached below.
        for (const auto& m : fuse_mounts_)
            Tool({"fusermount", "-u", m.string()});
        SaveFaults::TearDown();
    }

    // Makes and mounts the file system; work_ becomes a folder on it that the saver owns.
    void MountImage(const MountCase& c, uid_t user) {
        const fs::path image = root_ / "disk.img";
        const fs::path folder = root_ / "disk";
        Write(image, "");
        fs::resize_file(image, 8 << 20);
        fs::create_directory(folder);
        std::vector<std::string> make = c.make;
        make.push_back(image.string());
        ASSERT_NO_FATAL_FAILURE(Logged(make));
        std::vector<std::string> mount = c.mount;
        LoopDevice loop;
        const std::string device = c.block_device ? loop.Attach(root_, image) : image.string();
        ASSERT_NE(device, "") << "no loop device for " << image;
        mount.insert(mount.end(), {device, folder.string()});
        // Unmounted at the end whatever happens, even if the mount seems to fail.
        fuse_mounts_.push_back(folder);
        mounts_.push_back(folder);
        ASSERT_NO_FATAL_FAILURE(Logged(mount));
        work_ = folder / "Korvo (x86) & co"; // fusefat refuses non-Latin names
        fs::create_directory(work_);
        if (c.owners)
            Own(work_, user);
    }

    // Runs a tool whose output matters only when it fails. The file system's process stays behind
    // with what it was given as its output: a file, not a pipe whose end would never come.
    void Logged(std::vector<std::string> argv) {
        const fs::path log = root_ / "tool.out";
        argv.insert(argv.begin(),
                    {"timeout", "60", "sh", "-c", "exec \"$@\" >\"$0\" 2>&1", log.string()});
        ASSERT_EQ(Tool(argv), 0) << argv[6] << ": " << ReadFile(log);
    }

    // Saves as `user` with the umask a desktop session has.
    Result Save(uid_t user) {
        return RunSave(SaveAs(user, {"sh", "-c", "umask 022; exec \"$0\"", probe.string()}), work_,
                       stubs_, record_);
    }

    std::vector<fs::path> fuse_mounts_;
};

using MountParam = std::tuple<MountCase, uid_t>;

class ForeignFileSystem : public OnFileSystem, public ::testing::WithParamInterface<MountParam> {};

// The first save makes the file, the second replaces it: both byte for byte, nothing left beside.
TEST_P(ForeignFileSystem, SavesTwiceAsACopyWould) {
    const auto& [file_system, user] = GetParam();
    MountImage(file_system, user);
    ASSERT_FALSE(HasFatalFailure());
    const std::string fixture = ReadFile(fs::path(KORVO_FIXTURES) / "untouched.xml");

    for (const char* save : {"first", "second"}) {
        const Result r = Save(user);
        ASSERT_EQ(r.exit_code, 0) << save << " save: " << r.err;
        EXPECT_EQ(ReadFile(work_ / "settings.xml"), fixture) << save << " save";
        EXPECT_EQ(Mode(work_ / "settings.xml"), file_system.mode) << save << " save";
        EXPECT_EQ(Listing(work_), std::set<std::string>{"settings.xml"}) << save << " save";
    }
}

INSTANTIATE_TEST_SUITE_P(Mounted, ForeignFileSystem,
                         ::testing::Combine(::testing::ValuesIn(file_systems),
                                            ::testing::Values(uid_t{0}, nobody)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == 0 ? "AsRoot" : "AsUser");
                         });

// Of these, only NTFS with its own modes can mark a file read-only for Linux (fusefat, exfat-fuse
// and ntfs-3g without "permissions" show every file with the mount's mode): there the old file's
// mode is kept, and a file marked read-only is refused and stays as it was.
struct MarkCase {
    const char* name;
    mode_t old_mode;
    const char* refusal; // "" where the save goes through and keeps the mode
};

void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

using MarkParam = std::tuple<MarkCase, uid_t>;

class MarkedOnNtfs : public OnFileSystem, public ::testing::WithParamInterface<MarkParam> {};

TEST_P(MarkedOnNtfs, ModeKeptAndReadOnlyRefused) {
    const auto& [mark, user] = GetParam();
    MountImage(file_systems[3], user);
    ASSERT_FALSE(HasFatalFailure());
    const fs::path file = work_ / "settings.xml";
    Write(file, old_content);
    Own(file, user);
    ASSERT_EQ(::chmod(file.c_str(), mark.old_mode), 0);
    ASSERT_EQ(Mode(file), mark.old_mode) << "the file system does not keep the mode";

    const Result r = Save(user);

    EXPECT_EQ(Mode(file), mark.old_mode);
    EXPECT_EQ(Listing(work_), std::set<std::string>{"settings.xml"});
    if (*mark.refusal) {
        EXPECT_EQ(r.exit_code, 1) << r.err;
        EXPECT_EQ(r.err,
                  "Не удалось сохранить файл \"" + file.string() + "\": " + mark.refusal + ".\n");
        EXPECT_EQ(ReadFile(file), old_content);
    } else {
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(ReadFile(file), ReadFile(fs::path(KORVO_FIXTURES) / "untouched.xml"));
    }
}

const MarkCase marks[] = {
    {"ModeKept", 0640, ""},
    {"ReadOnlyRefused", 0444, "Отказано в доступе: файл только для чтения"},
};

INSTANTIATE_TEST_SUITE_P(Ntfs, MarkedOnNtfs,
                         ::testing::Combine(::testing::ValuesIn(marks),
                                            ::testing::Values(uid_t{0}, nobody)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == 0 ? "AsRoot" : "AsUser");
                         });

// A step the file system does not have, set up on the test's own disk by strace: the save goes on
// where that cannot widen the file's rights, and is refused where it would. A real error of the
// same step still fails the save.
struct StepCase {
    const char* name;
    const char* inject;
    mode_t old_mode;
    mode_t mode;         // of the saved file
    const char* refusal; // "" where the save goes through
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class UnsupportedStep : public SaveFaults, public ::testing::WithParamInterface<StepCase> {};

TEST_P(UnsupportedStep, SavesUnlessTheFileWouldGrantMore) {
    const StepCase& step = GetParam();
    const fs::path file = work_ / "settings.xml";
    Write(file, old_content);
    ASSERT_EQ(::chmod(file.c_str(), step.old_mode), 0);

    const Result r = RunSave(Traced(step.inject), work_, stubs_, record_);

    EXPECT_EQ(Listing(work_), std::set<std::string>{"settings.xml"});
    if (*step.refusal) {
        EXPECT_EQ(r.exit_code, 1) << r.err;
        EXPECT_EQ(r.err,
                  "Не удалось сохранить файл \"" + file.string() + "\": " + step.refusal + ".\n");
        EXPECT_EQ(ReadFile(file), old_content);
        EXPECT_EQ(Mode(file), step.old_mode);
    } else {
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(ReadFile(file), ReadFile(fs::path(KORVO_FIXTURES) / "untouched.xml"));
        EXPECT_EQ(Mode(file), step.mode);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, UnsupportedStep,
    ::testing::Values(
        // The new file keeps the mode it was made with (0600), no more than the old one's.
        StepCase{"ModeNotImplemented", "fchmod:error=ENOSYS", 0640, 0600, ""},
        StepCase{"ModeNotSupported", "fchmod:error=EOPNOTSUPP", 0640, 0600, ""},
        // The owner could not write the old file, only its group: 0600 would grant him more.
        StepCase{"ModeThatWouldGrantMore", "fchmod:error=ENOSYS", 0460, 0,
                 "новому файлу не удалось дать права доступа старого (Функция не реализована)"},
        StepCase{"ModeIoError", "fchmod:error=EIO", 0640, 0, "Ошибка ввода-вывода"},
        StepCase{"FlushNotSupported", "fsync:error=EINVAL", 0640, 0640, ""},
        // Without them the group bits would go, as for an access list that could not be read.
        StepCase{"AttributesNotImplemented", "listxattr,fremovexattr:error=ENOSYS", 0640, 0640,
                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
