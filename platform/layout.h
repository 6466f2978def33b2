#pragma once

#include "platform/forms.h"

namespace platform {

// Pure geometry shared by every implementation of the toolkit.

// A font's average character cell from `letters`, the width of the 52 Latin letters and the line
// height: the average width rounded to whole pixels, as Windows measures dialog units. The design
// cell of a window is measured that way, so the same rounding reproduces its layout on every
// toolkit.
SizeF FontCell(Size letters);

// The factor that takes the design cell to the font's cell.
SizeF CellRatio(SizeF font_cell, SizeF design_cell);

// Scales a rectangle the way the form scales its controls: both edges are scaled and rounded, so
// neighbouring controls that touch at design size still touch.
Rectangle ScaleRectangle(Rectangle r, SizeF factor);

// Where a picture of `image` size lands in zoom layout: as large as fits in `client` with its
// aspect ratio kept, centred.
Rectangle ZoomRectangle(Size image, Size client);

// The focusable controls by ascending tab index; equal indexes in the order they were added.
std::vector<Control*> TabOrder(const std::vector<Control*>& controls);

} // namespace platform
