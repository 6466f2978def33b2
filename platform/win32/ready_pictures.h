#pragma once

// Pixels the build made from the program's own PNGs (ready_picture_tool.cpp) with the program's
// own decoding and scaling, at the sizes nearly every Windows machine draws: start-up there
// decodes and scales nothing. They are plain data resources, named after their picture's
// resource (Image::resource), beside the PNGs, which stay as they are. One holds its picture at
// one or more sizes, one after another, each as its width and height (4 bytes each, least
// significant first) followed by its pixels as Pixels holds them, 4 bytes each.

#include "platform/win32/pictures.h"

#include <string>
#include <string_view>

namespace platform {

struct ReadyPixels {
    Size size;
    // width × height pixels, in memory blue, green, red, alpha; null when there are none.
    const unsigned char* bgra = nullptr;
};

// The pixels at `size` among `prepared`; none when it holds no picture of that size.
ReadyPixels FindReadySize(std::string_view prepared, Size size);
// `pixels` written at the end of `prepared`, for the build.
void AppendReady(std::string& prepared, const Pixels& pixels);

// The build's pixels of the program's picture `resource` at `size`, read where they lie in the
// program's resources; none for any other picture or size (resources.cpp).
ReadyPixels FindReadyPixels(const std::string& resource, Size size);

} // namespace platform
