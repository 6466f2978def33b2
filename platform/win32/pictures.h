#pragma once

// The window's pictures as plain pixels: the PNG decoded, then scaled to the size it is drawn at.
// Standard C++ and stb alone, no <windows.h>: the build runs this very code on the machine that
// builds (ready_picture_tool.cpp) to prepare the pixels the program draws at start-up.

#include "platform/geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

struct MallocFree {
    void operator()(unsigned char* bytes) const;
};

// Colours premultiplied by alpha, for laying the picture over the window; or straight, as an
// icon's colour bitmap takes them.
enum class Alpha { Premultiplied, Straight };

// Red, green, blue, alpha: 4 bytes a pixel, top row first, as the PNG decoder gives them. The
// bytes stay where the decoder put them: a second full-size copy would only raise the peak memory.
struct Rgba {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, MallocFree> bytes;
    Alpha alpha = Alpha::Straight;

    std::size_t size() const { return static_cast<std::size_t>(width) * height * 4; }
    unsigned char* data() const { return bytes.get(); }
};

// The PNG's pixels, their colours as `alpha` asks. Throws ToolkitError naming the step that failed.
Rgba DecodePng(std::string_view png, Alpha alpha);
// Makes straight colours premultiplied, in place; premultiplied ones stay as they are.
void Premultiply(Rgba& picture);
// How many PNGs this process has decoded so far: what start-up spends on its pictures shows here.
int DecodedPngs();
// The size the PNG declares in its header, without decoding it. Throws as DecodePng does.
Size PngSize(std::string_view png);

// Pixels top row first, each 0xAARRGGBB: in memory blue, green, red, alpha, as a 32-bit DIB
// holds them.
struct Pixels {
    Size size;
    std::vector<std::uint32_t> data;
};

// The picture at `size`: each new pixel the average of the source pixels it covers, weighed by how
// much of each it covers, where it shrinks; a smooth cubic curve where it grows. Either way colours
// are weighed by alpha, so the colour of transparent pixels stays out of the edges. The colours
// stay premultiplied or straight, as the picture's are; the picture itself stays as it is, so one
// decoded picture serves every size.
Pixels Scale(const Rgba& picture, Size size);

} // namespace platform
