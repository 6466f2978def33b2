#pragma once

// The form's window, found as any Win32 program may find its windows: among this thread's
// top-level windows, by its title. The toolkit's own objects are the platform's and the tests' to
// reach into.

#include "platform/forms.h"
#include "platform/win32/windows_api.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

inline HWND FormWindow(const platform::Form& form) {
    const std::string& utf8 = form.GetText();
    std::wstring title(utf8.size() + 1, L'\0');
    title.resize(static_cast<std::size_t>(
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), title.data(),
                              static_cast<int>(title.size()))));
    struct Search {
        std::wstring title;
        HWND found = nullptr;
    } search{title};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM context) -> BOOL {
            auto& wanted = *reinterpret_cast<Search*>(context);
            wchar_t text[256] = {};
            ::GetWindowTextW(hwnd, text, 256);
            if (wanted.title != text)
                return TRUE;
            wanted.found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!search.found) {
        std::fprintf(stderr, "no window titled %s\n", utf8.c_str());
        std::exit(1);
    }
    return search.found;
}

} // namespace bench
