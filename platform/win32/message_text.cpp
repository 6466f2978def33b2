#include "platform/win32/message_text.h"

#include "platform/layout.h"
#include "platform/win32/accessibility.h"
#include "platform/win32/native.h"

namespace platform {

namespace {

// The width of the screen's area left to windows (without the taskbar) where a box over `owner`
// opens: the owner's screen, the primary one without an owner.
int UsableScreenWidth(HWND owner) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoW(::MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor))
        return ::GetSystemMetrics(SM_CXSCREEN);
    return monitor.rcWork.right - monitor.rcWork.left;
}

} // namespace

std::wstring MessageBoxText(HWND owner, const std::wstring& text) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return text;
    const GdiObject<HFONT> font(::CreateFontIndirectW(&metrics.lfMessageFont));
    if (!font)
        return text;
    const int width = MessageLineWidth(UsableScreenWidth(owner));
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
