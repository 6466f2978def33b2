// The error dialog when its buttons cannot be renamed: the system's Yes and No would answer a
// question nobody asked, so the error comes with OK alone and the window stays.

#include "platform/forms.h"
#include "platform/win32/relabelled_message_box.h"
#include "tests/support/driver.h"
#include "tests/support/window_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace test_support {
namespace {

// The hook the system has no room for: WH_CBT, WH_CALLWNDPROCRET, or 0 for either. Renaming the
// buttons before they are drawn needs both.
struct Refusal {
    const char* name;
    int hook;
};

void PrintTo(const Refusal& c, std::ostream* out) {
    *out << c.name;
}
int refused_hook = 0;

// SetWindowsHookExW, out of room for the refused hook: none is set.
HHOOK WINAPI SetHookUnlessRefused(int id, HOOKPROC procedure, HINSTANCE module, DWORD thread) {
    if (refused_hook == 0 || id == refused_hook) {
        ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return ::SetWindowsHookExW(id, procedure, module, thread);
}

class ErrorDialogWithoutHooks : public Window, public ::testing::WithParamInterface<Refusal> {
protected:
    void TearDown() override {
        platform::set_message_box_hook = ::SetWindowsHookExW;
        Window::TearDown();
    }
};

TEST_P(ErrorDialogWithoutHooks, ShowsTheErrorWithOkAloneAndGoesBackToTheWindow) {
    Form form;
    platform::Button button;
    form.SetClientSize({200, 100});
    button.SetLocation({10, 10});
    button.SetSize({120, 23});
    button.SetText("Сбой");
    button.Click = [] { throw std::runtime_error("Что-то сломалось."); };
    form.AddControl(button);
    Show(form);

    refused_hook = GetParam().hook;
    platform::set_message_box_hook = SetHookUnlessRefused;
    Dialog seen;
    AnswerNextDialog([&](const Dialog& dialog) {
        seen = dialog;
        return "OK";
    });
    Click(button);
    EXPECT_EQ(seen.title, "Ошибка в программе");
    EXPECT_EQ(seen.text, "В программе произошла ошибка.\n\nЧто-то сломалось.");
    EXPECT_EQ(seen.buttons, (std::vector<std::string>{"OK"}));
    EXPECT_TRUE(seen.has_icon);
    ASSERT_FALSE(form.IsDisposed());

    // With its hooks back, the same error has its own two buttons again.
    platform::set_message_box_hook = ::SetWindowsHookExW;
    AnswerNextDialog([&](const Dialog& dialog) {
        seen = dialog;
        return "Продолжить";
    });
    Click(button);
    EXPECT_EQ(seen.buttons, (std::vector<std::string>{"Продолжить", "Выход"}));
    EXPECT_FALSE(form.IsDisposed());
    form.Dispose();
}

INSTANTIATE_TEST_SUITE_P(Refused, ErrorDialogWithoutHooks,
                         ::testing::Values(Refusal{"Both", 0}, Refusal{"Renaming", WH_CBT},
                                           Refusal{"Fitting", WH_CALLWNDPROCRET}),
                         [](const auto& info) { return std::string(info.param.name); });

// A box opened while another is up (an error met in the outer box's message loop). Each keeps its
// own buttons and its own answer to Escape: once the inner one closes, Escape in the outer one
// still gives the outer one's answer, not the system's IDCANCEL.
class NestedBoxes : public Window {};

TEST_F(NestedBoxes, EachKeepsItsOwnButtonsAndEscape) {
    Form form;
    form.SetClientSize({200, 100});
    Show(form);
    const HWND owner = ::GetActiveWindow();

    std::vector<Dialog> seen;
    std::optional<int> inner_answer;
    AnswerNextDialog([&](const Dialog& outer) {
        seen.push_back(outer);
        AnswerNextDialog([&](const Dialog& inner) {
            seen.push_back(inner);
            // The outer box, active again once this one has closed.
            AnswerNextDialog([&](const Dialog& outer_again) {
                seen.push_back(outer_again);
                return Answer::By::Escape;
            });
            return "Внутри: да";
        });
        // Over the outer box, as the program puts a box over the active window.
        inner_answer = platform::ShowRelabelledMessageBox(
            ::GetActiveWindow(), L"Внутренний", L"Второй", MB_YESNO,
            {{IDYES, L"Внутри: да"}, {IDNO, L"Внутри: нет"}}, IDNO);
        return Answer::By::Escape;
    });
    const std::optional<int> outer_answer = platform::ShowRelabelledMessageBox(
        owner, L"Внешний", L"Первый", MB_YESNO, {{IDYES, L"Снаружи: да"}, {IDNO, L"Снаружи: нет"}},
        IDNO);

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].text, "Внешний");
    EXPECT_EQ(seen[1].text, "Внутренний");
    EXPECT_EQ(seen[2].text, "Внешний");
    EXPECT_EQ(seen[0].buttons, (std::vector<std::string>{"Снаружи: да", "Снаружи: нет"}));
    EXPECT_EQ(seen[1].buttons, (std::vector<std::string>{"Внутри: да", "Внутри: нет"}));
    EXPECT_EQ(seen[2].buttons, seen[0].buttons);
    EXPECT_EQ(inner_answer, std::optional<int>(IDYES));
    EXPECT_EQ(outer_answer, std::optional<int>(IDNO));
    form.Dispose();
}

// The outer box closed from inside the inner one, while the inner one is the box being shown: by
// Escape or by its close box, with the inner box's own answer to Escape, or with none. The outer
// box answers with its own, the inner one with the button clicked in it.
struct OuterClosing {
    const char* name;
    UINT message; // what Escape and the close box send the box, as its dialog manager has them
    WPARAM wparam;
    int inner_cancel_answer; // 0: Escape does nothing in the inner box
};

void PrintTo(const OuterClosing& c, std::ostream* out) {
    *out << c.name;
}

class OuterBoxClosedFromTheInner : public Window,
                                   public ::testing::WithParamInterface<OuterClosing> {};

TEST_P(OuterBoxClosedFromTheInner, AnswersWithItsOwnAnswer) {
    Form form;
    form.SetClientSize({200, 100});
    Show(form);
    const HWND owner = ::GetActiveWindow();

    std::optional<int> inner_answer;
    AnswerNextDialog([&](const Dialog&) {
        const HWND outer_box = ::GetActiveWindow();
        AnswerNextDialog([&, outer_box](const Dialog&) {
            ::SendMessageW(outer_box, GetParam().message, GetParam().wparam, 0);
            return "Внутри: нет";
        });
        inner_answer = platform::ShowRelabelledMessageBox(
            outer_box, L"Внутренний", L"Второй", MB_YESNO,
            {{IDYES, L"Внутри: да"}, {IDNO, L"Внутри: нет"}}, GetParam().inner_cancel_answer);
        // Closed already: this answer, were it given, would be the outer box's Yes.
        return "Снаружи: да";
    });
    const std::optional<int> outer_answer = platform::ShowRelabelledMessageBox(
        owner, L"Внешний", L"Первый", MB_YESNO, {{IDYES, L"Снаружи: да"}, {IDNO, L"Снаружи: нет"}},
        IDNO);

    EXPECT_EQ(inner_answer, std::optional<int>(IDNO));
    EXPECT_EQ(outer_answer, std::optional<int>(IDNO));
    EXPECT_TRUE(TakeUnansweredDialogs().empty());
    form.Dispose();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, OuterBoxClosedFromTheInner,
    ::testing::Values(OuterClosing{"EscapeInnerAnswersYes", WM_COMMAND, IDCANCEL, IDYES},
                      OuterClosing{"EscapeInnerWithoutAnswer", WM_COMMAND, IDCANCEL, 0},
                      OuterClosing{"CloseBoxInnerAnswersYes", WM_SYSCOMMAND, SC_CLOSE, IDYES},
                      OuterClosing{"CloseBoxInnerWithoutAnswer", WM_SYSCOMMAND, SC_CLOSE, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace test_support
