/*
 * Builds elliptical radial gradients by stretching a unit-circle gradient with the brush
 * transform. It also gives stop lists that fade a colour to full transparency.
 */
#include "theme/ellipse_gradient.h"

#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace qf::theme {

namespace {

QColor clear(QColor color) {
    color.setAlpha(0);
    return color;
}

} // namespace

QBrush ellipseGradient(const QRectF &box, QPointF centre, QSizeF radii, const QGradientStops &stops) {
    // A circle of radius 1 at the origin. The transform scales it to the radii in pixels, then
    // moves it to the centre, so stop 1 falls on the ellipse.
    QRadialGradient unit(QPointF(0, 0), 1);
    unit.setStops(stops);
    unit.setSpread(QGradient::PadSpread);
    QBrush brush(unit);
    brush.setTransform(QTransform::fromScale(radii.width() * box.width(), radii.height() * box.height()) *
                       QTransform::fromTranslate(box.left() + centre.x() * box.width(),
                                                 box.top() + centre.y() * box.height()));
    return brush;
}

QBrush farthestCornerGradient(const QRectF &box, QPointF centre, const QGradientStops &stops) {
    // Nearest sides set the proportions; the farthest corner sets the size.
    const double nearX = std::min(centre.x(), 1 - centre.x()) * box.width();
    const double nearY = std::min(centre.y(), 1 - centre.y()) * box.height();
    const double farX = std::max(centre.x(), 1 - centre.x()) * box.width();
    const double farY = std::max(centre.y(), 1 - centre.y()) * box.height();
    // A centre on an edge makes a nearest side zero and the ratios below divide by it, so the
    // radii fall back to the box's own size.
    if (nearX <= 0 || nearY <= 0) return ellipseGradient(box, centre, QSizeF(1, 1), stops);
    // Example: box 100×50 centred at (0.5, 0.5) gives near and far of 50 and 25, so k = hypot(1,
    // 1) ≈ 1.414 and the radii are 70.7 and 35.4 px, which reach the corner.
    const double k = std::hypot(farX / nearX, farY / nearY);
    return ellipseGradient(box, centre, QSizeF(k * nearX / box.width(), k * nearY / box.height()), stops);
}

QGradientStops vignetteStops(const QColor &edge, double clearUntil) {
    return {{0, clear(edge)}, {clearUntil, clear(edge)}, {1, edge}};
}

QGradientStops glowStops(const QColor &centre, double fadedAt) {
    return {{0, centre}, {fadedAt, clear(centre)}, {1, clear(centre)}};
}

} // namespace qf::theme
