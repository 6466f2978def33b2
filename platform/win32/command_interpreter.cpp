#include "platform/command_interpreter.h"

#include "platform/file_system.h"
#include "platform/texts.h"
#include "platform/win32/handles.h"
#include "platform/win32/paths.h"
#include "platform/win32/reasons.h"
#include "platform/win32/unicode.h"
#include "platform/win32/windows_api.h"

#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

// Why cmd's start could not run `full` (the file's full path), as a sentence for the player; ""
// when it can. Asked before cmd is, as on Linux: cmd itself says nothing the player sees, not even
// that the file is missing.
std::string FileProblem(const std::wstring& full) {
    // cmd takes no network folder for its working folder ("UNC paths are not supported"): it
    // starts in the Windows folder instead and looks for the script there.
    if (InNetworkFolder(full))
        return texts::script_in_network_folder;
    // Start runs no file by a path of MAX_PATH or more, and Windows, for a program not marked for
    // long paths, answers for such a path as if the folder did not exist: so this comes first.
    if (full.size() > MAX_PATH - 1)
        return texts::script_path_too_long_for_windows;
    const DWORD attributes = ::GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return texts::script_missing;
        return Reason(error);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return texts::script_is_folder;
    // Opened for reading, as cmd would open it, and closed at once; others may go on using it.
    const FileHandle file(::CreateFileW(full.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = ::GetLastError();
        return error == ERROR_ACCESS_DENIED ? texts::script_unreadable : Reason(error);
    }
    return {};
}

} // namespace

CommandResult System(const std::string& command) {
    // "start <file>" is looked at first, as a shell on Linux would: a file that cannot be started
    // is told in the program's words, and cmd is not asked. What cmd does with a file that can be
    // is its own business.
    constexpr std::string_view start = "start ";
    if (command.starts_with(start) && command.size() > start.size()) {
        const std::string shown = FullPath(command.substr(start.size()));
        if (const std::string reason = FileProblem(Widen(shown)); !reason.empty())
            return {127, texts::ScriptNotStarted(shown, reason)};
    }
    // The C runtime hands the text to cmd.exe as it is ("start command.bat" returns at once).
    return {::_wsystem(Widen(command).c_str()), {}};
}

} // namespace platform
