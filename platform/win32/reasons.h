#pragma once

#include "platform/win32/windows_api.h"

#include <string>

namespace platform {

// The system's own words for the error `error` (GetLastError), for a failed save: in Russian
// where Windows has them, else in the language of the installation; its number where it has none.
std::string Reason(DWORD error);

} // namespace platform
