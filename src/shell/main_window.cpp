/*
 * Sets the window's title and sizes, and installs a dark, filled desk widget as its central
 * content. It also adds an F11 action that flips the full-screen flag of the window state.
 * comeForward restores a minimised window before showing, raising and activating it.
 */
#include "shell/main_window.h"

#include <QAction>
#include <QWidget>

namespace qf {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("quirefold"));
    setMinimumSize(minimumInnerSize);
    resize(startSize);
    auto *desk = new QWidget(this);
    desk->setObjectName(QStringLiteral("desk"));
    // Auto-fill makes the palette's Window colour actually paint behind the desk.
    desk->setAutoFillBackground(true);
    QPalette palette = desk->palette();
    palette.setColor(QPalette::Window, QColor(0x2a, 0x24, 0x1c));
    desk->setPalette(palette);
    setCentralWidget(desk);

    // An action of the window, so the key works whichever widget has the focus.
    auto *fullScreen = new QAction(QStringLiteral("Full screen"), this);
    fullScreen->setShortcut(Qt::Key_F11);
    connect(fullScreen, &QAction::triggered, this, &MainWindow::toggleFullScreen);
    addAction(fullScreen);
}

// XOR flips only the full-screen bit, so a maximised flag set before full screen comes back with
// it.
void MainWindow::toggleFullScreen() { setWindowState(windowState() ^ Qt::WindowFullScreen); }

void MainWindow::comeForward() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

} // namespace qf
