#pragma once

#include "platform/geometry.h"

namespace Korvo_settings {

// The window as designed: the font's cell it was laid out at, and its client area at that cell.
// The build reads these two lines as well (cmake/design_size.cmake), to prepare the background
// picture zoomed into the client area at this cell and at the common desktop cells, so that they
// are written here alone; each keeps its numbers on its line.
inline constexpr platform::SizeF design_cell{6, 13};
inline constexpr platform::Size design_client_size{546, 176};

} // namespace Korvo_settings
