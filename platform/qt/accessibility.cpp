#include "platform/qt/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>

namespace platform {
namespace {

// An editable list as screen readers see it: a combo box whose parts are its drop-down list and
// its edit field, whose value is its text, and whose name is the one it was given, else its text.
class AccessibleComboBox : public QAccessibleWidget {
public:
    explicit AccessibleComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        const QComboBox* box = Box();
        const QString current = box->isEditable() ? box->lineEdit()->text() : box->currentText();
        switch (kind) {
        case QAccessible::Name:
            if (!box->accessibleName().isEmpty())
                return box->accessibleName();
            return current.isEmpty() ? QAccessibleWidget::text(kind) : current;
        case QAccessible::Value:
            return current;
        case QAccessible::Accelerator:
            // Down opens the list.
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    int childCount() const override { return Box()->isEditable() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(Box()->view());
        if (index == 1 && Box()->isEditable())
            return QAccessible::queryAccessibleInterface(Box()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        if (child->object() == Box()->view())
            return 0;
        if (Box()->isEditable() && child->object() == Box()->lineEdit())
            return 1;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QComboBox* box = Box();
        if (!box->isEditable())
            return nullptr;
        const QLineEdit* edit = box->lineEdit();
        if (QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(x, y))
            return child(1);
        return nullptr;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction())
            return;
        QComboBox* box = Box();
        if (box->view()->isVisible())
            box->hidePopup();
        else
            box->showPopup();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* AccessibleNames(const QString& class_name, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    if (class_name == QLatin1String("QComboBox"))
        return new AccessibleComboBox(static_cast<QComboBox*>(object));
    // A plain widget that is a window of its own is a window to screen readers too: Qt would
    // make it a filler, which they neither announce when it opens nor name after its title.
    auto* widget = static_cast<QWidget*>(object);
    if (class_name == QLatin1String("QWidget") && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    // The title bar the program draws itself is a title bar to them, named after the window.
    if (class_name == QLatin1String("QWidget") && widget->objectName() == "title_bar")
        return new QAccessibleWidget(widget, QAccessible::TitleBar);
    return nullptr;
}

} // namespace

void InstallAccessibleNames() {
    // Factories installed later are asked first, so this one comes before the one QApplication
    // installed for its own widgets.
    static const bool installed = [] {
        QAccessible::installFactory(AccessibleNames);
        return true;
    }();
    (void)installed;
}

void SetCaption(QLabel& caption, QWidget& control) {
    caption.setBuddy(&control);
    control.setAccessibleName(caption.text());
}

} // namespace platform
