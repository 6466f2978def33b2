// The title bar the program draws itself where the compositor leaves the bars to it (weston,
// GNOME's mutter), attached here on the tests' off-screen platform: a box acts only when the press
// and the release are both on it, and screen readers find the bar as a title bar named after its
// window, with its boxes as buttons by name. On a compositor: tests/qt/wayland_check.sh.

#include "platform/qt/title_bar.h"
#include "tests/support/driver.h"
#include "tests/support/window_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Korvo_settings {
namespace {

using namespace test_support;

// A window with the program's own bar, shown, its boxes minimise and close.
std::unique_ptr<QWidget> WindowWithBar(bool minimize_box) {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("О программе"));
    window->resize(400, 200);
    platform::AttachTitleBar(*window, minimize_box);
    window->show();
    ProcessEvents();
    return window;
}

QWidget* BarOf(QWidget& window) {
    return window.findChild<QWidget*>(QStringLiteral("title_bar"));
}

// The box of the bar a screen reader names `name`.
QAbstractButton* BoxNamed(QWidget& window, const QString& name) {
    for (QAbstractButton* box : BarOf(window)->findChildren<QAbstractButton*>())
        if (box->accessibleName() == name)
            return box;
    return nullptr;
}

void SendMouse(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, to->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

struct SlideCase {
    const char* name;
    const char* pressed;  // the box pressed
    const char* released; // the box let go over, or "" for the title
    bool closes;
    bool minimises;
};

void PrintTo(const SlideCase& slide, std::ostream* out) {
    *out << slide.name;
}

class OwnTitleBar : public Window, public ::testing::WithParamInterface<SlideCase> {};

// The left button pressed on a box, the pointer slid to where it is let go, as Qt hands the moves
// and the release to the widget that had the press.
TEST_P(OwnTitleBar, ABoxActsOnlyWhenPressedAndReleasedOnIt) {
    const std::unique_ptr<QWidget> window = WindowWithBar(true);
    QAbstractButton* pressed = BoxNamed(*window, QString::fromUtf8(GetParam().pressed));
    ASSERT_NE(pressed, nullptr);
    const std::string released = GetParam().released;
    QWidget* over =
        released.empty() ? BarOf(*window) : BoxNamed(*window, QString::fromUtf8(released));
    ASSERT_NE(over, nullptr);
    // The middle of the box let go over, or a point of the title left of the boxes.
    const QPoint target =
        released.empty() ? QPoint(over->width() / 4, over->height() / 2) : over->rect().center();
    const QPoint at = over->mapTo(window.get(), target) - pressed->mapTo(window.get(), QPoint());

    SendMouse(pressed, QEvent::MouseButtonPress, pressed->rect().center(), Qt::LeftButton);
    SendMouse(pressed, QEvent::MouseMove, at, Qt::LeftButton);
    SendMouse(pressed, QEvent::MouseButtonRelease, at, Qt::NoButton);
    ProcessEvents();

    EXPECT_EQ(window->isVisible(), !GetParam().closes);
    EXPECT_EQ(window->isMinimized(), GetParam().minimises);
}

INSTANTIATE_TEST_SUITE_P(
    Window, OwnTitleBar,
    ::testing::Values(SlideCase{"CloseReleasedOnIt", "Закрыть", "Закрыть", true, false},
                      SlideCase{"CloseSlidOffToTheTitle", "Закрыть", "", false, false},
                      SlideCase{"CloseReleasedOnMinimise", "Закрыть", "Свернуть", false, false},
                      SlideCase{"MinimiseReleasedOnIt", "Свернуть", "Свернуть", false, true},
                      SlideCase{"MinimiseReleasedOnClose", "Свернуть", "Закрыть", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// What a screen reader finds of the bar: a title bar named after the window, and its boxes as
// buttons, minimise (where the window has it) before close.
TEST_F(Window, TheOwnTitleBarIsATitleBarWithNamedBoxesForScreenReaders) {
    for (const bool minimize_box : {true, false}) {
        SCOPED_TRACE(minimize_box ? "with minimise" : "close alone");
        const std::unique_ptr<QWidget> window = WindowWithBar(minimize_box);
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(BarOf(*window));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->role(), QAccessible::TitleBar);
        EXPECT_EQ(bar->text(QAccessible::Name), QStringLiteral("О программе"));
        std::vector<std::string> boxes;
        for (int i = 0; i < bar->childCount(); ++i) {
            QAccessibleInterface* box = bar->child(i);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->role(), QAccessible::Button);
            boxes.push_back(box->text(QAccessible::Name).toStdString());
        }
        const std::vector<std::string> named = minimize_box
                                                   ? std::vector<std::string>{"Свернуть", "Закрыть"}
                                                   : std::vector<std::string>{"Закрыть"};
        EXPECT_EQ(boxes, named);
    }
}

} // namespace
} // namespace Korvo_settings
