#include "platform/win32/system_libraries.h"

namespace platform {

void SearchSystemFolderOnly() {
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

FARPROC SystemFunction(const wchar_t* dll, const char* name) {
    // A DLL already loaded is found again, with its count raised once more; never freed.
    HMODULE module = ::LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module ? ::GetProcAddress(module, name) : nullptr;
}

} // namespace platform
