#include "platform/error.h"
#include "platform/layout.h"
#include "platform/texts.h"
#include "platform/win32/native.h"
#include "platform/win32/ready_pictures.h"

#include <algorithm>
#include <array>
#include <cstring>

// The form's background: its colour with the picture laid over it, painted once off screen.

namespace platform {
namespace {

// What of `colour` shows through a premultiplied pixel of each alpha: its red, green and blue
// times 255 − alpha, over 255, rounded.
std::array<std::uint32_t, 256> ShowingThrough(std::uint32_t colour) {
    std::array<std::uint32_t, 256> through{};
    for (std::uint32_t alpha = 0; alpha < 256; ++alpha)
        for (int shift = 0; shift < 24; shift += 8)
            through[alpha] |= ((((colour >> shift) & 0xff) * (255 - alpha) + 127) / 255) << shift;
    return through;
}

// Lays `picture` (size.Width × size.Height premultiplied pixels, 0xAARRGGBB, no colour above its
// alpha, at any alignment) "over" `bits`, a canvas all of opaque `colour`, at `at`, leaving out
// what falls outside the canvas. Each pixel is the picture's plus what its transparency lets
// through of the colour; with no channel above alpha, no sum can pass 255 and carry into the next.
void Blend(const unsigned char* picture, Size size, Point at, std::uint32_t colour,
           std::uint32_t* bits, Size canvas) {
    const std::array<std::uint32_t, 256> through = ShowingThrough(colour);
    const int left = std::max(0, -at.X);
    const int right = std::min(size.Width, canvas.Width - at.X);
    for (int y = std::max(0, -at.Y); y < std::min(size.Height, canvas.Height - at.Y); ++y) {
        const unsigned char* from = picture + (static_cast<std::size_t>(y) * size.Width + left) * 4;
        std::uint32_t* to = bits + static_cast<std::size_t>(at.Y + y) * canvas.Width + at.X + left;
        for (int x = left; x < right; ++x, from += 4) {
            std::uint32_t pixel;
            std::memcpy(&pixel, from, 4);
            *to++ = 0xff000000u | ((pixel & 0xffffffu) + through[pixel >> 24]);
        }
    }
}

// The canvas all in `colour`: its first row pixel by pixel, the others copied from it whole.
void Fill(std::uint32_t* bits, Size canvas, std::uint32_t colour) {
    const auto row = static_cast<std::size_t>(canvas.Width);
    std::fill(bits, bits + row, colour);
    for (int y = 1; y < canvas.Height; ++y)
        std::memcpy(bits + static_cast<std::size_t>(y) * row, bits, row * 4);
}

std::uint32_t Opaque(COLORREF colour) {
    return 0xff000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

} // namespace

Picture::Picture(std::string_view png, const std::string& resource)
    : png_(png), resource_(resource), own_size_(png.empty() ? Size{} : PngSize(png)) {}

const unsigned char* Picture::At(Size size) {
    if (drawn_size_ != size || (!ready_ && scaled_.empty())) {
        scaled_ = {};
        ready_ = FindReadyPixels(resource_, size).bgra;
        if (!ready_)
            scaled_ = Scale(DecodePng(png_, Alpha::Premultiplied), size).data;
        drawn_size_ = size;
    }
    return ready_ ? ready_ : reinterpret_cast<const unsigned char*>(scaled_.data());
}

void Form::Native::BuildBackground() {
    if (client.Width <= 0 || client.Height <= 0)
        return;
    std::uint32_t* bits = nullptr;
    Bitmap bitmap = CreateDib(client.Width, client.Height, &bits);
    if (!bitmap)
        throw ToolkitError(texts::window_not_drawn);
    const std::uint32_t colour = Opaque(ColorValue(back_color, COLOR_BTNFACE));
    Fill(bits, client, colour);

    const Size own = picture.OwnSize();
    const Rectangle place =
        zoom ? ZoomRectangle(own, client) : Rectangle{0, 0, own.Width, own.Height};
    if (!picture.Empty() && place.Width > 0 && place.Height > 0) {
        const Size size{place.Width, place.Height};
        Blend(picture.At(size), size, {place.X, place.Y}, colour, bits, client);
    }

    background_brush.reset(::CreatePatternBrush(bitmap.get()));
    background = std::move(bitmap);
    // The see-through labels paint from the background too.
    if (hwnd)
        ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

} // namespace platform
