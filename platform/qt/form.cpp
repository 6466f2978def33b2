#include "platform/error.h"
#include "platform/layout.h"
#include "platform/qt/native.h"
#include "platform/qt/title_bar.h"
#include "platform/texts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace platform {
namespace {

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

    void SetPicture(Picture picture) {
        picture_ = std::move(picture);
        update();
    }
    void SetLayout(ImageLayout layout) {
        layout_ = layout;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QSize own = picture_.OwnSize();
        const QRect client = contentsRect(); // below the title bar where the program draws one
        Rectangle where{0, 0, own.width(), own.height()};
        if (layout_ == ImageLayout::Zoom)
            where = ZoomRectangle({own.width(), own.height()}, {client.width(), client.height()});
        if (where.Width <= 0 || where.Height <= 0)
            return;
        // Drawn as it is: the backing store takes premultiplied ARGB32 without a conversion.
        QPainter painter(this);
        painter.drawImage(client.x() + where.X, client.y() + where.Y,
                          picture_.At({where.Width, where.Height}));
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
    Picture picture_;
    ImageLayout layout_ = ImageLayout::None;
};

FormWindow* WindowOf(const Form& form) {
    return static_cast<FormWindow*>(form.GetNative()->window.data());
}

void ApplyWindowFlags(QWidget& window, FormBorderStyle border, bool maximize_box) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint;
    if (maximize_box && border == FormBorderStyle::Sizable)
        flags |= Qt::WindowMaximizeButtonHint;
    // Qt keeps no frameless window that names boxes: the program's own title bar draws them.
    if (DrawsOwnTitleBars())
        flags = Qt::Window | Qt::FramelessWindowHint;
    const bool visible = window.isVisible();
    window.setWindowFlags(flags);
    if (visible)
        window.show();
}

bool IsFixed(const QWidget& window) {
    return window.minimumSize() == window.maximumSize();
}

} // namespace

Form::Native::~Native() {
    if (auto* form_window = static_cast<FormWindow*>(window.data())) {
        form_window->Release();
        delete form_window;
    }
}

void Form::NativeDeleter::operator()(Native* native) const {
    delete native;
}

Form::Form() : native_(new Native) {
    StartApplication();
    auto* window = new FormWindow(*this);
    native_->window = window;
    ApplyWindowFlags(*window, FormBorderStyle::Sizable, true);
    // The window's boxes: minimise and close.
    GiveTitleBar(*window, true);
}

void Form::ReleaseNative(Control& control) {
    // The widget goes with the window; what it showed stays readable.
    if (control.native_->widget)
        control.text_ = FromQt(control.native_->Text());
}

void Form::ReleaseNative() {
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
    QWidget* widget = control.native_->widget.data();
    FormWindow* window = WindowOf(*this);
    if (!widget || !window)
        return;
    widget->setParent(window);
    // Added later means lower: the first control added stays on top.
    widget->lower();
    widget->show();
}

void Form::PlaceNative(Control& control, Rectangle bounds) {
    QWidget* widget = control.native_->widget.data();
    if (!widget)
        return;
    const int top = widget->parentWidget() ? widget->parentWidget()->contentsMargins().top() : 0;
    widget->setGeometry(bounds.X, top + bounds.Y, bounds.Width, bounds.Height);
}

void Form::SizeNative(Size size) {
    FormWindow* window = WindowOf(*this);
    if (!window)
        return;
    const int height = window->contentsMargins().top() + size.Height;
    if (IsFixed(*window))
        window->setFixedSize(size.Width, height);
    else
        window->resize(size.Width, height);
}

Size Form::MeasureLetters() const {
    const QWidget* window = WindowOf(*this);
    const QFontMetrics metrics(window ? window->font() : QApplication::font());
    return {metrics.horizontalAdvance(ToQt(measuring_letters)), metrics.height()};
}

void Form::SetBackColor(Color color) {
    if (FormWindow* window = WindowOf(*this)) {
        const QPalette desktop = QApplication::palette();
        const QColor back = color == Color::Default || color == Color::Transparent
                                ? desktop.color(QPalette::Window)
                                : ToQt(color);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, back);
        palette.setColor(QPalette::WindowText,
                         ReadableOn(desktop.color(QPalette::WindowText), back));
        window->setPalette(palette);
    }
}

void Form::SetBackgroundImage(Image image) {
    Picture picture(image.png, image.resource);
    if (FormWindow* window = WindowOf(*this))
        window->SetPicture(std::move(picture));
}

void Form::SetBackgroundImageLayout(ImageLayout layout) {
    if (FormWindow* window = WindowOf(*this))
        window->SetLayout(layout);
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
    Picture picture(icon.png, icon.resource);
    if (FormWindow* window = WindowOf(*this))
        window->setWindowIcon(QIcon(QPixmap::fromImage(picture.At(picture.OwnSize()))));
}

void Form::SetMaximizeBox(bool on) {
    if (FormWindow* window = WindowOf(*this))
        ApplyWindowFlags(*window,
                         IsFixed(*window) ? FormBorderStyle::FixedSingle : FormBorderStyle::Sizable,
                         on);
}

void Form::SetText(const std::string& title) {
    title_ = title;
    if (FormWindow* window = WindowOf(*this))
        window->setWindowTitle(ToQt(title));
}

void ShowForm(Form& form) {
    FormWindow* window = WindowOf(form);
    if (!window)
        throw ToolkitError(texts::window_closed);
    const std::vector<Control*> order = form.TabOrder();
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget* before = order[i - 1]->GetNative()->widget.data();
        QWidget* after = order[i]->GetNative()->widget.data();
        if (before && after)
            QWidget::setTabOrder(before, after);
    }
    window->show();
    window->activateWindow();
    if (!order.empty() && order.front()->GetNative()->widget)
        order.front()->GetNative()->FocusOnOpen();
}

} // namespace platform
