#include "platform/win32/relabelled_message_box.h"

#include "platform/win32/message_text.h"
#include "platform/win32/native.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace platform {
namespace {

// What the hooks need of one box of ours, for as long as it is shown. A box can open while another
// is up (an error met in the outer box's message loop): each has its own, and once the inner box
// closes the outer one's is the current one again.
class ShownBox {
public:
    ShownBox(const std::vector<ButtonLabel>& labels, const std::wstring& text, int cancel_answer)
        : labels(labels), text(text), cancel_answer(cancel_answer),
          outer_(std::exchange(Current(), this)) {}
    ShownBox(const ShownBox&) = delete;
    ShownBox& operator=(const ShownBox&) = delete;
    ~ShownBox() { Current() = outer_; }

    // The box of ours opened last on this thread and not yet closed; null when none is.
    static ShownBox*& Current() {
        thread_local ShownBox* current = nullptr;
        return current;
    }

    const std::vector<ButtonLabel>& labels;
    const std::wstring& text; // as given, which screen readers read
    // What Escape and the close box answer; 0 leaves them to the box.
    const int cancel_answer;
    // Once it is, the hooks leave it alone: only a box opened after it is still to be done.
    bool laid_out = false;
    WNDPROC box_procedure = nullptr;

private:
    ShownBox* const outer_;
};

// The box's own ShownBox, for its window procedure: a box may take messages while another is the
// current one.
constexpr wchar_t shown_box_property[] = L"KorvoSettingsShownBox";

// The box being opened, where it is one of ours and not yet laid out.
ShownBox* BeingOpened() {
    ShownBox* shown = ShownBox::Current();
    return shown && !shown->laid_out ? shown : nullptr;
}

// Escape reaches the box as IDCANCEL, its close box as SC_CLOSE and then WM_CLOSE.
LRESULT CALLBACK AnswerCancel(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    // Set before this procedure, and the ShownBox outlives the box.
    const auto& shown = *static_cast<ShownBox*>(::GetPropW(box, shown_box_property));
    const bool cancel = (message == WM_COMMAND && LOWORD(wparam) == IDCANCEL) ||
                        (message == WM_SYSCOMMAND && (wparam & 0xFFF0) == SC_CLOSE) ||
                        message == WM_CLOSE;
    if (cancel) {
        ::EndDialog(box, shown.cancel_answer);
        return 0;
    }
    if (message == WM_NCDESTROY)
        ::RemovePropW(box, shown_box_property);
    return ::CallWindowProcW(shown.box_procedure, box, message, wparam, lparam);
}

// From now on Escape and the close box answer `shown.cancel_answer`.
void AnswerCancelWith(HWND box, ShownBox& shown) {
    if (!::SetPropW(box, shown_box_property, &shown))
        return;
    shown.box_procedure = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AnswerCancel)));
    ::EnableMenuItem(::GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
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

void Rename(HWND box, const ShownBox& shown) {
    for (const ButtonLabel& label : shown.labels)
        ::SetDlgItemTextW(box, label.id, label.text.c_str());
}

// The box's own texts are replaced as soon as it is activated, which may come before it has
// laid itself out (Wine activates it from the middle of WM_INITDIALOG), and again once it has.
LRESULT CALLBACK RenameOnActivation(int code, WPARAM wparam, LPARAM lparam) {
    const auto box = reinterpret_cast<HWND>(wparam);
    if (ShownBox* shown = BeingOpened(); code == HCBT_ACTIVATE && shown && IsMessageBox(box))
        Rename(box, *shown);
    return ::CallNextHookEx(nullptr, code, wparam, lparam);
}

// Once the box has laid itself out, and before it is first drawn.
LRESULT CALLBACK FitOnceLaidOut(int code, WPARAM wparam, LPARAM lparam) {
    const auto& sent = *reinterpret_cast<const CWPRETSTRUCT*>(lparam);
    ShownBox* shown = BeingOpened();
    if (code == HC_ACTION && shown && sent.message == WM_INITDIALOG && IsMessageBox(sent.hwnd)) {
        shown->laid_out = true;
        Rename(sent.hwnd, *shown);
        FitButtons(sent.hwnd);
        NameMessageText(sent.hwnd, shown->text);
        if (shown->cancel_answer != 0)
            AnswerCancelWith(sent.hwnd, *shown);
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
    ShownBox shown(labels, text, cancel);
    return ::MessageBoxW(owner, MessageBoxText(owner, text).c_str(), caption.c_str(), type);
}

void ShowWithOkAlone(HWND owner, const std::wstring& text, const std::wstring& caption, UINT icon) {
    ::MessageBoxW(owner, MessageBoxText(owner, text).c_str(), caption.c_str(), MB_OK | icon);
}

} // namespace platform
