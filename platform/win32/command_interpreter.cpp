#include "platform/command_interpreter.h"

#include "platform/win32/unicode.h"

#include <cstdlib>

namespace platform {

CommandResult System(const std::string& command) {
    // The C runtime hands the text to cmd.exe as it is ("start command.bat" returns at once); cmd
    // tells the player itself when it cannot start the file.
    return {::_wsystem(Widen(command).c_str()), {}};
}

} // namespace platform
