#include "platform/win32/message_text.h"

#include "platform/layout.h"
#include "platform/win32/accessibility.h"
#include "platform/win32/native.h"

namespace platform {

std::wstring MessageBoxText(const std::wstring& text) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return text;
    const GdiObject<HFONT> font(::CreateFontIndirectW(&metrics.lfMessageFont));
    if (!font)
        return text;
    const int width = MessageLineWidth(::GetSystemMetrics(SM_CXSCREEN));
    return Widen(BreakLongWords(Narrow(text), width, [&](const std::string& part) {
        return MeasureText(font.get(), Widen(part)).width;
    }));
}

void NameMessageText(HWND box, const std::wstring& text) {
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const bool icon = (::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
        const std::wstring shown = WindowText(child);
        if (IsOfClass(child, L"Static") && !icon && !shown.empty() && shown != text)
            SetAccessibleName(child, text);
    }
}

} // namespace platform
