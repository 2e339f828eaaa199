#pragma once

#include <QEasingCurve>
#include <QtGlobal>

#include <functional>

namespace qf {

// Milliseconds on a steady clock. Views take one so tests can drive their motions without waiting.
using MotionClock = std::function<qint64()>;
MotionClock steadyClock();

// cubic-bezier(x1, y1, x2, y2) as an easing curve.
QEasingCurve cubicBezier(double x1, double y1, double x2, double y2);

// One value travelling from `from` to `to` over a fixed time along an easing curve. It is read
// at any moment, so a later motion can take over from wherever this one is shown.
class Motion {
public:
    void start(double from, double to, qint64 startMs, int durationMs, const QEasingCurve &curve);
    void stopAt(double value); // no motion; the value rests at `value`

    double valueAt(qint64 nowMs) const;
    bool runningAt(qint64 nowMs) const { return nowMs < m_start + m_duration; }
    double target() const { return m_to; }

private:
    double m_from = 0;
    double m_to = 0;
    qint64 m_start = 0;
    int m_duration = 0;
    QEasingCurve m_curve;
};

} // namespace qf
