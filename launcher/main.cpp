// korvo_settings-launcher: what the menu entry starts. The program writes settings.xml into the
// folder it is started in, and a menu has no such folder, so this enters one and starts the
// program installed beside it there. A folder it will not use is never replaced by another: the
// player is told, on stderr for a terminal and in a message box for a menu, which shows no
// terminal.

#include "launcher/launch_folder.h"
#include "launcher/texts.h"
#include "platform/error.h"
#include "platform/forms.h"
#include "platform/posix/reasons.h"
#include "platform/program_name.h"
#include "platform/texts.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// The program beside this launcher, whatever the prefix it was installed in.
std::string ProgramBeside() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw platform::LaunchError(platform::texts::ProgramNotStarted(
            std::string(platform::program_name), platform::Reason(error.value())));
    return (self.parent_path() / platform::program_name).string();
}

[[noreturn]] void StartProgram(char** argv) {
    const std::string program = ProgramBeside();
    argv[0] = const_cast<char*>(program.c_str());
    ::execv(program.c_str(), argv);
    throw platform::LaunchError(
        platform::texts::ProgramNotStarted(program, platform::Reason(errno)));
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}

// The message's paragraphs on one line, each already ending with its full stop.
std::string OneLine(const std::string& message) {
    std::string line;
    std::istringstream paragraphs(message);
    for (std::string paragraph; std::getline(paragraphs, paragraph);)
        if (!paragraph.empty())
            line += (line.empty() ? "" : " ") + paragraph;
    return line;
}

// Tells the player why the program was not started, and gives the launcher's exit code for that:
// the whole message on one line for a terminal, after the launcher's name, then the same in a
// message box where there is a display to show it on; a start from a menu has no terminal to read.
int ReportRefusal(const std::string& message) {
    std::cerr << platform::program_name << "-launcher: " << OneLine(message) << std::endl;
    if (HasDisplay()) {
        const platform::Application application;
        platform::Application::SetCompatibleTextRenderingDefault(false);
        platform::MessageBox::Show(message, launcher::texts::title);
    }
    return 1;
}

} // namespace

int main(int /*argc*/, char** argv) {
    try {
        launcher::EnterLaunchFolder(std::getenv("KORVO_SETTINGS_DIR"), std::getenv("HOME"));
        StartProgram(argv);
    } catch (const std::exception& error) {
        return ReportRefusal(error.what());
    }
}
