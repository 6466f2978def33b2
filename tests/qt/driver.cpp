#include "tests/support/driver.h"

#include "tests/support/dialog_answers.h"

#include "platform/qt/native.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <cstdlib>
#include <exception>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace test_support {
namespace {

using platform::FromQt;
using platform::ToQt;

QWidget* WindowOf(const platform::Form& form) {
    QWidget* window = form.GetNative()->window.data();
    if (!window)
        throw std::logic_error("the form has been disposed");
    return window;
}

QWidget* WidgetOf(const platform::Control& control) {
    QWidget* widget = control.GetNative()->widget.data();
    if (!widget)
        throw std::logic_error("the control's form has been disposed");
    return widget;
}

// Where the box's label shows its text, what that text needs there, and what is read of it.
void DescribeText(const QLabel& label, Dialog& seen) {
    if (QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(const_cast<QLabel*>(&label)))
        seen.spoken_text = FromQt(accessible->text(QAccessible::Name));
    const QRect area = label.contentsRect();
    const QPoint at = label.mapToGlobal(area.topLeft());
    seen.text_area = {at.x(), at.y(), area.width(), area.height()};
    const int wrap = label.wordWrap() ? Qt::TextWordWrap : 0;
    const QRect needs = QFontMetrics(label.font())
                            .boundingRect(QRect(0, 0, area.width(), 1 << 20),
                                          static_cast<int>(label.alignment()) | wrap, label.text());
    seen.text_needs = {needs.width(), needs.height()};
}

Dialog Describe(QDialog& dialog) {
    Dialog seen;
    seen.title = FromQt(dialog.windowTitle());
    QList<QAbstractButton*> buttons;
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        seen.text = FromQt(box->text());
        seen.has_icon = !box->iconPixmap().isNull();
        buttons = box->buttons();
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            DescribeText(*label, seen);
    } else {
        buttons = dialog.findChildren<QAbstractButton*>();
    }
    const QRect frame = dialog.frameGeometry();
    seen.frame = {frame.x(), frame.y(), frame.width(), frame.height()};
    const QSize screen = dialog.screen()->geometry().size();
    seen.screen = {screen.width(), screen.height()};
    for (QAbstractButton* button : buttons) {
        const QString text = button->text().remove(QLatin1Char('&'));
        seen.buttons.push_back(FromQt(text));
        const int frame =
            button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        seen.button_rooms.push_back({button->width() - 2 * frame, button->height() - 2 * frame});
        const QSize extent = QFontMetrics(button->font()).size(Qt::TextSingleLine, text);
        seen.button_text_extents.push_back({extent.width(), extent.height()});
    }
    return seen;
}

// A key pressed and released in `window`, as the keyboard delivers it.
void SendKey(QWindow* window, Qt::Key code, const char* text) {
    QTest::sendKeyEvent(QTest::Click, window, code, QString::fromLatin1(text), Qt::NoModifier);
}

// Answers modal dialogs as soon as their own event loop runs.
class DialogAnswerer : public QObject {
protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->isWidgetType()) {
            auto* dialog = qobject_cast<QDialog*>(object);
            if (dialog && dialog->isWindow()) {
                QPointer<QDialog> guard(dialog);
                QTimer::singleShot(0, dialog, [this, guard] {
                    if (guard && guard->isVisible())
                        Answer(*guard);
                });
            }
        }
        return false;
    }

private:
    void Answer(QDialog& dialog) {
        const Dialog seen = Describe(dialog);
        const std::optional<test_support::Answer> answer = NextAnswer(seen);
        if (!answer) {
            dialog.reject();
            return;
        }
        QWindow* window = dialog.windowHandle();
        using By = test_support::Answer::By;
        switch (answer->by) {
        case By::Click: {
            QAbstractButton* target = nullptr;
            for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
                if (button->text().remove(QLatin1Char('&')) == ToQt(answer->button))
                    target = button;
            if (!target) {
                NoSuchButton(seen, answer->button);
                dialog.reject();
                return;
            }
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
            break;
        }
        case By::Escape:
            SendKey(window, Qt::Key_Escape, "\x1b");
            break;
        case By::Enter:
            SendKey(window, Qt::Key_Return, "\r");
            break;
        case By::TabThenSpace:
            SendKey(window, Qt::Key_Tab, "\t");
            SendKey(window, Qt::Key_Space, " ");
            break;
        case By::CloseBox:
            window->close();
            break;
        }
        // An answer that leaves the dialog open would wait for ever: note it and dismiss it.
        QPointer<QDialog> guard(&dialog);
        QTimer::singleShot(2000, &dialog, [guard, seen] {
            if (guard && guard->isVisible()) {
                StillOpen(seen);
                guard->reject();
            }
        });
    }
};

DialogAnswerer* answerer = nullptr;
QFont desktop_font;

QWindow* ActiveWindow() {
    ProcessEvents();
    QWindow* window = QGuiApplication::focusWindow();
    if (!window)
        throw std::logic_error("no window has the keyboard");
    return window;
}

} // namespace

void StartHeadless() {
    if (answerer)
        return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The toolkit's application object as the program's own is made, kept to the end of the
    // tests.
    platform::StartApplication();
    platform::Application::SetCompatibleTextRenderingDefault(false);
    desktop_font = QApplication::font();
    answerer = new DialogAnswerer;
    qApp->installEventFilter(answerer);
}

void PinDefaultFont(TestFont font) {
    if (font == TestFont::DesignCell) {
        // The classic X fixed font is drawn on exactly the 6 x 13 cell; no scalable font here
        // has it.
        static const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/X11/misc/6x13.pcf.gz"));
        if (id < 0)
            throw std::runtime_error("the 6x13 font of xfonts-base is not installed");
        QFont fixed(QFontDatabase::applicationFontFamilies(id).value(0));
        fixed.setPixelSize(13);
        QApplication::setFont(fixed);
    } else {
        QFont large(QStringLiteral("DejaVu Sans"));
        large.setPixelSize(20);
        QApplication::setFont(large);
    }
}

void UnpinDefaultFont() {
    QApplication::setFont(desktop_font);
}

namespace {

// Waits for the window system to show the window and give it the keyboard.
void AwaitOpen(platform::Form& form) {
    QWindow* window = WindowOf(form)->windowHandle();
    if (!window || !QTest::qWaitForWindowExposed(window) || !QTest::qWaitForWindowActive(window))
        throw std::runtime_error("the form's window did not open");
    ProcessEvents();
}

} // namespace

void Show(platform::Form& form) {
    platform::ShowForm(form);
    AwaitOpen(form);
}

void ProcessEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void Close(platform::Form& form) {
    WindowOf(form)->close();
    ProcessEvents();
}

void RunWith(platform::Form& form, const std::function<void()>& script) {
    std::exception_ptr failure;
    QTimer::singleShot(0, qApp, [&] {
        try {
            AwaitOpen(form);
            script();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!form.IsDisposed())
            WindowOf(form)->close();
    });
    platform::Application::Run(form);
    if (failure)
        std::rethrow_exception(failure);
}

void Press(Key key) {
    struct Stroke {
        Qt::Key code;
        const char* text;
        Qt::KeyboardModifiers modifiers;
    };
    Stroke stroke{};
    switch (key) {
    case Key::Tab:
        stroke = {Qt::Key_Tab, "\t", Qt::NoModifier};
        break;
    case Key::ShiftTab:
        stroke = {Qt::Key_Backtab, "", Qt::ShiftModifier};
        break;
    case Key::Down:
        stroke = {Qt::Key_Down, "", Qt::NoModifier};
        break;
    case Key::Up:
        stroke = {Qt::Key_Up, "", Qt::NoModifier};
        break;
    case Key::Enter:
        stroke = {Qt::Key_Return, "\r", Qt::NoModifier};
        break;
    case Key::Escape:
        stroke = {Qt::Key_Escape, "\x1b", Qt::NoModifier};
        break;
    case Key::Space:
        stroke = {Qt::Key_Space, " ", Qt::NoModifier};
        break;
    }
    QTest::sendKeyEvent(QTest::Click, ActiveWindow(), stroke.code, QString::fromLatin1(stroke.text),
                        stroke.modifiers);
    ProcessEvents();
}

void Type(const std::string& text) {
    for (QChar character : ToQt(text)) {
        // Keyboards report a letter by its capital's code, whatever the text it types.
        const auto code = static_cast<Qt::Key>(character.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, ActiveWindow(), code, QString(character), Qt::NoModifier);
    }
    ProcessEvents();
}

void Click(const platform::Control& control) {
    QWidget* widget = WidgetOf(control);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    ProcessEvents();
}

void Wheel(const platform::Control& control, int notches) {
    QWidget* widget = WidgetOf(control);
    const QPoint global = widget->mapToGlobal(widget->rect().center());
    QWidget* under = widget->childAt(widget->rect().center());
    for (int i = 0; i < std::abs(notches); ++i) {
        // As Qt delivers the mouse's own wheel: to the widget under the pointer (a list's
        // editor), then to each one around it while they ignore it. Qt hands on only the
        // system's events, so a made one is handed on here.
        for (QWidget* w = under ? under : widget; w; w = w->parentWidget()) {
            QWheelEvent notch(w->mapFromGlobal(global), global, QPoint(),
                              QPoint(0, notches < 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &notch);
            if (notch.isAccepted() || w->isWindow())
                break;
        }
        ProcessEvents();
    }
}

std::string FocusedControlName(const platform::Form& form) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return {};
    for (const platform::Control* control : form.GetControls()) {
        QWidget* widget = control->GetNative()->widget.data();
        if (widget && (widget == focus || widget->isAncestorOf(focus)))
            return control->GetName();
    }
    return {};
}

namespace {
std::optional<QPalette> desktop_palette;
} // namespace

void UseColourScheme(ColourScheme scheme) {
    if (!desktop_palette)
        desktop_palette = QApplication::palette();
    if (scheme == ColourScheme::Desktop) {
        QApplication::setPalette(*desktop_palette);
        return;
    }
    QPalette dark(QColor(0x40, 0x40, 0x40), QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(QPalette::Light, QColor(0x97, 0x97, 0x97));
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        dark.setColor(role, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    QApplication::setPalette(dark);
}

std::string SelectedText(const platform::ComboBox& box) {
    const QLineEdit* editor = static_cast<QComboBox*>(WidgetOf(box))->lineEdit();
    return editor ? FromQt(editor->selectedText()) : std::string();
}

namespace {
std::optional<std::string> path_before_recorder;
} // namespace

void InstallScriptRecorder(const std::filesystem::path& dir, const std::filesystem::path& record) {
    // Save runs command.bat from the working folder through Wine, found on PATH: a stand-in of
    // that name goes first on it, and a command.bat for it to start lies in the folder. Given the
    // script as "start /unix <full path>" it records the script's name; any other arguments are
    // recorded as they came, so the test sees them. Each start appends one line, with the folder
    // it ran in, so two starts never look like one.
    const std::filesystem::path bin = dir / "bin";
    std::filesystem::create_directory(bin);
    std::ofstream(dir / "command.bat") << "@echo off\r\n";
    std::ofstream(bin / "wine")
        << "#!/bin/sh\n"
           "if [ $# -eq 3 ] && [ \"$1 $2\" = 'start /unix' ] &&\n"
           "   [ \"$3\" = \"$PWD/${3##*/}\" ]; then set -- \"${3##*/}\"; fi\n"
           "printf '%s in %s\\n' \"$*\" \"$PWD\" >>\"" +
               record.string() + "\"\n";
    std::filesystem::permissions(bin / "wine", std::filesystem::perms::owner_all);
    if (!path_before_recorder) {
        const char* path = std::getenv("PATH");
        path_before_recorder = path ? path : "";
    }
    ::setenv("PATH", (bin.string() + ":" + *path_before_recorder).c_str(), 1);
}

void RemoveScriptRecorder() {
    if (path_before_recorder)
        ::setenv("PATH", path_before_recorder->c_str(), 1);
    path_before_recorder.reset();
}

std::vector<std::string> ScriptRecord(const std::filesystem::path& record) {
    std::ifstream in(record, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string AccessibleName(const platform::Control& control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(WidgetOf(control));
    if (!accessible)
        throw std::runtime_error("the control has no accessible object");
    return FromQt(accessible->text(QAccessible::Name));
}

std::string AccessDeniedReason() {
    return "Отказано в доступе";
}

Pixels Grab(const platform::Form& form) {
    ProcessEvents();
    const QImage image = WindowOf(form)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Pixels pixels;
    pixels.width = image.width();
    pixels.height = image.height();
    pixels.rgb.reserve(static_cast<std::size_t>(pixels.width * pixels.height));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.rgb.push_back(image.pixel(x, y) & 0xFFFFFFu);
    return pixels;
}

int DecodedPngs() {
    return platform::DecodedPngs();
}

platform::Rectangle Bounds(const platform::Control& control) {
    const QRect r = WidgetOf(control)->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

platform::Size ClientSize(const platform::Form& form) {
    const QSize size = WindowOf(form)->size();
    return {size.width(), size.height()};
}

platform::Size TextExtent(const platform::Control& control, const std::string& text) {
    QWidget* widget = WidgetOf(control);
    const QSize size = QFontMetrics(widget->font()).size(0, ToQt(text));
    return {size.width(), size.height()};
}

} // namespace test_support
