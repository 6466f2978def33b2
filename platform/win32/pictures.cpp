#include "platform/error.h"
#include "platform/layout.h"
#include "platform/texts.h"
#include "platform/win32/native.h"

#include <wincodec.h>

#include <algorithm>

namespace platform {
namespace {

template <class T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() {
        if (p_)
            p_->Release();
    }
    T** operator&() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }

private:
    T* p_ = nullptr;
};

void Check(HRESULT result, const char* what) {
    if (FAILED(result))
        throw Error(texts::BrokenPicture(what));
}

// Pixels, top row first, 4 bytes each in the order blue, green, red, alpha.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> data;
};

// The Windows Imaging Component's decoding steps, each owning what it made.
class Decoder {
public:
    explicit Decoder(std::string_view png) {
        InitializeCom();
        Check(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IWICImagingFactory, reinterpret_cast<void**>(&factory_)),
              "WIC");
        Check(factory_->CreateStream(&stream_), "stream");
        Check(stream_->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(png.data())),
                                            static_cast<DWORD>(png.size())),
              "stream");
        Check(factory_->CreateDecoderFromStream(stream_.get(), nullptr,
                                                WICDecodeMetadataCacheOnLoad, &decoder_),
              "PNG");
        Check(decoder_->GetFrame(0, &frame_), "PNG");
    }

    // 32-bit BGRA, premultiplied by alpha or straight.
    IWICBitmapSource* Converted(bool premultiplied) {
        Check(factory_->CreateFormatConverter(&converter_), "format");
        Check(converter_->Initialize(
                  frame_.get(),
                  premultiplied ? GUID_WICPixelFormat32bppPBGRA : GUID_WICPixelFormat32bppBGRA,
                  WICBitmapDitherTypeNone, nullptr, 0, WICBitmapPaletteTypeCustom),
              "format");
        return converter_.get();
    }

    // `source` at width × height, or as it is when that is its size already.
    IWICBitmapSource* Scaled(IWICBitmapSource* source, int width, int height) {
        const Size natural = SizeOf(source);
        if (width <= 0 || height <= 0 || natural == Size{width, height})
            return source;
        Check(factory_->CreateBitmapScaler(&scaler_), "scale");
        Check(scaler_->Initialize(source, static_cast<UINT>(width), static_cast<UINT>(height),
                                  WICBitmapInterpolationModeFant),
              "scale");
        return scaler_.get();
    }

    static Size SizeOf(IWICBitmapSource* source) {
        UINT width = 0;
        UINT height = 0;
        Check(source->GetSize(&width, &height), "size");
        return {static_cast<int>(width), static_cast<int>(height)};
    }

    static Pixels Copy(IWICBitmapSource* source) {
        Pixels pixels;
        const Size size = SizeOf(source);
        pixels.width = size.Width;
        pixels.height = size.Height;
        pixels.data.resize(static_cast<std::size_t>(size.Width) * size.Height);
        Check(source->CopyPixels(nullptr, static_cast<UINT>(size.Width) * 4,
                                 static_cast<UINT>(pixels.data.size() * 4),
                                 reinterpret_cast<BYTE*>(pixels.data.data())),
              "pixels");
        return pixels;
    }

private:
    ComPtr<IWICImagingFactory> factory_;
    ComPtr<IWICStream> stream_;
    ComPtr<IWICBitmapDecoder> decoder_;
    ComPtr<IWICBitmapFrameDecode> frame_;
    ComPtr<IWICFormatConverter> converter_;
    ComPtr<IWICBitmapScaler> scaler_;
};

// Decodes a PNG, scaled to width × height when they are not zero. Colours come premultiplied by
// alpha when `premultiplied` (for blending), straight otherwise (for an icon). Scaling after
// premultiplying keeps the colour of transparent pixels out of the edges.
Pixels Decode(std::string_view png, bool premultiplied, int width = 0, int height = 0) {
    Decoder decoder(png);
    return Decoder::Copy(decoder.Scaled(decoder.Converted(premultiplied), width, height));
}

// Premultiplied "over": the picture plus what its transparency lets through, one pixel.
std::uint32_t Over(std::uint32_t picture, std::uint32_t below) {
    const std::uint32_t keep = 255 - (picture >> 24);
    std::uint32_t out = 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t channel =
            ((picture >> shift) & 0xff) + (((below >> shift) & 0xff) * keep + 127) / 255;
        out |= std::min<std::uint32_t>(channel, 255) << shift;
    }
    return out;
}

// Lays `picture` (width × height pixels) over `bits` (a client × client pixel canvas) at `at`,
// leaving out what falls outside the canvas.
void Blend(const std::vector<std::uint32_t>& picture, Size size, Point at, std::uint32_t* bits,
           Size canvas) {
    for (int y = 0; y < size.Height; ++y) {
        const int ty = at.Y + y;
        if (ty < 0 || ty >= canvas.Height)
            continue;
        for (int x = 0; x < size.Width; ++x) {
            const int tx = at.X + x;
            if (tx < 0 || tx >= canvas.Width)
                continue;
            std::uint32_t& below = bits[static_cast<std::size_t>(ty) * canvas.Width + tx];
            below = Over(picture[static_cast<std::size_t>(y) * size.Width + x], below);
        }
    }
}

std::uint32_t Opaque(COLORREF colour) {
    return 0xff000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

} // namespace

Size PngSize(std::string_view png) {
    // WIC decodes the whole picture just to be asked its size. The pixels are checked when the
    // picture is first drawn.
    constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
    if (png.size() < 24 || png.substr(0, 8) != signature || png.substr(12, 4) != "IHDR")
        Check(E_FAIL, "PNG");
    auto number = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(png[i]);
        return value;
    };
    return {number(16), number(20)};
}

IconHandle CreateIconFromPng(std::string_view png, int width, int height) {
    const Pixels pixels = Decode(png, false, width, height);
    std::uint32_t* bits = nullptr;
    const Bitmap colour = CreateDib(pixels.width, pixels.height, &bits);
    if (!colour)
        throw Error(texts::icon_not_created);
    std::copy(pixels.data.begin(), pixels.data.end(), bits);
    // With a 32-bit colour bitmap the alpha channel is the mask; the monochrome mask is still
    // required and may stay all zero. The icon keeps copies of both.
    const Bitmap mask(::CreateBitmap(pixels.width, pixels.height, 1, 1, nullptr));
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour.get();
    info.hbmMask = mask.get();
    IconHandle icon(::CreateIconIndirect(&info));
    if (!icon)
        throw Error(texts::icon_not_created);
    return icon;
}

void Form::Native::BuildBackground() {
    if (client.Width <= 0 || client.Height <= 0)
        return;
    std::uint32_t* bits = nullptr;
    Bitmap bitmap = CreateDib(client.Width, client.Height, &bits);
    if (!bitmap)
        throw Error(texts::window_not_drawn);
    std::fill(bits, bits + static_cast<std::size_t>(client.Width) * client.Height,
              Opaque(ColorValue(back_color, COLOR_BTNFACE)));

    const Rectangle place = !picture_png.empty() && zoom
                                ? ZoomRectangle(picture_size, client)
                                : Rectangle{0, 0, picture_size.Width, picture_size.Height};
    if (!picture_png.empty() && place.Width > 0 && place.Height > 0) {
        if (picture_pixels_size != Size{place.Width, place.Height}) {
            Pixels decoded = Decode(picture_png, true, place.Width, place.Height);
            picture_pixels = std::move(decoded.data);
            picture_pixels_size = {decoded.width, decoded.height};
        }
        Blend(picture_pixels, picture_pixels_size, {place.X, place.Y}, bits, client);
    }

    background_brush.reset(::CreatePatternBrush(bitmap.get()));
    background = std::move(bitmap);
    // The see-through labels paint from the background too.
    if (hwnd)
        ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

} // namespace platform
