// The floor with the same controls: the program's window built straight on Win32, not through
// platform/ — six drop-down lists with their items, seven labels and two buttons, with the same
// texts, font, colours, places and sizes, but no picture, no icon, no COM and no screen-reader
// names. Ended on its first frame, as the program's bench is.
#include "bench/same_controls.h"
#include "bench/win32/first_paint.h"

#include <string>

namespace {

// Set first in main, because Extent and MakeControl both read it. It is a stock object, so nothing
// has to delete it.
HFONT font = nullptr;
// The label without a fill of its own, and the white ones, told apart in WM_CTLCOLORSTATIC.
HWND see_through = nullptr;
// Filled by main in creation order: the first white label takes slot 0 and a later one slot 1, so
// there is room for two.
HWND white[2] = {};

// UTF-16 needs no more units than UTF-8 has bytes, so the byte count is room enough; the resize
// cuts what is left over. "é" is two bytes and one unit. Empty text and a failed conversion both
// give an empty string.
std::wstring Wide(std::string_view text) {
    std::wstring wide(text.size(), L'\0');
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                        wide.data(), static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return wide;
}

// Measures on the screen's DC with the shared font. The width is the text's own, but the height is
// the font's, so empty text still gives the height of a line, which main relies on.
SIZE Extent(const std::wstring& text) {
    HDC dc = ::GetDC(nullptr);
    // The old font goes back in before the DC is released, as GDI requires of a shared DC.
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return {extent.cx, metrics.tmHeight};
}

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    // A label asks its parent for colours before it draws: wparam is its DC, lparam its window.
    // The brush returned fills its background; both brushes belong to the system and must not be
    // deleted.
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wparam);
        const HWND label = reinterpret_cast<HWND>(lparam);
        const bool is_white = label == white[0] || label == white[1];
        ::SetTextColor(dc, is_white ? RGB(0, 0, 0) : ::GetSysColor(COLOR_BTNTEXT));
        ::SetBkMode(dc, label == see_through ? TRANSPARENT : OPAQUE);
        ::SetBkColor(dc, is_white ? RGB(255, 255, 255) : ::GetSysColor(COLOR_BTNHIGHLIGHT));
        return reinterpret_cast<LRESULT>(is_white ? ::GetStockObject(WHITE_BRUSH)
                                                  : ::GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    }
    // Claims the erase as done, since WM_PAINT fills the background itself.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(hwnd, &paint);
        ::FillRect(dc, &paint.rcPaint, ::GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        ::EndPaint(hwnd, &paint);
        // Does not return, so nothing falls through to default. EndPaint comes first so that the
        // window's own painting is closed before its children are painted.
        bench::ReportFirstPaint(hwnd);
    }
    default:
        return ::DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

// A drop-down list's window reaches down over its list of eight lines; its edit field is made as
// high as the design says, as the program does it (Wine reports the field 2 pixels off).
void FitList(HWND box, const bench::Piece& piece, bench::Box at, int line) {
    // SendMessageW returns only after the box has taken the string, so the temporary from Wide
    // lives long enough.
    for (std::string_view item : piece.items)
        ::SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    const std::wstring text = Wide(piece.text);
    // The -1 starts the search at the top of the list.
    const LRESULT index =
        ::SendMessageW(box, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
    ::SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // Selecting CB_ERR clears the edit field, so a text that is not among the items has to be
    // written after that call.
    if (index == CB_ERR)
        ::SetWindowTextW(box, text.c_str());
    ::SetWindowPos(box, nullptr, at.x, at.y, at.width, at.height + 8 * line,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    // Here -1 means the edit field, not an item of the list.
    LRESULT field = ::SendMessageW(box, CB_GETITEMHEIGHT, WPARAM(-1), 0);
    // The box may not follow a new field height exactly, so it is measured again after each
    // change, four times at most.
    for (int step = 0; step < 4 && field != CB_ERR; ++step) {
        RECT r;
        ::GetWindowRect(box, &r);
        // The window rectangle of a closed box covers only the field and its border. Wanted 21 and
        // measured 23 gives -2, so a field of 15 becomes 13; the next pass finds 0 and stops.
        const int difference = at.height - (r.bottom - r.top);
        if (difference == 0 || field + difference <= 0)
            break;
        field += difference;
        ::SendMessageW(box, CB_SETITEMHEIGHT, WPARAM(-1), field);
    }
}

// Makes the control empty and without size; main gives it its place afterwards. For a child window
// the menu argument carries the control's id.
HWND MakeControl(HWND window, const bench::Piece& piece, int id) {
    constexpr DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    const wchar_t* kind = L"STATIC";
    // The label keeps its text on one line and shows an ampersand as it is, in step with main,
    // which sizes it to the measured text.
    DWORD style = child | SS_LEFTNOWORDWRAP | SS_NOPREFIX;
    if (piece.kind == bench::Kind::List) {
        kind = L"COMBOBOX";
        style = child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    } else if (piece.kind == bench::Kind::Button) {
        kind = L"BUTTON";
        style = child | WS_TABSTOP | BS_PUSHBUTTON;
    }
    HWND hwnd = ::CreateWindowExW(0, kind, L"", style, 0, 0, 0, 0, window,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // A list gets its text in FitList, once its items are there to be searched.
    if (piece.kind != bench::Kind::List)
        ::SetWindowTextW(hwnd, Wide(piece.text).c_str());
    return hwnd;
}

// The window is created hidden, without WS_VISIBLE, so that no frame can be painted before main
// has added and placed the controls.
HWND MakeWindow() {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = Procedure;
    window_class.hInstance = ::GetModuleHandleW(nullptr);
    window_class.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.lpszClassName = L"same_controls";
    ::RegisterClassExW(&window_class);
    // WS_CLIPCHILDREN keeps the background fill in WM_PAINT off the controls.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    HWND hwnd = ::CreateWindowExW(0, window_class.lpszClassName, L"korvo_settings", style,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  nullptr, nullptr, window_class.hInstance, nullptr);
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return hwnd;
}

} // namespace

int main() {
    font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    const SIZE letters = Extent(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const auto scale = [&](bench::Box box) {
        return bench::Scale(box, static_cast<int>(letters.cx), static_cast<int>(letters.cy));
    };
    // With a font 13 pixels high a line is 15, and FitList adds 8 * 15 = 120 pixels for the open
    // list.
    const int line = static_cast<int>(Extent(L"").cy) + 2;
    HWND window = MakeWindow();

    const std::vector<bench::Piece> pieces = bench::SameControls();
    std::vector<HWND> controls;
    // Each control goes directly behind the one before it. IsDialogMessageW walks the same order,
    // so Tab follows the order of the pieces.
    HWND after = HWND_TOP;
    for (const bench::Piece& piece : pieces) {
        HWND hwnd = MakeControl(window, piece, 100 + static_cast<int>(controls.size()));
        bench::Box at = scale(piece.at);
        if (piece.kind == bench::Kind::List) {
            FitList(hwnd, piece, at, line);
        } else {
            // A label keeps only its scaled position; its size comes from the text as measured in
            // the font.
            if (piece.kind == bench::Kind::Label) {
                const SIZE text = Extent(Wide(piece.text));
                at.width = static_cast<int>(text.cx);
                at.height = static_cast<int>(text.cy);
            }
            ::SetWindowPos(hwnd, nullptr, at.x, at.y, at.width, at.height,
                           SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // First on top.
        ::SetWindowPos(hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = hwnd;
        if (piece.fill == bench::Fill::None)
            see_through = hwnd;
        if (piece.fill == bench::Fill::White)
            white[white[0] ? 1 : 0] = hwnd;
        controls.push_back(hwnd);
    }
    // The design gives the client area, so the frame is added around it. The adjusted left and top
    // are negative, which is why the size is taken as a difference: -3 to 403 is 406 wide.
    const bench::Box client = scale({0, 0, bench::client_width, bench::client_height});
    RECT frame{0, 0, client.width, client.height};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                         0);
    ::SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    ::ShowWindow(window, SW_SHOW);
    ::SetForegroundWindow(window);
    ::UpdateWindow(window);
    ::SetFocus(controls[bench::first_focus]);
    // UpdateWindow sends a pending WM_PAINT straight to Procedure, which ends the process there.
    // The loop matters only if nothing was pending yet.
    MSG message;
    // GetMessageW gives 0 on quit and -1 on failure; both end the loop.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!::IsDialogMessageW(window, &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    // A painted frame exits with 0 from Procedure, so 1 means the loop ended without one.
    return 1;
}
