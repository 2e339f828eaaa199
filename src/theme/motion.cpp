/*
 * One Bézier segment from (0, 0) to (1, 1), the ease curve of style sheets.
 */
#include "theme/motion.h"

#include <QPointF>

namespace qf::theme {

QEasingCurve standardEase() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1), QPointF(1, 1));
    return curve;
}

} // namespace qf::theme
