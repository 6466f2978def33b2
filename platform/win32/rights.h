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

// One way of giving a file an access list: 0 or the system's error.
using GiveList = DWORD (*)(HANDLE file, const FileRights& old);

// The first way GiveRights tries: the old list exactly, inherited entries and protection included.
DWORD GiveTheOldList(HANDLE file, const FileRights& old);

// Gives the file `name`, open as `file` (with READ_CONTROL, WRITE_DAC and WRITE_OWNER), the rights
// `old`: the owner and group where the system lets the saver set them, and the access list
// exactly. Where the list cannot be given, a narrower one is: its access list lets no one do what
// the old one did not. The owner is not part of that promise: where the system keeps the old owner
// from the saver, the saver owns the new file, as he owns any file he makes in that folder, and
// with it an owner's right to read and change its rights. Returns 0, or the system's error when no
// list could be given that grants no more than the old one did.
// `first_way` is GiveTheOldList; the tests put a refusal there to reach the ways after it, which
// under Wine the first one never leaves to them.
DWORD GiveRights(HANDLE file, const std::wstring& name, const FileRights& old,
                 GiveList first_way = GiveTheOldList);

} // namespace platform
