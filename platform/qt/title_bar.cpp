#include "platform/qt/title_bar.h"

#include "platform/qt/native.h"
#include "platform/qt/server_decorations.h"
#include "platform/texts.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QWindow>

namespace platform {
namespace {

enum class Box { Minimize, Close };

// The bar among the window's children.
QString BarName() {
    return QStringLiteral("title_bar");
}

// The bar's height in the window's font: twice a line, as a desktop's bar is about.
int BarHeight(const QWidget& window) {
    return window.fontMetrics().height() * 2;
}

// The desktop's own window colours, the text's dimmed while the window is not the active one, as
// a desktop's bars show it.
QColor InkFor(const QWidget& bar) {
    return QGuiApplication::palette().color(bar.window()->isActiveWindow() ? QPalette::Active
                                                                           : QPalette::Disabled,
                                            QPalette::WindowText);
}

// A box of the bar: a button, so that it acts only when the press and the release are both on
// it, and screen readers find it by its name. It never takes the focus from the window.
class TitleBox : public QAbstractButton {
public:
    TitleBox(QWidget& bar, Box box) : QAbstractButton(&bar), box_(box) {
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(
            ToQt(box == Box::Close ? texts::title_bar_close : texts::title_bar_minimize));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QPalette desktop = QGuiApplication::palette();
        if (isDown())
            painter.fillRect(rect(), desktop.color(QPalette::Mid));
        QPen pen(InkFor(*this));
        pen.setWidth(2);
        painter.setPen(pen);
        const QRect glyph = rect().adjusted(4, 4, -4, -4);
        if (box_ == Box::Minimize) {
            painter.drawLine(glyph.bottomLeft(), glyph.bottomRight());
            return;
        }
        painter.drawLine(glyph.topLeft(), glyph.bottomRight());
        painter.drawLine(glyph.bottomLeft(), glyph.topRight());
    }

private:
    Box box_;
};

class TitleBar : public QWidget {
public:
    TitleBar(QWidget& window, bool minimize_box) : QWidget(&window) {
        setObjectName(BarName());
        setFocusPolicy(Qt::NoFocus);
        if (minimize_box)
            minimize_ = AddBox(Box::Minimize, &QWidget::showMinimized);
        close_ = AddBox(Box::Close, &QWidget::close);
        // What a desktop's bar offers from the keyboard: Alt+F4 closes, Alt+Space opens the
        // window menu. Qt has no keyboard move on Wayland, where the compositor moves a window
        // only from a press of the pointer.
        auto* close = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), &window);
        QObject::connect(close, &QShortcut::activated, &window, &QWidget::close);
        auto* menu = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), &window);
        QObject::connect(menu, &QShortcut::activated, this, [this] { ShowWindowMenu(); });
        window.installEventFilter(this);
        Fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent())
            return false;
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::WindowTitleChange:
        case QEvent::WindowIconChange:
        case QEvent::Show:
            Fit();
            break;
        case QEvent::ActivationChange:
            update();
            for (QWidget* box : {minimize_, close_})
                if (box)
                    box->update();
            break;
        default:
            break;
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QPalette desktop = QGuiApplication::palette();
        painter.fillRect(rect(), desktop.color(QPalette::Window));
        painter.setPen(desktop.color(QPalette::Mid));
        painter.drawLine(0, height() - 1, width(), height() - 1);
        painter.setPen(InkFor(*this));
        const int margin = Margin();
        int left = margin;
        const QIcon icon = window()->windowIcon();
        if (!icon.isNull()) {
            const int side = height() - 2 * margin;
            icon.paint(&painter, left, margin, side, side, Qt::AlignCenter,
                       window()->isActiveWindow() ? QIcon::Normal : QIcon::Disabled);
            left += side + margin;
        }
        const QRect title(left, 0, BoxRect(1).left() - left, height());
        painter.drawText(title, Qt::AlignCenter, window()->windowTitle());
    }

    // Dragging the title moves the window: the compositor moves it from this press on. A
    // double-click is two presses: the fixed window is neither maximised nor resized by it.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemMove();
        else if (event->button() == Qt::RightButton)
            ShowWindowMenu(event->globalPosition().toPoint());
    }

private:
    // The box and the window menu's item of the same name do the same to the window.
    template <typename Action> QAbstractButton* AddBox(Box box, Action action) {
        auto* button = new TitleBox(*this, box);
        QObject::connect(button, &QAbstractButton::clicked, window(), action);
        return button;
    }

    int Margin() const { return height() / 5; }

    // The boxes sit at the right end, close last (0), each a square as high as the bar allows.
    QRect BoxRect(int from_right) const {
        const int side = height() - 2 * Margin();
        const int right = width() - Margin() - from_right * (side + Margin());
        return {right - side, Margin(), side, side};
    }

    void Fit() {
        setGeometry(0, 0, parentWidget()->width(), BarHeight(*parentWidget()));
        setAccessibleName(parentWidget()->windowTitle());
        close_->setGeometry(BoxRect(0));
        if (minimize_)
            minimize_->setGeometry(BoxRect(1));
        raise();
        update();
    }

    // The window menu, as a desktop's bar has it: the boxes' actions by name.
    void ShowWindowMenu(QPoint at = {}) {
        QMenu menu(this);
        QWidget* window = this->window();
        if (minimize_)
            menu.addAction(ToQt(texts::title_bar_minimize), window, &QWidget::showMinimized);
        menu.addAction(ToQt(texts::title_bar_close), window, &QWidget::close);
        // Highlighted, as a desktop's window menu opens: Enter takes it.
        menu.setActiveAction(menu.actions().constFirst());
        menu.exec(at.isNull() ? mapToGlobal(QPoint(0, height())) : at);
    }

    QAbstractButton* minimize_ = nullptr;
    QAbstractButton* close_ = nullptr;
};

} // namespace

bool DrawsOwnTitleBars() {
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland")) &&
           !CompositorDrawsTitleBars();
}

int TitleBarHeight(const QWidget& window) {
    return DrawsOwnTitleBars() ? BarHeight(window) : 0;
}

void GiveTitleBar(QWidget& window, bool minimize_box) {
    if (DrawsOwnTitleBars())
        AttachTitleBar(window, minimize_box);
}

void AttachTitleBar(QWidget& window, bool minimize_box) {
    if (window.findChild<QWidget*>(BarName(), Qt::FindDirectChildrenOnly))
        return;
    window.setWindowFlag(Qt::FramelessWindowHint, true);
    QMargins margins = window.contentsMargins();
    margins.setTop(margins.top() + BarHeight(window));
    window.setContentsMargins(margins);
    new TitleBar(window, minimize_box);
}

} // namespace platform
