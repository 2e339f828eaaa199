// The benchmarks' reference: the least a Qt Widgets program does to show a window of the program's size. It
// ends once its first frame is painted (the start-up benchmark times it so); with `--stay` it stays open, left
// alone, until it is ended (the idle benchmark measures it so).
#include "shell/after_paint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Library")));
    window.resize(1280, 800);
    if (!QCoreApplication::arguments().contains(QStringLiteral("--stay"))) qf::exitAfterNextPaint(window);
    window.show();
    return app.exec();
}
