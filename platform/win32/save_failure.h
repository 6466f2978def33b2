#pragma once

// How every step of the save gives up: a SaveError naming the file as the player knows it (its
// full path) and the system's reason.

#include "platform/error.h"
#include "platform/texts.h"
#include "platform/win32/reasons.h"

#include <string>

namespace platform {

[[noreturn]] inline void Fail(const std::string& shown, DWORD error) {
    throw SaveError(texts::SaveFailed(shown, Reason(error)));
}

} // namespace platform
