#include "platform/command_interpreter.h"

#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/posix/reasons.h"
#include "platform/texts.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace platform {
namespace {

#ifdef __APPLE__
constexpr const char* opener = "open";
#else
constexpr const char* opener = "xdg-open";
#endif
// Wine runs a batch file in a console of its own; the desktop's opener would only show its text.
constexpr const char* wine = "wine";

// The program `name` in the first absolute PATH entry that holds it, as execvp would pick it, or
// "" when none does. An empty or relative entry means the working folder, which is the game's and
// may hold anything downloaded into it, so those entries are passed over. Without PATH the
// system's default path is searched, as execvp does.
std::string FindProgram(const std::string& name) {
    std::string search;
    if (const char* path = std::getenv("PATH")) {
        search = path;
    } else {
        search.resize(::confstr(_CS_PATH, nullptr, 0));
        ::confstr(_CS_PATH, search.data(), search.size());
        search.resize(std::strlen(search.c_str()));
    }
    for (std::size_t begin = 0; begin <= search.size();) {
        std::size_t end = search.find(':', begin);
        if (end == std::string::npos)
            end = search.size();
        const std::string entry = search.substr(begin, end - begin);
        begin = end + 1;
        if (entry.empty() || entry.front() != '/')
            continue;
        const std::string candidate = entry + (entry.back() == '/' ? "" : "/") + name;
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// Starts `program` (a full path) with `arguments` in the working directory and returns at once:
// 0, or the error that kept it from running. It runs in a session of its own (closing the
// terminal the program was started from leaves it alone), with default signal handling and the
// environment as it is; no shell ever reads the arguments. posix_spawn does not copy the whole
// program as fork() would, and the child is reaped by a thread of its own, so the window waits
// neither for the copy nor for the child, and no zombie is left.
int Spawn(const std::string& program, std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    if (const int error = ::posix_spawnattr_init(&attributes); error != 0)
        return error;
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    pid_t child = 0;
    // A child started without its session or its signals as described would not be what was
    // asked for: any refusal is the start's failure.
    int error = ::posix_spawnattr_setsigmask(&attributes, &none);
    if (error == 0)
        error = ::posix_spawnattr_setsigdefault(&attributes, &all);
    if (error == 0)
        error = ::posix_spawnattr_setflags(
            &attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (error == 0)
        error = ::posix_spawn(&child, program.c_str(), nullptr, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return error;
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 0;
}

} // namespace

int System(const std::string& command) {
    // Only the Windows idiom "start <file>" has a meaning here.
    constexpr std::string_view start = "start ";
    if (command.rfind(start, 0) != 0 || command.size() == start.size())
        return -1;
    const std::string file = command.substr(start.size());
    const std::string shown = FullPath(file);

    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        const int error = errno;
        throw ScriptError(texts::ScriptNotStarted(shown, error == ENOENT ? texts::script_missing
                                                                         : Reason(error)));
    }
    if (S_ISDIR(info.st_mode))
        throw ScriptError(texts::ScriptNotStarted(shown, texts::script_is_folder));

    // "wine start /unix <path>" is what "start <file>" is on Windows: the file runs in a console
    // window of its own, in the working directory, and start returns without waiting. Wine wants
    // the Unix path whole; it turns it into a Windows one (Z:\... or the prefix's C:\...).
    // Without Wine the desktop's opener gets the file by its name.
    std::string program = FindProgram(wine);
    std::vector<std::string> arguments = {wine, "start", "/unix", shown};
    if (program.empty()) {
        program = FindProgram(opener);
        arguments = {opener, file};
    }
    if (program.empty())
        throw ScriptError(texts::ScriptNotStarted(shown, texts::NoProgramForScript(wine, opener)));
    if (const int error = Spawn(program, std::move(arguments)); error != 0)
        throw ScriptError(
            texts::ScriptNotStarted(shown, texts::ProgramNotStarted(program, Reason(error))));
    return 0;
}

} // namespace platform
