#pragma once

// Pictures the build has already decoded and scaled: a PNG resource's pixels at the sizes the
// window draws it at the commonest cells, premultiplied ARGB32 in this machine's byte order, as
// the window draws them. The build writes one source file per picture
// (platform/qt/ready_picture_tool.cpp); its static objects register the pixels under the
// resource's name (Image::resource), and the PNG stays in the resources as it is.

namespace platform {

struct ReadyPicture {
    // The picture `resource`, whose PNG is png_width × png_height, at width × height: `pixels`
    // holds width × height 32-bit pixels, 4-byte aligned, for the program's life.
    ReadyPicture(const char* resource, int png_width, int png_height, int width, int height,
                 const unsigned char* pixels);
};

} // namespace platform
