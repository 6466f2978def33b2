#include "platform/error.h"
#include "platform/layout.h"
#include "platform/texts.h"
#include "platform/win32/native.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

namespace platform {
namespace {

[[noreturn]] void Broken(const char* step) {
    throw ToolkitError(texts::BrokenPicture(step));
}

// Pixels, top row first, 4 bytes each in the order blue, green, red, alpha.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> data;
};

struct MallocFree {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
};

// Red, green, blue, alpha: 4 bytes a pixel, as stb_image gives them. The bytes are held where
// stb_image decoded them (with malloc, stb's default allocator), so the decoded picture is never
// copied whole: a second full-size copy would only raise the peak memory at start.
struct Rgba {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, MallocFree> bytes;

    Rgba(int w, int h, unsigned char* held) : width(w), height(h), bytes(held) {}
    Rgba(int w, int h) : Rgba(w, h, static_cast<unsigned char*>(std::malloc(Size(w, h)))) {
        if (!bytes)
            throw std::bad_alloc();
    }
    static std::size_t Size(int w, int h) { return static_cast<std::size_t>(w) * h * 4; }
    std::size_t size() const { return Size(width, height); }
    unsigned char* data() const { return bytes.get(); }
};

Rgba DecodeRgba(std::string_view png) {
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* decoded =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                              static_cast<int>(png.size()), &width, &height, &channels, 4);
    Rgba picture(width, height, decoded);
    if (!picture.bytes || width <= 0 || height <= 0)
        Broken("PNG");
    return picture;
}

unsigned char PremultipliedChannel(unsigned channel, unsigned alpha) {
    return static_cast<unsigned char>((channel * alpha + 127) / 255);
}

// A premultiplied copy, for the interpolation to weigh colours by alpha.
Rgba Premultiplied(const Rgba& picture) {
    Rgba copy(picture.width, picture.height);
    const unsigned char* from = picture.data();
    unsigned char* to = copy.data();
    for (std::size_t i = 0; i < picture.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c)
            to[i + c] = PremultipliedChannel(from[i + c], from[i + 3]);
        to[i + 3] = from[i + 3];
    }
    return copy;
}

std::uint32_t Bgra(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// One new pixel from its sums of premultiplied red, green, blue and alpha, each weighed by
// overlap, over `area` (the weights' total, on the sums' scale). Straight colours come from the
// sums themselves, not from a rounded premultiplied average, so a faint edge keeps its colour.
std::uint32_t AveragePixel(const std::uint64_t* total, std::uint64_t area, bool premultiplied) {
    std::uint32_t channel[4];
    for (int c = 0; c < 4; ++c)
        channel[c] = static_cast<std::uint32_t>((total[c] + area / 2) / area);
    if (!premultiplied)
        for (int c = 0; c < 3; ++c)
            channel[c] = total[3] == 0 ? 0
                                       : static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                             (total[c] * 255 + total[3] / 2) / total[3], 255));
    return Bgra(channel[0], channel[1], channel[2], channel[3]);
}

// Where source pixel i of `from` falls among `to` new pixels (to ≤ from): measured in units of
// 1/(from·to) of the whole, pixel i spans [i·to, (i+1)·to) and new pixel n spans
// [n·from, (n+1)·from), so the overlaps are exact integers and each new pixel's weights add up
// to `from`. A source pixel overlaps one new pixel, or two when it straddles their border.
struct Share {
    int first = 0;
    std::uint32_t weight = 0; // to `first`; the rest of `to` goes to first + 1
};

std::vector<Share> Shares(int from, int to) {
    std::vector<Share> shares(static_cast<std::size_t>(from));
    for (int i = 0; i < from; ++i) {
        const long long start = static_cast<long long>(i) * to;
        const int first = static_cast<int>(start / from);
        const long long border = static_cast<long long>(first + 1) * from;
        shares[i] = {first, static_cast<std::uint32_t>(std::min<long long>(border - start, to))};
    }
    return shares;
}

// One source row summed into the new row's columns by their overlaps, premultiplied on the way
// without rounding: red, green and blue as colour × alpha, alpha as alpha × 255, so all four
// share one scale and the rounding happens once, in AveragePixel.
void SumRow(const unsigned char* row, const std::vector<Share>& columns, std::uint64_t to,
            std::vector<std::uint64_t>& sums) {
    std::fill(sums.begin(), sums.end(), 0);
    for (std::size_t x = 0; x < columns.size(); ++x) {
        const unsigned char* p = row + x * 4;
        const std::uint64_t a = p[3];
        const std::uint64_t r = p[0] * a, g = p[1] * a, b = p[2] * a, alpha = a * 255;
        const Share share = columns[x];
        std::uint64_t* first = &sums[static_cast<std::size_t>(share.first) * 4];
        const std::uint64_t w = share.weight;
        first[0] += r * w;
        first[1] += g * w;
        first[2] += b * w;
        first[3] += alpha * w;
        if (w < to) {
            const std::uint64_t rest = to - w;
            first[4] += r * rest;
            first[5] += g * rest;
            first[6] += b * rest;
            first[7] += alpha * rest;
        }
    }
}

// Shrinks by averaging area: each new pixel is the average of the source pixels it covers,
// weighed by how much of each it covers, on premultiplied colours (so the colour of transparent
// pixels stays out of the edges). Premultiplying and the reordering into blue, green, red,
// alpha happen in the same pass.
Pixels ShrinkToBgra(const Rgba& picture, int width, int height, bool premultiplied) {
    const std::vector<Share> columns = Shares(picture.width, width);
    const std::vector<Share> rows = Shares(picture.height, height);
    const std::size_t row_size = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint64_t> sums(row_size + 4);
    // Two new rows at a time: the one being filled and the next, which a straddling row reaches.
    std::vector<std::uint64_t> totals(2 * row_size);
    Pixels pixels{width, height,
                  std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    // The weights' total, on the scale SumRow sums at.
    const std::uint64_t area = std::uint64_t{255} * picture.width * picture.height;
    const auto to = static_cast<std::uint64_t>(height);
    int current = 0;
    for (int y = 0; y < picture.height; ++y) {
        SumRow(picture.data() + static_cast<std::size_t>(y) * picture.width * 4, columns,
               static_cast<std::uint64_t>(width), sums);
        const Share share = rows[static_cast<std::size_t>(y)];
        for (std::size_t i = 0; i < row_size; ++i)
            totals[i] += sums[i] * share.weight;
        if (share.weight < to)
            for (std::size_t i = 0; i < row_size; ++i)
                totals[row_size + i] += sums[i] * (to - share.weight);
        const bool done = share.weight < to || y + 1 == picture.height ||
                          rows[static_cast<std::size_t>(y) + 1].first != current;
        if (!done)
            continue;
        std::uint32_t* out = &pixels.data[static_cast<std::size_t>(current) * width];
        for (int x = 0; x < width; ++x)
            out[x] = AveragePixel(&totals[static_cast<std::size_t>(x) * 4], area, premultiplied);
        std::copy(totals.begin() + static_cast<std::ptrdiff_t>(row_size), totals.end(),
                  totals.begin());
        std::fill(totals.begin() + static_cast<std::ptrdiff_t>(row_size), totals.end(), 0);
        ++current;
    }
    return pixels;
}

// Smooth cubic interpolation, for a picture enlarged to its place.
Rgba Enlarge(const Rgba& picture, int width, int height, bool premultiplied) {
    Rgba scaled(width, height);
    if (!stbir_resize_uint8_generic(
            picture.data(), picture.width, picture.height, picture.width * 4, scaled.data(), width,
            height, width * 4, 4, 3, premultiplied ? STBIR_FLAG_ALPHA_PREMULTIPLIED : 0,
            STBIR_EDGE_CLAMP, STBIR_FILTER_CATMULLROM, STBIR_COLORSPACE_LINEAR, nullptr))
        Broken("scale");
    return scaled;
}

// Reorders into blue, green, red, alpha; premultiplies on the way when asked.
Pixels ToBgra(const Rgba& picture, bool premultiply) {
    Pixels pixels{picture.width, picture.height, std::vector<std::uint32_t>(picture.size() / 4)};
    for (std::size_t i = 0; i < pixels.data.size(); ++i) {
        const unsigned char* p = picture.data() + i * 4;
        const unsigned a = p[3];
        pixels.data[i] = premultiply
                             ? Bgra(PremultipliedChannel(p[0], a), PremultipliedChannel(p[1], a),
                                    PremultipliedChannel(p[2], a), a)
                             : Bgra(p[0], p[1], p[2], a);
    }
    return pixels;
}

// The decoded picture at width × height. Colours come premultiplied by alpha when
// `premultiplied` (for blending), straight otherwise (for an icon). Shrinking averages area;
// enlarging interpolates. Either weighs colours by alpha, so the colour of transparent pixels
// stays out of the edges.
Pixels Fit(const Rgba& picture, bool premultiplied, int width, int height) {
    if (width == picture.width && height == picture.height)
        return ToBgra(picture, premultiplied);
    if (width <= picture.width && height <= picture.height)
        return ShrinkToBgra(picture, width, height, premultiplied);
    if (!premultiplied)
        return ToBgra(Enlarge(picture, width, height, false), false);
    return ToBgra(Enlarge(Premultiplied(picture), width, height, true), false);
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

namespace {

IconHandle CreateIcon(const Pixels& pixels) {
    std::uint32_t* bits = nullptr;
    const Bitmap colour = CreateDib(pixels.width, pixels.height, &bits);
    if (!colour)
        throw ToolkitError(texts::icon_not_created);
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
        throw ToolkitError(texts::icon_not_created);
    return icon;
}

} // namespace

Icons CreateIconsFromPng(std::string_view png, Size big, Size small) {
    // Decoded once for both sizes.
    const Rgba picture = DecodeRgba(png);
    Icons icons;
    icons.big = CreateIcon(Fit(picture, false, big.Width, big.Height));
    icons.small = CreateIcon(Fit(picture, false, small.Width, small.Height));
    return icons;
}

void Form::Native::BuildBackground() {
    if (client.Width <= 0 || client.Height <= 0)
        return;
    std::uint32_t* bits = nullptr;
    Bitmap bitmap = CreateDib(client.Width, client.Height, &bits);
    if (!bitmap)
        throw ToolkitError(texts::window_not_drawn);
    std::fill(bits, bits + static_cast<std::size_t>(client.Width) * client.Height,
              Opaque(ColorValue(back_color, COLOR_BTNFACE)));

    const Rectangle place = !picture_png.empty() && zoom
                                ? ZoomRectangle(picture_size, client)
                                : Rectangle{0, 0, picture_size.Width, picture_size.Height};
    if (!picture_png.empty() && place.Width > 0 && place.Height > 0) {
        if (picture_pixels_size != Size{place.Width, place.Height}) {
            Pixels decoded = Fit(DecodeRgba(picture_png), true, place.Width, place.Height);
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
