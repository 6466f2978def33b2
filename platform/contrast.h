#pragma once

#include <cstdint>

namespace platform {

// Text colours chosen by how readable they are, shared by every implementation of the toolkit.

struct Rgb {
    std::uint8_t red, green, blue;
    friend bool operator==(Rgb, Rgb) = default;
};

// The least contrast at which a text of the window's size is readable for everyone (WCAG 2's
// level AA for normal text).
inline constexpr double readable_contrast = 4.5;

// The contrast ratio of two colours, from 1 (the same lightness) to 21 (black on white), by their
// relative luminance in sRGB.
double ContrastRatio(Rgb first, Rgb second);

// The colour to draw text in over `back`: the desktop's `preferred` text colour where it is
// readable there, else black or white, whichever stands out more. A desktop palette pairs its
// text colour with its own background, not with the lighter colour the window is painted in.
Rgb ReadableText(Rgb preferred, Rgb back);

} // namespace platform
