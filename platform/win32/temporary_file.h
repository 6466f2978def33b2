#pragma once

// The file a save writes before it is moved over the old one. Temporary files are named
// "<name>.<process id><eight hex digits>.tmp"; a save that was killed leaves its file, and the
// next save in the folder removes those whose program is gone.

#include "platform/win32/handles.h"
#include "platform/win32/windows_api.h"

#include <string>

namespace platform {

// Deleted, unless it was renamed over the target, through its own handle: the old file's rights,
// given to it before its content, may no longer let the player open it by its name.
struct TemporaryFile {
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    std::wstring name;
    FileHandle file;
    bool renamed = false;
};

// Removes the temporary files of `target` (a full path) that no running program made.
void RemoveAbandonedTemporaries(const std::wstring& target);

// Creates a new temporary file for `target` with `attributes`, open for writing, for giving it
// rights and for renaming or deleting it. Throws SaveError naming `shown`.
void CreateTemporary(TemporaryFile& temporary, const std::wstring& target, DWORD attributes,
                     const std::string& shown);

// How the temporary file replaces the old one: as Windows has always renamed, refused while
// another program has the old file open; or with POSIX semantics (Windows 10 1809 and later),
// which replaces it even then, the holder keeping the old content.
enum class Replacing { classic, even_if_open };

// Renames the temporary file over `target` (a full path) through its own handle. Returns 0, or
// the system's error: where Windows has no such rename (older Windows, Wine), one of
// ERROR_INVALID_PARAMETER, ERROR_INVALID_FUNCTION, ERROR_NOT_SUPPORTED.
DWORD RenameOver(TemporaryFile& temporary, const std::wstring& target, Replacing how);

} // namespace platform
