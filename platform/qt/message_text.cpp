#include "platform/qt/message_text.h"

#include "platform/layout.h"
#include "platform/qt/native.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace platform {

void SetMessageText(QMessageBox& box, const std::string& text) {
    // The label that shows the text is the box's own; its font may be the style's choice.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QFontMetrics metrics(label ? label->font() : box.font());
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int screen_width = screen ? screen->availableGeometry().width() : 640;
    const std::string shown =
        BreakLongWords(text, MessageLineWidth(screen_width), [&](const std::string& part) {
            return metrics.horizontalAdvance(ToQt(part));
        });
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQt(shown));
    if (label && shown != text)
        label->setAccessibleName(ToQt(text));
}

} // namespace platform
