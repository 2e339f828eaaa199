#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace qf {

// Ends the program once `window` has painted its next frame, writing "painted" to stdout the moment the frame is
// out, so that a start-up benchmark can time a whole start in a process of its own.
inline void exitAfterNextPaint(QWidget &window) {
    class Watch : public QObject {
    public:
        explicit Watch(QWidget &window) : QObject(&window), m_window(window) {}

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override {
            if (event->type() != QEvent::Paint || !watched->isWidgetType() ||
                static_cast<QWidget *>(watched)->window() != &m_window)
                return false;
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued: the frame reaches the screen when the paint that is under way ends.
            QTimer::singleShot(0, [] {
                std::puts("painted");
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
            return false;
        }

    private:
        QWidget &m_window;
    };
    QCoreApplication::instance()->installEventFilter(new Watch(window));
}

} // namespace qf
