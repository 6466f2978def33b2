#include "platform/win32/native.h"

#include <algorithm>

namespace platform {
namespace {

HFONT default_font = nullptr;

} // namespace

void SetDefaultFont(HFONT font) {
    default_font = font;
}

HFONT FormFont() {
    return default_font ? default_font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

std::wstring WindowText(HWND hwnd) {
    const int length = ::GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

Size TextExtent(HFONT font, std::wstring_view text) {
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return {static_cast<int>(extent.cx), static_cast<int>(metrics.tmHeight)};
}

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

} // namespace platform
