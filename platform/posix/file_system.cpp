#include "platform/file_system.h"

#include "platform/posix/file_writing.h"
#include "platform/posix/linked_file.h"
#include "platform/posix/path_walk.h"
#include "platform/posix/rights.h"
#include "platform/posix/save_failure.h"
#include "platform/posix/temporary_file.h"
#include "platform/posix/working_folder.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The save's flow, step by step: find the file (path_walk.cpp), check it may be replaced and read
// its rights (rights.cpp), write the new content to a temporary file (temporary_file.cpp), give
// it the old file's rights, flush it and rename it over the old one.

namespace platform {
namespace {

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
    IgnoreFileSizeSignal(const IgnoreFileSizeSignal&) = delete;
    IgnoreFileSizeSignal& operator=(const IgnoreFileSizeSignal&) = delete;
    ~IgnoreFileSizeSignal() { ::sigaction(SIGXFSZ, &old, nullptr); }
};

} // namespace

std::string FullPath(const std::string& path) {
    if (!path.empty() && path.front() == '/')
        return path;
    const std::string cwd = WorkingFolder();
    return cwd == "/" ? "/" + path : cwd + "/" + path;
}

void ReplaceFile(const std::string& path, std::string_view content) {
    ReenterCutOffFolder();
    const std::string shown = FullPath(path);
    const IgnoreFileSizeSignal ignore_file_size_signal;

    // A link to the player's real file (in the game's folder, say) stays a link: the file it
    // points to is the one replaced, through its folder opened once, so that nothing swapped in
    // meanwhile can send the save elsewhere.
    Target target = Resolve(path, shown);
    const bool exists = static_cast<bool>(target.file);
    Attributes attributes;
    if (exists) {
        CheckWritable(target, shown);
        // A rename would leave the file's other names (the game's own, say) with the old bytes.
        if (HasOtherNames(target))
            return WriteLinkedFile(target, content, shown);
        attributes = ReadAttributes(target.file.get());
        // Held no longer: the old file's last reference then goes with the rename, as it would
        // without us, instead of after the folder's flush.
        target.file = Descriptor();
    }
    const int folder = target.folder.get();

    RemoveAbandonedTemporaries(folder, target.name);
    // A first file is made as every other writer makes one: the kernel applies the umask and the
    // folder's default access list. One that replaces a file is its owner's alone until it has
    // the old file's rights.
    TemporaryFile temporary;
    CreateTemporary(temporary, folder, target.name, exists ? owner_only : read_write_for_all,
                    shown);
    const int fd = temporary.file.get();
    if (const int error = WriteFromStart(fd, content))
        Fail(shown, error);

    if (exists)
        SetMode(fd, KeepRights(fd, target.info, attributes), shown);
    // On the disk before the rename makes it the file.
    if (const int error = FlushFile(fd))
        Fail(shown, error);

    if (::renameat(folder, temporary.name.c_str(), folder, target.name.c_str()) != 0)
        Fail(shown, errno);
    temporary.renamed = true;
    SyncFolder(folder);
}

} // namespace platform
