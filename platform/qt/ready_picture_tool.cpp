// Build tool: writes a C++ source with a PNG's pixels decoded, premultiplied ARGB32 as the window
// draws them, registered under the PNG's resource path (platform/qt/ready_pictures.h). The program
// then draws the picture without decoding it at start-up.
//
//   ready_picture_tool PNG RESOURCE-PATH OUTPUT.cpp
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4)
        return std::fprintf(stderr, "usage: %s PNG RESOURCE-PATH OUTPUT.cpp\n", argv[0]), 2;
    QImageReader reader(QString::fromLocal8Bit(argv[1]), "png");
    QImage image;
    if (!reader.read(&image))
        return std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1],
                            qPrintable(reader.errorString())),
               1;
    image.convertTo(QImage::Format_ARGB32_Premultiplied);

    // A string literal, not a list of numbers: the compiler reads it many times faster.
    QByteArray source = "// Made by ready_picture_tool from the picture's PNG; not to be edited.\n"
                        "#include \"platform/qt/ready_pictures.h\"\n\nnamespace {\n\n"
                        "alignas(16) const unsigned char pixels[] =";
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
    source += ";\n\nconst platform::ReadyPicture picture(\"" + QByteArray(argv[2]) + "\", " +
              QByteArray::number(image.width()) + ", " + QByteArray::number(image.height()) +
              ", pixels);\n\n} // namespace\n";
    QFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(source) != source.size())
        return std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]), 1;
    return 0;
}
