#include "platform/error.h"
#include "platform/qt/native.h"
#include "platform/qt/ready_pictures.h"
#include "platform/qt/scaling.h"
#include "platform/texts.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <atomic>
#include <vector>

namespace platform {
namespace {

struct Ready {
    std::string resource;
    QSize png; // the PNG's own size
    QSize size;
    const unsigned char* pixels;
};

std::vector<Ready>& ReadyPictures() {
    static std::vector<Ready> pictures;
    return pictures;
}

std::atomic<int> decoded_pngs{0};

// The build's pixels of the program's picture `resource` at `size`, or at any size for an
// invalid one; null for any other picture or size.
const Ready* FindReady(const std::string& resource, QSize size) {
    if (resource.empty())
        return nullptr;
    for (const Ready& ready : ReadyPictures())
        if (ready.resource == resource && (!size.isValid() || ready.size == size))
            return &ready;
    return nullptr;
}

// Null when the bytes are not a PNG; `failed` then says which step failed.
QImage TryDecodePng(std::string_view png, texts::PictureStep* failed = nullptr) {
    ++decoded_pngs;
    // The bytes stay where they are (the program's resources, or the caller's).
    const QByteArray bytes =
        QByteArray::fromRawData(png.data(), static_cast<qsizetype>(png.size()));
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "png");
    QImage image;
    if (!reader.canRead() || !reader.read(&image)) {
        if (failed)
            *failed = reader.error() == QImageReader::UnsupportedFormatError
                          ? texts::PictureStep::Header
                          : texts::PictureStep::Pixels;
        return {};
    }
    // Qt decodes a PNG into plain or straight-alpha ARGB32, both of the drawing format's depth:
    // premultiplying in place leaves a single full-size copy of the picture at any time.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

} // namespace

ReadyPicture::ReadyPicture(const char* resource, int png_width, int png_height, int width,
                           int height, const unsigned char* pixels) {
    ReadyPictures().push_back({resource, {png_width, png_height}, {width, height}, pixels});
}

int DecodedPngs() {
    return decoded_pngs;
}

QImage DecodePng(std::string_view png) {
    texts::PictureStep failed = texts::PictureStep::Pixels;
    QImage image = TryDecodePng(png, &failed);
    if (image.isNull())
        throw ToolkitError(texts::BrokenPicture(failed));
    return image;
}

Picture::Picture(std::string_view png, const std::string& resource)
    : png_(png), resource_(resource) {
    if (const Ready* ready = FindReady(resource_, {}))
        own_size_ = ready->png;
    else {
        whole_ = DecodePng(png_);
        own_size_ = whole_.size();
    }
}

const QImage& Picture::At(QSize size) {
    if (!drawn_.isNull() && drawn_.size() == size)
        return drawn_;
    if (const Ready* ready = FindReady(resource_, size)) {
        // Drawn straight from the program's read-only data: no copy.
        drawn_ =
            QImage(ready->pixels, size.width(), size.height(), QImage::Format_ARGB32_Premultiplied);
        return drawn_;
    }
    // Only the program's own PNG comes here undecoded, and the build has decoded it already:
    // what could fail now is memory, and the window is then drawn without its picture.
    if (whole_.isNull())
        whole_ = TryDecodePng(png_);
    drawn_ = whole_.isNull() || whole_.size() == size ? whole_ : ScaledForDrawing(whole_, size);
    return drawn_;
}

} // namespace platform
