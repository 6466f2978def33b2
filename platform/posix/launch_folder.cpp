#include "platform/posix/launch_folder.h"

#include "platform/error.h"
#include "platform/posix/reasons.h"
#include "platform/texts.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool Set(const char* value) {
    return value && *value;
}

[[noreturn]] void Refuse(const std::string& folder, const std::string& reason) {
    throw LaunchError(texts::FolderRefused(folder, reason));
}

// Why `path` is not an existing folder (a link to one counts); empty when it is one.
std::string NotAFolder(const char* path) {
    struct stat st {};
    if (::stat(path, &st) != 0)
        return errno == ENOENT ? texts::folder_missing : Reason(errno);
    if (!S_ISDIR(st.st_mode))
        return texts::not_a_folder;
    return {};
}

// An existing folder, or the refusal that names `folder` and why not.
void RequireFolder(const std::string& path, const std::string& folder) {
    if (const std::string reason = NotAFolder(path.c_str()); !reason.empty())
        Refuse(folder, reason);
}

// The home folder as it must be to hold ours: set, a full path, existing, and not the root,
// where a folder of ours would lie at the top of the file system.
void RequireHome(const char* home, const std::string& folder) {
    if (!Set(home))
        Refuse(folder, texts::home_unset);
    if (*home != '/')
        Refuse(folder, texts::HomeNotAbsolute(home));
    if (const std::string reason = NotAFolder(home); !reason.empty())
        Refuse(folder, texts::HomeUnusable(home, reason));
    char real[PATH_MAX];
    if (::realpath(home, real) && std::string(real) == "/")
        Refuse(folder, texts::home_is_root);
}

// korvo_settings under `home`, written without doubled slashes ("/" gives "/korvo_settings").
std::string InHome(std::string home) {
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return (home == "/" ? "" : home) + "/korvo_settings";
}

void Enter(const std::string& path, const std::string& folder) {
    if (::chdir(path.c_str()) != 0)
        Refuse(folder, Reason(errno));
}

} // namespace

std::string EnterLaunchFolder(const char* chosen, const char* home) {
    if (Set(chosen)) {
        RequireFolder(chosen, chosen);
        Enter(chosen, chosen);
        return chosen;
    }
    const std::string folder = Set(home) ? InHome(home) : std::string(texts::default_folder);
    RequireHome(home, folder);
    // Made with the player's umask, as mkdir in a shell would.
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
        Refuse(folder, Reason(errno));
    RequireFolder(folder, folder);
    Enter(folder, folder);
    return folder;
}

} // namespace platform
