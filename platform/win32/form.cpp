#include "platform/error.h"
#include "platform/texts.h"
#include "platform/win32/native.h"

#include <algorithm>

namespace platform {
namespace {

// Control ids start clear of IDOK and IDCANCEL: IsDialogMessage sends those for Enter and
// Escape, and a control with such an id would be "pressed" by them.
constexpr int first_control_id = 100;

// Win32 moves the focus with Tab in the stacking order of the windows, so the focusable controls
// are stacked in tab order, on top; the labels, which never overlap them, lie underneath.
void Restack(const Form& form) {
    std::vector<Control*> order = form.TabOrder();
    for (Control* control : form.GetControls())
        if (!control->TakesFocus())
            order.push_back(control);
    HWND after = HWND_TOP;
    for (Control* control : order) {
        HWND hwnd = control->GetNative()->hwnd;
        if (!hwnd)
            continue;
        ::SetWindowPos(hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = hwnd;
    }
}

void ApplyStyle(Form::Native& native, DWORD add, DWORD remove) {
    native.style = (native.style | add) & ~remove;
    if (!native.hwnd)
        return;
    ::SetWindowLongPtrW(native.hwnd, GWL_STYLE, static_cast<LONG_PTR>(native.style));
    ::SetWindowPos(native.hwnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// ---- the form's window procedure ----

void Paint(Form::Native& form) {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(form.hwnd, &paint);
    if (form.background) {
        // The whole background was drawn off screen; one copy puts it up without flicker.
        const MemoryDc memory(::CreateCompatibleDC(dc));
        const Selection selected(memory.get(), form.background.get());
        const RECT& r = paint.rcPaint;
        ::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory.get(), r.left, r.top,
                 SRCCOPY);
    } else {
        ::FillRect(dc, &paint.rcPaint, ColorBrush(form.back_color, COLOR_BTNFACE));
    }
    ::EndPaint(form.hwnd, &paint);
}

void RestoreFocus(Form::Native& form) {
    HWND target = form.focus;
    if (!target || !::IsWindow(target) || !::IsChild(form.hwnd, target)) {
        const std::vector<Control*> order = form.form->TabOrder();
        target = order.empty() ? nullptr : order.front()->GetNative()->hwnd;
    }
    if (target)
        ::SetFocus(target);
}

void Command(WPARAM wparam, LPARAM lparam) {
    // Enter and Escape arrive as IDOK and IDCANCEL. The window has no default and no cancel
    // button, so they do nothing, except that Enter presses the control that has the focus, as
    // a dialog's buttons take Enter.
    if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
        if (LOWORD(wparam) == IDOK && HIWORD(wparam) == 0)
            if (Control* focused = ControlFromWindow(::GetFocus()))
                focused->GetNative()->Pressed();
        return;
    }
    if (HIWORD(wparam) == BN_CLICKED && lparam)
        if (Control* clicked = ControlFromWindow(reinterpret_cast<HWND>(lparam)))
            clicked->GetNative()->Pressed();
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
        Command(wparam, lparam);
        return 0;
    case WM_CTLCOLORSTATIC:
        if (Control* control = ControlFromWindow(reinterpret_cast<HWND>(lparam)))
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

} // namespace

// ---- the native object ----

Form::Native::~Native() {
    DestroyWindow();
}

void Form::NativeDeleter::operator()(Native* native) const {
    delete native;
}

void Form::Native::DestroyWindow() {
    RemoveLiveForm(*this);
    if (hwnd) {
        HWND window = hwnd;
        ::DestroyWindow(window);
        hwnd = nullptr;
    }
    background_brush.reset();
    background.reset();
    icon_big.reset();
    icon_small.reset();
}

// ---- the form ----

Form::Form() : native_(new Native) {
    RegisterFormClass();
    Native& native = *native_;
    native.form = this;
    native.font = FormFont();
    // A new form is sizable with a maximize box until told otherwise.
    native.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                   WS_THICKFRAME | WS_CLIPCHILDREN;
    native.hwnd = ::CreateWindowExW(0, form_class, L"", native.style, CW_USEDEFAULT, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), &native);
    if (!native.hwnd)
        throw ToolkitError(texts::window_not_created);
    ::SendMessageW(native.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(native.font), FALSE);
    AddLiveForm(native);
}

void Form::ReleaseNative(Control& control) {
    control.native_->DestroyWindow();
}

void Form::ReleaseNative() {
    native_->DestroyWindow();
}

void Form::AttachNative(Control& control) {
    if (!native_->hwnd)
        return;
    // Ids follow the order of adding and never reuse one still in the window.
    static int next_id = first_control_id;
    control.native_->CreateWindowIn(native_->hwnd, next_id++, native_->font);
}

void Form::PlaceNative(Control& control, Rectangle bounds) {
    if (control.native_->hwnd)
        control.native_->Place(bounds, native_->font);
}

void Form::SizeNative(Size size) {
    Native& native = *native_;
    native.client = size;
    if (native.hwnd) {
        RECT frame{0, 0, size.Width, size.Height};
        ::AdjustWindowRectEx(&frame, native.style, FALSE, 0);
        ::SetWindowPos(native.hwnd, nullptr, 0, 0, frame.right - frame.left,
                       frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    native.BuildBackground();
    Restack(*this);
}

Size Form::MeasureLetters() const {
    const TextSize letters =
        MeasureText(native_->font, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {letters.width, letters.line_height};
}

void Form::SetBackColor(Color color) {
    native_->back_color = color;
    native_->BuildBackground();
}

void Form::SetBackgroundImage(Image image) {
    Native& native = *native_;
    native.picture_png = image.png;
    native.picture_size = {};
    native.picture_pixels.clear();
    native.picture_pixels_size = {};
    if (!image.png.empty())
        native.picture_size = PngSize(image.png);
    native.BuildBackground();
}

void Form::SetBackgroundImageLayout(ImageLayout layout) {
    native_->zoom = layout == ImageLayout::Zoom;
    native_->BuildBackground();
}

void Form::SetDoubleBuffered(bool /*on*/) {
    // The form always paints from its off-screen background; nothing to switch.
}

void Form::SetFormBorderStyle(FormBorderStyle style) {
    if (style == FormBorderStyle::FixedSingle)
        ApplyStyle(*native_, 0, WS_THICKFRAME);
    else
        ApplyStyle(*native_, WS_THICKFRAME, 0);
    // The frame's width changed; the client area keeps its size.
    SizeNative(native_->client);
}

void Form::SetIcon(Icon icon) {
    Native& native = *native_;
    Icons icons =
        CreateIconsFromPng(icon.png, {::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON)},
                           {::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON)});
    IconHandle big = std::move(icons.big);
    IconHandle small = std::move(icons.small);
    if (native.hwnd) {
        ::SendMessageW(native.hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
        ::SendMessageW(native.hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    }
    // The window shows the new icons now; the old ones may go.
    native.icon_big = std::move(big);
    native.icon_small = std::move(small);
}

void Form::SetMaximizeBox(bool on) {
    if (on)
        ApplyStyle(*native_, WS_MAXIMIZEBOX, 0);
    else
        ApplyStyle(*native_, 0, WS_MAXIMIZEBOX);
}

void Form::SetText(const std::string& title) {
    title_ = title;
    if (native_->hwnd)
        ::SetWindowTextW(native_->hwnd, Widen(title).c_str());
}

void ShowForm(Form& form) {
    Form::Native& native = *form.GetNative();
    if (!native.hwnd)
        return;
    Restack(form);
    ::ShowWindow(native.hwnd, SW_SHOW);
    ::SetForegroundWindow(native.hwnd);
    ::UpdateWindow(native.hwnd);
    native.focus = nullptr;
    RestoreFocus(native);
}

} // namespace platform
