#pragma once

// The queue of answers to modal dialogs (AnswerNextDialog in driver.h), shared by every platform's
// driver: a driver only describes the dialog it sees and answers it the way it is told.

#include "tests/support/driver.h"

#include <optional>
#include <string>

namespace test_support {

// How to answer `seen`, from the next queued answer. With none queued the dialog counts as
// unanswered and the driver dismisses it as Escape would.
std::optional<Answer> NextAnswer(const Dialog& seen);
// The dialog had no button with the text the answer chose: it counts as unanswered too.
void NoSuchButton(Dialog seen, const std::string& wanted);
// The answer left the dialog open; the driver dismisses it, and it counts as unanswered too.
void StillOpen(Dialog seen);

} // namespace test_support
