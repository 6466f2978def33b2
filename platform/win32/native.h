#pragma once

// What lies behind the toolkit's objects on Win32. Only platform/win32 and the test support include
// it.

#include "platform/forms.h"

#include "platform/win32/handles.h"
#include "platform/win32/unicode.h"
#include "platform/win32/windows_api.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The room a text takes on one line in a font, as the system draws it (MeasureText).
struct TextSize {
    int width = 0;
    int line_height = 0;
    // The font's average character width, which dialogs measure their margins in.
    int average_char_width = 0;
};

// The window class of a form's window.
inline constexpr wchar_t form_class[] = L"KorvoSettingsForm";

// One kind of native object per kind of control: each makes its own window and answers for it.
struct Control::Native {
    explicit Native(Control& control) : control(&control) {}
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    virtual ~Native();

    // Creates the control's window inside `form`'s from what was kept until now.
    void CreateWindowIn(HWND form, int id, HFONT font);
    // Keeps what the window shows, then destroys the window.
    void DestroyWindow();

    virtual const wchar_t* WindowClass() const = 0;
    virtual DWORD Style() const = 0;
    // Puts into a new window what the control kept while there was none; keeps it in the control
    // before the window goes.
    virtual void Restore();
    virtual void Keep();
    // Shows `text` in the window, where there is one; the control keeps it either way.
    virtual void SetText(const std::string& text);
    // Moves the window to `bounds` in the form's client area, laid out in a font whose lines are
    // `line_height` pixels high.
    virtual void Place(Rectangle bounds, int line_height);
    // The control's window was pressed (a click, or Enter while it has the focus).
    virtual void Pressed() {}
    // Names the window for screen readers by `accessible_name` (accessibility.h) from now on.
    void NameForScreenReaders();
    // The same where the form is on screen or the window was named before; else ShowForm will.
    void NameOnceShown();
    // The control's window has taken, or given up, the keyboard focus.
    virtual void FocusArrived() {}
    virtual void FocusLeft() {}
    // The brush a static control paints its background with, its colours set in `dc`; null
    // leaves the colours to the system.
    virtual HBRUSH Colours(const Form::Native& /*form*/, HDC /*dc*/) { return nullptr; }

    Control* const control;
    // Null until the control is added to a form, and again once the form is disposed.
    HWND hwnd = nullptr;
    // What screen readers announce the control by: its caption's text, "" for its own text.
    std::string accessible_name;
    // Whether the window is named for screen readers yet.
    bool named = false;
};

// A form's picture, to draw at whatever size the window asks for (background.cpp): the build's
// pixels where it made them at that size, drawn where they lie in the program's resources; else the
// PNG decoded and scaled, kept here until another size is asked for. Every relayout draws the
// background again, and decoding and scaling the PNG is what costs.
class Picture {
public:
    Picture() = default;
    // Reads the PNG's size from its header; its pixels are decoded, and checked, when it is first
    // drawn at a size the build did not prepare. Throws ToolkitError.
    Picture(std::string_view png, const std::string& resource);

    bool Empty() const { return png_.empty(); }
    // The PNG's own size; 0 × 0 for no picture.
    Size OwnSize() const { return own_size_; }
    // The picture at `size`, premultiplied, in memory blue, green, red, alpha; valid until the next
    // call. Throws ToolkitError.
    const unsigned char* At(Size size);

private:
    std::string_view png_;
    std::string resource_;
    Size own_size_;
    Size drawn_size_;
    // The build's pixels at `drawn_size_` (the program's own resources, there for as long as it
    // runs); else none, and the picture is `scaled_`.
    const unsigned char* ready_ = nullptr;
    std::vector<std::uint32_t> scaled_;
};

struct Form::Native {
    Native() = default;
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    ~Native();

    // Destroys the window and frees what it drew with; the form is disposed.
    void DestroyWindow();
    // Lays the picture over the form's colour into `backdrop`, for the part of the client area it
    // covers. Run again whenever the picture, its layout, the colour or the client size changes;
    // draws again only what that changed. Throws ToolkitError.
    void BuildBackground();
    // Paints the client area behind the controls over `area` of `dc`, whose origin lies at
    // `origin` in the client area: the form's colour, and the picture where it lies.
    void PaintBackground(HDC dc, const RECT& area, POINT origin) const;
    // `font` measured on the alphabet, once: every layout pass and every list asks (form.cpp).
    const TextSize& Letters();

    // What BuildBackground drew last.
    struct Backdrop {
        Bitmap bitmap;   // the picture over the colour; null where no picture shows
        Rectangle place; // of the bitmap, in the client area
        COLORREF colour = 0;
        bool drawn = false;
    };

    Form* form = nullptr;
    HWND hwnd = nullptr; // null once disposed
    HFONT font = nullptr;
    std::optional<TextSize> letters;
    DWORD style = 0;
    Color back_color = Color::Default;
    Picture picture;
    bool zoom = false;
    Size client; // the client size in pixels, after scaling
    // The style has changed the frame since the window last took it (form.cpp).
    bool frame_changed = false;
    Backdrop backdrop;
    IconHandle icon_big;
    IconHandle icon_small;
    // The controls' windows as Restack last stacked them, first on top (form.cpp).
    std::vector<HWND> stacked;
    // The control that had the focus when the window was last deactivated.
    HWND focus = nullptr;
    // The id of the next control added: ids follow the order of adding and never reuse one still
    // in the window. They start clear of IDOK and IDCANCEL: IsDialogMessage sends those for Enter
    // and Escape, and a control with such an id would be "pressed" by them.
    int next_control_id = 100;
};

// Registers the window class of forms, once (form_procedure.cpp). Throws ToolkitError.
void RegisterFormClass();
// Puts the focus back on the control that had it, else on the first of the tab order.
void RestoreFocus(Form::Native& form);

// The control of `form` whose window `hwnd` is, or a child of (the edit field of a combo box); null
// if none.
Control* ControlFromWindow(const Form& form, HWND hwnd);

// Shows the form's window, activates it, names its controls for screen readers once it is painted
// and puts the focus on the first control of the tab order, as Application::Run does before its
// loop. A form without a window throws ToolkitError.
void ShowForm(Form& form);

// The font every form made from now on uses; null goes back to the system's default GUI font.
// For tests that lay the window out at another font. The caller keeps the font alive.
void SetDefaultFont(HFONT font);
HFONT FormFont();

// ---- GDI helpers (gdi.cpp) ----

// The text of a window, whatever its length.
std::wstring WindowText(HWND hwnd);
// Whether `hwnd` is a window of the system's class `name` ("Button", "Static", "#32770" …).
bool IsOfClass(HWND hwnd, std::wstring_view name);
// The room `text` takes on one line in `font`, as the system draws it (TextSize above).
TextSize MeasureText(HFONT font, std::wstring_view text);
// A 32-bit top-down DIB section of the given size; `bits` points at its pixels (blue, green, red,
// alpha). Null when the system has no room for it.
Bitmap CreateDib(int width, int height, std::uint32_t** bits);
// A colour of ours, or the system's colour `system_default` for Default and Transparent.
COLORREF ColorValue(Color color, int system_default);
// The same as a brush that needs no freeing: a stock or system one.
HBRUSH ColorBrush(Color color, int system_default);

// ---- the rest of the toolkit's insides ----

// Makes the thread that runs the windows a single-threaded COM apartment, once, for screen
// readers: ole32 is loaded then, from System32. False when COM cannot be had.
bool InitializeCom();
// Ends what InitializeCom started, if it did; the Application does it when it ends.
void EndCom();
// The window a message box goes over: the active one, else a visible form of ours.
HWND DialogOwner();
// Keeps the list of forms with a window, for DialogOwner.
void AddLiveForm(Form::Native& form);
void RemoveLiveForm(Form::Native& form);
// The icon as a big and a small one of the given sizes (icons.cpp): the build's pixels where it
// prepared that size, else the PNG decoded once for both. Throws platform::Error.
struct Icons {
    IconHandle big;
    IconHandle small;
};
Icons CreateIcons(const Icon& icon, Size big, Size small);

} // namespace platform
