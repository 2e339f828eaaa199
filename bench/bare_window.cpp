// The start-up benchmark's reference: the least a Qt Widgets program does to show a window of the
// program's size, ending once its first frame is painted.
#include "shell/after_paint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Library")));
    window.resize(1280, 800);
    qf::exitAfterNextPaint(window);
    window.show();
    return app.exec();
}
