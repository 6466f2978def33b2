#include "platform/error.h"
#include "platform/texts.h"
#include "platform/win32/pictures.h"

#include <stb_image_resize.h>

// Scaling the decoded pictures with stb's resizer (stb_image.cpp).

namespace platform {
namespace {

// Where a side shrinks, the box filter: for shrinking, stb weighs each source pixel by how much
// of the new pixel it covers, which is the area average. Where it grows, Catmull-Rom's cubic.
stbir_filter FilterFor(int from, int to) {
    return to <= from ? STBIR_FILTER_BOX : STBIR_FILTER_CATMULLROM;
}

// Red, green, blue, alpha in memory, read as one little-endian number, turned into blue, green,
// red, alpha.
void SwapRedAndBlue(std::vector<std::uint32_t>& pixels) {
    for (std::uint32_t& p : pixels)
        p = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
}

// No colour above its alpha, as premultiplied pixels have it, whatever the resizer's floats gave:
// drawing relies on it (background.cpp).
void KeepColoursWithinAlpha(std::vector<std::uint32_t>& pixels) {
    for (std::uint32_t& p : pixels) {
        const std::uint32_t alpha = p >> 24;
        for (int shift = 0; shift < 24; shift += 8)
            if (((p >> shift) & 0xffu) > alpha)
                p = (p & ~(0xffu << shift)) | (alpha << shift);
    }
}

} // namespace

Pixels Scale(const Rgba& picture, Size size) {
    const Alpha alpha = picture.alpha;
    Pixels scaled{size, std::vector<std::uint32_t>(static_cast<std::size_t>(size.Width) *
                                                   static_cast<std::size_t>(size.Height))};
    // Straight colours: stb weighs them by alpha itself, and divides by it again at the end.
    const int flags = alpha == Alpha::Premultiplied ? STBIR_FLAG_ALPHA_PREMULTIPLIED : 0;
    if (!stbir_resize(picture.data(), picture.width, picture.height, picture.width * 4,
                      scaled.data.data(), size.Width, size.Height, size.Width * 4, STBIR_TYPE_UINT8,
                      4, 3, flags, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP,
                      FilterFor(picture.width, size.Width), FilterFor(picture.height, size.Height),
                      STBIR_COLORSPACE_LINEAR, nullptr))
        throw ToolkitError(texts::BrokenPicture(texts::PictureStep::Scaling));
    SwapRedAndBlue(scaled.data);
    if (alpha == Alpha::Premultiplied)
        KeepColoursWithinAlpha(scaled.data);
    return scaled;
}

} // namespace platform
