#pragma once

// The form's window, found as any Qt program may find its windows: among the top-level widgets,
// by its title. The toolkit's own objects are the platform's and the tests' to reach into.

#include "platform/forms.h"

#include <QApplication>
#include <QString>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace bench {

inline QWidget& FormWindow(const platform::Form& form) {
    const QString title = QString::fromStdString(form.GetText());
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowTitle() == title)
            return *widget;
    std::fprintf(stderr, "no window titled %s\n", form.GetText().c_str());
    std::exit(1);
}

} // namespace bench
