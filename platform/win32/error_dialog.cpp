#include "platform/texts.h"
#include "platform/toolkit.h"
#include "platform/win32/native.h"
#include "platform/win32/relabelled_message_box.h"

namespace platform::toolkit {

bool AskToContinue(const std::string& message) {
    // MessageBoxW has no buttons of our own choosing: its Yes and No are renamed. Escape and the
    // close box go back to the window, as «Продолжить» does: only «Выход» quits.
    const std::optional<int> answer = ShowRelabelledMessageBox(
        DialogOwner(), Widen(texts::ErrorDialogText(message)), Widen(texts::error_title),
        MB_YESNO | MB_ICONERROR,
        {{IDYES, Widen(texts::error_continue)}, {IDNO, Widen(texts::error_quit)}}, IDYES);
    if (answer)
        return *answer != IDNO;
    // Yes and No could not be renamed, and as they are they would answer a question nobody asked.
    // The error is told with the system's OK alone, which goes back to the window as «Продолжить»
    // does; the window's close box still ends the program.
    ShowWithOkAlone(DialogOwner(), Widen(texts::ErrorNoticeText(message)),
                    Widen(texts::error_title), MB_ICONERROR);
    return true;
}

} // namespace platform::toolkit
