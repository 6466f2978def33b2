#include "platform/error.h"
#include "platform/layout.h"
#include "platform/texts.h"
#include "platform/win32/native.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <memory>

namespace platform {
namespace {

[[noreturn]] void Broken(const char* step) {
    throw Error(texts::BrokenPicture(step));
}

// Pixels, top row first, 4 bytes each in the order blue, green, red, alpha.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> data;
};

// Red, green, blue, alpha: 4 bytes a pixel, as stb_image gives them.
struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bytes;
};

struct StbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

Rgba DecodeRgba(std::string_view png) {
    int width = 0;
    int height = 0;
    int channels = 0;
    const std::unique_ptr<stbi_uc, StbFree> decoded(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                              static_cast<int>(png.size()), &width, &height, &channels, 4));
    if (!decoded || width <= 0 || height <= 0)
        Broken("PNG");
    const std::size_t size = static_cast<std::size_t>(width) * height * 4;
    return {width, height, {decoded.get(), decoded.get() + size}};
}

void Premultiply(Rgba& picture) {
    for (std::size_t i = 0; i < picture.bytes.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            picture.bytes[i + c] = static_cast<unsigned char>(
                (picture.bytes[i + c] * picture.bytes[i + 3] + 127) / 255);
}

// Averages over the area each new pixel covers when shrinking (a box filter, as a Fant scaler
// does); smooth cubic interpolation when enlarging.
Rgba Scale(const Rgba& picture, int width, int height, bool premultiplied) {
    const bool shrinking = width <= picture.width && height <= picture.height;
    Rgba scaled{width, height,
                std::vector<unsigned char>(static_cast<std::size_t>(width) * height * 4)};
    if (!stbir_resize_uint8_generic(
            picture.bytes.data(), picture.width, picture.height, picture.width * 4,
            scaled.bytes.data(), width, height, width * 4, 4, 3,
            premultiplied ? STBIR_FLAG_ALPHA_PREMULTIPLIED : 0, STBIR_EDGE_CLAMP,
            shrinking ? STBIR_FILTER_BOX : STBIR_FILTER_CATMULLROM, STBIR_COLORSPACE_LINEAR,
            nullptr))
        Broken("scale");
    return scaled;
}

Pixels ToBgra(const Rgba& picture) {
    Pixels pixels{picture.width, picture.height,
                  std::vector<std::uint32_t>(picture.bytes.size() / 4)};
    for (std::size_t i = 0; i < pixels.data.size(); ++i) {
        const unsigned char* p = &picture.bytes[i * 4];
        pixels.data[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                         (std::uint32_t{p[1]} << 8) | p[2];
    }
    return pixels;
}

// Decodes a PNG, scaled to width × height when they are not zero. Colours come premultiplied by
// alpha when `premultiplied` (for blending), straight otherwise (for an icon; the resizer then
// weighs colours by alpha itself). Scaling after premultiplying keeps the colour of transparent
// pixels out of the edges.
Pixels Decode(std::string_view png, bool premultiplied, int width = 0, int height = 0) {
    Rgba picture = DecodeRgba(png);
    if (premultiplied)
        Premultiply(picture);
    if (width > 0 && height > 0 && (width != picture.width || height != picture.height))
        picture = Scale(picture, width, height, premultiplied);
    return ToBgra(picture);
}

// Premultiplied "over": the picture plus what its transparency lets through, one pixel.
std::uint32_t Over(std::uint32_t picture, std::uint32_t below) {
    const std::uint32_t keep = 255 - (picture >> 24);
    std::uint32_t out = 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t channel =
            ((picture >> shift) & 0xff) + (((below >> shift) & 0xff) * keep + 127) / 255;
        out |= std::min<std::uint32_t>(channel, 255) << shift;
    }
    return out;
}

// Lays `picture` (width × height pixels) over `bits` (a client × client pixel canvas) at `at`,
// leaving out what falls outside the canvas.
void Blend(const std::vector<std::uint32_t>& picture, Size size, Point at, std::uint32_t* bits,
           Size canvas) {
    for (int y = 0; y < size.Height; ++y) {
        const int ty = at.Y + y;
        if (ty < 0 || ty >= canvas.Height)
            continue;
        for (int x = 0; x < size.Width; ++x) {
            const int tx = at.X + x;
            if (tx < 0 || tx >= canvas.Width)
                continue;
            std::uint32_t& below = bits[static_cast<std::size_t>(ty) * canvas.Width + tx];
            below = Over(picture[static_cast<std::size_t>(y) * size.Width + x], below);
        }
    }
}

std::uint32_t Opaque(COLORREF colour) {
    return 0xff000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

} // namespace

Size PngSize(std::string_view png) {
    // Read from the header alone: the pixels are decoded, and checked, when the picture is
    // first drawn, at the size it is drawn.
    constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
    if (png.size() < 24 || png.substr(0, 8) != signature || png.substr(12, 4) != "IHDR")
        Broken("PNG");
    auto number = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(png[i]);
        return value;
    };
    return {number(16), number(20)};
}

IconHandle CreateIconFromPng(std::string_view png, int width, int height) {
    const Pixels pixels = Decode(png, false, width, height);
    std::uint32_t* bits = nullptr;
    const Bitmap colour = CreateDib(pixels.width, pixels.height, &bits);
    if (!colour)
        throw Error(texts::icon_not_created);
    std::copy(pixels.data.begin(), pixels.data.end(), bits);
    // With a 32-bit colour bitmap the alpha channel is the mask; the monochrome mask is still
    // required and may stay all zero. The icon keeps copies of both.
    const Bitmap mask(::CreateBitmap(pixels.width, pixels.height, 1, 1, nullptr));
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour.get();
    info.hbmMask = mask.get();
    IconHandle icon(::CreateIconIndirect(&info));
    if (!icon)
        throw Error(texts::icon_not_created);
    return icon;
}

void Form::Native::BuildBackground() {
    if (client.Width <= 0 || client.Height <= 0)
        return;
    std::uint32_t* bits = nullptr;
    Bitmap bitmap = CreateDib(client.Width, client.Height, &bits);
    if (!bitmap)
        throw Error(texts::window_not_drawn);
    std::fill(bits, bits + static_cast<std::size_t>(client.Width) * client.Height,
              Opaque(ColorValue(back_color, COLOR_BTNFACE)));

    const Rectangle place = !picture_png.empty() && zoom
                                ? ZoomRectangle(picture_size, client)
                                : Rectangle{0, 0, picture_size.Width, picture_size.Height};
    if (!picture_png.empty() && place.Width > 0 && place.Height > 0) {
        if (picture_pixels_size != Size{place.Width, place.Height}) {
            Pixels decoded = Decode(picture_png, true, place.Width, place.Height);
            picture_pixels = std::move(decoded.data);
            picture_pixels_size = {decoded.width, decoded.height};
        }
        Blend(picture_pixels, picture_pixels_size, {place.X, place.Y}, bits, client);
    }

    background_brush.reset(::CreatePatternBrush(bitmap.get()));
    background = std::move(bitmap);
    // The see-through labels paint from the background too.
    if (hwnd)
        ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

} // namespace platform
