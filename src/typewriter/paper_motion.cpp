/*
 * Implements timed value motions: one steady clock shared by every caller, CSS-style cubic-bezier
 * easing curves, and Motion, which stores only its start and works its value out whenever it is
 * read.
 */
#include "typewriter/paper_motion.h"

#include <QElapsedTimer>
#include <QPointF>

#include <algorithm>

namespace qf {

MotionClock steadyClock() {
    return [] {
        // The timer is a function-local static started on first use, so every clock steadyClock
        // hands out counts from the same origin.
        static QElapsedTimer timer = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return timer.elapsed();
    };
}

QEasingCurve cubicBezier(double x1, double y1, double x2, double y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The curve runs from (0, 0) to a fixed end at (1, 1); the four arguments are its two control
    // points.
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

void Motion::start(double from, double to, qint64 startMs, int durationMs, const QEasingCurve &curve) {
    m_from = from;
    m_to = to;
    m_start = startMs;
    m_duration = durationMs;
    m_curve = curve;
}

void Motion::stopAt(double value) {
    m_from = m_to = value;
    m_duration = 0;
}

double Motion::valueAt(qint64 nowMs) const {
    if (!runningAt(nowMs)) return m_to;
    // Progress is clamped at 0 before the start, so a delayed motion holds at `from`; start 1000,
    // duration 280, now 1140 gives p = 0.5.
    const double p = std::max<qint64>(0, nowMs - m_start) / double(m_duration);
    return m_from + (m_to - m_from) * m_curve.valueForProgress(p);
}

} // namespace qf
