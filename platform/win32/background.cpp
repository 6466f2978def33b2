#include "platform/error.h"
#include "platform/layout.h"
#include "platform/texts.h"
#include "platform/win32/native.h"
#include "platform/win32/ready_pictures.h"

#include <algorithm>
#include <array>
#include <cstring>

// The form's background: its colour, and the picture laid over it once, off screen, for the part
// of the client area it covers. Only that part is kept as pixels; the colour around it is filled
// as the window paints, so a full-window canvas (and a brush made from it) is never needed.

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
// alpha, at any alignment) over opaque `colour` into `bits`, a canvas whose corner lies at `at` in
// the picture, leaving out what falls outside the canvas; every pixel of the canvas the picture
// covers is written. Each pixel is the picture's plus what its transparency lets
// through of the colour; with no channel above alpha, no sum can pass 255 and carry into the next.
void Blend(const unsigned char* picture, Size size, Point at, std::uint32_t colour,
           std::uint32_t* bits, Size canvas) {
    const std::array<std::uint32_t, 256> through = ShowingThrough(colour);
    const int left = std::max(0, at.X);
    const int right = std::min(size.Width, at.X + canvas.Width);
    for (int y = std::max(0, at.Y); y < std::min(size.Height, at.Y + canvas.Height); ++y) {
        const unsigned char* from = picture + (static_cast<std::size_t>(y) * size.Width + left) * 4;
        std::uint32_t* to =
            bits + static_cast<std::size_t>(y - at.Y) * canvas.Width + (left - at.X);
        for (int x = left; x < right; ++x, from += 4) {
            std::uint32_t pixel;
            std::memcpy(&pixel, from, 4);
            *to++ = 0xff000000u | ((pixel & 0xffffffu) + through[pixel >> 24]);
        }
    }
}

// Fills what of `area` lies outside `hole` with `brush`: up to four bands around it.
void FillAround(HDC dc, const RECT& area, const RECT& hole, HBRUSH brush) {
    const RECT bands[] = {
        {area.left, area.top, area.right, hole.top},
        {area.left, hole.bottom, area.right, area.bottom},
        {area.left, std::max(area.top, hole.top), hole.left, std::min(area.bottom, hole.bottom)},
        {hole.right, std::max(area.top, hole.top), area.right, std::min(area.bottom, hole.bottom)},
    };
    for (const RECT& band : bands)
        if (band.left < band.right && band.top < band.bottom)
            ::FillRect(dc, &band, brush);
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
    const COLORREF colour = ColorValue(back_color, COLOR_BTNFACE);
    const Size own = picture.OwnSize();
    const Rectangle place =
        zoom ? ZoomRectangle(own, client) : Rectangle{0, 0, own.Width, own.Height};
    // What of the picture falls inside the client area.
    const Rectangle shown{std::max(0, place.X), std::max(0, place.Y),
                          std::min(client.Width, place.X + place.Width) - std::max(0, place.X),
                          std::min(client.Height, place.Y + place.Height) - std::max(0, place.Y)};
    const bool visible = !picture.Empty() && shown.Width > 0 && shown.Height > 0;
    // Each layout pass sizes the form again; what is drawn for the same picture, place and colour
    // stays right.
    if (backdrop.drawn && backdrop.colour == colour && backdrop.place == shown &&
        static_cast<bool>(backdrop.bitmap) == visible)
        return;

    Backdrop drawn{Bitmap(), shown, colour, true};
    if (visible) {
        std::uint32_t* bits = nullptr;
        drawn.bitmap = CreateDib(shown.Width, shown.Height, &bits);
        if (!drawn.bitmap)
            throw ToolkitError(texts::window_not_drawn);
        const Size size{place.Width, place.Height};
        Blend(picture.At(size), size, {shown.X - place.X, shown.Y - place.Y}, Opaque(colour), bits,
              {shown.Width, shown.Height});
    }
    backdrop = std::move(drawn);
    // The see-through labels paint from the background too.
    if (hwnd)
        ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void Form::Native::PaintBackground(HDC dc, const RECT& area, POINT origin) const {
    const HBRUSH colour = ColorBrush(back_color, COLOR_BTNFACE);
    const Rectangle& shown = backdrop.place;
    const RECT picture{shown.X - origin.x, shown.Y - origin.y, shown.X + shown.Width - origin.x,
                       shown.Y + shown.Height - origin.y};
    RECT overlap;
    if (!backdrop.bitmap || !::IntersectRect(&overlap, &picture, &area)) {
        ::FillRect(dc, &area, colour);
        return;
    }
    // Each pixel is painted once, the picture's straight from its own pixels: no flicker.
    FillAround(dc, area, overlap, colour);
    const MemoryDc memory(::CreateCompatibleDC(dc));
    const Selection selected(memory.get(), backdrop.bitmap.get());
    ::BitBlt(dc, overlap.left, overlap.top, overlap.right - overlap.left,
             overlap.bottom - overlap.top, memory.get(), overlap.left - picture.left,
             overlap.top - picture.top, SRCCOPY);
}

} // namespace platform
