#pragma once

// UTF-8 at the platform's boundary, UTF-16 for every W function. Invalid UTF-8 does not get this
// far: all our texts are literals or come back from a window. Kernel calls alone, no toolkit: the
// file replacement uses them as much as the windows do.

#include <string>
#include <string_view>

namespace platform {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

} // namespace platform
