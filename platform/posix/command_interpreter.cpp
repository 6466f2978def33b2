#include "platform/command_interpreter.h"

#include <cerrno>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform {
namespace {

#ifdef __APPLE__
constexpr const char* opener = "open";
#else
constexpr const char* opener = "xdg-open";
#endif

} // namespace

int System(const std::string& command) {
    // Only the Windows idiom "start <file>" has a meaning here.
    constexpr std::string_view start = "start ";
    if (command.rfind(start, 0) != 0 || command.size() == start.size())
        return -1;
    std::string file = command.substr(start.size());

    // The opener runs in a session of its own (closing the terminal the program was started from
    // leaves it alone) and gets the file name as one argument: no shell ever reads it. posix_spawn
    // does not copy the whole program as fork() would, and the opener is reaped by a thread of its
    // own, so the window waits neither for the copy nor for the opener, and no zombie is left.
    std::string program = opener;
    char* argv[] = {program.data(), file.data(), nullptr};
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = 0;
    const int error = ::posix_spawnp(&child, opener, nullptr, &attributes, argv, environ);
    ::posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return -1;
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 0;
}

} // namespace platform
