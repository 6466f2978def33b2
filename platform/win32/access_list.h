#pragma once

// What a file's security descriptor lets whom do, read from the descriptor alone: the save decides
// with these whether the new file's rights may stand, and asks the system only to read and set
// them (rights.cpp).

#include "platform/win32/windows_api.h"

#include <vector>

namespace platform {

// How a file's generic rights (GENERIC_READ and the like) stand for its own rights, as the system
// maps them when it checks an open.
inline constexpr GENERIC_MAPPING file_generic_mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE,
                                                      FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};

// A file's owner, group and access list (with the list's protection and inheritance flags), as the
// system gives them: a self-relative security descriptor.
struct FileRights {
    std::vector<BYTE> descriptor;
};

// Whether the two have the same access list, entry for entry and byte for byte, protected alike:
// setting one where the other is would change nothing. Never where either cannot be read.
bool SameAccessList(const FileRights& a, const FileRights& b);

// Whether the access list of `now` lets no one do anything that of `old` did not let him do, read
// as the system's access check reads a list: entry by entry in order, each right decided by the
// first entry that names it for a SID of the user's, so that a deny after an allow of the same
// rights denies nothing. Inherit-only entries are passed over; a null list lets anyone do
// anything. The list's protection is not looked at: it decides only what a change to the folder's
// rights will add later, not what anyone may do now. Where the system cannot read either
// descriptor, nothing is known to be granted no more: false.
bool GrantsNoMore(const FileRights& now, const FileRights& old);

// Whether `rights` has a protected access list: one that inherits nothing from its folder.
bool ProtectedList(const FileRights& rights);

// A copy of the access list of `rights` with every entry made the list's own (none marked as
// inherited from the folder); empty where it has no list or a null one.
std::vector<BYTE> OwnEntries(const FileRights& rights);

} // namespace platform
