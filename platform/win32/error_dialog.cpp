#include "platform/texts.h"
#include "platform/toolkit.h"
#include "platform/win32/native.h"
#include "platform/win32/relabelled_message_box.h"

namespace platform::toolkit {

bool AskToContinue(const std::string& text) {
    // MessageBoxW has no buttons of our own choosing: its Yes and No are renamed. Escape and the
    // close box go back to the window, as «Продолжить» does: only «Выход» quits.
    const int answer = ShowRelabelledMessageBox(
        DialogOwner(), Widen(text), Widen(texts::error_title), MB_YESNO | MB_ICONERROR,
        {{IDYES, Widen(texts::error_continue)}, {IDNO, Widen(texts::error_quit)}}, IDYES);
    return answer != IDNO;
}

} // namespace platform::toolkit
