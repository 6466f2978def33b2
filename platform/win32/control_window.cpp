#include "platform/error.h"
#include "platform/texts.h"
#include "platform/win32/accessibility.h"
#include "platform/win32/native.h"

// A control's own window: made inside the form's, keeping what it shows while it has none, and
// found again from its handle.

namespace platform {

Control::Native::~Native() {
    if (hwnd)
        ::DestroyWindow(hwnd);
}

void Control::NativeDeleter::operator()(Native* native) const {
    delete native;
}

void Control::Native::CreateWindowIn(HWND form, int id, HFONT font) {
    hwnd = ::CreateWindowExW(0, WindowClass(), L"", Style(), 0, 0, 0, 0, form,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             ::GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
        throw ToolkitError(texts::control_not_created);
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    named = false;
    Restore();
    NameOnceShown();
}

void Control::Native::NameOnceShown() {
    // A screen reader finds a window once its form is on screen, so ShowForm names the controls
    // made before, once they are painted: naming them as they are made would put every message of
    // their making, filling, placing and first painting through the naming too, and that is most
    // of the messages they ever get.
    if (named || ::IsWindowVisible(::GetParent(hwnd)))
        NameForScreenReaders();
}

void Control::Native::NameForScreenReaders() {
    if (!hwnd)
        return;
    // Announced by its caption, else by its own text. The system's own objects name a list after
    // its text (Wine) or after whichever static text comes before it in the window order
    // (Windows), which here is not always its caption.
    SetAccessibleName(hwnd, accessible_name);
    named = true;
}

void Control::Native::DestroyWindow() {
    if (!hwnd)
        return;
    Keep();
    HWND window = hwnd;
    hwnd = nullptr;
    ::DestroyWindow(window);
}

void Control::Native::Restore() {
    ::SetWindowTextW(hwnd, Widen(control->text_).c_str());
}

void Control::Native::Keep() {
    control->text_ = Narrow(WindowText(hwnd));
}

void Control::Native::SetText(const std::string& new_text) {
    if (hwnd)
        ::SetWindowTextW(hwnd, Widen(new_text).c_str());
}

void Control::Native::Place(Rectangle bounds, int /*line_height*/) {
    ::SetWindowPos(hwnd, nullptr, bounds.X, bounds.Y, bounds.Width, bounds.Height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

Control* ControlFromWindow(const Form& form, HWND hwnd) {
    // Looked up among the form's own controls, not through a property of the window: every
    // property read is a round trip to Wine's server, and the form asks on every message a
    // control sends it (each label's colours as it paints, each notification).
    for (int depth = 0; hwnd && depth < 3; ++depth) {
        for (Control* control : form.GetControls())
            if (control->GetNative()->hwnd == hwnd)
                return control;
        hwnd = ::GetParent(hwnd);
    }
    return nullptr;
}

} // namespace platform
