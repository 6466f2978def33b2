#include "platform/posix/file_writing.h"

#include "platform/posix/descriptor.h"
#include "platform/posix/save_failure.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

int WriteFromStart(int fd, std::string_view bytes) {
    off_t at = 0;
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(written));
        at += written;
    }
    return 0;
}

int FlushFile(int fd) {
    return ::fsync(fd) == 0 || errno == EINVAL || NotSupportedHere(errno) ? 0 : errno;
}

void SyncFolder(int folder) {
    const Descriptor synced(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (synced)
        ::fsync(synced.get());
}

} // namespace platform
