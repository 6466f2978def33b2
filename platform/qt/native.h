#pragma once

// What lies behind the toolkit's objects on Qt. Only platform/qt and the test support include it.

#include "platform/forms.h"

#include <QPointer>
#include <QWidget>

#include <string>

namespace platform {

struct Control::Native {
    explicit Native(QWidget* widget) : widget(widget) {}
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    // Deletes the widget unless the form's window took it down first.
    ~Native();

    // Null once the form has been disposed.
    QPointer<QWidget> widget;
    // The text as last set, kept for a control whose widget is gone.
    std::string text;
};

struct Form::Native {
    Native() = default;
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    ~Native();

    // The form's top-level window; null once the form has been disposed.
    QPointer<QWidget> window;
};

// Shows the form's window, gives it the keyboard and puts the focus on the first control of the
// tab order, as happens when the window opens.
void ShowForm(Form& form);

} // namespace platform
