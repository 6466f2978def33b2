#pragma once

// What the two toolkits' ready_picture_tool share, so that both take the same arguments alike.

#include "platform/geometry.h"

#include <cstdio>
#include <optional>
#include <string>

namespace platform {

// A size given as WIDTHxHEIGHT ("546x176"); none where it is not one or either side is not above
// 0, which no picture is drawn at.
inline std::optional<Size> ParseToolSize(const std::string& text) {
    Size size;
    char x = 0;
    char after = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &size.Width, &x, &size.Height, &after) != 3 ||
        x != 'x' || size.Width <= 0 || size.Height <= 0)
        return std::nullopt;
    return size;
}

} // namespace platform
