// The floor of the toolkit: an empty Qt window of the program's size, ended on its first frame.
// With --text it shows one line of text, the least a window with words in it costs: Qt loads its
// font database on the first text it lays out.
#include "bench/qt/first_paint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(546, 176);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        (new QLabel(QStringLiteral("Сохранить"), &window))->move(8, 8);
    bench::ExitOnFirstPaint exit_on_first_paint(window);
    window.show();
    application.exec();
    return 1;
}
