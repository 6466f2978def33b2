/*
 * Turns each colour into a luminance and compares two of them as a ratio, which decides whether a
 * text colour is kept or replaced.
 */
#include "platform/contrast.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

double Linear(std::uint8_t channel) {
    // Channels up to 10 take the straight part: 10 / 255 is about 0.039.
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb colour) {
    return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) +
           0.0722 * Linear(colour.blue);
}

} // namespace

double ContrastRatio(Rgb first, Rgb second) {
    const double a = Luminance(first);
    const double b = Luminance(second);
    // Black and white give 1.05 / 0.05 = 21, in either order.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Rgb ReadableText(Rgb preferred, Rgb back) {
    if (ContrastRatio(preferred, back) >= readable_contrast)
        return preferred;
    constexpr Rgb black{0, 0, 0};
    constexpr Rgb white{255, 255, 255};
    // A tie goes to black.
    return ContrastRatio(black, back) >= ContrastRatio(white, back) ? black : white;
}

} // namespace platform
