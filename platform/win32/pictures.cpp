#include "platform/win32/pictures.h"

#include "platform/error.h"
#include "platform/texts.h"

#include <stb_image.h>

#include <atomic>
#include <cstdlib>

// Decoding the PNGs with stb_image (stb_image.cpp).

namespace platform {
namespace {

std::atomic<int> decoded_pngs{0};

[[noreturn]] void Broken(const char* step) {
    throw ToolkitError(texts::BrokenPicture(step));
}

} // namespace

void MallocFree::operator()(unsigned char* bytes) const {
    // stb_image allocates with malloc, its default.
    std::free(bytes);
}

Rgba DecodePng(std::string_view png) {
    ++decoded_pngs;
    Rgba picture;
    int channels = 0;
    picture.bytes.reset(stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                              static_cast<int>(png.size()), &picture.width,
                                              &picture.height, &channels, 4));
    if (!picture.bytes || picture.width <= 0 || picture.height <= 0)
        Broken("PNG");
    return picture;
}

int DecodedPngs() {
    return decoded_pngs;
}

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

} // namespace platform
