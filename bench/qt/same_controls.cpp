// The floor with the same controls: the program's window built straight on Qt Widgets, not
// through platform/ — six editable lists with their items, seven labels and two buttons, with the
// same texts, style, font, colours, places and sizes, but no picture, no icon and no screen-reader
// names. Ended on its first frame, as the program's bench is.
#include "bench/same_controls.h"
#include "bench/qt/first_paint.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>

namespace {

// The size goes along because a string_view need not end in a zero byte; the bytes are read as
// UTF-8, as the Cyrillic texts need.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Sets no place or size: main does that once the text can be measured. With Fill::None the
// background stays unpainted, so whatever lies beneath shows through.
QWidget* MakeLabel(const bench::Piece& piece, QWidget& window) {
    auto* label = new QLabel(&window);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setContentsMargins(0, 0, 0, 0);
    label->setAutoFillBackground(piece.fill != bench::Fill::None);
    if (piece.fill == bench::Fill::White) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
    }
    label->setText(Text(piece.text));
    return label;
}

QWidget* MakeList(const bench::Piece& piece, QWidget& window) {
    auto* box = new QComboBox(&window);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setMaxVisibleItems(8);
    for (std::string_view item : piece.items)
        box->addItem(Text(item));
    // The first item added to an empty box becomes current by itself, so the index is set even
    // when it is -1, for a text that is not among the items. That clears the edit field, which is
    // why setEditText has to come after it.
    const int index = box->findText(Text(piece.text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(index);
    if (index < 0)
        box->setEditText(Text(piece.text));
    return box;
}

QWidget* MakeButton(const bench::Piece& piece, QWidget& window) {
    auto* button = new QPushButton(Text(piece.text), &window);
    button->setAutoDefault(false);
    return button;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral("korvo_settings"));
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    // Set on the window before its children exist; labels with Fill::Window inherit this colour
    // and fill themselves with it.
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Light));
    window.setPalette(palette);

    const QFontMetrics metrics(window.font());
    // With letters 364 wide in all and a line height of 16, the average is (364 / 26 + 1) / 2 = 7,
    // so widths grow by 7/6 and heights by 16/13: the 546 x 176 client area becomes 637 x 217.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const auto scale = [&](bench::Box box) { return bench::Scale(box, letters, metrics.height()); };

    const std::vector<bench::Piece> pieces = bench::SameControls();
    // Filled from the back but indexed like pieces, so first_focus finds its widget here.
    std::vector<QWidget*> widgets(pieces.size());
    // Created bottom first: a later child lies on top.
    for (std::size_t i = pieces.size(); i-- > 0;) {
        const bench::Piece& piece = pieces[i];
        bench::Box at = scale(piece.at);
        if (piece.kind == bench::Kind::Label) {
            widgets[i] = MakeLabel(piece, window);
            // Only a label's position comes from the table; its width and height are measured from
            // the text in its own font.
            const QSize text = QFontMetrics(widgets[i]->font()).size(0, Text(piece.text));
            at.width = text.width();
            at.height = text.height();
        } else {
            widgets[i] = piece.kind == bench::Kind::List ? MakeList(piece, window)
                                                         : MakeButton(piece, window);
        }
        widgets[i]->setGeometry(at.x, at.y, at.width, at.height);
    }
    const bench::Box client = scale({0, 0, bench::client_width, bench::client_height});
    window.setFixedSize(client.width, client.height);

    // Installed before show, so the first paint event cannot be missed.
    bench::ExitOnFirstPaint exit_on_first_paint(window);
    window.show();
    window.activateWindow();
    // The cast holds only while the piece at first_focus is a List; index 7 is water's.
    auto* focus = static_cast<QComboBox*>(widgets[bench::first_focus]);
    focus->setFocus(Qt::TabFocusReason);
    focus->lineEdit()->selectAll();
    application.exec();
    // Reached only if the event loop ends before a frame is out; the filter ends the process with
    // 0.
    return 1;
}
