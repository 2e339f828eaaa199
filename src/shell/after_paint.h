#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <functional>

namespace qf {

// Runs `then` once `window` has painted its next frame: work the first screen does not need waits
// until the screen stands.
inline void afterNextPaint(QWidget &window, std::function<void()> then) {
    class Watch : public QObject {
    public:
        Watch(QWidget &window, std::function<void()> then) : QObject(&window), m_window(window), m_then(std::move(then)) {}

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override {
            if (event->type() != QEvent::Paint || !watched->isWidgetType() ||
                static_cast<QWidget *>(watched)->window() != &m_window)
                return false;
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued: the frame reaches the screen when the paint that is under way ends.
            QTimer::singleShot(0, this, [this] {
                m_then();
                deleteLater();
            });
            return false;
        }

    private:
        QWidget &m_window;
        std::function<void()> m_then;
    };
    QCoreApplication::instance()->installEventFilter(new Watch(window, std::move(then)));
}

// For start-up benchmarks: ends the program once `window` has painted its next frame, writing "painted"
// and the processor time the process has used until then, all threads, in milliseconds, to stdout the
// moment the frame is out, so that a whole start can be timed in a process of its own.
inline void exitAfterNextPaint(QWidget &window) {
    afterNextPaint(window, [] {
        timespec used{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
        std::printf("painted %.3f\n", double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

} // namespace qf
