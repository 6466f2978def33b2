#include "platform/posix/rights.h"

#include "platform/posix/save_failure.h"
#include "platform/texts.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr const char* acl_name = "system.posix_acl_access";

constexpr mode_t write_bits = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t permission_bits = S_ISUID | S_ISGID | S_ISVTX | S_IRWXU | S_IRWXG | S_IRWXO;

// The flags the file system keeps for the file (immutable, append only), or none where it has
// no such flags or the file cannot be opened to ask.
int FileFlags(int file) {
    Descriptor readable(
        ::open(ProcName(file).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    int flags = 0;
    if (!readable || ::ioctl(readable.get(), FS_IOC_GETFLAGS, &flags) != 0)
        return 0;
    return flags;
}

// The names of the file's extended attributes, each ended by a zero byte. Sets `known` false where
// the list could not be read, when there may be an access list we do not see.
std::string AttributeNames(const std::string& name, bool& known) {
    std::string list;
    for (;;) {
        ssize_t size = ::listxattr(name.c_str(), nullptr, 0);
        if (size < 0) {
            known = NotSupportedHere(errno);
            return {};
        }
        list.resize(static_cast<std::size_t>(size));
        size = ::listxattr(name.c_str(), list.data(), list.size());
        if (size >= 0) {
            list.resize(static_cast<std::size_t>(size));
            known = true;
            return list;
        }
        if (errno != ERANGE) {
            known = false;
            return {};
        }
    }
}

// One attribute's value; false when it may not be read.
bool AttributeValue(const std::string& name, const std::string& key, std::string& value) {
    ssize_t size = ::getxattr(name.c_str(), key.c_str(), nullptr, 0);
    if (size >= 0) {
        value.resize(static_cast<std::size_t>(size));
        size = ::getxattr(name.c_str(), key.c_str(), value.data(), value.size());
    }
    if (size < 0)
        return false;
    value.resize(static_cast<std::size_t>(size));
    return true;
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
    if (!from.has_acl && ::fremovexattr(to, acl_name) != 0 && errno != ENODATA &&
        !NotSupportedHere(errno))
        return mode & ~mode_t{S_IRWXG};
    if (!from.known || (from.has_acl && !acl_copied))
        return mode & ~mode_t{S_IRWXG};
    return mode;
}

// Whether the file already belongs to `group`.
bool HasGroup(int file, gid_t group) {
    struct stat info {};
    return ::fstat(file, &info) == 0 && info.st_gid == group;
}

} // namespace

void CheckWritable(const Target& target, const std::string& shown) {
    // The kernel's own answer first: a read-only mount, an immutable file, no write permission.
    if (::faccessat(target.folder.get(), target.name.c_str(), W_OK, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == EPERM)
            FailWith(shown, texts::ImmutableFile(Reason(EPERM)));
        if (errno == EACCES)
            FailWith(shown, texts::ReadOnlyFile(Reason(EACCES)));
        Fail(shown, errno);
    }
    // An append-only file passes that check, but rename() may not replace it.
    const int flags = FileFlags(target.file.get());
    if (flags & FS_IMMUTABLE_FL)
        FailWith(shown, texts::ImmutableFile(Reason(EPERM)));
    if (flags & FS_APPEND_FL)
        FailWith(shown, texts::AppendOnlyFile(Reason(EPERM)));
    // rename() replaces a read-only file whenever the folder is writable, and root may write
    // anything: a file marked read-only is the player saying "leave it", so refuse it.
    if ((target.info.st_mode & write_bits) == 0)
        FailWith(shown, texts::ReadOnlyFile(Reason(EACCES)));
}

Attributes ReadAttributes(int file) {
    Attributes attributes;
    const std::string name = ProcName(file);
    const std::string list = AttributeNames(name, attributes.known);
    for (std::size_t at = 0; at < list.size(); at += std::strlen(list.c_str() + at) + 1) {
        const std::string key = list.c_str() + at;
        if (key == acl_name)
            attributes.has_acl = true;
        std::string value;
        if (!AttributeValue(name, key, value))
            continue; // one we may not read: not copied; the access list is checked on copying
        attributes.items.emplace_back(key, std::move(value));
    }
    return attributes;
}

mode_t KeepRights(int to, const struct stat& old, const Attributes& attributes) {
    // Keep the owner too when we can (an administrator saving a player's file); a member of the
    // old file's group may at least keep the group. Failing is no reason to refuse the save, but
    // the group bits then must not go to the saver's own group, unless the file has the old group
    // all the same: a file system with one owner for all (FAT, exFAT) refuses any change.
    mode_t mode = old.st_mode & permission_bits;
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        if (::fchown(to, old.st_uid, old.st_gid) != 0 && ::fchown(to, -1, old.st_gid) != 0 &&
            !HasGroup(to, old.st_gid))
            mode &= ~mode_t{S_IRWXG};
    }
    return CopyAttributes(to, attributes, mode);
}

void SetMode(int to, mode_t mode, const std::string& shown) {
    const int refused = ::fchmod(to, mode) == 0 ? 0 : errno;
    if (refused != 0 && !NotSupportedHere(refused))
        Fail(shown, refused);
    // A file system with one mode for all refuses a change (fusefat) or ignores it (exfat-fuse,
    // ntfs-3g): what counts is the mode the file has, which must grant no more than the old one.
    struct stat now {};
    if (::fstat(to, &now) != 0)
        Fail(shown, errno);
    if ((now.st_mode & permission_bits & ~mode) != 0)
        FailWith(shown, texts::RightsNotKept(Reason(refused != 0 ? refused : EPERM)));
}

} // namespace platform
