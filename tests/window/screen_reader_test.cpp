// What a screen reader is told: each list named by its caption, each button by its text, and a
// caption's link to its control kept right while either changes or goes.

#include "tests/support/window_fixture.h"
#include "window/mainform.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace Korvo_settings {
namespace {

using namespace platform;
using namespace test_support;

// What a screen reader announces: each list by its caption, also once the player has typed
// into it, and each button by its text.
TEST_F(Window, ScreenReadersAnnounceEachListByItsCaptionAndEachButtonByItsText) {
    mainform form;
    Show(form);
    TabTo(form, "water");
    Type("Высокие");
    const std::pair<const char*, const char*> names[] = {
        {"shadow_enable", "Тени"}, {"grass", "Трава"},      {"texture", "Текстуры"},
        {"water", "Вода"},         {"vsync", "Вер.синхр."}, {"directx", "DirectX версия"},
        {"button1", "Сохранить"},  {"about", "О программе"}};
    for (const auto& [control, name] : names)
        EXPECT_EQ(AccessibleName(Find(form, control)), name) << control;
}

// A caption that changes its text renames its control, whether it was made a caption before or
// after the form's windows exist.
TEST_F(Window, ACaptionsNewTextRenamesItsControl) {
    Form form;
    Label before;
    ComboBox box;
    Label after;
    Button button;
    before.SetText("Первая");
    before.SetFor(box);
    form.SetClientSize({300, 100});
    before.SetLocation({8, 8});
    box.SetLocation({80, 8});
    box.SetSize({120, 21});
    after.SetLocation({8, 40});
    button.SetLocation({80, 40});
    button.SetSize({120, 23});
    for (Control* control : std::initializer_list<Control*>{&before, &box, &after, &button})
        form.AddControl(*control);
    Show(form);
    EXPECT_EQ(AccessibleName(box), "Первая");
    before.SetText("Вторая");
    EXPECT_EQ(AccessibleName(box), "Вторая");
    after.SetText("Кнопка");
    after.SetFor(button);
    EXPECT_EQ(AccessibleName(button), "Кнопка");
    form.Dispose();
}

// Either end of a caption's link may go first. A caption whose list is gone names nothing and
// may still change its text; a list whose caption is gone takes a new one.
TEST_F(Window, ACaptionAndItsControlMayEachBeDestroyedFirst) {
    Form form;
    Label caption;
    form.SetClientSize({300, 100});
    caption.SetText("Первая");
    form.AddControl(caption);
    {
        ComboBox box;
        caption.SetFor(box);
        form.AddControl(box);
        Show(form);
        EXPECT_EQ(AccessibleName(box), "Первая");
    }
    EXPECT_EQ(caption.GetFor(), nullptr);
    caption.SetText("Вторая");

    ComboBox box;
    form.AddControl(box);
    {
        Label gone;
        gone.SetText("Ушедшая");
        gone.SetFor(box);
    }
    caption.SetFor(box);
    EXPECT_EQ(caption.GetFor(), &box);
    EXPECT_EQ(AccessibleName(box), "Вторая");
    form.Dispose();
}

} // namespace
} // namespace Korvo_settings
