#pragma once

// The queue of answers to modal dialogs (AnswerNextDialog in driver.h), shared by every platform's
// driver: a driver only describes the dialog it sees and presses the button it is told.

#include "tests/support/driver.h"

#include <optional>
#include <string>

namespace test_support {

// The text of the button to press in `seen`, from the next queued answer. With none queued the
// dialog counts as unanswered and the driver dismisses it as Escape would.
std::optional<std::string> NextAnswer(const Dialog& seen);
// The dialog had no button with the text the answer chose: it counts as unanswered too.
void NoSuchButton(Dialog seen, const std::string& wanted);

} // namespace test_support
