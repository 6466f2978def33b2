#pragma once

#include <string>

namespace platform {

// Hands a command to the system's command interpreter, like the C runtime's system(), and
// returns its result. On Windows that is cmd.exe itself. Elsewhere only "start <file>" is
// understood, as a desktop understands it: the file (from the working directory) is opened with
// the desktop's handler, xdg-open or open, without a shell, without waiting and without leaving
// a zombie; any other command returns -1 and runs nothing.
int System(const std::string& command);

} // namespace platform
