#pragma once

#include <string>

namespace platform {

// What became of a command handed to the command interpreter.
struct CommandResult {
    // What the interpreter returns, as the C runtime's system() gives it: 0 once "start <file>"
    // has started the file; 127, as a shell returns it, when the file could not be started.
    int status = 0;
    // What the interpreter has to tell the player when it could not start the command: the file's
    // full path and the reason, in whole sentences, in the same words on every platform. Empty
    // when it started.
    std::string complaint;
};

// Hands a command to the system's command interpreter, like the C runtime's system(). "start
// <file>" (the file from the working directory) is looked at first: a file that is missing, a
// folder, unreadable, or whose path is too long for what would start it, is reported in
// `complaint`, and nothing runs. On Windows cmd.exe then gets the command itself. Elsewhere only
// "start <file>" is understood: the file runs under Wine in a console of its own, as start runs it
// on Windows, or, without Wine, is handed to the desktop's handler (xdg-open or open). Either is
// found only in absolute PATH entries and started without a shell, without waiting and without
// leaving a zombie. Wine gets a UTF-8 character locale where the environment names none, so that
// it can read the folder's name whatever the player's locale. No program to start the file is
// reported in `complaint` too. Any other command returns status -1 and runs nothing.
CommandResult System(const std::string& command);

} // namespace platform
