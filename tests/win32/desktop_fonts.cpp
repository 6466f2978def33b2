#include "tests/support/desktop_fonts.h"
#include "tests/support/driver.h"

#include "platform/win32/native.h"

#include <cwchar>
#include <stdexcept>

namespace test_support {
namespace {

struct DesktopFont {
    const char* name;
    const wchar_t* face; // null: the system's default GUI font, whatever the Wine prefix has
    int pixels;
};

// DejaVu Sans at the default GUI font's size is what Wine draws that font with when the prefix
// has no Tahoma: tried here in any prefix, besides the prefix's own; and much larger, for a
// player who needs large text.
const DesktopFont fonts[] = {
    {"desktop", nullptr, 0},
    {"DejaVu Sans 8 pt", L"DejaVu Sans", 11},
    {"DejaVu Sans 15 pt", L"DejaVu Sans", 20},
};

// The face GDI really chose for `font`.
std::wstring FaceOf(HFONT font) {
    const platform::WindowDc screen(nullptr);
    const platform::Selection selected(screen.get(), font);
    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(screen.get(), LF_FACESIZE, face);
    return face;
}

// Made once each and kept: forms made with a font may outlive its pin.
HFONT Made(const DesktopFont& font) {
    static HFONT made[std::size(fonts)] = {};
    HFONT& slot = made[&font - fonts];
    if (!slot) {
        slot = ::CreateFontW(-font.pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, font.face);
        if (!slot || FaceOf(slot) != font.face)
            throw std::runtime_error(std::string(font.name) + " is not installed");
    }
    return slot;
}

} // namespace

std::vector<std::string> DesktopFonts() {
    std::vector<std::string> names;
    for (const DesktopFont& font : fonts)
        names.emplace_back(font.name);
    return names;
}

void PinDesktopFont(const std::string& name) {
    // Also notes the desktop's own metrics before they change here.
    UnpinDefaultFont();
    for (const DesktopFont& font : fonts) {
        if (name != font.name)
            continue;
        if (!font.face)
            return;
        platform::SetDefaultFont(Made(font));
        // Message boxes take the desktop's message font, set for this session alone.
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        metrics.lfMessageFont.lfHeight = -font.pixels;
        std::wcscpy(metrics.lfMessageFont.lfFaceName, font.face);
        if (!::SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            throw std::runtime_error("cannot set the desktop's message font");
        return;
    }
    throw std::logic_error("no desktop font " + name);
}

} // namespace test_support
