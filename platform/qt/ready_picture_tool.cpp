// Build tool: writes a C++ source with a PNG's pixels decoded and scaled, premultiplied ARGB32 as
// the window draws them, registered under the picture's resource name
// (platform/qt/ready_pictures.h). The program then draws the picture at those sizes without
// decoding or scaling it at start-up.
//
//   ready_picture_tool PNG RESOURCE OUTPUT.cpp              the picture at its own size
//   ready_picture_tool PNG RESOURCE OUTPUT.cpp CLIENT...    the picture zoomed into a client
//                                                           area of each CLIENT (e.g. 546x176)
#include "platform/ready_picture_tool.h"
#include "platform/layout.h"
#include "platform/qt/scaling.h"
#include "platform/texts.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

// The sizes the picture is drawn at in each client area, or its own size.
std::vector<QSize> Sizes(QSize own, int argc, char** argv) {
    std::vector<QSize> sizes;
    for (int i = 4; i < argc; ++i) {
        const std::optional<platform::Size> client = platform::ParseToolSize(argv[i]);
        if (!client)
            return {};
        const platform::Rectangle place =
            platform::ZoomRectangle({own.width(), own.height()}, *client);
        sizes.push_back({place.Width, place.Height});
    }
    if (argc == 4)
        sizes.push_back(own);
    return sizes;
}

// A string literal, not a list of numbers: the compiler reads it many times faster.
QByteArray Literal(const QImage& image) {
    QByteArray source;
    const int row_bytes = image.width() * 4;
    for (int y = 0; y < image.height(); ++y) {
        source += "\n    \"";
        const uchar* row = image.constScanLine(y);
        for (int i = 0; i < row_bytes; ++i) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", row[i]);
            source += hex;
        }
        source += '"';
    }
    return source;
}

QByteArray Source(const QImage& image, const std::vector<QSize>& sizes, const char* resource) {
    QByteArray source = "// Made by ready_picture_tool from the picture's PNG; not to be edited.\n"
                        "#include \"platform/qt/ready_pictures.h\"\n\nnamespace {\n";
    const QByteArray own =
        QByteArray::number(image.width()) + ", " + QByteArray::number(image.height());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const QImage scaled =
            sizes[i] == image.size() ? image : platform::ScaledForDrawing(image, sizes[i]);
        const QByteArray name = "pixels" + QByteArray::number(static_cast<int>(i));
        source += "\nalignas(16) const unsigned char " + name + "[] =" + Literal(scaled) +
                  ";\nconst platform::ReadyPicture picture" +
                  QByteArray::number(static_cast<int>(i)) + "(\"" + QByteArray(resource) + "\", " +
                  own + ", " + QByteArray::number(scaled.width()) + ", " +
                  QByteArray::number(scaled.height()) + ", " + name + ");\n";
    }
    return source + "\n} // namespace\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        return std::fprintf(stderr, "usage: %s PNG RESOURCE OUTPUT.cpp [CLIENT...]\n", argv[0]), 2;
    QImageReader reader(QString::fromLocal8Bit(argv[1]), "png");
    QImage image;
    if (!reader.canRead() || !reader.read(&image)) {
        const auto step = reader.error() == QImageReader::UnsupportedFormatError
                              ? platform::texts::PictureStep::Header
                              : platform::texts::PictureStep::Pixels;
        return std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1],
                            platform::texts::BrokenPicture(step).c_str()),
               1;
    }
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const std::vector<QSize> sizes = Sizes(image.size(), argc, argv);
    if (sizes.empty())
        return std::fprintf(stderr, "%s: a client area is given as WIDTHxHEIGHT\n", argv[0]), 2;
    const QByteArray source = Source(image, sizes, argv[2]);
    QFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(source) != source.size())
        return std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]), 1;
    return 0;
}
