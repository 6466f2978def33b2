#include "launcher/launch_folder.h"

#include "launcher/texts.h"
#include "platform/error.h"
#include "platform/posix/reasons.h"
#include "platform/program_name.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace launcher {
namespace {

namespace fs = std::filesystem;

// Why a folder will not do, and whether the system refused access to it: such a folder may well
// be there, so the player is told about rights rather than told to make it.
struct Refusal {
    std::string reason;
    bool denied = false;
};

bool IsGiven(const char* value) {
    return value && *value;
}

[[noreturn]] void ThrowRefusal(const std::string& folder, const Refusal& refusal) {
    throw platform::LaunchError(refusal.denied ? texts::FolderDenied(folder, refusal.reason)
                                               : texts::FolderRefused(folder, refusal.reason));
}

Refusal SystemRefusal(const std::error_code& error) {
    const int code = error.value();
    return {platform::Reason(code), code == EACCES || code == EPERM || code == EROFS};
}

// Why `path` is not an existing folder (a link to one counts); nothing when it is one.
std::optional<Refusal> NotAFolder(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error)
        return error.value() == ENOENT ? Refusal{texts::folder_missing} : SystemRefusal(error);
    if (!fs::is_directory(status))
        return Refusal{texts::not_a_folder};
    return std::nullopt;
}

// The home folder as it must be to hold ours: given, a full path, existing, and not the root,
// where a folder of ours would lie at the top of the file system.
void RequireHome(const char* home, const std::string& folder) {
    if (!IsGiven(home))
        ThrowRefusal(folder, {texts::home_unset});
    if (*home != '/')
        ThrowRefusal(folder, {texts::HomeNotAbsolute(home)});
    if (const auto refusal = NotAFolder(home))
        ThrowRefusal(folder, {texts::HomeUnusable(home, refusal->reason), refusal->denied});
    std::error_code error;
    if (fs::canonical(home, error) == "/")
        ThrowRefusal(folder, {texts::home_is_root});
}

// Our folder under `home`, written without doubled slashes ("/" gives "/korvo_settings").
std::string InHome(std::string home) {
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return (home == "/" ? "" : home) + "/" + std::string(platform::program_name);
}

// Made with the player's umask, as mkdir in a shell would. One already there, or a file or a link
// in its place, is judged on entering.
void MakeFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directory(folder, error);
    if (error && error.value() != EEXIST)
        ThrowRefusal(folder, SystemRefusal(error));
}

void Enter(const std::string& folder) {
    if (const auto refusal = NotAFolder(folder))
        ThrowRefusal(folder, *refusal);
    std::error_code error;
    fs::current_path(folder, error);
    if (error)
        ThrowRefusal(folder, SystemRefusal(error));
}

} // namespace

void EnterLaunchFolder(const char* chosen, const char* home) {
    if (IsGiven(chosen)) {
        Enter(chosen);
        return;
    }
    const std::string folder = IsGiven(home) ? InHome(home) : texts::DefaultFolder();
    RequireHome(home, folder);
    MakeFolder(folder);
    Enter(folder);
}

} // namespace launcher
