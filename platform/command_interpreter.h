#pragma once

#include <string>

namespace platform {

// Hands a command to the system's command interpreter, like the C runtime's system(), and
// returns its result. On Windows that is cmd.exe itself, which reports its own problems.
// Elsewhere only "start <file>" is understood: the file (from the working directory) runs under
// Wine in a console of its own, as start runs it on Windows, or, without Wine, is handed to the
// desktop's handler (xdg-open or open). Either is found only in absolute PATH entries and started
// without a shell, without waiting and without leaving a zombie. When the file is missing or
// neither program can be started, throws platform::ScriptError naming the file and the reason; any
// other command returns -1 and runs nothing.
int System(const std::string& command);

} // namespace platform
