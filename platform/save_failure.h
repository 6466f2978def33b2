#pragma once

// How every step of the save gives up, on every system: a SaveError naming the file as the player
// knows it (its full path) and the reason.

#include "platform/error.h"
#include "platform/texts.h"

#include <string>

namespace platform {

[[noreturn]] inline void FailWith(const std::string& shown, const std::string& reason) {
    throw SaveError(texts::SaveFailed(shown, reason));
}

} // namespace platform
