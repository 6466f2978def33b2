#include "platform/posix/linked_file.h"

#include "platform/posix/file_writing.h"
#include "platform/posix/save_failure.h"
#include "platform/posix/temporary_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

const std::string copy_mark = ".korvo_settings-old";

// Gives the errno that stopped it, 0 when it went through, as the writing steps do.
int ReadAll(int fd, std::string& bytes) {
    bytes.clear();
    char buffer[8192];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : 0;
        bytes.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
}

// The very file the walk found and checked, opened for writing through that place. Locked for the
// save, so that two copies saving at once write one after the other; a file system without locks
// still saves.
Descriptor OpenForWriting(const Target& target, const std::string& shown) {
    Descriptor file(::open(ProcName(target.file.get()).c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!file)
        Fail(shown, errno);
    while (::flock(file.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    return file;
}

// The copy a killed save left: only a regular file of the saver's own with one name, never
// something another user planted in a shared folder for the save to write into the file.
bool ReadLeftCopy(int folder, const std::string& copy, std::string& old) {
    const Descriptor file(
        ::openat(folder, copy.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    return file && ::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
           info.st_uid == ::geteuid() && ReadAll(file.get(), old) == 0;
}

// The bytes a failed write puts back. A copy left by a killed save holds them: the file may have
// been cut off in the middle of that save's write. Otherwise the file's own bytes, first put
// beside it whole: written to a temporary file, flushed, then named as the copy.
std::string KeepOldBytes(int folder, const std::string& name, int file, const std::string& shown) {
    std::string old;
    const std::string copy = name + copy_mark;
    if (ReadLeftCopy(folder, copy, old))
        return old;
    if (const int error = ReadAll(file, old))
        Fail(shown, error);
    TemporaryFile temporary;
    CreateTemporary(temporary, folder, name, owner_only, shown);
    int error = WriteFromStart(temporary.file.get(), old);
    if (error == 0)
        error = FlushFile(temporary.file.get());
    if (error != 0)
        Fail(shown, error);
    if (::renameat(folder, temporary.name.c_str(), folder, copy.c_str()) != 0)
        Fail(shown, errno);
    temporary.renamed = true;
    SyncFolder(folder);
    return old;
}

void RemoveCopy(int folder, const std::string& name) {
    ::unlinkat(folder, (name + copy_mark).c_str(), 0);
    SyncFolder(folder);
}

// The new bytes over the old ones, cut to their length and flushed.
int WriteInPlace(int file, std::string_view content) {
    int error = WriteFromStart(file, content);
    if (error == 0 && ::ftruncate(file, static_cast<off_t>(content.size())) != 0)
        error = errno;
    return error != 0 ? error : FlushFile(file);
}

// Cut to the old length first: what the new bytes took beyond it is free again for the old ones.
// Only once they are back on the disk does the copy go; otherwise the next save takes it.
void PutBack(int folder, const std::string& name, int file, const std::string& old) {
    if (::ftruncate(file, static_cast<off_t>(old.size())) == 0 && WriteInPlace(file, old) == 0)
        RemoveCopy(folder, name);
}

} // namespace

bool HasOtherNames(const Target& target) {
    return target.file && target.info.st_nlink > 1;
}

void WriteLinkedFile(const Target& target, std::string_view content, const std::string& shown) {
    const int folder = target.folder.get();
    const Descriptor file = OpenForWriting(target, shown);
    RemoveAbandonedTemporaries(folder, target.name);
    const std::string old = KeepOldBytes(folder, target.name, file.get(), shown);
    if (const int error = WriteInPlace(file.get(), content)) {
        PutBack(folder, target.name, file.get(), old);
        Fail(shown, error);
    }
    RemoveCopy(folder, target.name);
}

} // namespace platform
