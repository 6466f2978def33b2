#pragma once

// The system's DLLs that are not KnownDLLs, or that only a screen reader needs (Active
// Accessibility, COM), are not imported: they are loaded when first needed, from System32 only.
// Windows looks for a DLL of a name it does not know beside the exe first, and the exe may lie in
// a Downloads folder with anything beside it.

#include "platform/win32/windows_api.h"

namespace platform {

// Makes every later LoadLibrary of the process, ours and the system's on our behalf, search
// System32 only. The program asks for it first thing.
void SearchSystemFolderOnly();

// The function `name` of the system DLL `dll`, loaded from System32 on first use and kept to the
// end of the process (objects made by it may live that long); null when either is missing.
FARPROC SystemFunction(const wchar_t* dll, const char* name);

template <class Function> Function* SystemFunction(const wchar_t* dll, const char* name) {
    // Through void (*)(), which a function pointer may be cast from and to without a warning.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(SystemFunction(dll, name)));
}

} // namespace platform
