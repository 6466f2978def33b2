#include "platform/posix/temporary_file.h"

#include "platform/posix/save_failure.h"
#include "platform/retries.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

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

struct CloseListing {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using Listing = std::unique_ptr<DIR, CloseListing>;

// The folder's entries; null where it cannot be read.
Listing OpenListing(int folder) {
    Descriptor listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing)
        return nullptr;
    Listing dir(::fdopendir(listing.get()));
    if (dir)
        listing.release(); // closed with the listing from now on
    return dir;
}

// The regular file `found` opened, without following a link, whatever its mode lets us do.
Descriptor OpenFound(int folder, const std::string& found) {
    struct stat before {};
    if (::fstatat(folder, found.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(before.st_mode))
        return Descriptor();
    Descriptor file(
        ::openat(folder, found.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file && errno == EACCES)
        file = Descriptor(
            ::openat(folder, found.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    return file;
}

// Whether `file`, locked by us, is still the one file under the name `found`: its save may have
// just finished and renamed it.
bool StillNamed(int folder, const std::string& found, int file) {
    struct stat opened {
    }, now{};
    return ::fstat(file, &opened) == 0 &&
           ::fstatat(folder, found.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(now.st_mode) && now.st_dev == opened.st_dev && now.st_ino == opened.st_ino &&
           now.st_nlink == 1;
}

std::string CandidateName(const std::string& name) {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[random_letters];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        for (auto& r : random)
            r = static_cast<unsigned char>(std::rand());
    std::string candidate = name + temporary_mark;
    for (unsigned char r : random)
        candidate += letters[r % (sizeof letters - 1)];
    return candidate;
}

} // namespace

TemporaryFile::~TemporaryFile() {
    if (!renamed && !name.empty())
        ::unlinkat(folder, name.c_str(), 0);
}

void RemoveAbandonedTemporaries(int folder, const std::string& name) {
    const Listing dir = OpenListing(folder);
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string found = entry->d_name;
        if (!IsTemporaryName(found, name))
            continue;
        const Descriptor file = OpenFound(folder, found);
        if (!file || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue; // a save running now, or not a file we can tell about
        if (StillNamed(folder, found, file.get()))
            ::unlinkat(folder, found.c_str(), 0);
    }
}

void CreateTemporary(TemporaryFile& temporary, int folder, const std::string& name, mode_t mode,
                     const std::string& shown) {
    temporary.folder = folder;
    for (int attempt = 0;; ++attempt) {
        if (attempt == retries::temporary_name_tries)
            Fail(shown, EEXIST);
        std::string candidate = CandidateName(name);
        Descriptor file(::openat(folder, candidate.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!file) {
            if (errno == EEXIST)
                continue;
            // The first file the save makes: refused, the folder is not the player's to write in.
            if (errno == EACCES)
                FailWith(shown, texts::FolderNotWritable(Reason(EACCES)));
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

} // namespace platform
