#pragma once

// How every step of the save gives up, for errno's errors: see platform/save_failure.h.

#include "platform/posix/reasons.h"
#include "platform/save_failure.h"
#include "platform/texts.h"

#include <cerrno>
#include <string>

namespace platform {

// The system's reason for errno `error`; a full disk is told as such, whatever step found it.
[[noreturn]] inline void Fail(const std::string& shown, int error) {
    if (error == ENOSPC)
        FailWith(shown, texts::DiskFull(Reason(error)));
    FailWith(shown, Reason(error));
}

// Whether `error` says the file system has no such operation at all (FAT keeps no owner or mode
// bits; many FUSE file systems and network shares have no extended attributes or no flush):
// what it cannot hold is not carried over, and a step it does not have is no reason to fail.
// ENOTSUP is EOPNOTSUPP's other name on Linux.
inline bool NotSupportedHere(int error) {
    return error == ENOSYS || error == EOPNOTSUPP;
}

} // namespace platform
