#include "platform/file_system.h"

#include "platform/error.h"
#include "platform/posix/reasons.h"
#include "platform/texts.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {
namespace {

[[noreturn]] void FailWith(const std::string& path, const std::string& reason) {
    throw Error(texts::SaveFailed(path, reason));
}

[[noreturn]] void Fail(const std::string& path, int error) {
    FailWith(path, Reason(error));
}

std::string DirectoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t CurrentUmask() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

// The kernel's reach into a descriptor opened only as a place (O_PATH): extended attributes and a
// fresh open go through this name, since the calls that take a descriptor refuse such a one.
std::string ProcName(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// What the save replaces: an entry `name` in the folder `folder` (both found without following
// any link we may not follow), and the file there, if any, opened as a place.
struct Target {
    Descriptor folder;
    std::string name;
    Descriptor file;
    struct stat info {};
};

std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    // "name/" only names a folder: keep the slash's meaning.
    if (!parts.empty() && path.back() == '/')
        parts.push_back(".");
    return parts;
}

std::string Joined(const std::vector<std::string>& folders, const std::string& name) {
    std::string path;
    for (const auto& folder : folders)
        path += "/" + folder;
    return path + "/" + name;
}

// The rule the kernel applies with fs.protected_symlinks, applied whatever that setting is: in a
// folder anyone may write to and where only owners may delete (/tmp, a shared game folder), a link
// is followed only when it is the saver's own or the folder owner's. Anyone else could have
// planted it to make the save overwrite a file of the saver's choosing.
bool MayFollow(const struct stat& link, const struct stat& folder) {
    if (link.st_uid == ::geteuid())
        return true;
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
        return true;
    return link.st_uid == folder.st_uid;
}

std::string ReadLink(int link) {
    std::string text(256, '\0');
    for (;;) {
        ssize_t n = ::readlinkat(link, "", text.data(), text.size());
        if (n < 0)
            return {};
        if (static_cast<std::size_t>(n) < text.size()) {
            text.resize(static_cast<std::size_t>(n));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "каталог";
    if (S_ISFIFO(mode))
        return "именованный канал";
    if (S_ISSOCK(mode))
        return "сокет";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "файл устройства";
    return "не обычный файл";
}

// Walks `path` one name at a time, each opened as a place and never followed by the kernel, so
// that what is checked is what is used: a link swapped in between is seen, not followed. Links are
// followed by hand under MayFollow, up to the kernel's own limit of 40. Only a regular file, or no
// file at all, comes out; a special file is never opened (opening a FIFO waits for a writer).
Target Resolve(const std::string& path, const std::string& shown) {
    constexpr int max_links = 40;
    Target target;
    std::vector<std::string> pending = Components(path);
    std::vector<std::string> folders = Components(DirectoryOf(shown));
    const bool absolute = !path.empty() && path.front() == '/';
    target.folder = Descriptor(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!target.folder)
        Fail(shown, errno);
    if (pending.empty())
        Fail(shown, EISDIR);
    std::reverse(pending.begin(), pending.end());
    int links = 0;
    bool through_link = false;
    while (!pending.empty()) {
        std::string name = std::move(pending.back());
        pending.pop_back();
        const bool last = pending.empty();
        const std::string here = Joined(folders, name);
        Descriptor entry(
            ::openat(target.folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat info {};
        if (!entry && errno == ENOENT && last && !through_link) {
            target.name = name;
            return target; // no file yet: the save creates it
        }
        if (!entry) {
            if (errno == ENOENT && through_link)
                FailWith(shown, "ссылка ведёт на несуществующий файл \"" + here + "\"");
            Fail(shown, errno);
        }
        if (::fstat(entry.get(), &info) != 0)
            Fail(shown, errno);

        if (S_ISLNK(info.st_mode)) {
            struct stat folder_info {};
            if (::fstat(target.folder.get(), &folder_info) != 0)
                Fail(shown, errno);
            if (!MayFollow(info, folder_info))
                FailWith(shown, "символическая ссылка \"" + here +
                                    "\" принадлежит другому пользователю, а папка открыта всем "
                                    "на запись");
            if (++links > max_links)
                Fail(shown, ELOOP);
            const std::string text = ReadLink(entry.get());
            if (text.empty())
                Fail(shown, errno ? errno : ENOENT);
            if (text.front() == '/') {
                target.folder = Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (!target.folder)
                    Fail(shown, errno);
                folders.clear();
            }
            std::vector<std::string> more = Components(text);
            pending.insert(pending.end(), more.rbegin(), more.rend());
            if (pending.empty())
                Fail(shown, EISDIR); // a link to "/"
            through_link = true;
            continue;
        }

        if (!last) {
            if (!S_ISDIR(info.st_mode))
                Fail(shown, ENOTDIR);
            target.folder = std::move(entry);
            if (name == "..") {
                if (!folders.empty())
                    folders.pop_back();
            } else {
                folders.push_back(name);
            }
            continue;
        }

        if (!S_ISREG(info.st_mode)) {
            if (through_link)
                FailWith(shown, std::string("ссылка ведёт на ") + KindOf(info.st_mode) + " \"" +
                                    here + "\", а не на обычный файл");
            FailWith(shown, std::string("это ") + KindOf(info.st_mode) + ", а не обычный файл");
        }
        target.name = name;
        target.file = std::move(entry);
        target.info = info;
        return target;
    }
    Fail(shown, EISDIR);
}

// Refuses a file the save could not or must not replace, with the real reason, before anything is
// written.
void CheckWritable(const Target& target, const std::string& shown) {
    // The kernel's own answer first: a read-only mount, an immutable file, no write permission.
    if (::faccessat(target.folder.get(), target.name.c_str(), W_OK, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == EPERM)
            FailWith(shown, Reason(EPERM) + ": файл помечен как неизменяемый");
        Fail(shown, errno);
    }
    // An append-only file passes that check, but rename() may not replace it.
    Descriptor readable(
        ::open(ProcName(target.file.get()).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    int flags = 0;
    if (readable && ::ioctl(readable.get(), FS_IOC_GETFLAGS, &flags) == 0) {
        if (flags & FS_IMMUTABLE_FL)
            FailWith(shown, Reason(EPERM) + ": файл помечен как неизменяемый");
        if (flags & FS_APPEND_FL)
            FailWith(shown, Reason(EPERM) + ": в файл разрешено только дописывать");
    }
    // rename() replaces a read-only file whenever the folder is writable, and root may write
    // anything: a file marked read-only is the player saying "leave it", so refuse it.
    if ((target.info.st_mode & 0222) == 0)
        Fail(shown, EACCES);
}

constexpr const char* acl_name = "system.posix_acl_access";

// The old file's extended attributes, its access list among them.
struct Attributes {
    std::vector<std::pair<std::string, std::string>> items;
    bool known = false; // false: there may be an access list we could not read
    bool has_acl = false;
};

Attributes ReadAttributes(int file) {
    Attributes attributes;
    const std::string name = ProcName(file);
    std::string list;
    for (;;) {
        ssize_t size = ::listxattr(name.c_str(), nullptr, 0);
        if (size < 0) {
            attributes.known = errno == ENOTSUP;
            return attributes;
        }
        list.resize(static_cast<std::size_t>(size));
        size = ::listxattr(name.c_str(), list.data(), list.size());
        if (size >= 0) {
            list.resize(static_cast<std::size_t>(size));
            break;
        }
        if (errno != ERANGE)
            return attributes;
    }
    attributes.known = true;
    for (std::size_t at = 0; at < list.size(); at += std::strlen(list.c_str() + at) + 1) {
        const std::string key = list.c_str() + at;
        if (key == acl_name)
            attributes.has_acl = true;
        ssize_t size = ::getxattr(name.c_str(), key.c_str(), nullptr, 0);
        std::string value;
        if (size >= 0) {
            value.resize(static_cast<std::size_t>(size));
            size = ::getxattr(name.c_str(), key.c_str(), value.data(), value.size());
        }
        if (size < 0)
            continue; // one we may not read: not copied; the access list is checked below
        value.resize(static_cast<std::size_t>(size));
        attributes.items.emplace_back(key, std::move(value));
    }
    return attributes;
}

// Gives the new file the old one's extended attributes and returns its permission bits. The new
// file never grants more than the old one: with an access list the group bits are the list's mask,
// so when the list is not carried over (or may have existed unseen) the group bits go, since
// without it they would open the file to the whole owning group.
mode_t CopyAttributes(int to, const Attributes& from, mode_t mode) {
    bool acl_copied = false;
    for (const auto& [key, value] : from.items)
        if (::fsetxattr(to, key.c_str(), value.data(), value.size(), 0) == 0 && key == acl_name)
            acl_copied = true;
    // A folder's default list gives a new file entries the old file did not have.
    if (!from.has_acl && ::fremovexattr(to, acl_name) != 0 && errno != ENODATA && errno != ENOTSUP)
        return mode & ~mode_t{070};
    if (!from.known || (from.has_acl && !acl_copied))
        return mode & ~mode_t{070};
    return mode;
}

// Temporary files are named "<name>.korvo_settings-XXXXXX", a name no other program makes, and
// each is locked (flock) for as long as its save runs. A save that was killed leaves its file
// unlocked, and the next save in the folder removes it; a locked one belongs to a copy saving at
// this moment and is left alone.
const std::string temporary_mark = ".korvo_settings-";
constexpr std::size_t random_letters = 6;

bool IsTemporaryName(const std::string& entry, const std::string& name) {
    const std::string prefix = name + temporary_mark;
    if (entry.size() != prefix.size() + random_letters || entry.compare(0, prefix.size(), prefix))
        return false;
    for (std::size_t i = prefix.size(); i < entry.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i])))
            return false;
    return true;
}

void RemoveAbandonedTemporaries(int folder, const std::string& name) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string found = entry->d_name;
        if (!IsTemporaryName(found, name))
            continue;
        struct stat before {};
        if (::fstatat(folder, found.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(before.st_mode))
            continue;
        Descriptor file(
            ::openat(folder, found.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!file && errno == EACCES)
            file = Descriptor(
                ::openat(folder, found.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!file || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue; // a save running now, or not a file we can tell about
        // Still the same file under that name: its save may have just finished and renamed it.
        struct stat opened {
        }, now{};
        if (::fstat(file.get(), &opened) == 0 &&
            ::fstatat(folder, found.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(now.st_mode) && now.st_dev == opened.st_dev && now.st_ino == opened.st_ino &&
            now.st_nlink == 1)
            ::unlinkat(folder, found.c_str(), 0);
    }
    ::closedir(dir);
}

// Removes the temporary file unless the rename took it over; the lock goes with the descriptor.
struct TemporaryFile {
    int folder = -1;
    std::string name;
    Descriptor file;
    bool renamed = false;
    ~TemporaryFile() {
        if (!renamed && !name.empty())
            ::unlinkat(folder, name.c_str(), 0);
    }
};

void CreateTemporary(TemporaryFile& temporary, int folder, const std::string& name,
                     const std::string& shown) {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    temporary.folder = folder;
    for (int attempt = 0;; ++attempt) {
        if (attempt == 100)
            Fail(shown, EEXIST);
        unsigned char random[random_letters];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
            for (auto& r : random)
                r = static_cast<unsigned char>(std::rand());
        std::string candidate = name + temporary_mark;
        for (unsigned char r : random)
            candidate += letters[r % (sizeof letters - 1)];
        Descriptor file(::openat(folder, candidate.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file) {
            if (errno == EEXIST)
                continue;
            Fail(shown, errno);
        }
        // A file system without locks still saves; it only gets no cleanup.
        while (::flock(file.get(), LOCK_EX) != 0 && errno == EINTR) {
        }
        // Another save's cleanup may have taken the file in the moment before it was locked.
        struct stat info {};
        if (::fstat(file.get(), &info) == 0 && info.st_nlink == 0)
            continue;
        temporary.name = candidate;
        temporary.file = std::move(file);
        return;
    }
}

// A file-size limit would otherwise kill the whole program in the middle of a write; ignored, it
// turns into a short write and EFBIG, which is reported like any other failed save.
struct IgnoreFileSizeSignal {
    struct sigaction old {};
    IgnoreFileSizeSignal() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &old);
    }
    ~IgnoreFileSizeSignal() { ::sigaction(SIGXFSZ, &old, nullptr); }
};

} // namespace

std::string FullPath(const std::string& path) {
    if (!path.empty() && path.front() == '/')
        return path;
    std::string cwd;
    if (char* dir = ::getcwd(nullptr, 0)) {
        cwd = dir;
        std::free(dir);
    } else {
        // The working folder was removed while the window was open: the kernel still knows where
        // it was, and that is the path the player needs to see.
        char link[PATH_MAX];
        ssize_t n = ::readlink("/proc/self/cwd", link, sizeof link - 1);
        cwd = n > 0 ? std::string(link, static_cast<std::size_t>(n)) : ".";
        constexpr std::string_view deleted = " (deleted)";
        if (cwd.ends_with(deleted))
            cwd.resize(cwd.size() - deleted.size());
    }
    return cwd == "/" ? "/" + path : cwd + "/" + path;
}

void ReplaceFile(const std::string& path, std::string_view content) {
    const std::string shown = FullPath(path);

    // A link to the player's real file (in the game's folder, say) stays a link: the file it
    // points to is the one replaced, through its folder opened once, so that nothing swapped in
    // meanwhile can send the save elsewhere.
    Target target = Resolve(path, shown);
    const bool exists = static_cast<bool>(target.file);
    Attributes attributes;
    if (exists) {
        CheckWritable(target, shown);
        attributes = ReadAttributes(target.file.get());
        // Held no longer: the old file's last reference then goes with the rename, as it would
        // without us, instead of after the folder's flush.
        target.file = Descriptor();
    }
    const int folder = target.folder.get();

    const IgnoreFileSizeSignal ignore_file_size_signal;
    RemoveAbandonedTemporaries(folder, target.name);
    TemporaryFile temporary;
    CreateTemporary(temporary, folder, target.name, shown);
    const int fd = temporary.file.get();

    // A short write is not an error to write(): a full disk or a file-size limit shows as a
    // count below what was asked, so every count is checked.
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            Fail(shown, errno);
        }
        if (written == 0)
            Fail(shown, ENOSPC);
        data += written;
        left -= static_cast<std::size_t>(written);
    }

    mode_t mode = 0;
    if (!exists) {
        mode = 0666 & ~CurrentUmask();
    } else {
        const struct stat& old = target.info;
        // Keep the owner too when we can (an administrator saving a player's file); a member of
        // the old file's group may at least keep the group. Failing is no reason to refuse the
        // save, but the group bits then must not go to the saver's own group.
        mode = old.st_mode & 07777;
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, -1, old.st_gid) != 0)
                mode &= ~mode_t{070};
        }
        mode = CopyAttributes(fd, attributes, mode);
    }
    if (::fchmod(fd, mode) != 0)
        Fail(shown, errno);
    if (::fsync(fd) != 0)
        Fail(shown, errno);

    if (::renameat(folder, temporary.name.c_str(), folder, target.name.c_str()) != 0)
        Fail(shown, errno);
    temporary.renamed = true;

    // Make the rename itself durable. The new file is already in place; a folder that cannot be
    // synced (some file systems refuse) does not undo the save.
    Descriptor synced(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (synced)
        ::fsync(synced.get());
}

} // namespace platform
