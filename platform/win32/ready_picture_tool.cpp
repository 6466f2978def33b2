// Build tool, run on the machine that builds: prepares the pixels of one of the program's PNGs at
// the sizes the window draws it at the design cell, with the program's own decoding and scaling
// (platform/win32/ready_pictures.h), so that they are the very pixels the program would make.
//
//   ready_picture_tool PNG OUTPUT background CLIENT   the background zoomed into a client area
//                                                     of CLIENT (e.g. 546x176), premultiplied
//   ready_picture_tool PNG OUTPUT icon SIZE...        icons of each SIZE (e.g. 32x32), straight
#include "platform/ready_picture_tool.h"
#include "platform/error.h"
#include "platform/layout.h"
#include "platform/win32/ready_pictures.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using platform::Size;

Size ParseSize(const std::string& text) {
    if (const std::optional<Size> size = platform::ParseToolSize(text))
        return *size;
    throw std::runtime_error("not a size: " + text);
}

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof())
        throw std::runtime_error(std::string("cannot read ") + path);
    return bytes;
}

// The sizes to prepare and how: for a background, where zooming puts it in the client area.
std::vector<Size> Sizes(const std::string& png, const std::vector<std::string>& arguments,
                        bool background) {
    std::vector<Size> sizes;
    if (background) {
        const platform::Rectangle place =
            platform::ZoomRectangle(platform::PngSize(png), ParseSize(arguments.at(0)));
        sizes.push_back({place.Width, place.Height});
    } else {
        for (const std::string& argument : arguments)
            sizes.push_back(ParseSize(argument));
    }
    return sizes;
}

// Decoded once for all sizes, as the program decodes it once for both icons.
std::string Prepare(const std::string& png, const std::vector<Size>& sizes, bool background) {
    const platform::Rgba picture = platform::DecodePng(
        png, background ? platform::Alpha::Premultiplied : platform::Alpha::Straight);
    std::string prepared;
    for (const Size& size : sizes)
        platform::AppendReady(prepared, platform::Scale(picture, size));
    return prepared;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + std::min(argc, 4), argv + argc);
    const std::string kind = argc >= 4 ? argv[3] : "";
    if (argc < 5 || (kind != "background" && kind != "icon") ||
        (kind == "background" && argc != 5)) {
        std::fprintf(stderr, "usage: %s PNG OUTPUT background CLIENT | icon SIZE...\n", argv[0]);
        return 2;
    }
    try {
        const std::string png = ReadFile(argv[1]);
        const bool background = kind == "background";
        const std::string prepared = Prepare(png, Sizes(png, arguments, background), background);
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(prepared.data(), static_cast<std::streamsize>(prepared.size()));
        if (!out.flush())
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], error.what());
        return 1;
    }
    return 0;
}
