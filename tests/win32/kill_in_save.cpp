// Preloaded into Wine by save_faults.sh: ends the process with SIGKILL, as a crash or a power cut
// would, at the step of a save that KORVO_KILL_AT names: "write", the first write() into the
// save's temporary file ("settings.xml.<digits>.tmp"), before a byte reaches it; "flush", its
// fsync() or fdatasync(); "rename", Wine's server renaming it onto settings.xml. Counting system
// calls from outside cannot find these moments: every request to Wine's server is a write() too,
// their number before the save depends on what else Wine is doing, and the server renames its
// registry files now and then.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool IsTemporaryFileOfTheSave(const char* path) {
    const char* name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    const char* prefix = "settings.xml.";
    const char* suffix = ".tmp";
    const std::size_t length = std::strlen(name);
    return std::strncmp(name, prefix, std::strlen(prefix)) == 0 &&
           length > std::strlen(prefix) + std::strlen(suffix) &&
           std::strcmp(name + length - std::strlen(suffix), suffix) == 0;
}

bool IsTemporaryFileOfTheSave(int descriptor) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char path[4096];
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    if (length < 0)
        return false;
    path[length] = '\0';
    return IsTemporaryFileOfTheSave(path);
}

void KillAt(const char* step) {
    const char* wanted = std::getenv("KORVO_KILL_AT");
    if (wanted && std::strcmp(wanted, step) == 0)
        std::raise(SIGKILL);
}

} // namespace

extern "C" ssize_t write(int descriptor, const void* data, size_t size) {
    if (IsTemporaryFileOfTheSave(descriptor))
        KillAt("write");
    return ::syscall(SYS_write, descriptor, data, size);
}

extern "C" int fsync(int descriptor) {
    if (IsTemporaryFileOfTheSave(descriptor))
        KillAt("flush");
    return static_cast<int>(::syscall(SYS_fsync, descriptor));
}

extern "C" int fdatasync(int descriptor) {
    if (IsTemporaryFileOfTheSave(descriptor))
        KillAt("flush");
    return static_cast<int>(::syscall(SYS_fdatasync, descriptor));
}

extern "C" int rename(const char* from, const char* to) noexcept {
    if (IsTemporaryFileOfTheSave(from))
        KillAt("rename");
    return static_cast<int>(::syscall(SYS_rename, from, to));
}
