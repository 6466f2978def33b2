#include "platform/command_interpreter.h"

#include "platform/file_system.h"
#include "platform/posix/reasons.h"
#include "platform/posix/wine_locale.h"
#include "platform/posix/wine_path.h"
#include "platform/posix/wine_prefix.h"
#include "platform/texts.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <optional>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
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
// Its command is "wine", or "wine64" where Wine is installed for 64-bit programs alone (Debian's
// wine64 package without wine).
constexpr const char* wine = "wine";
constexpr const char* wine64 = "wine64";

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

// Wine's command, as FindProgram finds it: "wine", else "wine64"; "" when neither is installed.
std::string FindWine() {
    const std::string program = FindProgram(wine);
    return program.empty() ? FindProgram(wine64) : program;
}

// The null-terminated vector of C strings that exec and posix_spawn take, pointing into `strings`,
// which must outlive it.
std::vector<char*> NullTerminated(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& string : strings)
        pointers.push_back(string.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Waits, on a thread of its own, for the child it is handed as it goes, so that the window never
// waits for the child and no zombie is left. It is made before the child starts: a thread the
// system will not give is then a start that failed, and once the child runs nothing is left that
// could fail and have the player told of an error about a script that runs.
class ChildReaper {
public:
    ChildReaper() : thread_(Wait, child_.get_future()) {}
    ChildReaper(const ChildReaper&) = delete;
    ChildReaper& operator=(const ChildReaper&) = delete;
    // The thread gets the child, or none when it did not start, and goes on alone.
    ~ChildReaper() {
        child_.set_value(started_);
        thread_.detach();
    }

    void Reap(pid_t child) { started_ = child; }

private:
    static void Wait(std::future<pid_t> child) {
        const pid_t started = child.get();
        int status = 0;
        while (started > 0 && ::waitpid(started, &status, 0) < 0 && errno == EINTR) {
        }
    }

    pid_t started_ = 0;
    std::promise<pid_t> child_;
    std::thread thread_;
};

// Starts `program` (a full path) with `arguments` and `environment` in the working directory and
// returns at once: 0, or the error that kept it from running. It runs in a session of its own
// (closing the terminal the program was started from leaves it alone), with default signal
// handling; no shell ever reads the arguments. posix_spawn does not copy the whole program as
// fork() would, and a ChildReaper waits for the child.
int Spawn(const std::string& program, std::vector<std::string> arguments,
          char* const environment[]) {
    const std::vector<char*> argv = NullTerminated(arguments);

    // No thread, no start: the player hears why, as of a child the system would not start.
    std::optional<ChildReaper> reaper;
    try {
        reaper.emplace();
    } catch (const std::system_error& error) {
        return error.code().value();
    }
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
        error =
            ::posix_spawn(&child, program.c_str(), nullptr, &attributes, argv.data(), environment);
    ::posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return error;
    reaper->Reap(child);
    return 0;
}

// Why `file` cannot be started, as a sentence for the player; "" when it can. Asked before
// anything starts, so that the player is told in the program's words.
std::string FileProblem(const std::string& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return errno == ENOENT ? texts::script_missing : Reason(errno);
    if (S_ISDIR(info.st_mode))
        return texts::script_is_folder;
    // Asked with the rights the program runs with, as Wine would open it; nothing is opened.
    if (::faccessat(AT_FDCWD, file.c_str(), R_OK, AT_EACCESS) != 0)
        return errno == EACCES ? texts::script_unreadable : Reason(errno);
    return {};
}

// Starts `file` (`shown` is its full path) as "start <file>" does on Windows and returns at once:
// "" once it runs, or why it does not. "wine start /unix <path>" runs it in a console window of
// its own, in the working directory; Wine wants the Unix path whole and turns it into a Windows
// one (Z:\... or the prefix's C:\...). Without Wine the desktop's opener gets the file by its name.
std::string StartFile(const std::string& file, const std::string& shown) {
    std::string program = FindWine();
    if (!program.empty()) {
        // Wine would answer a path it cannot start by, or a prefix it cannot run in, with boxes
        // or terminal lines of its own; the player is told in the program's words instead, and
        // Wine is not started at all.
        if (!WineStartsPath(shown))
            return texts::script_path_too_long_for_wine;
        if (const std::string prefix = WinePrefix(); IsThirtyTwoBitPrefix(prefix))
            return texts::ThirtyTwoBitWinePrefix(prefix);
        std::vector<std::string> variables = WineEnvironment();
        const std::string name = program.substr(program.rfind('/') + 1);
        if (const int error =
                Spawn(program, {name, "start", "/unix", shown}, NullTerminated(variables).data()))
            return texts::ProgramNotStarted(program, Reason(error));
        return {};
    }
    program = FindProgram(opener);
    if (program.empty())
        return texts::NoProgramForScript(wine, opener);
    if (const int error = Spawn(program, {opener, file}, environ))
        return texts::ProgramNotStarted(program, Reason(error));
    return {};
}

} // namespace

CommandResult System(const std::string& command) {
    // Only the Windows idiom "start <file>" has a meaning here.
    constexpr std::string_view start = "start ";
    if (command.rfind(start, 0) != 0 || command.size() == start.size())
        return {-1, {}};
    const std::string file = command.substr(start.size());
    const std::string shown = FullPath(file);

    // As a shell does with a command it cannot run: nothing runs, the player is told why, and
    // the caller goes on.
    std::string reason = FileProblem(file);
    if (reason.empty())
        reason = StartFile(file, shown);
    if (reason.empty())
        return {0, {}};
    return {127, texts::ScriptNotStarted(shown, reason)};
}

} // namespace platform
