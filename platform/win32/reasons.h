#pragma once

#include "platform/win32/windows_api.h"

#include <string>

namespace platform {

// The reason, in Russian, for the error `error` (GetLastError): for a failed save and for a
// script that would not start. The program's own words (platform/reasons.h) for every error it
// names; for the rest the system's, in Russian where Windows has them, else in the language of the
// installation; its number where it has none.
std::string Reason(DWORD error);

} // namespace platform
