#include "platform/forms.h"

#include "platform/error.h"
#include "platform/layout.h"
#include "platform/qt/native.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResource>
#include <QStyle>
#include <QStyleFactory>

#include <cstdlib>
#include <exception>
#include <map>

namespace platform {
namespace {

QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QColor ToQt(Color color) {
    switch (color) {
    case Color::White:
        return Qt::white;
    case Color::Black:
        return Qt::black;
    case Color::ButtonHighlight:
        // The light edge of a raised button in the style's palette: white in the classic look.
        return QApplication::palette().color(QPalette::Light);
    case Color::Default:
    case Color::Transparent:
        break;
    }
    return {};
}

// A closed message box hands the keyboard back to the window it was over. Window managers do it
// too, but not every platform has one.
void GiveBackActivation(QWidget* owner) {
    if (owner && owner->isVisible())
        owner->activateWindow();
}

// The error dialog of the message loop. Continue returns to the loop, quit ends the process on
// the spot: nothing more of the program runs, as after any fatal error.
void ShowErrorDialog(const std::string& message) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QStringLiteral("Ошибка в программе"));
    box.setIcon(QMessageBox::Critical);
    box.setTextFormat(Qt::PlainText);
    box.setText(QStringLiteral("В программе произошла ошибка.\n"
                               "«Продолжить» — вернуться к окну программы, "
                               "«Выход» — немедленно закрыть программу.\n\n") +
                ToQt(message));
    QPushButton* resume = box.addButton(QStringLiteral("Продолжить"), QMessageBox::AcceptRole);
    QPushButton* quit = box.addButton(QStringLiteral("Выход"), QMessageBox::DestructiveRole);
    box.setDefaultButton(resume);
    box.setEscapeButton(resume);
    box.exec();
    if (box.clickedButton() == quit)
        std::_Exit(1);
    GiveBackActivation(box.parentWidget());
}

// Runs an event handler of ours. No exception may cross Qt's event loop, so whatever the handler
// throws ends here, in the error dialog.
void Invoke(const std::function<void()>& handler) {
    if (!handler)
        return;
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorDialog(error.what());
    } catch (...) {
        ShowErrorDialog("Неизвестная ошибка.");
    }
}

QImage DecodePng(std::string_view png) {
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                            static_cast<int>(png.size()), "PNG"))
        throw Error("Не удалось прочитать рисунок окна.");
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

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

} // namespace

// The form's top-level window: paints the background colour and picture and turns a close into
// the form's disposal.
class FormWindow : public QWidget {
public:
    explicit FormWindow(Form& form) : form_(&form) {
        setAutoFillBackground(true);
        setFocusPolicy(Qt::NoFocus);
    }

    void Release() { form_ = nullptr; }
    bool Closing() const { return closing_; }

    void SetImage(QImage image, ImageLayout layout) {
        image_ = std::move(image);
        layout_ = layout;
        scaled_ = {};
        update();
    }
    void SetLayout(ImageLayout layout) {
        layout_ = layout;
        scaled_ = {};
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (image_.isNull())
            return;
        Rectangle where{0, 0, image_.width(), image_.height()};
        if (layout_ == ImageLayout::Zoom)
            where = ZoomRectangle({image_.width(), image_.height()}, {width(), height()});
        if (where.Width <= 0 || where.Height <= 0)
            return;
        if (scaled_.size() != QSize(where.Width, where.Height))
            scaled_ = QPixmap::fromImage(image_.scaled(
                where.Width, where.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QPainter painter(this);
        painter.drawPixmap(where.X, where.Y, scaled_);
    }

    void closeEvent(QCloseEvent* event) override {
        event->accept();
        // The window cannot be deleted inside its own close event: disposal sees the flag and
        // leaves the deletion to the event loop.
        closing_ = true;
        if (form_)
            form_->Dispose();
    }

private:
    Form* form_;
    bool closing_ = false;
    QImage image_;
    ImageLayout layout_ = ImageLayout::None;
    QPixmap scaled_;
};

namespace {

FormWindow* WindowOf(const Form& form) {
    return form.GetNative() ? static_cast<FormWindow*>(form.GetNative()->window.data()) : nullptr;
}

QWidget* WidgetOf(const Control& control) {
    return control.GetNative()->widget.data();
}

QSize TextSize(const QWidget& widget, const std::string& text) {
    return QFontMetrics(widget.font()).size(0, ToQt(text));
}

void ApplyWindowFlags(QWidget& window, FormBorderStyle border, bool maximize_box) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint;
    if (maximize_box && border == FormBorderStyle::Sizable)
        flags |= Qt::WindowMaximizeButtonHint;
    const bool visible = window.isVisible();
    window.setWindowFlags(flags);
    if (visible)
        window.show();
}

} // namespace

// --- Resources ---------------------------------------------------------------------------------

std::string_view ResourceManager::Lookup(const std::string& name) const {
    // Decompressed once and kept for the program's life: images refer to these bytes.
    static std::map<std::string, QByteArray> loaded;
    const std::string path = ":/" + owner_ + "/" + name;
    auto found = loaded.find(path);
    if (found == loaded.end()) {
        QResource resource(ToQt(path));
        if (!resource.isValid())
            throw Error("В программе нет ресурса \"" + name + "\" окна " + owner_ + ".");
        found = loaded.emplace(path, resource.uncompressedData()).first;
    }
    return {found->second.constData(), static_cast<std::size_t>(found->second.size())};
}

// --- Controls ----------------------------------------------------------------------------------

Control::Native::~Native() {
    delete widget.data();
}

Control::Control(std::unique_ptr<Native> native) : native_(std::move(native)) {}

Control::~Control() {
    if (parent_)
        parent_->Detach(*this);
}

void Control::SetName(const std::string& name) {
    name_ = name;
    if (QWidget* widget = WidgetOf(*this))
        widget->setObjectName(ToQt(name));
}

void Control::SetLocation(Point location) {
    location_ = location;
    if (parent_)
        parent_->PerformLayout();
}

void Control::SetSize(Size size) {
    size_ = size;
    if (parent_)
        parent_->PerformLayout();
}

void Control::SetText(const std::string& text) {
    native_->text = text;
    QWidget* widget = WidgetOf(*this);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(ToQt(text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(ToQt(text));
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
        // A text equal to an item selects it; any other text is shown with nothing selected.
        const int index = box->findText(ToQt(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
        box->setCurrentIndex(index);
        if (index < 0)
            box->setEditText(ToQt(text));
    }
    if (auto_size_ && parent_)
        parent_->PerformLayout();
}

std::string Control::GetText() const {
    QWidget* widget = WidgetOf(*this);
    if (auto* label = qobject_cast<QLabel*>(widget))
        return FromQt(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return FromQt(button->text());
    if (auto* box = qobject_cast<QComboBox*>(widget))
        return FromQt(box->currentText());
    return native_->text;
}

void Control::SetAutoSize(bool on) {
    auto_size_ = on;
    if (parent_)
        parent_->PerformLayout();
}

void Control::SetBackColor(Color color) {
    back_color_ = color;
    QWidget* widget = WidgetOf(*this);
    if (!widget)
        return;
    // Default and see-through keep the inherited palette: the window's colour, which a filled
    // control paints over whatever lies behind it.
    if (color != Color::Default && color != Color::Transparent) {
        QPalette palette = widget->palette();
        for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base})
            palette.setColor(role, ToQt(color));
        widget->setPalette(palette);
    }
    widget->setAutoFillBackground(color != Color::Transparent);
}

void Control::SetForeColor(Color color) {
    fore_color_ = color;
    QWidget* widget = WidgetOf(*this);
    if (!widget || color == Color::Default || color == Color::Transparent)
        return;
    QPalette palette = widget->palette();
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, ToQt(color));
    widget->setPalette(palette);
}

Label::Label() : Control(std::make_unique<Native>(new QLabel)) {
    auto* label = static_cast<QLabel*>(WidgetOf(*this));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);
    label->setContentsMargins(0, 0, 0, 0);
    // Labels fill their rectangle with the window's colour unless told to be see-through.
    label->setAutoFillBackground(true);
}

ComboBox::ComboBox() : Control(std::make_unique<Native>(new QComboBox)) {
    auto* box = static_cast<QComboBox*>(WidgetOf(*this));
    box->setEditable(true);
    // What the player types is the choice, letter for letter: it is never added to the list,
    // and the editor's completer would replace it with the nearest item in another case.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setMaxVisibleItems(8);
    box->setFocusPolicy(Qt::StrongFocus);
}

void ComboBox::AddItems(const std::vector<std::string>& items) {
    auto* box = qobject_cast<QComboBox*>(WidgetOf(*this));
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
    if (auto* box = qobject_cast<QComboBox*>(WidgetOf(*this)))
        for (int i = 0; i < box->count(); ++i)
            items.push_back(FromQt(box->itemText(i)));
    return items;
}

int ComboBox::GetSelectedIndex() const {
    auto* box = qobject_cast<QComboBox*>(WidgetOf(*this));
    return box ? box->currentIndex() : -1;
}

Button::Button() : Control(std::make_unique<Native>(new PushButton)) {
    QObject::connect(static_cast<PushButton*>(WidgetOf(*this)), &QPushButton::clicked,
                     [this] { Invoke(Click); });
}

// --- Form --------------------------------------------------------------------------------------

Form::Native::~Native() {
    if (auto* form_window = static_cast<FormWindow*>(window.data())) {
        form_window->Release();
        delete form_window;
    }
}

Form::Form() : native_(std::make_unique<Native>()) {
    auto* window = new FormWindow(*this);
    native_->window = window;
    ApplyWindowFlags(*window, FormBorderStyle::Sizable, true);
}

Form::~Form() {
    for (Control* control : controls_)
        control->parent_ = nullptr;
}

void Form::Dispose(bool disposing) {
    if (disposed_)
        return;
    disposed_ = true;
    if (!disposing)
        return;
    if (FormWindow* window = WindowOf(*this)) {
        window->hide();
        window->Release();
        // Deleting the window deletes the controls' widgets with it.
        if (window->Closing())
            window->deleteLater();
        else
            delete window;
    }
}

void Form::AttachNative(Control& control) {
    if (QWidget* widget = WidgetOf(control)) {
        if (FormWindow* window = WindowOf(*this)) {
            widget->setParent(window);
            // Added later means lower: the first control added stays on top.
            widget->lower();
            widget->show();
        }
    }
    PerformLayout();
}

void Form::Detach(Control& control) {
    std::erase(controls_, &control);
    control.parent_ = nullptr;
}

SizeF Form::ScaleFactor() const {
    if (auto_scale_mode_ == AutoScaleMode::None)
        return {1, 1};
    const QWidget* window = WindowOf(*this);
    const QFontMetrics metrics(window ? window->font() : QApplication::font());
    // The average width of the 52 Latin letters and the full height of a line.
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const SizeF cell{metrics.horizontalAdvance(letters) / 52.0,
                     static_cast<double>(metrics.height())};
    return CellRatio(cell, auto_scale_dimensions_);
}

void Form::PerformLayout() {
    FormWindow* window = WindowOf(*this);
    if (layout_suspended_ > 0 || !window)
        return;
    const SizeF factor = ScaleFactor();
    for (Control* control : controls_) {
        QWidget* widget = WidgetOf(*control);
        if (!widget)
            continue;
        const Point at = control->GetLocation();
        const Size size = control->GetSize();
        Rectangle bounds = ScaleRectangle({at.X, at.Y, size.Width, size.Height}, factor);
        if (control->GetAutoSize()) {
            const QSize text = TextSize(*widget, control->GetText());
            bounds.Width = text.width();
            bounds.Height = text.height();
        }
        widget->setGeometry(bounds.X, bounds.Y, bounds.Width, bounds.Height);
    }
    const Rectangle client =
        ScaleRectangle({0, 0, client_size_.Width, client_size_.Height}, factor);
    if (window->maximumSize() == window->minimumSize())
        window->setFixedSize(client.Width, client.Height);
    else
        window->resize(client.Width, client.Height);
}

void Form::SetBackColor(Color color) {
    if (FormWindow* window = WindowOf(*this)) {
        QPalette palette = window->palette();
        if (color == Color::Default || color == Color::Transparent)
            palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
        else
            palette.setColor(QPalette::Window, ToQt(color));
        window->setPalette(palette);
    }
}

void Form::SetBackgroundImage(Image image) {
    QImage decoded = DecodePng(image.png);
    if (FormWindow* window = WindowOf(*this))
        window->SetImage(std::move(decoded), ImageLayout::None);
}

void Form::SetBackgroundImageLayout(ImageLayout layout) {
    if (FormWindow* window = WindowOf(*this))
        window->SetLayout(layout);
}

void Form::SetClientSize(Size size) {
    client_size_ = size;
    PerformLayout();
}

void Form::SetDoubleBuffered(bool) {
    // Qt paints every widget through a back buffer already.
}

void Form::SetFormBorderStyle(FormBorderStyle style) {
    if (FormWindow* window = WindowOf(*this)) {
        if (style == FormBorderStyle::FixedSingle)
            window->setFixedSize(window->size());
        else {
            window->setMinimumSize(0, 0);
            window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        ApplyWindowFlags(*window, style,
                         window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    }
}

void Form::SetIcon(Icon icon) {
    const QImage decoded = DecodePng(icon.png);
    if (FormWindow* window = WindowOf(*this))
        window->setWindowIcon(QIcon(QPixmap::fromImage(decoded)));
}

void Form::SetMaximizeBox(bool on) {
    if (FormWindow* window = WindowOf(*this)) {
        const bool fixed = window->minimumSize() == window->maximumSize();
        ApplyWindowFlags(*window, fixed ? FormBorderStyle::FixedSingle : FormBorderStyle::Sizable,
                         on);
    }
}

void Form::SetText(const std::string& title) {
    title_ = title;
    if (FormWindow* window = WindowOf(*this))
        window->setWindowTitle(ToQt(title));
}

void ShowForm(Form& form) {
    FormWindow* window = WindowOf(form);
    if (!window)
        throw Error("Окно программы уже закрыто.");
    const std::vector<Control*> order = form.TabOrder();
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget* before = WidgetOf(*order[i - 1]);
        QWidget* after = WidgetOf(*order[i]);
        if (before && after)
            QWidget::setTabOrder(before, after);
    }
    window->show();
    window->activateWindow();
    if (!order.empty()) {
        if (QWidget* first = WidgetOf(*order.front())) {
            first->setFocus(Qt::TabFocusReason);
            // Focus that comes with the window's activation selects nothing in Qt; a selector
            // reached by Tab has its text selected, so typing replaces it. Opening counts as that.
            if (auto* box = qobject_cast<QComboBox*>(first); box && box->lineEdit())
                box->lineEdit()->selectAll();
        }
    }
}

// --- Application and message box ---------------------------------------------------------------

void Application::SetCompatibleTextRenderingDefault(bool) {
    // Qt has a single text renderer, so the choice itself changes nothing here.
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "korvo";
        static char* argv[] = {name, nullptr};
        // Lives for the rest of the program; Qt keeps the pointer.
        new QApplication(argc, argv);
    }
    // The classic unthemed look, whatever the desktop's theme.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    // Only Run decides when the loop ends. Qt would otherwise quit the application when a
    // message box closes while the form is hidden, and every later loop would return at once.
    QApplication::setQuitOnLastWindowClosed(false);
}

void Application::Run(Form& form) {
    if (!QApplication::instance())
        SetCompatibleTextRenderingDefault(false);
    FormWindow* window = WindowOf(form);
    if (!window)
        throw Error("Окно программы уже закрыто.");
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    ShowForm(form);
    loop.exec();
}

DialogResult MessageBox::Show(const std::string& text, const std::string& caption) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(ToQt(caption));
    // Plain text: the line feeds and the blanks around them are shown as they are.
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQt(text));
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    GiveBackActivation(box.parentWidget());
    return DialogResult::OK;
}

} // namespace platform
