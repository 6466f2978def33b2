// The floor of the toolkit: an empty Win32 window with the program's client size, ended on its
// first frame. With --text it shows one line of text in a static control.
#include "bench/win32/first_paint.h"

#include <cwchar>

namespace {

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(hwnd, &paint);
        ::FillRect(dc, &paint.rcPaint, ::GetSysColorBrush(COLOR_BTNFACE));
        ::EndPaint(hwnd, &paint);
        bench::ReportFirstPaint(hwnd);
    }
    return ::DefWindowProcW(hwnd, message, wparam, lparam);
}

} // namespace

int main() {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = Procedure;
    window_class.hInstance = ::GetModuleHandleW(nullptr);
    window_class.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.lpszClassName = L"bare_window";
    ::RegisterClassExW(&window_class);
    // The same frame as the program's window around the same client area.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT bounds{0, 0, 546, 176};
    ::AdjustWindowRect(&bounds, style, FALSE);
    HWND hwnd =
        ::CreateWindowExW(0, window_class.lpszClassName, L"bare_window", style, CW_USEDEFAULT,
                          CW_USEDEFAULT, bounds.right - bounds.left, bounds.bottom - bounds.top,
                          nullptr, nullptr, window_class.hInstance, nullptr);
    if (std::wcsstr(::GetCommandLineW(), L"--text"))
        ::CreateWindowExW(0, L"STATIC", L"Сохранить", WS_CHILD | WS_VISIBLE, 8, 8, 120, 16, hwnd,
                          nullptr, window_class.hInstance, nullptr);
    ::ShowWindow(hwnd, SW_SHOW);
    ::UpdateWindow(hwnd);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 1;
}
