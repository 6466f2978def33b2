#pragma once

#include <string>

namespace platform {

// What became of a command handed to the command interpreter.
struct CommandResult {
    // What the interpreter returns, as the C runtime's system() gives it: 0 once "start <file>"
    // has started the file; 127, as a shell returns it, when the file could not be started.
    int status = 0;
    // What the interpreter has to tell the player when it could not start the command: the file's
    // full path and the reason, in whole sentences. Empty when it started, and always on Windows,
    // where cmd.exe tells the player itself, in a box of its own.
    std::string complaint;
};

// Hands a command to the system's command interpreter, like the C runtime's system(). On Windows
// that is cmd.exe itself. Elsewhere only "start <file>" is understood: the file (from the working
// directory) runs under Wine in a console of its own, as start runs it on Windows, or, without
// Wine, is handed to the desktop's handler (xdg-open or open). Either is found only in absolute
// PATH entries and started without a shell, without waiting and without leaving a zombie. Wine
// gets a UTF-8 character locale where the environment names none, so that it can read the
// folder's name whatever the player's locale. A file that is missing or cannot be read, or no
// program to start it, is reported in `complaint`, and nothing runs. Any other command returns
// status -1 and runs nothing.
CommandResult System(const std::string& command);

} // namespace platform
