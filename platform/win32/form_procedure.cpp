#include "platform/error.h"
#include "platform/texts.h"
#include "platform/win32/native.h"

// The form's window procedure: painting, the focus, Enter and Escape, closing.

namespace platform {
namespace {

void Paint(Form::Native& form) {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(form.hwnd, &paint);
    form.PaintBackground(dc, paint.rcPaint, {0, 0});
    ::EndPaint(form.hwnd, &paint);
}

void Command(const Form& form, WPARAM wparam, LPARAM lparam) {
    // Enter and Escape arrive as IDOK and IDCANCEL. The window has no default and no cancel
    // button, so they do nothing, except that Enter presses the control that has the focus, as
    // a dialog's buttons take Enter.
    if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
        if (LOWORD(wparam) == IDOK && HIWORD(wparam) == 0)
            if (Control* focused = ControlFromWindow(form, ::GetFocus()))
                focused->GetNative()->Pressed();
        return;
    }
    Control* from = lparam ? ControlFromWindow(form, reinterpret_cast<HWND>(lparam)) : nullptr;
    if (!from)
        return;
    // The codes overlap between classes; each kind of control answers only its own.
    if (HIWORD(wparam) == BN_CLICKED)
        from->GetNative()->Pressed();
    else if (HIWORD(wparam) == CBN_SETFOCUS)
        from->GetNative()->FocusArrived();
    else if (HIWORD(wparam) == CBN_KILLFOCUS)
        from->GetNative()->FocusLeft();
}

// Keeps the focus across deactivation; false when the system should go on with the message.
bool Activate(Form::Native& form, WPARAM wparam) {
    if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(form.hwnd, focus))
            form.focus = focus;
        return false;
    }
    if (HIWORD(wparam)) // minimised
        return false;
    RestoreFocus(form);
    return true;
}

LRESULT CALLBACK FormProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* form = reinterpret_cast<Form::Native*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!form)
        return ::DefWindowProcW(hwnd, message, wparam, lparam);

    switch (message) {
    case WM_COMMAND:
        Command(*form->form, wparam, lparam);
        return 0;
    case WM_CTLCOLORSTATIC:
        if (Control* control = ControlFromWindow(*form->form, reinterpret_cast<HWND>(lparam)))
            if (HBRUSH brush = control->GetNative()->Colours(*form, reinterpret_cast<HDC>(wparam)))
                return reinterpret_cast<LRESULT>(brush);
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(*form);
        return 0;
    case WM_ACTIVATE:
        if (Activate(*form, wparam))
            return 0;
        break;
    case WM_SETFOCUS:
        RestoreFocus(*form);
        return 0;
    case WM_SYSCOLORCHANGE:
        try {
            form->BuildBackground();
        } catch (...) {
            // Keeps the old background; the window stays usable.
        }
        break;
    case WM_CLOSE:
        // Closing disposes the form, as the toolkit's forms do; Application::Run then returns.
        form->form->Dispose();
        return 0;
    case WM_NCDESTROY:
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        form->hwnd = nullptr;
        break;
    default:
        break;
    }
    return ::DefWindowProcW(hwnd, message, wparam, lparam);
}

} // namespace

void RestoreFocus(Form::Native& form) {
    HWND target = form.focus;
    if (!target || !::IsWindow(target) || !::IsChild(form.hwnd, target)) {
        const std::vector<Control*> order = form.form->TabOrder();
        target = order.empty() ? nullptr : order.front()->GetNative()->hwnd;
    }
    if (target)
        ::SetFocus(target);
}

void RegisterFormClass() {
    static const ATOM atom = [] {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = FormProcedure;
        window_class.hInstance = ::GetModuleHandleW(nullptr);
        window_class.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        window_class.lpszClassName = form_class;
        return ::RegisterClassExW(&window_class);
    }();
    if (!atom)
        throw ToolkitError(texts::window_not_created);
}

} // namespace platform
