/*
 * Writes pictures one after another into a byte string and finds one by size, walking from header
 * to header, so writer and reader must agree on the layout.
 */
#include "platform/win32/ready_pictures.h"

namespace platform {
namespace {

constexpr std::size_t header = 8;

std::uint32_t LittleEndianNumber(const char* bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

void AppendLittleEndian(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xffu);
}

} // namespace

ReadyPixels FindReadySize(std::string_view prepared, Size size) {
    while (prepared.size() >= header) {
        const std::uint32_t width = LittleEndianNumber(prepared.data());
        const std::uint32_t height = LittleEndianNumber(prepared.data() + 4);
        // A 2 by 1 picture has 8 bytes of pixels, so the next header starts 16 bytes on.
        const std::size_t bytes = std::size_t{width} * height * 4;
        // The loop condition keeps this subtraction from wrapping; a record cut short ends the
        // search.
        if (bytes > prepared.size() - header)
            break;
        // The first match wins, and its pointer is valid only while the bytes behind `prepared`
        // are.
        if (static_cast<int>(width) == size.Width && static_cast<int>(height) == size.Height)
            return {size, reinterpret_cast<const unsigned char*>(prepared.data() + header)};
        prepared.remove_prefix(header + bytes);
    }
    return {};
}

void AppendReady(std::string& prepared, const Pixels& pixels) {
    AppendLittleEndian(prepared, static_cast<std::uint32_t>(pixels.size.Width));
    AppendLittleEndian(prepared, static_cast<std::uint32_t>(pixels.size.Height));
    // Least significant byte first, 0xAARRGGBB becomes blue, green, red, alpha, whatever the
    // building machine's byte order.
    for (std::uint32_t pixel : pixels.data)
        AppendLittleEndian(prepared, pixel);
}

} // namespace platform
