// A stand-in oleacc.dll, as someone could leave it beside the exe in a Downloads folder. Loaded,
// it leaves a mark: a file "oleacc-was-loaded" beside itself. It exports what the program once
// imported from oleacc, so that a program importing it would start and show the mark rather than
// fail to load; the functions answer "not available".

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    wchar_t path[MAX_PATH + 32];
    const DWORD length = ::GetModuleFileNameW(instance, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return TRUE;
    DWORD folder = length;
    while (folder > 0 && path[folder - 1] != L'\\')
        --folder;
    const wchar_t mark[] = L"oleacc-was-loaded";
    for (DWORD i = 0; i < sizeof mark / sizeof mark[0]; ++i)
        path[folder + i] = mark[i];
    const HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        ::CloseHandle(file);
    return TRUE;
}

__declspec(dllexport) HRESULT WINAPI
    CreateStdAccessibleObject(HWND, LONG, const void*, void** out) {
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

__declspec(dllexport) LRESULT WINAPI LresultFromObject(const void*, WPARAM, void*) {
    return E_NOTIMPL;
}

} // extern "C"
