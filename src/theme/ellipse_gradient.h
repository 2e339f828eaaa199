#pragma once

#include <QBrush>
#include <QGradientStops>
#include <QRectF>

namespace qf::theme {

// An elliptical radial gradient as style sheets draw it: centred at `centre` (fractions of the box), with the
// radii `radii` (fractions of the box's width and height); stops run from the centre (0) to the ellipse (1)
// and the last colour continues beyond it.
QBrush ellipseGradient(const QRectF &box, QPointF centre, QSizeF radii, const QGradientStops &stops);

// The same with the default ellipse, which keeps the proportions of the nearest sides and passes through the
// farthest corner.
QBrush farthestCornerGradient(const QRectF &box, QPointF centre, const QGradientStops &stops);

// A colour fading to nothing from `clearUntil` (0..1) to the edge, as a vignette; or from the centre out.
QGradientStops vignetteStops(const QColor &edge, double clearUntil);
QGradientStops glowStops(const QColor &centre, double fadedAt);

} // namespace qf::theme
