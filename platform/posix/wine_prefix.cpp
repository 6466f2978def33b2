#include "platform/posix/wine_prefix.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace platform {

std::string WinePrefix() {
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0')
        return prefix;
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0')
        if (const passwd* user = ::getpwuid(::getuid()))
            home = user->pw_dir;
    return std::string(home != nullptr ? home : "") + "/.wine";
}

bool IsThirtyTwoBitPrefix(const std::string& prefix) {
    std::ifstream registry(prefix + "/system.reg");
    // The header's lines come before the first key, which starts with '['.
    for (std::string line; std::getline(registry, line) && !line.starts_with('[');) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "#arch=win32")
            return true;
    }
    return false;
}

} // namespace platform
