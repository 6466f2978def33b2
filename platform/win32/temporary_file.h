#pragma once

// The file a save writes before it is moved over the old one. Temporary files are named
// "<name>.<process id><eight hex digits>.tmp"; a save that was killed leaves its file, and the
// next save in the folder removes those whose program is gone.

#include "platform/win32/windows_api.h"

#include <string>

namespace platform {

// Removes the temporary file unless the move took it over.
struct TemporaryFile {
    std::wstring name;
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool moved = false;
    ~TemporaryFile() {
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
        if (!moved && !name.empty())
            ::DeleteFileW(name.c_str());
    }
};

// Removes the temporary files of `target` (a full path) that no running program made.
void RemoveAbandonedTemporaries(const std::wstring& target);

// Creates a new temporary file for `target` with `attributes`, open for writing and for giving it
// rights. Throws SaveError naming `shown`.
void CreateTemporary(TemporaryFile& temporary, const std::wstring& target, DWORD attributes,
                     const std::string& shown);

} // namespace platform
