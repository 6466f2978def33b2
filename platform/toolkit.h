#pragma once

// Between the shared part of the toolkit (platform/forms.cpp) and each platform's. Not for the
// program: window/ and app/ use platform/forms.h alone.

#include "platform/forms.h"

#include <functional>
#include <string>

namespace platform::toolkit {

// Runs a control's event handler. No exception may cross the toolkit's event loop, so whatever
// the handler throws ends here, in the error dialog: continue returns to the loop, quit ends the
// process on the spot with exit code 1, nothing more of the program running, as after any fatal
// error.
void Invoke(const std::function<void()>& handler);

// Shows the error dialog over the program's window: texts::ErrorDialogText(message), with the
// buttons texts::error_continue and texts::error_quit; true when the player chose to continue.
// Each platform's.
bool AskToContinue(const std::string& message);

// The room `text` takes on one line in the control's font, in pixels. Each platform's.
Size TextExtent(const Control& control, const std::string& text);

// Makes screen readers announce `control` by `caption`'s text as it is now. Each platform's.
void NameByCaption(const Label& caption, Control& control);

} // namespace platform::toolkit
