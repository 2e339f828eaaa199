#include "shell/main_window.h"

#include "shell/app_icon.h"

#include <QWidget>

namespace qf {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("quirefold"));
    setWindowIcon(appIcon());
    setMinimumSize(minimumInnerSize);
    resize(startSize);
    auto *desk = new QWidget(this);
    desk->setObjectName(QStringLiteral("desk"));
    desk->setAutoFillBackground(true);
    QPalette palette = desk->palette();
    palette.setColor(QPalette::Window, QColor(0x2a, 0x24, 0x1c));
    desk->setPalette(palette);
    setCentralWidget(desk);
}

} // namespace qf
