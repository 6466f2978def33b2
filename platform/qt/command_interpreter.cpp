#include "platform/command_interpreter.h"

#include <cerrno>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

#ifdef __APPLE__
constexpr const char* opener = "open";
#else
constexpr const char* opener = "xdg-open";
#endif

} // namespace

int System(const std::string& command) {
    // Only the Windows idiom "start <file>" has a meaning here. The file name goes to the opener
    // as one argument, never through a shell, so no text can turn into another command.
    constexpr std::string_view start = "start ";
    if (command.rfind(start, 0) != 0 || command.size() == start.size())
        return -1;
    std::string file = command.substr(start.size());
    char* argv[] = {const_cast<char*>(opener), file.data(), nullptr};

    // Fork twice: the middle child exits at once and is reaped here, so the opener is adopted by
    // init, never becomes our zombie, and we never wait for it.
    pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        ::setsid();
        if (::fork() == 0) {
            ::execvp(opener, argv);
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return 0;
}

} // namespace platform
