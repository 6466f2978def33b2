#pragma once

#include <string_view>

namespace platform {

// The program's name, written here alone for the code: the name of its file (the launcher's is
// this with "-launcher"), of the folder the launcher makes for it in the home folder, and the name
// the desktop knows its window by (the menu entry's StartupWMClass, and "io.github." with it is
// the entry's file name). The build and the packaging name the files themselves.
inline constexpr std::string_view program_name = "korvo_settings";

} // namespace platform
