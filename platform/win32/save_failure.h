#pragma once

// How every step of the save gives up, for GetLastError's errors: see platform/save_failure.h.

#include "platform/save_failure.h"
#include "platform/texts.h"
#include "platform/win32/reasons.h"

#include <string>

namespace platform {

// The system's reason for `error`; a file another program holds, a read-only disk and a full disk
// are told as such, whatever step found them.
[[noreturn]] inline void Fail(const std::string& shown, DWORD error) {
    switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        FailWith(shown, texts::FileInUse(Reason(error)));
    case ERROR_WRITE_PROTECT:
        FailWith(shown, texts::read_only_file_system);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        FailWith(shown, texts::DiskFull(Reason(error)));
    default:
        FailWith(shown, Reason(error));
    }
}

} // namespace platform
