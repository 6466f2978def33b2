#include "platform/error.h"
#include "platform/layout.h"
#include "platform/texts.h"
#include "platform/win32/native.h"

#include <algorithm>

namespace platform {
namespace {

// Win32 moves the focus with Tab in the stacking order of the windows, so the focusable controls
// are stacked in tab order, on top; the labels, which never overlap them, lie underneath. Only the
// form moves its controls in the stack, so an order it has already made is left as it is: each
// layout pass asks again, and each move costs the window system a round of messages.
void Restack(Form& form) {
    std::vector<Control*> order = form.TabOrder();
    for (Control* control : form.GetControls())
        if (!control->TakesFocus())
            order.push_back(control);
    std::vector<HWND> windows;
    for (Control* control : order)
        if (HWND hwnd = control->GetNative()->hwnd)
            windows.push_back(hwnd);
    Form::Native& native = *form.GetNative();
    if (windows == native.stacked)
        return;
    HWND after = HWND_TOP;
    for (HWND hwnd : windows) {
        ::SetWindowPos(hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = hwnd;
    }
    native.stacked = std::move(windows);
}

// Clears the frame change the style left pending and returns `flags` for the move that makes the
// window take it: with SWP_FRAMECHANGED where one was pending.
UINT ClearFrameChange(Form::Native& native, UINT flags) {
    if (native.frame_changed)
        flags |= SWP_FRAMECHANGED;
    native.frame_changed = false;
    return flags;
}

// Gives the form's window the frame its style has changed to, where it has not taken it yet.
void TakeNewFrame(Form::Native& native) {
    if (native.frame_changed)
        ::SetWindowPos(
            native.hwnd, nullptr, 0, 0, 0, 0,
            ClearFrameChange(native, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
}

void ApplyStyle(Form::Native& native, DWORD add, DWORD remove) {
    native.style = (native.style | add) & ~remove;
    if (!native.hwnd)
        return;
    ::SetWindowLongPtrW(native.hwnd, GWL_STYLE, static_cast<LONG_PTR>(native.style));
    native.frame_changed = true;
    // A hidden window takes its new frame with its next sizing, or as it is shown: each change
    // of frame costs a round of messages and of the window system's work.
    if (::IsWindowVisible(native.hwnd))
        TakeNewFrame(native);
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
    backdrop = {};
    stacked.clear();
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
    control.native_->CreateWindowIn(native_->hwnd, native_->next_control_id++, native_->font);
}

void Form::PlaceNative(Control& control, Rectangle bounds) {
    if (control.native_->hwnd)
        control.native_->Place(bounds, native_->Letters().line_height);
}

void Form::SizeNative(Size size) {
    Native& native = *native_;
    native.client = size;
    if (native.hwnd) {
        RECT frame{0, 0, size.Width, size.Height};
        ::AdjustWindowRectEx(&frame, native.style, FALSE, 0);
        ::SetWindowPos(native.hwnd, nullptr, 0, 0, frame.right - frame.left,
                       frame.bottom - frame.top,
                       ClearFrameChange(native, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
    }
    native.BuildBackground();
    Restack(*this);
}

const TextSize& Form::Native::Letters() {
    if (!letters)
        letters = MeasureText(font, Widen(measuring_letters));
    return *letters;
}

Size Form::MeasureLetters() const {
    const TextSize& letters = native_->Letters();
    return {letters.width, letters.line_height};
}

void Form::SetBackColor(Color color) {
    native_->back_color = color;
    native_->BuildBackground();
}

void Form::SetBackgroundImage(Image image) {
    native_->picture = Picture(image.png, image.resource);
    native_->backdrop = {};
    native_->BuildBackground();
}

void Form::SetBackgroundImageLayout(ImageLayout layout) {
    native_->zoom = layout == ImageLayout::Zoom;
    native_->BuildBackground();
}

void Form::SetDoubleBuffered(bool /*on*/) {
    // The picture is laid over the colour off screen once, and painting puts every pixel up once;
    // nothing to switch.
}

void Form::SetFormBorderStyle(FormBorderStyle style) {
    if (style == FormBorderStyle::FixedSingle)
        ApplyStyle(*native_, 0, WS_THICKFRAME);
    else
        ApplyStyle(*native_, WS_THICKFRAME, 0);
    // The frame's width changed; a client area that has its size keeps it.
    if (native_->client.Width > 0 && native_->client.Height > 0)
        SizeNative(native_->client);
}

void Form::SetIcon(Icon icon) {
    Native& native = *native_;
    Icons icons = CreateIcons(icon, {::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON)},
                              {::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON)});
    IconHandle big = std::move(icons.big);
    IconHandle small = std::move(icons.small);
    if (native.hwnd) {
        // The small one first: a window given a big icon without a small one makes itself a
        // small one from the big, which ours would then replace.
        ::SendMessageW(native.hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
        ::SendMessageW(native.hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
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
        throw ToolkitError(texts::window_closed);
    Restack(form);
    TakeNewFrame(native);
    ::ShowWindow(native.hwnd, SW_SHOW);
    ::SetForegroundWindow(native.hwnd);
    ::UpdateWindow(native.hwnd);
    // The controls are named for screen readers once the first frame is out, and before the
    // message loop: a screen reader asks from a process of its own, and its questions, even about
    // the focus the window's activation has just given a control, are taken with the thread's
    // messages, next in that loop. Named sooner, every message of their first painting would go
    // through the naming.
    for (Control* control : form.GetControls())
        control->GetNative()->NameForScreenReaders();
    native.focus = nullptr;
    RestoreFocus(native);
}

} // namespace platform
