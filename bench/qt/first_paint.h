#pragma once

// Ends the process once a window's first frame is out: the harness that started it reads the line
// and stops its clock there. Shared by the real window's bench and the bare window, so both stop
// at the same point.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <unistd.h>

namespace bench {

class ExitOnFirstPaint : public QObject {
public:
    explicit ExitOnFirstPaint(QWidget& window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The paint event of the top-level widget comes first in a frame; its children paint and
        // the backing store is flushed to the display within the same update, so a zero timer
        // fires after the whole frame is out.
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                constexpr char line[] = "painted\n";
                [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, line, sizeof line - 1);
                // Nothing after the first frame is measured: no teardown.
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

} // namespace bench
