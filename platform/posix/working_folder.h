#pragma once

#include <string>

namespace platform {

// The folder the program works in, as the player knows it: its whole path, also when the folder
// was removed or the share it lies on went away while the window was open.
std::string WorkingFolder();

// Goes back into the folder the program was started in, by its whole path, where the share under
// the working folder was unmounted while the program ran and is there again: the old working
// folder belongs to the lost connection for good, and no save there could go through however
// often the player connects the share again. Whether it went back in.
bool ReenterCutOffFolder();

} // namespace platform
