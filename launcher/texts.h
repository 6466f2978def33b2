#pragma once

// Every text of the menu's launcher that the player can see, in one place. What it shares with
// the program (a program that did not start, the system's reasons) is the platform's
// (platform/texts.h, platform/posix/reasons.h).

#include <string>

namespace launcher::texts {

// The message box's title: the menu entry's own name, which is what the player chose.
extern const char* const title;

// The launcher will not start the program in `folder` (as the player named it, or
// DefaultFolder()), for `reason`; it says which folder it wanted and how to choose another. A
// paragraph break parts the two. Refused: the folder is missing or no folder; denied: the system
// refused to enter or make it, so it may well be there, and the advice is about rights.
std::string FolderRefused(const std::string& folder, const std::string& reason);
std::string FolderDenied(const std::string& folder, const std::string& reason);
// The folder in the home folder, as the player writes it.
std::string DefaultFolder();
extern const char* const folder_missing;
extern const char* const not_a_folder;
extern const char* const home_unset;
extern const char* const home_is_root;
std::string HomeNotAbsolute(const std::string& home);
// The home folder `home` (its full path) cannot hold the default folder, for `reason`.
std::string HomeUnusable(const std::string& home, const std::string& reason);

} // namespace launcher::texts
