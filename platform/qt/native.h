#pragma once

// What lies behind the toolkit's objects on Qt. Only platform/qt and the test support include it.

#include "platform/forms.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <string>
#include <string_view>

namespace platform {

// One kind of native object per kind of control: each knows its own widget's text.
struct Control::Native {
    explicit Native(QWidget* widget) : widget(widget) {}
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    // Deletes the widget unless the form's window took it down first.
    virtual ~Native();

    virtual void SetText(const QString& text) = 0;
    virtual QString Text() const = 0;
    // Takes the keyboard focus as the window opens.
    virtual void FocusOnOpen() { widget->setFocus(Qt::TabFocusReason); }

    // Null once the form has been disposed; the control keeps what it showed.
    QPointer<QWidget> widget;
};

struct Form::Native {
    Native() = default;
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    ~Native();

    // The form's top-level window; null once the form has been disposed.
    QPointer<QWidget> window;
};

// Makes the toolkit's application object where there is none yet, kept to the end of the process
// (platform/application.h): every form, control and message box is made after it.
void StartApplication();

// Shows the form's window, gives it the keyboard and puts the focus on the first control of the
// tab order, as happens when the window opens. A form without a window throws ToolkitError.
void ShowForm(Form& form);

// UTF-8 at the toolkit's boundary.
inline QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string FromQt(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}
// An invalid colour for Default and Transparent, which keep the inherited palette.
QColor ToQt(Color color);
// `text` where it is readable over `back`, else black or white, whichever stands out more.
QColor ReadableOn(const QColor& text, const QColor& back);

// The PNG decoded, premultiplied for drawing. Throws platform::Error when it is not a PNG.
QImage DecodePng(std::string_view png);
// How many PNGs this process has decoded so far: what start-up spends on its pictures shows here.
int DecodedPngs();

// A picture to draw at whatever size the window asks for (pictures.cpp): the build's ready pixels
// where it made them at that size, drawn where they lie; else the PNG, decoded once and scaled.
class Picture {
public:
    Picture() = default;
    // The PNG is decoded now unless the build made ready pixels of it, so that a broken one is
    // an error here. Throws platform::Error.
    Picture(std::string_view png, const std::string& resource);

    // The PNG's own size; invalid for no picture.
    QSize OwnSize() const { return own_size_; }
    // The picture at `size`, kept until another size is asked for.
    const QImage& At(QSize size);

private:
    std::string_view png_;
    std::string resource_;
    QSize own_size_;
    QImage whole_; // decoded, at its own size
    QImage drawn_;
};

// A closed dialog hands the keyboard back to the window it was over. Window managers do it too,
// but not every platform has one.
void GiveBackActivation(QWidget* owner);

} // namespace platform
