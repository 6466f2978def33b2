#pragma once

#include "platform/forms.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Pure geometry shared by every implementation of the toolkit.

// A font's average character cell from `letters`, the width of the 52 Latin letters and the line
// height: the average width rounded to whole pixels, as Windows measures dialog units. The design
// cell of a window is measured that way, so the same rounding reproduces its layout on every
// toolkit.
SizeF FontCell(Size letters);
// The letters whose width FontCell takes: the 26 Latin capitals, then the 26 small letters.
inline constexpr std::string_view measuring_letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The factor that takes the design cell to the font's cell.
SizeF CellRatio(SizeF font_cell, SizeF design_cell);

// Scales a rectangle the way the form scales its controls: both edges are scaled and rounded, so
// neighbouring controls that touch at design size still touch.
Rectangle ScaleRectangle(Rectangle r, SizeF factor);

// Where a picture of `image` size lands in zoom layout: as large as fits in `client` with its
// aspect ratio kept, centred.
Rectangle ZoomRectangle(Size image, Size client);

// A label that sizes itself, as laid out: the text it shows and where.
struct FittedLabel {
    std::string text;
    Rectangle bounds;
};
// Lays out a label that sizes itself to `text` (`measure` gives the room a text takes) at `at`,
// so that its text overlaps none of `others` and stays inside `client_width`. Where the font would
// push it into the nearest control to its right, first its longest run of blanks gives up blanks
// (one stays): such a run only carries the text along. Then the label moves left, no further than
// the nearest control to its left or the window's edge. Where the room is enough, nothing changes.
FittedLabel FitLabel(const std::string& text, Point at, const std::vector<Rectangle>& others,
                     int client_width, const std::function<Size(const std::string&)>& measure);

// The widest a line of a message box's text is made: half the screen, and no more than 400 pixels.
// Qt's box wraps at blanks from 500 pixels on and Wine's further out, but neither breaks a word:
// lines no wider than this they show whole, and with them the box fits any screen.
int MessageLineWidth(int screen_width);

// `text` with line breaks put into each word (a run without blanks) that is wider than `width`
// (`measure` gives a text's width): after the separators of a path, '/' or '\', as long as the
// pieces fit, and anywhere in a part that alone is wider. Shorter words are left for the box to
// wrap at its blanks.
std::string BreakLongWords(const std::string& text, int width,
                           const std::function<int(const std::string&)>& measure);

// The focusable controls by ascending tab index; equal indexes in the order they were added.
std::vector<Control*> TabOrder(const std::vector<Control*>& controls);

} // namespace platform
