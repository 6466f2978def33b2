#include "platform/error.h"
#include "platform/qt/native.h"
#include "platform/texts.h"

namespace platform {

QImage DecodePng(std::string_view png) {
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                            static_cast<int>(png.size()), "PNG"))
        throw ToolkitError(texts::BrokenPicture(""));
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace platform
