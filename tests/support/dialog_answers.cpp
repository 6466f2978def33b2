/*
 * Pairs each modal dialog with the oldest queued answer. A dialog that finds the queue empty, or
 * that its answer fails to close, goes on a second list. Both are globals, so they last until
 * TakeUnansweredDialogs empties them.
 */
#include "tests/support/dialog_answers.h"

#include <deque>

namespace test_support {
namespace {

std::deque<std::function<Answer(const Dialog&)>> answers;
std::vector<Dialog> unanswered;

} // namespace

std::string AnswerName(const Answer& answer) {
    switch (answer.by) {
    case Answer::By::Click:
        // Other captions are appended unchanged: "OK" gives "ClickOK".
        return answer.button == "Продолжить" ? "ClickContinue"
               : answer.button == "Выход"    ? "ClickQuit"
                                             : "Click" + answer.button;
    case Answer::By::Escape:
        return "Escape";
    case Answer::By::Enter:
        return "Enter";
    case Answer::By::TabThenSpace:
        return "TabThenSpace";
    case Answer::By::CloseBox:
        return "CloseBox";
    }
    return "Unknown";
}

void PrintTo(const Answer& answer, std::ostream* out) {
    *out << AnswerName(answer);
}

void AnswerNextDialog(std::function<Answer(const Dialog&)> choose) {
    answers.push_back(std::move(choose));
}

std::vector<Dialog> TakeUnansweredDialogs() {
    std::vector<Dialog> taken;
    taken.swap(unanswered);
    // Answers left unused would otherwise reach the next test's dialogs.
    answers.clear();
    return taken;
}

std::optional<Answer> NextAnswer(const Dialog& seen) {
    if (answers.empty()) {
        unanswered.push_back(seen);
        return std::nullopt;
    }
    // Taken off the queue before it runs, so `choose` may itself queue answers or throw.
    auto choose = std::move(answers.front());
    answers.pop_front();
    return choose(seen);
}

void NoSuchButton(Dialog seen, const std::string& wanted) {
    // The window fixture prints the title in its failure message, so the cause shows there.
    seen.title += " (no button \"" + wanted + "\")";
    unanswered.push_back(std::move(seen));
}

} // namespace test_support

namespace test_support {

void StillOpen(Dialog seen) {
    seen.title += " (still open after its answer)";
    unanswered.push_back(std::move(seen));
}

} // namespace test_support
