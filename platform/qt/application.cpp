#include "platform/error.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/message_text.h"
#include "platform/qt/native.h"
#include "platform/texts.h"

#include <QApplication>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

namespace platform {

namespace {

// The names the desktop ties the window to its menu entry by: the X11 window class (from the
// application name) is the entry's StartupWMClass, and Wayland's app id is the entry's file name.
void NameApplication() {
    QApplication::setApplicationName(QStringLiteral("korvo_settings"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.korvo_settings"));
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

// The application object made by an Application, deleted with it; null while there is none.
QApplication* owned = nullptr;

QApplication* MakeApplication() {
    // Qt keeps argc and argv for the application's whole life.
    static int argc = 1;
    static char name[] = "korvo_settings";
    static char* argv[] = {name, nullptr};
    auto* application = new QApplication(argc, argv);
    NameApplication();
    TranslateQt();
    InstallAccessibleNames();
    return application;
}

} // namespace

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
    // Qt has a single text renderer, so the choice itself changes nothing here.
    if (!QApplication::instance())
        MakeApplication(); // no Application owns it: it lives to the end of the process
    // The classic unthemed look, whatever the desktop's theme.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    // Only Run decides when the loop ends. Qt would otherwise quit the application when a
    // message box closes while the form is hidden, and every later loop would return at once.
    QApplication::setQuitOnLastWindowClosed(false);
}

void Application::Run(Form& form) {
    if (!QApplication::instance())
        SetCompatibleTextRenderingDefault(false);
    QWidget* window = form.GetNative()->window.data();
    if (!window)
        throw ToolkitError(texts::window_closed);
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    ShowForm(form);
    loop.exec();
}

DialogResult MessageBox::Show(const std::string& text, const std::string& caption) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(ToQt(caption));
    // Plain text: the line feeds and the blanks around them are shown as they are.
    SetMessageText(box, text);
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    GiveBackActivation(box.parentWidget());
    return DialogResult::OK;
}

} // namespace platform
