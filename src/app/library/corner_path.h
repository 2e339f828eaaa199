#pragma once

#include <QPainterPath>
#include <QRectF>

namespace qf {

// A box whose four corners are rounded each by its own radius (0: square), as cut paper and card are.
// Radii that do not fit the box shrink in proportion.
QPainterPath roundedCorners(const QRectF &box, double topLeft, double topRight, double bottomRight,
                            double bottomLeft);

} // namespace qf
