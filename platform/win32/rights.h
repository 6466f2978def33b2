#pragma once

// Who may do what with settings.xml on Windows: the new file of a save gets the old one's
// security descriptor before it takes the old name, since a file moved within a volume keeps its
// own descriptor and a fresh file takes the folder's.

#include "platform/win32/access_list.h"
#include "platform/win32/windows_api.h"

#include <string>

namespace platform {

// The rights of the file open as `file` (with READ_CONTROL). Returns 0 or the system's error.
DWORD ReadRights(HANDLE file, FileRights& rights);

// Gives the file `name`, open as `file` (with READ_CONTROL, WRITE_DAC and WRITE_OWNER), the rights
// `old`: the owner and group where the system lets the saver set them (else the saver owns it, as
// a fresh file of his), and the access list exactly. Where the list cannot be given, a narrower one
// is: no one gains access the old file did not give. Returns 0, or the system's error when neither
// could be given and the file would grant more than the old one did.
DWORD GiveRights(HANDLE file, const std::wstring& name, const FileRights& old);

} // namespace platform
