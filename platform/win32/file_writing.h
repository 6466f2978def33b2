#pragma once

// The steps that put a save's bytes on the disk, for a new file and for a linked file written in
// place alike. Each gives the error that stopped it, 0 when it went through, so that a caller can
// still put the old bytes back before it gives up.

#include "platform/win32/windows_api.h"

#include <string_view>

namespace platform {

// How the bytes go into a file: WriteFile. The tests put a failing one here, to reach a disk that
// fills up in the middle of the write.
using WriteStep = BOOL(WINAPI*)(HANDLE file, LPCVOID data, DWORD size, LPDWORD written,
                                LPOVERLAPPED overlapped);

// Moves `file`'s position to `offset`.
DWORD MoveTo(HANDLE file, std::size_t offset);

// Writes `bytes` at the start of `file`, whole. A write may take fewer bytes than asked and still
// report success (Wine does on a full disk), so every count is checked.
DWORD WriteFromStart(HANDLE file, std::string_view bytes, WriteStep write = ::WriteFile);

// Puts what was written on the disk.
DWORD FlushFile(HANDLE file);

} // namespace platform
