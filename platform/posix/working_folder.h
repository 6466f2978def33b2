#pragma once

#include <string>

namespace platform {

// The folder the program works in, as the player knows it: its whole path, also when the folder
// was removed or the share it lies on went away while the window was open.
std::string WorkingFolder();

// Of the kernel's last word on a folder that can no longer be reached, `seen` (its path from the
// root of a share unmounted under the program, say "/Korvo/gone"), the folder the program was
// started in, `started_in`, where that ends so ("/mnt/nas3/Korvo/gone"); else `seen` as it is.
std::string WholeFolder(const std::string& seen, const std::string& started_in);

} // namespace platform
