#pragma once

// The file a save writes before it is moved over the old one. Temporary files are named
// "<name>.<process id><eight hex digits>.tmp"; a save that was killed leaves its file, and the
// next save in the folder removes those whose program is gone.

#include "platform/win32/handles.h"
#include "platform/win32/windows_api.h"

#include <string>

namespace platform {

// Removes the temporary file unless it was renamed over the target, closed first.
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

// Creates a new temporary file for `target` with `attributes`, open for writing and for giving it
// rights. Throws SaveError naming `shown`.
void CreateTemporary(TemporaryFile& temporary, const std::wstring& target, DWORD attributes,
                     const std::string& shown);

} // namespace platform
