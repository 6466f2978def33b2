#include "platform/qt/title_bar.h"

#include "platform/qt/server_decorations.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace platform {
namespace {

enum class Box { None, Minimize, Close };

// The bar among the window's children.
QString BarName() {
    return QStringLiteral("title_bar");
}

class TitleBar : public QWidget {
public:
    TitleBar(QWidget& window, bool minimize_box) : QWidget(&window), minimize_box_(minimize_box) {
        setObjectName(BarName());
        setFocusPolicy(Qt::NoFocus);
        window.installEventFilter(this);
        Fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() &&
            (event->type() == QEvent::Resize || event->type() == QEvent::WindowTitleChange ||
             event->type() == QEvent::WindowIconChange || event->type() == QEvent::Show))
            Fit();
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The desktop's own pair of window colours: readable on every palette.
        const QPalette desktop = QGuiApplication::palette();
        painter.fillRect(rect(), desktop.color(QPalette::Window));
        painter.setPen(desktop.color(QPalette::Mid));
        painter.drawLine(0, height() - 1, width(), height() - 1);
        painter.setPen(desktop.color(QPalette::WindowText));
        const int margin = height() / 5;
        int left = margin;
        const QIcon icon = window()->windowIcon();
        if (!icon.isNull()) {
            const int side = height() - 2 * margin;
            icon.paint(&painter, left, margin, side, side);
            left += side + margin;
        }
        const QRect title(left, 0, BoxRect(Box::Minimize).left() - left, height());
        painter.drawText(title, Qt::AlignCenter, window()->windowTitle());
        QPen pen = painter.pen();
        pen.setWidth(2);
        painter.setPen(pen);
        if (Shows(Box::Minimize)) {
            const QRect box = BoxRect(Box::Minimize).adjusted(4, 4, -4, -4);
            painter.drawLine(box.bottomLeft(), box.bottomRight());
        }
        const QRect cross = BoxRect(Box::Close).adjusted(4, 4, -4, -4);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.bottomLeft(), cross.topRight());
    }

    void mousePressEvent(QMouseEvent* event) override {
        pressed_ = BoxAt(event->position().toPoint());
        if (pressed_ == Box::None && event->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemMove();
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        const Box released = BoxAt(event->position().toPoint());
        const Box pressed = pressed_;
        pressed_ = Box::None;
        if (event->button() != Qt::LeftButton || released != pressed)
            return;
        if (released == Box::Close)
            window()->close();
        else if (released == Box::Minimize)
            window()->showMinimized();
    }

private:
    void Fit() {
        setGeometry(0, 0, parentWidget()->width(), TitleBarHeight(*parentWidget()));
        raise();
        update();
    }

    bool Shows(Box box) const { return box == Box::Close || minimize_box_; }

    // The boxes sit at the right end, close last, each a square as high as the bar allows.
    QRect BoxRect(Box box) const {
        const int side = height() - 2 * (height() / 5);
        const int right = width() - height() / 5 - (box == Box::Close ? 0 : side + height() / 5);
        return {right - side, height() / 5, side, side};
    }

    Box BoxAt(QPoint at) const {
        for (Box box : {Box::Minimize, Box::Close})
            if (Shows(box) && BoxRect(box).contains(at))
                return box;
        return Box::None;
    }

    bool minimize_box_;
    Box pressed_ = Box::None;
};

} // namespace

bool DrawsOwnTitleBars() {
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland")) &&
           !CompositorDrawsTitleBars();
}

int TitleBarHeight(const QWidget& window) {
    return DrawsOwnTitleBars() ? window.fontMetrics().height() * 2 : 0;
}

void GiveTitleBar(QWidget& window, bool minimize_box) {
    if (!DrawsOwnTitleBars() || window.findChild<QWidget*>(BarName(), Qt::FindDirectChildrenOnly))
        return;
    window.setWindowFlag(Qt::FramelessWindowHint, true);
    QMargins margins = window.contentsMargins();
    margins.setTop(margins.top() + TitleBarHeight(window));
    window.setContentsMargins(margins);
    new TitleBar(window, minimize_box);
}

} // namespace platform
