#pragma once

#include <string>

namespace platform {

// Enters the folder the menu's launcher starts the program in and returns its name as the player
// knows it. `chosen` is $KORVO_SETTINGS_DIR: a folder that must already exist (a missing one
// may be a disk that is not mounted, and is never made). Without it, `home` is $HOME, and the
// folder is korvo_settings under it, made when missing, but only under an existing home folder
// that is not the root of the file system. Null or empty means unset. A refusal throws
// platform::Error naming the folder and the reason in Russian; nothing is made then.
std::string EnterLaunchFolder(const char* chosen, const char* home);

} // namespace platform
