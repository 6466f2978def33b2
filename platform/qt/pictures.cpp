#include "platform/error.h"
#include "platform/qt/native.h"
#include "platform/qt/ready_pictures.h"
#include "platform/texts.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QResource>

#include <cstdint>
#include <vector>

namespace platform {
namespace {

struct Ready {
    const char* resource;
    int width, height;
    const unsigned char* pixels;
};

std::vector<Ready>& ReadyPictures() {
    static std::vector<Ready> pictures;
    return pictures;
}

// The build's pixels of exactly these PNG bytes: the resource itself, stored uncompressed, so its
// bytes are the ones the resource manager handed out.
QImage ReadyPixels(std::string_view png) {
    for (const Ready& ready : ReadyPictures()) {
        const QResource resource(QString::fromUtf8(ready.resource));
        if (reinterpret_cast<const char*>(resource.data()) == png.data() &&
            resource.size() == static_cast<qint64>(png.size()) &&
            reinterpret_cast<std::uintptr_t>(ready.pixels) % 4 == 0)
            // Drawn straight from the program's read-only data: no copy.
            return QImage(ready.pixels, ready.width, ready.height,
                          QImage::Format_ARGB32_Premultiplied);
    }
    return {};
}

} // namespace

ReadyPicture::ReadyPicture(const char* resource, int width, int height,
                           const unsigned char* pixels) {
    ReadyPictures().push_back({resource, width, height, pixels});
}

QImage DecodePng(std::string_view png) {
    if (QImage ready = ReadyPixels(png); !ready.isNull())
        return ready;
    // The bytes stay where they are (the program's resources, or the caller's).
    const QByteArray bytes =
        QByteArray::fromRawData(png.data(), static_cast<qsizetype>(png.size()));
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "png");
    QImage image;
    if (!reader.read(&image))
        throw ToolkitError(texts::BrokenPicture(""));
    // Qt decodes a PNG into plain or straight-alpha ARGB32, both of the drawing format's depth:
    // premultiplying in place leaves a single full-size copy of the picture at any time.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

} // namespace platform
