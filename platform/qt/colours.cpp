#include "platform/contrast.h"
#include "platform/qt/native.h"

#include <QApplication>
#include <QPalette>

namespace platform {

QColor ToQt(Color color) {
    switch (color) {
    case Color::White:
        return Qt::white;
    case Color::Black:
        return Qt::black;
    case Color::ButtonHighlight:
        // The light edge of a raised button in the style's palette: white in the classic look.
        return QApplication::palette().color(QPalette::Light);
    case Color::Default:
    case Color::Transparent:
        break;
    }
    return {};
}

QColor ReadableOn(const QColor& text, const QColor& back) {
    const auto rgb = [](const QColor& colour) {
        return Rgb{static_cast<std::uint8_t>(colour.red()),
                   static_cast<std::uint8_t>(colour.green()),
                   static_cast<std::uint8_t>(colour.blue())};
    };
    const Rgb readable = ReadableText(rgb(text), rgb(back));
    return {readable.red, readable.green, readable.blue};
}

} // namespace platform
