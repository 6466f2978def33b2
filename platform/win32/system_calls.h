#pragma once

// The system calls through which a save meets what Windows does and Wine does not (Controlled
// Folder Access refusing a create, a rename refused over an open file, a Windows without Russian
// messages, access lists that Wine keeps only as Unix modes): the save calls them by these names,
// and a test may put its own in their place.

#include "platform/win32/windows_api.h"

namespace platform::system_calls {

inline decltype(&::CreateFileW) create_file = ::CreateFileW;
inline decltype(&::SetFileInformationByHandle) set_file_information = ::SetFileInformationByHandle;
inline decltype(&::FormatMessageW) format_message = ::FormatMessageW;
inline decltype(&::GetFileSecurityW) get_file_security = ::GetFileSecurityW;

} // namespace platform::system_calls
