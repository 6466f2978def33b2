#include "platform/win32/pictures.h"

#include "platform/error.h"
#include "platform/texts.h"

#include <stb_image.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Decoding the PNGs with stb_image (stb_image.cpp).

namespace platform {
namespace {

std::atomic<int> decoded_pngs{0};

[[noreturn]] void Broken(texts::PictureStep step) {
    throw ToolkitError(texts::BrokenPicture(step));
}

} // namespace

void MallocFree::operator()(unsigned char* bytes) const {
    // stb_image allocates with malloc, its default.
    std::free(bytes);
}

Rgba DecodePng(std::string_view png, Alpha alpha) {
    ++decoded_pngs;
    Rgba picture;
    int channels = 0;
    picture.bytes.reset(stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                              static_cast<int>(png.size()), &picture.width,
                                              &picture.height, &channels, 4));
    if (!picture.bytes || picture.width <= 0 || picture.height <= 0)
        Broken(texts::PictureStep::Pixels);
    if (alpha == Alpha::Premultiplied)
        Premultiply(picture);
    return picture;
}

// Premultiplied by alpha, rounded to the nearest: (t + t / 256) / 256 with t = c × a + 128 is
// c × a / 255 rounded, for every c and a from 0 to 255, without a division. Red and blue, read as
// one little-endian number, each have 16 bits of their own, room for t, and go through together.
void Premultiply(Rgba& picture) {
    if (picture.alpha == Alpha::Premultiplied)
        return;
    unsigned char* const bytes = picture.data();
    const std::size_t size = picture.size();
    for (std::size_t i = 0; i < size; i += 4) {
        std::uint32_t p;
        std::memcpy(&p, bytes + i, 4);
        const std::uint32_t alpha = p >> 24;
        std::uint32_t red_blue = (p & 0x00ff00ffu) * alpha + 0x00800080u;
        red_blue = ((red_blue + ((red_blue >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
        std::uint32_t green = ((p >> 8) & 0xffu) * alpha + 0x80u;
        green = ((green + (green >> 8)) >> 8) & 0xffu;
        p = (alpha << 24) | red_blue | (green << 8);
        std::memcpy(bytes + i, &p, 4);
    }
    picture.alpha = Alpha::Premultiplied;
}

int DecodedPngs() {
    return decoded_pngs;
}

Size PngSize(std::string_view png) {
    // Read from the header alone: the pixels are decoded, and checked, when the picture is
    // first drawn, at the size it is drawn.
    constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
    if (png.size() < 24 || png.substr(0, 8) != signature || png.substr(12, 4) != "IHDR")
        Broken(texts::PictureStep::Header);
    auto big_endian_number = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(png[i]);
        return value;
    };
    return {big_endian_number(16), big_endian_number(20)};
}

} // namespace platform
