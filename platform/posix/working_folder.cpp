#include "platform/posix/working_folder.h"

#include <climits>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace platform {
namespace {

// The working folder as the system tells it now, or "" where it cannot.
std::string CurrentFolder() {
    char* dir = ::getcwd(nullptr, 0);
    if (!dir)
        return {};
    std::string cwd = dir;
    std::free(dir);
    return cwd;
}

// Read once, as the program starts: by the time a save fails, the share under the folder may be
// gone, and the kernel then names the folder only from the share's own root.
const std::string started_in = CurrentFolder();

constexpr std::string_view deleted = " (deleted)";

// What the kernel still knows of a folder getcwd cannot name: the path it had, with " (deleted)"
// when it was removed; from the root of its own mount when that was unmounted under us.
std::string KernelsFolder() {
    char link[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/cwd", link, sizeof link - 1);
    return n > 0 ? std::string(link, static_cast<std::size_t>(n)) : ".";
}

std::string LastKnownFolder() {
    std::string cwd = KernelsFolder();
    if (cwd.ends_with(deleted))
        cwd.resize(cwd.size() - deleted.size());
    return cwd;
}

// Of the kernel's last word on a folder that can no longer be reached, `seen` (its path from the
// root of a share unmounted under the program, say "/Korvo/gone"), the folder the program was
// started in where that ends so ("/mnt/nas3/Korvo/gone"); else `seen` as it is.
std::string WholeFolder(const std::string& seen, const std::string& start) {
    if (start.empty() || seen.empty() || seen.front() != '/')
        return seen;
    if (seen == "/")
        return start; // the share's own root
    // `seen` starts with a slash, so an end of `start` equal to it is whole names.
    return start.ends_with(seen) ? start : seen;
}

} // namespace

bool ReenterCutOffFolder() {
    if (started_in.empty() || !CurrentFolder().empty())
        return false;
    const std::string seen = KernelsFolder();
    // A removed folder stays removed: whatever has its name now is another folder. The share's
    // own root is not gone back into either: its mount point is there whether the share is or
    // not, and a save there without it would go to the disk under it.
    if (seen.ends_with(deleted) || seen == started_in || seen == "/" ||
        WholeFolder(seen, started_in) != started_in)
        return false;
    // Not back yet: the program stays where it is, and the save says the share is lost.
    return ::chdir(started_in.c_str()) == 0;
}

std::string WorkingFolder() {
    std::string cwd = CurrentFolder();
    return cwd.empty() ? WholeFolder(LastKnownFolder(), started_in) : cwd;
}

} // namespace platform
