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
// `old`: the access list exactly, or where that cannot be given a narrower one, which lets no one
// do what the old one did not. That is the whole promise: the owner and group are the old file's
// only where the system lets the saver set them. Where it does not (a file an elevated installer
// made, owned by Administrators, saved by a player who is not elevated), the saver owns the new
// file, as he owns any file he makes in that folder, and with it an owner's rights to read and
// change its access list (READ_CONTROL and WRITE_DAC), which the old list may not have given him.
// Returns 0, or the system's error when no list could be given that grants no more than the old
// one did.
// `first_way` is GiveTheOldList; the tests put a refusal there to reach the ways after it, which
// under Wine the first one never leaves to them.
DWORD GiveRights(HANDLE file, const std::wstring& name, const FileRights& old,
                 GiveList first_way = GiveTheOldList);

} // namespace platform
