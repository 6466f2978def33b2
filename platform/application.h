#pragma once

// The toolkit's application object, its message loop and its message box (platform/forms.h).

#include <string>

namespace platform {

class Form;

// What closed a message box: its one button, OK.
enum class DialogResult { OK };

class Application {
public:
    // The toolkit's application object for as long as this lives: the program's entry makes one
    // before its window and lets it go after the loop, and the toolkit's shutdown runs then (Qt
    // hands the clipboard to the desktop's clipboard manager; Win32 ends COM if it was started).
    // Without one the toolkit makes its own for the first form, control or message box and
    // keeps it to the end of the process. Where there is no display to open windows on (a Linux
    // session without one, or one that cannot be reached), making it ends the process at once with
    // exit code 1 and one line on stderr that says so.
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    // Chooses the system's own text renderer for controls that offer the choice; call it before
    // any form exists. No control of either toolkit offers one, so it changes nothing.
    static void SetCompatibleTextRenderingDefault(bool on);
    // Shows the form and runs the message loop until it is closed; a form that has no window (it
    // was disposed) throws ToolkitError. An exception from a Click handler is caught here and
    // shown in the error dialog (continue or quit) in Russian; quit ends the process at once with
    // exit code 1.
    static void Run(Form& form);
};

class MessageBox {
public:
    // A modal message with a single OK button and no icon, over the active window.
    static DialogResult Show(const std::string& text, const std::string& caption);
};

} // namespace platform
