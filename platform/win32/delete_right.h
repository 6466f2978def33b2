#pragma once

// Whether the save may replace the old file: a rename over it deletes it, which Windows allows
// with DELETE on the file or FILE_DELETE_CHILD on its folder.

#include <string>

namespace platform {

enum class DeleteRight {
    granted,
    // Neither the file's rights nor its folder's give the player either right.
    not_granted,
    // The rights give it and the system refuses it all the same: a filter in the way, as
    // Controlled Folder Access is in the folders it guards.
    refused_otherwise,
};

// The player's right to delete the file `path` (a full path).
DeleteRight DeleteRightOf(const std::wstring& path);

} // namespace platform
