#pragma once

#include <string>

namespace platform {

// The folder the program works in, as the player knows it: its whole path, also when the folder
// was removed or the share it lies on went away while the window was open.
std::string WorkingFolder();

} // namespace platform
