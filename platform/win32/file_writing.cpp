#include "platform/win32/file_writing.h"

#include <algorithm>

namespace platform {

DWORD MoveTo(HANDLE file, std::size_t offset) {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) ? 0 : ::GetLastError();
}

DWORD WriteFromStart(HANDLE file, std::string_view bytes, WriteStep write) {
    if (const DWORD error = MoveTo(file, 0))
        return error;
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!write(file, bytes.data(), chunk, &written, nullptr))
            return ::GetLastError();
        if (written == 0)
            return ERROR_DISK_FULL;
        bytes.remove_prefix(written);
    }
    return 0;
}

DWORD FlushFile(HANDLE file) {
    return ::FlushFileBuffers(file) ? 0 : ::GetLastError();
}

} // namespace platform
