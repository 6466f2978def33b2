#include "platform/error.h"
#include "platform/program_name.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/message_text.h"
#include "platform/qt/native.h"
#include "platform/qt/title_bar.h"
#include "platform/texts.h"

#include <QApplication>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

namespace {

// The names the desktop ties the window to its menu entry by: the X11 window class (from the
// application name) is the entry's StartupWMClass, and Wayland's app id is the entry's file name.
void NameApplication() {
    const QString name = QString::fromUtf8(program_name.data(), program_name.size());
    QApplication::setApplicationName(name);
    QApplication::setDesktopFileName(QStringLiteral("io.github.") + name);
}

// What Qt draws itself (an editor's context menu, its buttons' texts) in Russian like the rest of
// the window, whatever the desktop's language. Without Debian's qt6-translations-l10n those texts
// stay Qt's English ones, which is no reason to refuse to start.
void TranslateQt() {
    auto* translator = new QTranslator(QApplication::instance());
    if (translator->load(QStringLiteral("qtbase_ru"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

// ---- Qt's start ----

// A message Qt gave while it started, kept until it is known to have found a display.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

std::mutex held_lock;
std::vector<HeldMessage> held_messages;

// The line said in place of Qt's when it found no display, naming the display it was given.
std::string NoDisplayLine() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        display = std::getenv("WAYLAND_DISPLAY");
    const std::string reason =
        display && *display ? texts::DisplayNotOpened(display) : texts::no_display;
    return std::string(program_invocation_short_name) + ": " + reason + "\n";
}

// Qt ends the process with abort() when it cannot open a display, after English lines that send
// the player to reinstall the program. A fatal message while it starts means just that: one line
// of ours takes the place of all of them, and the process ends as any refusal to start does.
// Nothing can be thrown from here: Qt sends the message from inside QApplication's constructor
// and leaves no way back to its caller.
void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const std::string line = NoDisplayLine();
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    const std::lock_guard lock(held_lock);
    held_messages.push_back({type, context.category ? context.category : "", text});
}

// Qt's application object. Qt's messages while it connects to the display are held, then passed
// on as they came once it has one.
QApplication* StartQt() {
    // Qt keeps argc and argv for the application's whole life.
    static int argc = 1;
    static std::string name(program_name);
    static char* argv[] = {name.data(), nullptr};
    const QtMessageHandler earlier = qInstallMessageHandler(HoldStartMessage);
    auto* application = new QApplication(argc, argv);
    qInstallMessageHandler(earlier);
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(held_lock);
        messages.swap(held_messages);
    }
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        earlier(message.type, context, message.text);
    }
    return application;
}

// The application object made by an Application, deleted with it; null while there is none.
QApplication* owned = nullptr;

QApplication* MakeApplication() {
    QApplication* application = StartQt();
    NameApplication();
    TranslateQt();
    InstallAccessibleNames();
    // The classic unthemed look, whatever the desktop's theme.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    // Only Run decides when the loop ends. Qt would otherwise quit the application when a
    // message box closes while the form is hidden, and every later loop would return at once.
    QApplication::setQuitOnLastWindowClosed(false);
    return application;
}

} // namespace

void StartApplication() {
    if (!QApplication::instance())
        MakeApplication(); // no Application owns it: it lives to the end of the process
}

void GiveBackActivation(QWidget* owner) {
    if (owner && owner->isVisible())
        owner->activateWindow();
}

Application::Application() {
    if (!QApplication::instance())
        owned = MakeApplication();
}

Application::~Application() {
    // Qt's shutdown: among it, the clipboard goes to the desktop's clipboard manager.
    delete owned;
    owned = nullptr;
}

void Application::SetCompatibleTextRenderingDefault(bool) {
    // Qt has a single text renderer: there is nothing to choose.
}

void Application::Run(Form& form) {
    QWidget* window = form.GetNative()->window.data();
    if (!window)
        throw ToolkitError(texts::window_closed);
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    ShowForm(form);
    loop.exec();
}

DialogResult MessageBox::Show(const std::string& text, const std::string& caption) {
    StartApplication();
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(ToQt(caption));
    GiveTitleBar(box, false);
    // Plain text: the line feeds and the blanks around them are shown as they are.
    SetMessageText(box, text);
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    GiveBackActivation(box.parentWidget());
    return DialogResult::OK;
}

} // namespace platform
