#include "platform/error.h"
#include "platform/texts.h"
#include "platform/win32/native.h"
#include "platform/win32/ready_pictures.h"

#include <cstring>
#include <optional>

// The window's icons, from the build's pixels or from the PNG.

namespace platform {
namespace {

// `pixels`: size.Width × size.Height, in memory blue, green, red, straight alpha.
IconHandle CreateIcon(const unsigned char* pixels, Size size) {
    std::uint32_t* bits = nullptr;
    const Bitmap colour = CreateDib(size.Width, size.Height, &bits);
    if (!colour)
        throw ToolkitError(texts::icon_not_created);
    std::memcpy(bits, pixels, static_cast<std::size_t>(size.Width) * size.Height * 4);
    // With a 32-bit colour bitmap the alpha channel is the mask; the monochrome mask is still
    // required and may stay all zero. The icon keeps copies of both.
    const Bitmap mask(::CreateBitmap(size.Width, size.Height, 1, 1, nullptr));
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour.get();
    info.hbmMask = mask.get();
    IconHandle icon(::CreateIconIndirect(&info));
    if (!icon)
        throw ToolkitError(texts::icon_not_created);
    return icon;
}

// The icon at `size`: the build's pixels where there are some, else scaled from the PNG, which
// is decoded the first time it is needed and kept in `decoded` for the other size.
IconHandle IconAt(const Icon& icon, Size size, std::optional<Rgba>& decoded) {
    if (const ReadyPixels ready = FindReadyPixels(icon.resource, size); ready.bgra)
        return CreateIcon(ready.bgra, size);
    if (!decoded)
        decoded = DecodePng(icon.png, Alpha::Straight);
    const Pixels scaled = Scale(*decoded, size);
    return CreateIcon(reinterpret_cast<const unsigned char*>(scaled.data.data()), size);
}

} // namespace

Icons CreateIcons(const Icon& icon, Size big, Size small) {
    std::optional<Rgba> decoded;
    Icons icons;
    icons.big = IconAt(icon, big, decoded);
    icons.small = IconAt(icon, small, decoded);
    return icons;
}

} // namespace platform
