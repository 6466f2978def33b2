#pragma once

#include <string>

namespace platform {

// The reason, in Russian, that the system gave with errno `error`: for a failed save and for a
// program that would not start. The player's desktop may not be in Russian and glibc's Russian
// messages are often not installed, so the words are our own; an error we have no words for is
// named by its number and the system's own text.
std::string Reason(int error);

} // namespace platform
