#include "platform/qt/accessibility.h"
#include "platform/qt/native.h"
#include "platform/toolkit.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QWheelEvent>

namespace platform {

Control::Native::~Native() {
    delete widget.data();
}

void Control::NativeDeleter::operator()(Native* native) const {
    delete native;
}

namespace {

// A button that also answers Enter while it has the focus, as Windows buttons do. It is never a
// default button: Enter anywhere else in the window presses nothing.
class PushButton : public QPushButton {
public:
    PushButton() {
        setAutoDefault(false);
        setDefault(false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            !event->isAutoRepeat()) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// A list that the mouse wheel changes only while it has the focus, as on Windows: a player
// scrolling past a list that is merely under the pointer must not change a setting unawares.
class SelectorBox : public QComboBox {
protected:
    void wheelEvent(QWheelEvent* event) override {
        if (!hasFocus()) {
            event->ignore();
            return;
        }
        QComboBox::wheelEvent(event);
    }
};

// Each kind's native object makes its widget, so the widget's type is known where it is used.
template <class Widget> Widget* MakeWidget() {
    StartApplication();
    return new Widget;
}
template <class Widget> struct NativeOf : Control::Native {
    NativeOf() : Native(MakeWidget<Widget>()) {}
    Widget* Get() const { return static_cast<Widget*>(widget.data()); }
};

struct LabelNative : NativeOf<QLabel> {
    LabelNative() {
        QLabel* label = Get();
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setFocusPolicy(Qt::NoFocus);
        label->setContentsMargins(0, 0, 0, 0);
        // Labels fill their rectangle with the window's colour unless told to be see-through.
        label->setAutoFillBackground(true);
    }
    void SetText(const QString& text) override { Get()->setText(text); }
    QString Text() const override { return Get()->text(); }
};

struct ComboBoxNative : NativeOf<SelectorBox> {
    ComboBoxNative() {
        QComboBox* box = Get();
        box->setEditable(true);
        // What the player types is the choice, letter for letter: it is never added to the list,
        // and the editor's completer would replace it with the nearest item in another case.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
        box->setMaxVisibleItems(8);
        box->setFocusPolicy(Qt::StrongFocus);
    }
    void SetText(const QString& text) override {
        // A text equal to an item selects it; any other text is shown with nothing selected.
        QComboBox* box = Get();
        const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        box->setCurrentIndex(index);
        if (index < 0)
            box->setEditText(text);
    }
    QString Text() const override { return Get()->currentText(); }
    void FocusOnOpen() override {
        Native::FocusOnOpen();
        // Focus that comes with the window's activation selects nothing in Qt; a selector
        // reached by Tab has its text selected, so typing replaces it. Opening counts as that.
        if (QLineEdit* editor = Get()->lineEdit())
            editor->selectAll();
    }
};

struct ButtonNative : NativeOf<PushButton> {
    void SetText(const QString& text) override { Get()->setText(text); }
    QString Text() const override { return Get()->text(); }
};

QComboBox* BoxOf(const ComboBox& box) {
    return static_cast<ComboBoxNative*>(box.GetNative())->Get();
}

} // namespace

void Control::NameNative() {
    if (QWidget* widget = native_->widget.data())
        widget->setObjectName(ToQt(name_));
}

void Control::ShowNativeText(const std::string& text) {
    if (native_->widget)
        native_->SetText(ToQt(text));
}

std::optional<std::string> Control::NativeText() const {
    if (native_->widget)
        return FromQt(native_->Text());
    return std::nullopt;
}

void Control::ShowBackColor() {
    QWidget* widget = native_->widget.data();
    if (!widget)
        return;
    // Default and see-through keep the inherited palette: the window's colour, which a filled
    // control paints over whatever lies behind it.
    if (back_color_ != Color::Default && back_color_ != Color::Transparent) {
        QPalette palette = widget->palette();
        for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base})
            palette.setColor(role, ToQt(back_color_));
        widget->setPalette(palette);
    }
    widget->setAutoFillBackground(back_color_ != Color::Transparent);
}

void Control::ShowForeColor() {
    QWidget* widget = native_->widget.data();
    if (!widget || fore_color_ == Color::Default || fore_color_ == Color::Transparent)
        return;
    QPalette palette = widget->palette();
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, ToQt(fore_color_));
    widget->setPalette(palette);
}

Label::Label() : Control(new LabelNative) {}

ComboBox::ComboBox() : Control(new ComboBoxNative) {}

void ComboBox::AddItems(const std::vector<std::string>& items) {
    QComboBox* box = BoxOf(*this);
    if (!box)
        return;
    // Qt selects the first item that enters an empty list; here adding items selects nothing.
    const int index = box->currentIndex();
    const QString text = box->currentText();
    for (const std::string& item : items)
        box->addItem(ToQt(item));
    if (index < 0) {
        box->setCurrentIndex(-1);
        box->setEditText(text);
    }
}

std::vector<std::string> ComboBox::GetItems() const {
    std::vector<std::string> items;
    if (QComboBox* box = BoxOf(*this))
        for (int i = 0; i < box->count(); ++i)
            items.push_back(FromQt(box->itemText(i)));
    return items;
}

int ComboBox::GetSelectedIndex() const {
    QComboBox* box = BoxOf(*this);
    return box ? box->currentIndex() : -1;
}

Button::Button() : Control(new ButtonNative) {
    QObject::connect(static_cast<ButtonNative*>(GetNative())->Get(), &QPushButton::clicked,
                     [this] { toolkit::Invoke(Click); });
}

Size toolkit::TextExtent(const Control& control, const std::string& text) {
    const QWidget* widget = control.GetNative()->widget.data();
    const QFontMetrics metrics(widget ? widget->font() : QApplication::font());
    const QSize size = metrics.size(0, ToQt(text));
    return {size.width(), size.height()};
}

void toolkit::NameByCaption(const Label& caption, Control& control) {
    auto* label = qobject_cast<QLabel*>(caption.GetNative()->widget.data());
    QWidget* widget = control.GetNative()->widget.data();
    if (label && widget)
        SetCaption(*label, *widget);
}

} // namespace platform
