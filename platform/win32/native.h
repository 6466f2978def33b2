#pragma once

// What lies behind the toolkit's objects on Win32. Only platform/win32 and the test support include
// it.

#include "platform/forms.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// <windows.h> maps these names to their W functions; here they are ours.
#undef MessageBox
#undef ReplaceFile

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// UTF-8 at the toolkit's boundary, UTF-16 for every W function. Invalid UTF-8 does not get this
// far: all our texts are literals or come back from a window.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

struct Control::Native {
    enum class Kind { Label, ComboBox, Button };
    explicit Native(Kind kind) : kind(kind) {}
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    ~Native();

    // Creates the control's window inside `form`'s from what was kept until now.
    void CreateWindowIn(HWND form, int id, HFONT font);
    // Keeps the window's text, items and selection, then destroys the window.
    void DestroyWindow();

    const Kind kind;
    Control* control = nullptr;
    // Null until the control is added to a form, and again once the form is disposed.
    HWND hwnd = nullptr;
    // What the control shows while it has no window.
    std::string text;
    std::vector<std::string> items;
    int selected = -1;
};

struct Form::Native {
    Native() = default;
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    ~Native();

    // Destroys the window and frees what it drew with; the form is disposed.
    void DestroyWindow();
    // Paints the client area behind the controls into `background`: the form's colour and the
    // picture over it. Run again whenever one of them or the client size changes.
    void BuildBackground();

    Form* form = nullptr;
    HWND hwnd = nullptr; // null once disposed
    HFONT font = nullptr;
    DWORD style = 0;
    Color back_color = Color::Default;
    std::string_view picture_png;
    Size picture_size;
    // The picture as last drawn, premultiplied, at the size it was drawn: every relayout builds
    // the background again, and decoding and scaling the PNG is what costs.
    std::vector<std::uint32_t> picture_pixels;
    Size picture_pixels_size;
    bool zoom = false;
    SizeF scale{1, 1};
    Size client; // the client size in pixels, after scaling
    HBITMAP background = nullptr;
    // The same picture as a brush, for see-through labels.
    HBRUSH background_brush = nullptr;
    HICON icon_big = nullptr;
    HICON icon_small = nullptr;
    // The control that had the focus when the window was last deactivated.
    HWND focus = nullptr;
};

// The control whose window `hwnd` is, or a child of (the edit field of a combo box); null if none.
Control* ControlFromWindow(HWND hwnd);

// Shows the form's window, activates it and puts the focus on the first control of the tab order,
// as Application::Run does before its loop.
void ShowForm(Form& form);

// The font every form made from now on uses; null goes back to the system's default GUI font.
// For tests that lay the window out at another font. The caller keeps the font alive.
void SetDefaultFont(HFONT font);

} // namespace platform
