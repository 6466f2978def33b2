#pragma once

namespace launcher {

// Enters the folder the menu's launcher starts the program in. `chosen` is $KORVO_SETTINGS_DIR:
// a folder that must already exist (a missing one may be a disk that is not mounted, and is never
// made). Without it, `home` is $HOME, and the folder is platform::program_name under it, made when
// missing, but only under an existing home folder that is not the root of the file system. Null or
// empty means unset. A refusal throws platform::LaunchError naming the folder and the reason in
// Russian; nothing is made then.
void EnterLaunchFolder(const char* chosen, const char* home);

} // namespace launcher
