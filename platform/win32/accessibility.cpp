#include "platform/win32/accessibility.h"

#include "platform/win32/named_accessible.h"
#include "platform/win32/unicode.h"

#include <memory>

namespace platform {
namespace {

// A window whose accessible name is ours: the procedure it had, and where its name is kept.
// Found through the window's user data, which the system's controls leave to the program: it is
// read on every message the window gets, where a window property would cost a call into the
// system (under Wine a round trip to its server) each time.
struct Naming {
    WNDPROC previous = nullptr;
    const std::string* utf8 = nullptr;
    const std::wstring* wide = nullptr;

    std::wstring Name() const { return wide ? *wide : Widen(*utf8); }
};

LRESULT CALLBACK NamedWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Set before this procedure and cleared after it, so never missing while it runs.
    const auto& naming =
        *reinterpret_cast<const Naming*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    const WNDPROC previous = naming.previous;
    // The object id arrives as a DWORD, whatever the width of LPARAM.
    if (message == WM_GETOBJECT && static_cast<DWORD>(lparam) == static_cast<DWORD>(OBJID_CLIENT)) {
        if (const LRESULT answer = AnswerGetObject(window, wparam, naming.Name()))
            return answer;
    } else if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete &naming;
    }
    return ::CallWindowProcW(previous, window, message, wparam, lparam);
}

void Name(HWND window, const Naming& name) {
    const auto kept = reinterpret_cast<Naming*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    const bool ours = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC)) ==
                      &NamedWindowProcedure;
    if (ours) {
        kept->utf8 = name.utf8;
        kept->wide = name.wide;
        return;
    }
    // User data that someone else has set is his: the window keeps the system's naming.
    if (kept)
        return;
    // The window owns the naming from the moment its procedure is ours until WM_NCDESTROY. Where
    // a step fails (a window always has a procedure: none in the answer is a refusal) it keeps the
    // system's naming, and nothing is left behind.
    auto naming = std::make_unique<Naming>(name);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(naming.get()));
    naming->previous = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NamedWindowProcedure)));
    if (naming->previous)
        naming.release(); // the window's now
    else
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

// The window and, for an editable list, the edit field inside it: the focus of such a list is
// in its edit field, and the focused window is what a screen reader announces.
void NameWithItsEditField(HWND window, const Naming& name) {
    Name(window, name);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (::GetComboBoxInfo(window, &info) && info.hwndItem && info.hwndItem != window)
        Name(info.hwndItem, name);
}

} // namespace

void SetAccessibleName(HWND window, const std::string& name) {
    NameWithItsEditField(window, Naming{nullptr, &name, nullptr});
}

void SetAccessibleName(HWND window, const std::wstring& name) {
    NameWithItsEditField(window, Naming{nullptr, nullptr, &name});
}

} // namespace platform
