// What the Qt window does beyond the suite both platforms share: what Qt draws itself speaks
// Russian like the rest of the window, and the focused list turns with the wheel.

#include "platform/qt/native.h"
#include "tests/support/window_fixture.h"
#include "window/mainform.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvo_settings {
namespace {

using namespace test_support;
using platform::ComboBox;

// The entries of the menu a right click opens in `editor`, as shown: without the mnemonic marks
// and the shortcuts written after a tab; separators are left out.
std::vector<std::string> ContextMenuOf(QLineEdit* editor) {
    std::vector<std::string> entries;
    QTimer::singleShot(0, [&entries] {
        QWidget* popup = QApplication::activePopupWidget();
        if (auto* menu = qobject_cast<QMenu*>(popup)) {
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    entries.push_back(platform::FromQt(
                        action->text().remove(QLatin1Char('&')).section('\t', 0, 0)));
        }
        if (popup)
            popup->close();
    });
    const QPoint middle = editor->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, middle, editor->mapToGlobal(middle));
    QApplication::sendEvent(editor, &click);
    // Qt opens the menu either modally, reading it inside, or as a popup, read here.
    ProcessEvents();
    return entries;
}

// The right-click menu of a list's editor, opened as the mouse opens it and read while it is
// shown.
TEST_F(Window, AListsRightClickMenuIsInRussian) {
    mainform form;
    Show(form);
    auto* box = static_cast<QComboBox*>(Find(form, "texture").GetNative()->widget.data());
    ASSERT_NE(box->lineEdit(), nullptr);
    const std::vector<std::string> russian = {"Отменить действие", "Повторить действие", "Вырезать",
                                              "Копировать",        "Вставить",           "Удалить",
                                              "Выделить всё"};
    EXPECT_EQ(ContextMenuOf(box->lineEdit()), russian);
}

// Two notches down the focused "water" choose its second option, as before the wheel was kept
// from the lists without the focus; one over "texture" on the way changes nothing.
TEST_F(Window, TheWheelTurnsTheFocusedList) {
    mainform form;
    Show(form);
    ASSERT_EQ(FocusedControlName(form), "water");
    Wheel(Find<ComboBox>(form, "water"), -1);
    Wheel(Find<ComboBox>(form, "texture"), -1);
    Wheel(Find<ComboBox>(form, "water"), -1);
    EXPECT_EQ(Find<ComboBox>(form, "water").GetText(), "Высокие");
    EXPECT_EQ(Find<ComboBox>(form, "texture").GetText(), "...");
    Wheel(Find<ComboBox>(form, "water"), 1);
    EXPECT_EQ(Find<ComboBox>(form, "water").GetText(), "Низкие");
}

} // namespace
} // namespace Korvo_settings
