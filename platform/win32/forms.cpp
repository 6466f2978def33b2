#include "platform/forms.h"

#include "platform/error.h"
#include "platform/layout.h"
#include "platform/win32/native.h"

#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <cstdint>
#include <exception>

namespace platform {
namespace {

constexpr wchar_t form_class[] = L"KorvoSettingsForm";
// Marks our controls' windows with the Control they belong to.
constexpr wchar_t control_property[] = L"KorvoSettingsControl";
// Control ids start clear of IDOK and IDCANCEL: IsDialogMessage sends those for Enter and
// Escape, and a control with such an id would be "pressed" by them.
constexpr int first_control_id = 100;

HFONT default_font = nullptr;

// The forms that have a window, so that a message box has an owner even when no window of ours
// is active (a test's hidden display, a window just opened).
std::vector<Form::Native*>& LiveForms() {
    static std::vector<Form::Native*> forms;
    return forms;
}

// ---- COM and pictures ----

void InitializeCom() {
    // Once per program, on the thread that runs the windows. S_FALSE (already initialised) and
    // RPC_E_CHANGED_MODE (someone chose another model first) both leave COM usable for WIC.
    static const HRESULT result = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)result;
}

template <class T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() {
        if (p_)
            p_->Release();
    }
    T** operator&() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }

private:
    T* p_ = nullptr;
};

void Check(HRESULT result, const char* what) {
    if (FAILED(result))
        throw Error(std::string("Не удалось прочитать картинку программы (") + what + ")");
}

// Pixels, top row first, 4 bytes each in the order blue, green, red, alpha.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> data;
};

// Decodes a PNG with the Windows Imaging Component, scaled to width × height when they are not
// zero. Colours come premultiplied by alpha when `premultiplied` (for blending), straight
// otherwise (for an icon).
Pixels Decode(std::string_view png, bool premultiplied, int width = 0, int height = 0) {
    InitializeCom();
    ComPtr<IWICImagingFactory> factory;
    Check(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IWICImagingFactory, reinterpret_cast<void**>(&factory)),
          "WIC");
    ComPtr<IWICStream> stream;
    Check(factory->CreateStream(&stream), "stream");
    Check(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(png.data())),
                                       static_cast<DWORD>(png.size())),
          "stream");
    ComPtr<IWICBitmapDecoder> decoder;
    Check(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnLoad,
                                           &decoder),
          "PNG");
    ComPtr<IWICBitmapFrameDecode> frame;
    Check(decoder->GetFrame(0, &frame), "PNG");
    // Scaling after premultiplying keeps the colour of transparent pixels out of the edges.
    ComPtr<IWICFormatConverter> converter;
    Check(factory->CreateFormatConverter(&converter), "format");
    Check(converter->Initialize(frame.get(),
                                premultiplied ? GUID_WICPixelFormat32bppPBGRA
                                              : GUID_WICPixelFormat32bppBGRA,
                                WICBitmapDitherTypeNone, nullptr, 0, WICBitmapPaletteTypeCustom),
          "format");
    IWICBitmapSource* source = converter.get();
    ComPtr<IWICBitmapScaler> scaler;
    UINT natural_width = 0;
    UINT natural_height = 0;
    Check(source->GetSize(&natural_width, &natural_height), "size");
    if (width > 0 && height > 0 &&
        (static_cast<UINT>(width) != natural_width ||
         static_cast<UINT>(height) != natural_height)) {
        Check(factory->CreateBitmapScaler(&scaler), "scale");
        Check(scaler->Initialize(source, static_cast<UINT>(width), static_cast<UINT>(height),
                                 WICBitmapInterpolationModeFant),
              "scale");
        source = scaler.get();
    }
    Pixels pixels;
    UINT w = 0;
    UINT h = 0;
    Check(source->GetSize(&w, &h), "size");
    pixels.width = static_cast<int>(w);
    pixels.height = static_cast<int>(h);
    pixels.data.resize(static_cast<std::size_t>(w) * h);
    Check(source->CopyPixels(nullptr, w * 4, static_cast<UINT>(pixels.data.size() * 4),
                             reinterpret_cast<BYTE*>(pixels.data.data())),
          "pixels");
    return pixels;
}

// The size a PNG declares in its header, without decoding it (WIC decodes the whole picture just
// to be asked). The pixels are checked when the picture is first drawn.
Size PngSize(std::string_view png) {
    constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
    if (png.size() < 24 || png.substr(0, 8) != signature || png.substr(12, 4) != "IHDR")
        Check(E_FAIL, "PNG");
    auto number = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(png[i]);
        return value;
    };
    return {number(16), number(20)};
}

// A 32-bit top-down DIB section of the given size; `bits` points at its pixels.
HBITMAP CreateDib(int width, int height, std::uint32_t** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* memory = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    *bits = static_cast<std::uint32_t*>(memory);
    return bitmap;
}

HICON CreateIconFrom(const Pixels& pixels) {
    std::uint32_t* bits = nullptr;
    HBITMAP colour = CreateDib(pixels.width, pixels.height, &bits);
    if (!colour)
        return nullptr;
    std::copy(pixels.data.begin(), pixels.data.end(), bits);
    // With a 32-bit colour bitmap the alpha channel is the mask; the monochrome mask is still
    // required and may stay all zero.
    HBITMAP mask = ::CreateBitmap(pixels.width, pixels.height, 1, 1, nullptr);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = mask;
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(colour);
    ::DeleteObject(mask);
    return icon;
}

// ---- colours and fonts ----

COLORREF ColorValue(Color color, int system_default) {
    switch (color) {
    case Color::White:
        return RGB(255, 255, 255);
    case Color::Black:
        return RGB(0, 0, 0);
    case Color::ButtonHighlight:
        return ::GetSysColor(COLOR_BTNHIGHLIGHT);
    case Color::Default:
    case Color::Transparent:
        break;
    }
    return ::GetSysColor(system_default);
}

// Brushes that need no freeing: stock and system ones.
HBRUSH ColorBrush(Color color, int system_default) {
    switch (color) {
    case Color::White:
        return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    case Color::Black:
        return static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    case Color::ButtonHighlight:
        return ::GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    case Color::Default:
    case Color::Transparent:
        break;
    }
    return ::GetSysColorBrush(system_default);
}

HFONT FormFont() {
    return default_font ? default_font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// The font's average character cell as dialog units measure it: the width of the 52 Latin
// letters averaged and rounded to whole pixels, and the font's height.
SizeF FontCell(HFONT font) {
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    static constexpr wchar_t letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, letters, 52, &extent);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return {static_cast<double>((extent.cx / 26 + 1) / 2), static_cast<double>(metrics.tmHeight)};
}

// The size an auto-sized label takes: its text's extent in the font.
Size TextSize(HFONT font, const std::wstring& text) {
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return {static_cast<int>(extent.cx), static_cast<int>(metrics.tmHeight)};
}

std::wstring WindowText(HWND hwnd) {
    const int length = ::GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

// ---- placing controls ----

Form::Native* FormOf(const Control& control);

// Where a control's window goes: its design rectangle scaled by the form's factor; a label that
// sizes itself takes its text's size at the form's font.
void Place(Control& control) {
    Control::Native& native = *control.GetNative();
    Form::Native* form = FormOf(control);
    if (!native.hwnd || !form)
        return;
    const Point location = control.GetLocation();
    const Size size = control.GetSize();
    Rectangle r = ScaleRectangle({location.X, location.Y, size.Width, size.Height}, form->scale);
    if (native.kind == Control::Native::Kind::Label && control.GetAutoSize()) {
        const Size text = TextSize(form->font, WindowText(native.hwnd));
        r.Width = text.Width;
        r.Height = text.Height;
    }
    int height = r.Height;
    if (native.kind == Control::Native::Kind::ComboBox) {
        // A combo box's window height includes its dropped list; the box itself is as high as
        // its font makes it.
        height = r.Height + 8 * static_cast<int>(FontCell(form->font).Height + 2);
    }
    ::SetWindowPos(native.hwnd, nullptr, r.X, r.Y, r.Width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (native.kind == Control::Native::Kind::ComboBox) {
        // The box takes the height of its font; the height of its edit field makes it as high
        // as the layout says, so that it scales like everything else.
        // What CB_GETITEMHEIGHT reports is not always what was set (Wine adds 2), so the field's
        // height is steered by the box's height alone; it follows the field one to one.
        LRESULT field = ::SendMessageW(native.hwnd, CB_GETITEMHEIGHT, WPARAM(-1), 0);
        for (int step = 0; step < 4 && field != CB_ERR; ++step) {
            RECT box;
            ::GetWindowRect(native.hwnd, &box);
            const int difference = r.Height - (box.bottom - box.top);
            if (difference == 0 || field + difference <= 0)
                break;
            field += difference;
            ::SendMessageW(native.hwnd, CB_SETITEMHEIGHT, WPARAM(-1), field);
        }
    }
}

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

void ResizeClient(Form::Native& native, Size design) {
    const Rectangle r = ScaleRectangle({0, 0, design.Width, design.Height}, native.scale);
    native.client = {r.Width, r.Height};
    if (!native.hwnd)
        return;
    RECT frame{0, 0, r.Width, r.Height};
    ::AdjustWindowRectEx(&frame, native.style, FALSE, 0);
    ::SetWindowPos(native.hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ApplyStyle(Form::Native& native, DWORD add, DWORD remove) {
    native.style = (native.style | add) & ~remove;
    if (!native.hwnd)
        return;
    ::SetWindowLongPtrW(native.hwnd, GWL_STYLE, static_cast<LONG_PTR>(native.style));
    ::SetWindowPos(native.hwnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// ---- the error dialog ----

HHOOK relabel_hook = nullptr;

// MessageBoxW has no buttons of our own choosing: its Yes and No are renamed as the box is about
// to appear, before anything is drawn.
LRESULT CALLBACK RelabelButtons(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wparam);
        wchar_t name[16] = {};
        ::GetClassNameW(box, name, 16);
        if (std::wstring_view(name) == L"#32770") {
            ::SetDlgItemTextW(box, IDYES, L"Продолжить");
            ::SetDlgItemTextW(box, IDNO, L"Выход");
            HHOOK hook = relabel_hook;
            relabel_hook = nullptr;
            ::UnhookWindowsHookEx(hook);
            return ::CallNextHookEx(nullptr, code, wparam, lparam);
        }
    }
    return ::CallNextHookEx(nullptr, code, wparam, lparam);
}

// Tells the player what went wrong; continue returns to the window, quit ends the program at
// once with exit code 1, with nothing more of it running.
void ShowErrorDialog(HWND owner, const std::string& message) {
    const std::wstring text = Widen("В программе произошла ошибка.\n"
                                    "«Продолжить» — вернуться к окну программы, "
                                    "«Выход» — немедленно закрыть программу.\n\n" +
                                    message);
    relabel_hook = ::SetWindowsHookExW(WH_CBT, RelabelButtons, nullptr, ::GetCurrentThreadId());
    const int answer =
        ::MessageBoxW(owner, text.c_str(), L"Ошибка в программе", MB_YESNO | MB_ICONERROR);
    if (relabel_hook) {
        ::UnhookWindowsHookEx(relabel_hook);
        relabel_hook = nullptr;
    }
    if (answer == IDNO)
        ::ExitProcess(1);
}

// Runs a button's Click. No exception may leave through the window procedure into Windows, so
// an error ends here, in the error dialog.
void Click(Button& button) {
    HWND owner = ::GetAncestor(button.GetNative()->hwnd, GA_ROOT);
    try {
        if (button.Click)
            button.Click();
    } catch (const std::exception& error) {
        ShowErrorDialog(owner, error.what());
    } catch (...) {
        ShowErrorDialog(owner, "Неизвестная ошибка.");
    }
}

// ---- the form's window ----

HBRUSH LabelColours(Form::Native& form, Control& label, HDC dc) {
    ::SetTextColor(dc, ColorValue(label.GetForeColor(), COLOR_BTNTEXT));
    const Color back = label.GetBackColor();
    if (back == Color::Transparent) {
        // The label shows what lies behind it: the form's own background, from the same spot.
        ::SetBkMode(dc, TRANSPARENT);
        POINT origin{0, 0};
        ::MapWindowPoints(label.GetNative()->hwnd, form.hwnd, &origin, 1);
        ::SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
        if (form.background_brush)
            return form.background_brush;
        return ColorBrush(form.back_color, COLOR_BTNFACE);
    }
    // A label without a colour of its own takes the form's and fills its rectangle with it.
    const Color fill = back == Color::Default ? form.back_color : back;
    ::SetBkMode(dc, OPAQUE);
    ::SetBkColor(dc, ColorValue(fill, COLOR_BTNFACE));
    return ColorBrush(fill, COLOR_BTNFACE);
}

void Paint(Form::Native& form) {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(form.hwnd, &paint);
    if (form.background) {
        // The whole background was drawn off screen; one copy puts it up without flicker.
        HDC memory = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(memory, form.background);
        const RECT& r = paint.rcPaint;
        ::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, r.left, r.top,
                 SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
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
        // Enter and Escape arrive as IDOK and IDCANCEL. The window has no default and no cancel
        // button, so they do nothing, except that Enter presses the button that has the focus,
        // as a dialog's buttons take Enter.
        if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
            if (LOWORD(wparam) == IDOK && HIWORD(wparam) == 0) {
                if (auto* button = dynamic_cast<Button*>(ControlFromWindow(::GetFocus())))
                    Click(*button);
            }
            return 0;
        }
        if (HIWORD(wparam) == BN_CLICKED && lparam) {
            if (auto* button =
                    dynamic_cast<Button*>(ControlFromWindow(reinterpret_cast<HWND>(lparam))))
                Click(*button);
        }
        return 0;
    case WM_CTLCOLORSTATIC: {
        Control* label = ControlFromWindow(reinterpret_cast<HWND>(lparam));
        if (label && label->GetNative()->kind == Control::Native::Kind::Label)
            return reinterpret_cast<LRESULT>(
                LabelColours(*form, *label, reinterpret_cast<HDC>(wparam)));
        break;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(*form);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wparam) == WA_INACTIVE) {
            HWND focus = ::GetFocus();
            if (focus && ::IsChild(hwnd, focus))
                form->focus = focus;
        } else if (!HIWORD(wparam)) {
            RestoreFocus(*form);
            return 0;
        }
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
        throw Error("Не удалось создать окно программы");
}

Form::Native* FormOf(const Control& control) {
    HWND hwnd = control.GetNative()->hwnd;
    if (!hwnd)
        return nullptr;
    return reinterpret_cast<Form::Native*>(::GetWindowLongPtrW(::GetParent(hwnd), GWLP_USERDATA));
}

} // namespace

// ---- native objects ----

Control::Native::~Native() {
    DestroyWindow();
}

void Control::Native::CreateWindowIn(HWND form, int id, HFONT font) {
    const wchar_t* window_class = L"STATIC";
    // Siblings clip each other, so a control drawn later never paints over one stacked above it.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    switch (kind) {
    case Kind::Label:
        style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;
        break;
    case Kind::ComboBox:
        window_class = L"COMBOBOX";
        style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
        break;
    case Kind::Button:
        window_class = L"BUTTON";
        style |= WS_TABSTOP | BS_PUSHBUTTON;
        break;
    }
    hwnd = ::CreateWindowExW(0, window_class, L"", style, 0, 0, 0, 0, form,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             ::GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
        throw Error("Не удалось создать элемент окна");
    ::SetPropW(hwnd, control_property, control);
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (kind == Kind::ComboBox) {
        for (const std::string& item : items)
            ::SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
        items.clear();
        ::SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    }
    ::SetWindowTextW(hwnd, Widen(text).c_str());
}

void Control::Native::DestroyWindow() {
    if (!hwnd)
        return;
    text = Narrow(WindowText(hwnd));
    if (kind == Kind::ComboBox) {
        auto* box = static_cast<ComboBox*>(control);
        items = box->GetItems();
        selected = box->GetSelectedIndex();
    }
    HWND window = hwnd;
    hwnd = nullptr;
    ::RemovePropW(window, control_property);
    ::DestroyWindow(window);
}

Form::Native::~Native() {
    DestroyWindow();
}

void Form::Native::DestroyWindow() {
    auto& live = LiveForms();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (hwnd) {
        HWND window = hwnd;
        ::DestroyWindow(window);
        hwnd = nullptr;
    }
    if (background_brush)
        ::DeleteObject(background_brush);
    if (background)
        ::DeleteObject(background);
    if (icon_big)
        ::DestroyIcon(icon_big);
    if (icon_small)
        ::DestroyIcon(icon_small);
    background_brush = nullptr;
    background = nullptr;
    icon_big = nullptr;
    icon_small = nullptr;
}

void Form::Native::BuildBackground() {
    if (client.Width <= 0 || client.Height <= 0)
        return;
    std::uint32_t* bits = nullptr;
    HBITMAP bitmap = CreateDib(client.Width, client.Height, &bits);
    if (!bitmap)
        throw Error("Не удалось нарисовать окно программы");
    const COLORREF colour = ColorValue(back_color, COLOR_BTNFACE);
    const std::uint32_t fill =
        0xff000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    std::fill(bits, bits + static_cast<std::size_t>(client.Width) * client.Height, fill);

    if (!picture_png.empty()) {
        const Rectangle place = zoom ? ZoomRectangle(picture_size, client)
                                     : Rectangle{0, 0, picture_size.Width, picture_size.Height};
        if (place.Width > 0 && place.Height > 0) {
            if (picture_pixels_size != Size{place.Width, place.Height}) {
                Pixels decoded = Decode(picture_png, true, place.Width, place.Height);
                picture_pixels = std::move(decoded.data);
                picture_pixels_size = {decoded.width, decoded.height};
            }
            const int width = picture_pixels_size.Width;
            const int height = picture_pixels_size.Height;
            // Premultiplied "over": the picture plus what its transparency lets through.
            for (int y = 0; y < height; ++y) {
                const int ty = place.Y + y;
                if (ty < 0 || ty >= client.Height)
                    continue;
                for (int x = 0; x < width; ++x) {
                    const int tx = place.X + x;
                    if (tx < 0 || tx >= client.Width)
                        continue;
                    const std::uint32_t s = picture_pixels[static_cast<std::size_t>(y) * width + x];
                    std::uint32_t& d = bits[static_cast<std::size_t>(ty) * client.Width + tx];
                    const std::uint32_t keep = 255 - (s >> 24);
                    std::uint32_t out = 0xff000000u;
                    for (int shift = 0; shift < 24; shift += 8) {
                        const std::uint32_t channel =
                            ((s >> shift) & 0xff) + (((d >> shift) & 0xff) * keep + 127) / 255;
                        out |= std::min<std::uint32_t>(channel, 255) << shift;
                    }
                    d = out;
                }
            }
        }
    }

    if (background_brush)
        ::DeleteObject(background_brush);
    if (background)
        ::DeleteObject(background);
    background = bitmap;
    background_brush = ::CreatePatternBrush(bitmap);
    // The see-through labels paint from the background too.
    if (hwnd)
        ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

Control* ControlFromWindow(HWND hwnd) {
    for (int depth = 0; hwnd && depth < 3; ++depth) {
        if (auto* control = static_cast<Control*>(::GetPropW(hwnd, control_property)))
            return control;
        hwnd = ::GetParent(hwnd);
    }
    return nullptr;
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

void SetDefaultFont(HFONT font) {
    default_font = font;
}

// ---- resources ----

std::string_view ResourceManager::Lookup(const std::string& name) const {
    HMODULE module = ::GetModuleHandleW(nullptr);
    const std::wstring wide = Widen(name);
    HRSRC info = ::FindResourceW(module, wide.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL loaded = info ? ::LoadResource(module, info) : nullptr;
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    if (!data)
        throw Error("В программе нет ресурса \"" + name + "\" окна " + owner_);
    return {static_cast<const char*>(data), ::SizeofResource(module, info)};
}

// ---- controls ----

Control::Control(std::unique_ptr<Native> native) : native_(std::move(native)) {
    native_->control = this;
}

Control::~Control() {
    if (parent_)
        parent_->Detach(*this);
}

void Control::SetName(const std::string& name) {
    name_ = name;
}

void Control::SetLocation(Point location) {
    location_ = location;
    Place(*this);
}

void Control::SetSize(Size size) {
    size_ = size;
    Place(*this);
}

void Control::SetText(const std::string& text) {
    Native& native = *native_;
    if (native.kind == Native::Kind::ComboBox) {
        // Setting the text of a drop-down list selects the item with exactly that text (case
        // counts), or none; the box shows the text either way.
        int found = -1;
        const std::vector<std::string> items = static_cast<ComboBox*>(this)->GetItems();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == text) {
                found = static_cast<int>(i);
                break;
            }
        if (native.hwnd) {
            ::SendMessageW(native.hwnd, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
            if (found < 0)
                ::SetWindowTextW(native.hwnd, Widen(text).c_str());
        } else {
            native.selected = found;
            native.text = text;
        }
        return;
    }
    if (native.hwnd) {
        ::SetWindowTextW(native.hwnd, Widen(text).c_str());
        if (auto_size_)
            Place(*this);
    } else {
        native.text = text;
    }
}

std::string Control::GetText() const {
    if (native_->hwnd)
        return Narrow(WindowText(native_->hwnd));
    return native_->text;
}

void Control::SetAutoSize(bool on) {
    auto_size_ = on;
    Place(*this);
}

void Control::SetBackColor(Color color) {
    back_color_ = color;
    if (native_->hwnd)
        ::InvalidateRect(native_->hwnd, nullptr, TRUE);
}

void Control::SetForeColor(Color color) {
    fore_color_ = color;
    if (native_->hwnd)
        ::InvalidateRect(native_->hwnd, nullptr, TRUE);
}

Label::Label() : Control(std::make_unique<Native>(Native::Kind::Label)) {}

ComboBox::ComboBox() : Control(std::make_unique<Native>(Native::Kind::ComboBox)) {}

void ComboBox::AddItems(const std::vector<std::string>& items) {
    Native& native = *GetNative();
    for (const std::string& item : items) {
        if (native.hwnd)
            ::SendMessageW(native.hwnd, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(Widen(item).c_str()));
        else
            native.items.push_back(item);
    }
}

std::vector<std::string> ComboBox::GetItems() const {
    const Native& native = *GetNative();
    if (!native.hwnd)
        return native.items;
    std::vector<std::string> items;
    const LRESULT count = ::SendMessageW(native.hwnd, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = ::SendMessageW(native.hwnd, CB_GETLBTEXTLEN, i, 0);
        std::wstring item(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
        const LRESULT copied =
            ::SendMessageW(native.hwnd, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        item.resize(static_cast<std::size_t>(std::max<LRESULT>(copied, 0)));
        items.push_back(Narrow(item));
    }
    return items;
}

int ComboBox::GetSelectedIndex() const {
    const Native& native = *GetNative();
    if (!native.hwnd)
        return native.selected;
    return static_cast<int>(::SendMessageW(native.hwnd, CB_GETCURSEL, 0, 0));
}

Button::Button() : Control(std::make_unique<Native>(Native::Kind::Button)) {}

// ---- the form ----

Form::Form() : native_(std::make_unique<Native>()) {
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
        throw Error("Не удалось создать окно программы");
    ::SendMessageW(native.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(native.font), FALSE);
    LiveForms().push_back(&native);
}

Form::~Form() {
    Dispose(true);
    for (Control* control : controls_)
        control->parent_ = nullptr;
}

void Form::Dispose(bool /*disposing*/) {
    if (disposed_)
        return;
    disposed_ = true;
    for (Control* control : controls_)
        control->native_->DestroyWindow();
    native_->DestroyWindow();
}

void Form::Detach(Control& control) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), &control), controls_.end());
    control.native_->DestroyWindow();
    control.parent_ = nullptr;
}

void Form::AttachNative(Control& control) {
    if (!native_->hwnd)
        return;
    // Ids follow the order of adding and never reuse one still in the window.
    static int next_id = first_control_id;
    control.native_->CreateWindowIn(native_->hwnd, next_id++, native_->font);
    Place(control);
    Restack(*this);
}

SizeF Form::ScaleFactor() const {
    if (auto_scale_mode_ != AutoScaleMode::Font)
        return {1, 1};
    return CellRatio(FontCell(native_->font), auto_scale_dimensions_);
}

void Form::PerformLayout() {
    Native& native = *native_;
    native.scale = ScaleFactor();
    for (Control* control : controls_)
        Place(*control);
    ResizeClient(native, client_size_);
    native.BuildBackground();
    Restack(*this);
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

void Form::SetClientSize(Size size) {
    client_size_ = size;
    ResizeClient(*native_, size);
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
    ResizeClient(*native_, client_size_);
}

void Form::SetIcon(Icon icon) {
    Native& native = *native_;
    HICON big = CreateIconFrom(
        Decode(icon.png, false, ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON)));
    HICON small = CreateIconFrom(
        Decode(icon.png, false, ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON)));
    if (!big || !small) {
        if (big)
            ::DestroyIcon(big);
        if (small)
            ::DestroyIcon(small);
        throw Error("Не удалось создать значок окна");
    }
    if (native.hwnd) {
        ::SendMessageW(native.hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
        ::SendMessageW(native.hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    }
    if (native.icon_big)
        ::DestroyIcon(native.icon_big);
    if (native.icon_small)
        ::DestroyIcon(native.icon_small);
    native.icon_big = big;
    native.icon_small = small;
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

// ---- application and message box ----

void Application::SetCompatibleTextRenderingDefault(bool /*on*/) {
    // Controls here always draw their text with GDI. What is left to do before the first window
    // is to make this thread a single-threaded COM apartment, as the picture decoder expects.
    InitializeCom();
}

void Application::Run(Form& form) {
    Form::Native& native = *form.GetNative();
    if (form.IsDisposed() || !native.hwnd)
        return;
    ShowForm(form);
    // IsDialogMessage gives the window a dialog's keyboard: Tab and Shift+Tab, arrow keys.
    MSG message;
    while (!form.IsDisposed() && native.hwnd) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) // someone asked the whole thread to quit: pass it on
                ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (!native.hwnd || !::IsDialogMessageW(native.hwnd, &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
}

DialogResult MessageBox::Show(const std::string& text, const std::string& caption) {
    HWND owner = ::GetActiveWindow();
    if (!owner) {
        for (Form::Native* form : LiveForms())
            if (form->hwnd && ::IsWindowVisible(form->hwnd)) {
                owner = form->hwnd;
                break;
            }
    }
    ::MessageBoxW(owner, Widen(text).c_str(), Widen(caption).c_str(), MB_OK);
    return DialogResult::OK;
}

} // namespace platform
