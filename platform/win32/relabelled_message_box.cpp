#include "platform/win32/relabelled_message_box.h"

#include "platform/win32/message_text.h"
#include "platform/win32/native.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace platform {
namespace {

// The labels of the box being opened; null once it has been laid out.
const std::vector<ButtonLabel>* pending_labels = nullptr;
// Its text as given, which screen readers read.
const std::wstring* pending_text = nullptr;
// What Escape and the close box answer in the box being shown; 0 leaves them to the box.
int cancel_answer = 0;
WNDPROC box_procedure = nullptr;

// Escape reaches the box as IDCANCEL, its close box as SC_CLOSE and then WM_CLOSE.
LRESULT CALLBACK AnswerCancel(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    const bool cancel = (message == WM_COMMAND && LOWORD(wparam) == IDCANCEL) ||
                        (message == WM_SYSCOMMAND && (wparam & 0xFFF0) == SC_CLOSE) ||
                        message == WM_CLOSE;
    if (cancel && cancel_answer != 0) {
        ::EndDialog(box, cancel_answer);
        return 0;
    }
    return ::CallWindowProcW(box_procedure, box, message, wparam, lparam);
}

// The width a push button needs to show its text whole: the text in the button's font, with an
// average character and the 3-D edge on either side, as the box's own buttons have.
int NeededWidth(HWND button) {
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(button, WM_GETFONT, 0, 0));
    const TextSize text = MeasureText(font, WindowText(button));
    return text.width + 2 * (text.average_char_width + 2 * ::GetSystemMetrics(SM_CXEDGE));
}

struct RowButton {
    HWND window;
    RECT rect; // in the box's client area
};

// The box's visible push buttons from left to right, where they lie in its client area.
std::vector<RowButton> ButtonRow(HWND box) {
    std::vector<RowButton> row;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!IsOfClass(child, L"Button") || !(::GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        RECT rect;
        ::GetWindowRect(child, &rect);
        ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&rect), 2);
        row.push_back({child, rect});
    }
    std::sort(row.begin(), row.end(),
              [](const RowButton& a, const RowButton& b) { return a.rect.left < b.rect.left; });
    return row;
}

// The width every button gets: what the widest text needs, never less than a button has. None
// when every text fits already.
std::optional<int> FittingWidth(const std::vector<RowButton>& row) {
    int width = 0;
    bool too_narrow = false;
    for (const RowButton& button : row) {
        const int has = button.rect.right - button.rect.left;
        const int needs = NeededWidth(button.window);
        too_narrow = too_narrow || needs > has;
        width = std::max({width, has, needs});
    }
    if (!too_narrow)
        return std::nullopt;
    return width;
}

// Widens the box about its middle by `grow` pixels; `client` becomes its new client area.
void WidenBox(HWND box, int grow, RECT& client) {
    RECT frame;
    ::GetWindowRect(box, &frame);
    ::SetWindowPos(box, nullptr, frame.left - grow / 2, frame.top, frame.right - frame.left + grow,
                   frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ::GetClientRect(box, &client);
}

// Gives every button of the box's row the width the widest text needs (never less than it has),
// keeps the gaps between them and the row centred, or right-aligned where the box put it so,
// and widens the box about its middle when the row would come closer to its edges than before.
void FitButtons(HWND box) {
    const std::vector<RowButton> row = ButtonRow(box);
    if (row.empty())
        return;
    const std::optional<int> fitting = FittingWidth(row);
    if (!fitting)
        return;
    const int width = *fitting;

    const int count = static_cast<int>(row.size());
    const int gap = count > 1 ? std::max(0L, row[1].rect.left - row[0].rect.right) : 0;
    const int row_width = count * width + (count - 1) * gap;
    RECT client;
    ::GetClientRect(box, &client);
    const int left_margin = row.front().rect.left;
    const int right_margin = client.right - row.back().rect.right;
    const bool centred = std::abs(left_margin - right_margin) <= 2;
    const int margin = std::max(0, std::min(left_margin, right_margin));
    if (const int grow = row_width + 2 * margin - client.right; grow > 0)
        WidenBox(box, grow, client);
    int x = centred ? (client.right - row_width) / 2 : client.right - margin - row_width;
    for (const RowButton& button : row) {
        ::MoveWindow(button.window, x, button.rect.top, width, button.rect.bottom - button.rect.top,
                     FALSE);
        x += width + gap;
    }
}

bool IsMessageBox(HWND window) {
    return IsOfClass(window, L"#32770");
}

void Rename(HWND box) {
    for (const ButtonLabel& label : *pending_labels)
        ::SetDlgItemTextW(box, label.id, label.text.c_str());
}

// The box's own texts are replaced as soon as it is activated, which may come before it has
// laid itself out (Wine activates it from the middle of WM_INITDIALOG), and again once it has.
LRESULT CALLBACK RenameOnActivation(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_ACTIVATE && pending_labels && IsMessageBox(reinterpret_cast<HWND>(wparam)))
        Rename(reinterpret_cast<HWND>(wparam));
    return ::CallNextHookEx(nullptr, code, wparam, lparam);
}

// Once the box has laid itself out, and before it is first drawn.
LRESULT CALLBACK FitOnceLaidOut(int code, WPARAM wparam, LPARAM lparam) {
    const auto& sent = *reinterpret_cast<const CWPRETSTRUCT*>(lparam);
    if (code == HC_ACTION && pending_labels && sent.message == WM_INITDIALOG &&
        IsMessageBox(sent.hwnd)) {
        Rename(sent.hwnd);
        FitButtons(sent.hwnd);
        NameMessageText(sent.hwnd, *pending_text);
        if (cancel_answer != 0) {
            box_procedure = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
                sent.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AnswerCancel)));
            ::EnableMenuItem(::GetSystemMenu(sent.hwnd, FALSE), SC_CLOSE,
                             MF_BYCOMMAND | MF_ENABLED);
        }
        pending_labels = nullptr;
    }
    return ::CallNextHookEx(nullptr, code, wparam, lparam);
}

} // namespace

SetHook set_message_box_hook = ::SetWindowsHookExW;

std::optional<int> ShowRelabelledMessageBox(HWND owner, const std::wstring& text,
                                            const std::wstring& caption, UINT type,
                                            const std::vector<ButtonLabel>& labels, int cancel) {
    const DWORD thread = ::GetCurrentThreadId();
    const Hook renaming(set_message_box_hook(WH_CBT, RenameOnActivation, nullptr, thread));
    const Hook fitting(set_message_box_hook(WH_CALLWNDPROCRET, FitOnceLaidOut, nullptr, thread));
    if (!renaming || !fitting)
        return std::nullopt;
    pending_labels = &labels;
    pending_text = &text;
    cancel_answer = cancel;
    const int answer = ::MessageBoxW(owner, MessageBoxText(text).c_str(), caption.c_str(), type);
    pending_labels = nullptr;
    pending_text = nullptr;
    cancel_answer = 0;
    return answer;
}

} // namespace platform
