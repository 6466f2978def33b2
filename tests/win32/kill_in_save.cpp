// Preloaded into Wine's processes by save_faults.sh: ends the process with SIGKILL, as a crash or a
// power cut would, at its first write() into a save's temporary file ("settings.xml.<digits>.tmp"),
// before a byte reaches it. Counting the program's writes from outside cannot find that moment:
// every request to Wine's server is a write() too, and how many come before the save depends on
// what else Wine is doing.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool IsTemporaryFileOfTheSave(int descriptor) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char path[4096];
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    if (length < 0)
        return false;
    path[length] = '\0';
    const char* name = std::strrchr(path, '/');
    const char* suffix = ".tmp";
    return name && std::strncmp(name, "/settings.xml.", 14) == 0 &&
           std::strcmp(path + length - std::strlen(suffix), suffix) == 0;
}

} // namespace

extern "C" ssize_t write(int descriptor, const void* data, size_t size) {
    if (IsTemporaryFileOfTheSave(descriptor))
        std::raise(SIGKILL);
    return ::syscall(SYS_write, descriptor, data, size);
}
