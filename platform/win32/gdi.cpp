/*
 * Wraps the GDI and window calls that the toolkit measures, draws and reads text with. Fonts and
 * brushes are handed out as borrowed handles, while a new bitmap belongs to whoever receives it.
 * Both colour functions resolve a colour through one table, so text and background given the same
 * arguments agree. The chosen default font is the only state kept between calls.
 */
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
    // The length asked for beforehand may exceed what is copied, so the copied count decides; zero
    // gives an empty string.
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

bool IsOfClass(HWND hwnd, std::wstring_view name) {
    // The system's class names are short; a longer one is cut and then matches none of them.
    wchar_t found[32] = {};
    ::GetClassNameW(hwnd, found, 32);
    return name == found;
}

TextSize MeasureText(HFONT font, std::wstring_view text) {
    const WindowDc screen(nullptr);
    // Declared after the device context, so it is destroyed first: the old font is back before the
    // context is released.
    const Selection selected(screen.get(), font);
    SIZE extent{};
    ::GetTextExtentPoint32W(screen.get(), text.data(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(screen.get(), &metrics);
    // Height and average width come from the font alone, so an empty text still has a line height.
    return {static_cast<int>(extent.cx), static_cast<int>(metrics.tmHeight),
            static_cast<int>(metrics.tmAveCharWidth)};
}

Bitmap CreateDib(int width, int height, std::uint32_t** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* memory = nullptr;
    // The pixels belong to the bitmap and go with it. Rows of 32-bit pixels have no padding: at
    // width 10, pixel (3, 2) is bits[23].
    Bitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0));
    *bits = static_cast<std::uint32_t*>(memory);
    return bitmap;
}

namespace {

// Our colours: a fixed value with its stock brush, or one of the system's colours. Default and
// Transparent are not here: they take the system colour the caller names.
struct Swatch {
    Color color;
    int system_colour; // -1 for a fixed value
    COLORREF value;
    int stock_brush;
};

constexpr Swatch swatches[] = {
    {Color::White, -1, RGB(255, 255, 255), WHITE_BRUSH},
    {Color::Black, -1, RGB(0, 0, 0), BLACK_BRUSH},
    {Color::ButtonHighlight, COLOR_BTNHIGHLIGHT, 0, 0},
};

Swatch SwatchOf(Color color, int system_default) {
    for (const Swatch& swatch : swatches)
        if (swatch.color == color)
            return swatch;
    return {color, system_default, 0, 0};
}

} // namespace

COLORREF ColorValue(Color color, int system_default) {
    const Swatch swatch = SwatchOf(color, system_default);
    // Zero is a valid system colour index, so only a negative one selects the fixed value.
    return swatch.system_colour >= 0 ? ::GetSysColor(swatch.system_colour) : swatch.value;
}

HBRUSH ColorBrush(Color color, int system_default) {
    const Swatch swatch = SwatchOf(color, system_default);
    return swatch.system_colour >= 0 ? ::GetSysColorBrush(swatch.system_colour)
                                     : static_cast<HBRUSH>(::GetStockObject(swatch.stock_brush));
}

} // namespace platform
