#pragma once

#include <QMainWindow>

namespace qf {

// The program's one window. It opens at 1280 x 800, never shrinks below 900 x 600, and shows
// whatever screen the frame puts into it; on its own it is the bare desk. F11 turns full screen on
// and off on every screen.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    static constexpr QSize startSize{1280, 800};
    static constexpr QSize minimumInnerSize{900, 600};

    // Full screen and back to the state before it (maximised or not).
    void toggleFullScreen();
    // A later start asked for the program: the window is shown, raised and given the focus.
    void comeForward();
};

} // namespace qf
