// A screen reader's first look at the running program, from a process of its own: it reads the
// accessible name of each of the window's lists and of the edit field inside each, and of the
// window that has the focus, which is what a reader announces first; and it looks at which DLLs
// the program has loaded before it asks and after. Active Accessibility must not be loaded before
// a screen reader asks, and when it is, from the system's folder. Then it closes the window, as
// its close box does.
// usage: screen_reader.exe    (prints what it found; exit code 0 when all is as it must be)

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <oleacc.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cwctype>
#include <string>
#include <vector>

namespace {

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// The full paths of the DLLs of `process` called `name` (lower case), found by a snapshot.
std::vector<std::wstring> Loaded(DWORD process, const std::wstring& name) {
    std::vector<std::wstring> paths;
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process);
    if (snapshot == INVALID_HANDLE_VALUE)
        return paths;
    MODULEENTRY32W module{};
    module.dwSize = sizeof module;
    for (BOOL more = ::Module32FirstW(snapshot, &module); more;
         more = ::Module32NextW(snapshot, &module))
        if (Lower(module.szModule) == name)
            paths.push_back(Lower(module.szExePath));
    ::CloseHandle(snapshot);
    return paths;
}

std::string Utf8(const std::wstring& wide) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                          nullptr, nullptr);
    return text;
}

std::wstring AccessibleName(HWND window) {
    IAccessible* accessible = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                            __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&accessible))))
        return L"<no accessible object>";
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT result = accessible->get_accName(self, &name);
    accessible->Release();
    std::wstring text =
        SUCCEEDED(result) && name ? std::wstring(name, ::SysStringLen(name)) : L"<no name>";
    ::SysFreeString(name);
    return text;
}

BOOL CALLBACK AddList(HWND child, LPARAM lists) {
    wchar_t kind[16] = {};
    ::GetClassNameW(child, kind, 16);
    if (Lower(kind) == L"combobox")
        reinterpret_cast<std::vector<HWND>*>(lists)->push_back(child);
    return TRUE;
}

} // namespace

int main() {
    HWND form = nullptr;
    for (int tries = 0; !form && tries < 300; ++tries, ::Sleep(100))
        form = ::FindWindowW(L"KorvoSettingsForm", L"korvo_settings");
    if (!form) {
        std::puts("FAIL: no korvo_settings window");
        return 1;
    }
    DWORD process = 0;
    ::GetWindowThreadProcessId(form, &process);
    int failures = 0;
    for (const wchar_t* dll : {L"oleacc.dll", L"windowscodecs.dll"})
        if (!Loaded(process, dll).empty()) {
            std::printf("FAIL: %s is loaded before a screen reader asked\n", Utf8(dll).c_str());
            ++failures;
        }

    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::vector<HWND> lists;
    ::EnumChildWindows(form, AddList, reinterpret_cast<LPARAM>(&lists));
    for (HWND list : lists) {
        std::printf("list: %s\n", Utf8(AccessibleName(list)).c_str());
        const HWND edit = ::FindWindowExW(list, nullptr, L"Edit", nullptr);
        std::printf("edit field: %s\n", edit ? Utf8(AccessibleName(edit)).c_str() : "<none>");
    }
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    if (::GetGUIThreadInfo(::GetWindowThreadProcessId(form, nullptr), &gui) && gui.hwndFocus) {
        wchar_t kind[16] = {};
        ::GetClassNameW(gui.hwndFocus, kind, 16);
        std::printf("focus: %s (%s)\n", Utf8(AccessibleName(gui.hwndFocus)).c_str(),
                    Utf8(Lower(kind)).c_str());
    } else {
        std::puts("focus: <none>");
    }
    ::CoUninitialize();

    const std::vector<std::wstring> after = Loaded(process, L"oleacc.dll");
    for (const std::wstring& path : after)
        std::printf("oleacc loaded from %s\n", Utf8(path).c_str());
    if (after.empty()) {
        std::puts("FAIL: oleacc.dll is not loaded after the screen reader asked");
        ++failures;
    }
    for (const std::wstring& path : after)
        if (path.find(L"\\windows\\system32\\") == std::wstring::npos) {
            std::printf("FAIL: oleacc.dll was loaded from %s\n", Utf8(path).c_str());
            ++failures;
        }
    ::PostMessageW(form, WM_CLOSE, 0, 0);
    return failures == 0 ? 0 : 1;
}
