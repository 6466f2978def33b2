#pragma once

// Pictures the build has already decoded: the pixels of a PNG resource, premultiplied ARGB32 in
// this machine's byte order, as the window draws them. The build writes one source file per
// picture (platform/qt/ready_picture_tool.cpp), and its static object registers the pixels under
// the resource's path; the PNG stays in the resources as it is.

namespace platform {

struct ReadyPicture {
    // `pixels` holds width × height 32-bit pixels, 4-byte aligned, for the program's life.
    ReadyPicture(const char* resource, int width, int height, const unsigned char* pixels);
};

} // namespace platform
