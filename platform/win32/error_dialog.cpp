#include "platform/texts.h"
#include "platform/toolkit.h"
#include "platform/win32/native.h"

namespace platform::toolkit {
namespace {

HHOOK relabel_hook = nullptr;

// MessageBoxW has no buttons of our own choosing: its Yes and No are renamed as the box is about
// to appear, before anything is drawn.
LRESULT CALLBACK RelabelButtons(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wparam);
        wchar_t name[16] = {};
        ::GetClassNameW(box, name, 16);
        if (std::wstring_view(name) == L"#32770") {
            ::SetDlgItemTextW(box, IDYES, Widen(texts::error_continue).c_str());
            ::SetDlgItemTextW(box, IDNO, Widen(texts::error_quit).c_str());
            HHOOK hook = relabel_hook;
            relabel_hook = nullptr;
            ::UnhookWindowsHookEx(hook);
        }
    }
    return ::CallNextHookEx(nullptr, code, wparam, lparam);
}

} // namespace

bool AskToContinue(const std::string& text) {
    relabel_hook = ::SetWindowsHookExW(WH_CBT, RelabelButtons, nullptr, ::GetCurrentThreadId());
    const int answer = ::MessageBoxW(DialogOwner(), Widen(text).c_str(),
                                     Widen(texts::error_title).c_str(), MB_YESNO | MB_ICONERROR);
    if (relabel_hook) {
        ::UnhookWindowsHookEx(relabel_hook);
        relabel_hook = nullptr;
    }
    return answer != IDNO;
}

} // namespace platform::toolkit
