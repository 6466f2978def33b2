#pragma once

// MessageBoxW with buttons of our own naming. The box sizes its buttons for the system's texts
// ("Yes", "No"); renamed, they are widened to hold their new texts, and the box with them.

#include "platform/win32/windows_api.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ButtonLabel {
    int id; // IDYES, IDNO, ...: the button of the box's type to rename
    std::wstring text;
};

// Shows MessageBoxW(owner, text, caption, type), with long names in the text broken into lines
// (message_text.h) and its buttons renamed before anything is drawn, each button at least as wide
// as its new text needs, the buttons kept in their row and
// the box widened when the row no longer fits. Returns what MessageBoxW returns. A Yes/No box
// ignores Escape and has its close box off: given a `cancel_answer`, both work and return it.
// Returns nothing, and shows no box, when the hooks that rename the buttons cannot be set: the
// system's own texts would offer choices nobody meant.
std::optional<int> ShowRelabelledMessageBox(HWND owner, const std::wstring& text,
                                            const std::wstring& caption, UINT type,
                                            const std::vector<ButtonLabel>& labels,
                                            int cancel_answer = 0);

// Where ShowRelabelledMessageBox could not set its hooks: `text` with the system's OK alone and
// `icon` (MB_ICONERROR, or 0), its long names broken into lines all the same. OK offers no choice
// nobody meant.
void ShowWithOkAlone(HWND owner, const std::wstring& text, const std::wstring& caption,
                     UINT icon = 0);

// How the box sets its hooks: SetWindowsHookExW. The test support puts a stand-in here that sets
// none, as a system out of room for them would.
using SetHook = decltype(&::SetWindowsHookExW);
extern SetHook set_message_box_hook;

} // namespace platform
