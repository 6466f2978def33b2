#pragma once

#include <string>

namespace platform {

// The Wine prefix Wine will use, found as Wine finds it: WINEPREFIX, else .wine in the home folder.
std::string WinePrefix();

// Whether the prefix in `prefix` was made for 32-bit Windows (WINEARCH=win32), as its registry's
// header says ("#arch=win32" in system.reg): 64-bit Windows programs do not run there, and Wine
// says so only on a terminal. A prefix not made yet, or one that cannot be read, is not taken as
// one: Wine makes a 64-bit prefix by default.
bool IsThirtyTwoBitPrefix(const std::string& prefix);

} // namespace platform
