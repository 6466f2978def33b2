#pragma once

#include <string>

namespace platform {

// Refuses a save whose file `path` (a full path, of any form the system gives) lies in the Windows
// folder or the system folder: the player's settings do not belong there, and a program started
// there by mistake must not leave them among the system's files. Wine starts a program in the
// Windows folder when it cannot open the folder it was started from, and the player would believe
// the file saved. Throws platform::SaveError naming `shown` and the folder, and, for a `path`
// reached through settings.xml being a link, the link.
enum class Reached { started_there, through_link };
void RefuseSystemFolders(const std::wstring& path, const std::string& shown, Reached how);

} // namespace platform
