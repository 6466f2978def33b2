// What both toolkits do alike at the same step: a label that sizes itself takes its text's room
// whenever the form lays it out, and a form without a window is an error, never a silent no-op.

#include "platform/error.h"
#include "platform/forms.h"
#include "tests/support/driver.h"
#include "tests/support/window_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace test_support {
namespace {

using platform::Label;
using platform::Rectangle;
using platform::Size;

TEST_F(Window, ALabelThatSizesItselfTakesItsTextsRoomAfterEveryChange) {
    Form form;
    Label label;
    form.SetClientSize({400, 100});
    label.SetLocation({10, 20});
    label.SetSize({50, 40});
    label.SetAutoSize(true);
    label.SetText("Тень");
    form.AddControl(label);
    Show(form);
    for (const std::string text : {"Тень", "Вертикальная синхронизация", "W", ""}) {
        label.SetText(text);
        const Size room = TextExtent(label, text);
        EXPECT_EQ(Bounds(label), (Rectangle{10, 20, room.Width, room.Height})) << text;
    }
    // Moved, it keeps sizing itself; told not to, it takes the size it was given.
    label.SetText("Трава");
    label.SetLocation({30, 40});
    const Size room = TextExtent(label, "Трава");
    EXPECT_EQ(Bounds(label), (Rectangle{30, 40, room.Width, room.Height}));
    label.SetAutoSize(false);
    EXPECT_EQ(Bounds(label), (Rectangle{30, 40, 50, 40}));
    form.Dispose();
}

// Showing or running a disposed form is the toolkit's error, with its kind, on both toolkits.
TEST_F(Window, ADisposedFormCannotBeShownOrRun) {
    Form form;
    form.SetClientSize({200, 100});
    form.Dispose();
    const auto expect_toolkit_error = [](const char* what, const auto& step) {
        try {
            step();
            ADD_FAILURE() << what << " returned as if the window had been shown";
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.kind(), platform::Error::Kind::toolkit) << what;
            EXPECT_STRNE(error.what(), "") << what;
        }
    };
    expect_toolkit_error("Show", [&] { Show(form); });
    expect_toolkit_error("Run", [&] { platform::Application::Run(form); });
}

} // namespace
} // namespace test_support
