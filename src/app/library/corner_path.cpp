/*
 * Builds a closed rounded-box path clockwise from the top edge, with one arc per corner. All radii
 * are first scaled by one shared factor, so two corners never overlap along any side.
 */
#include "app/library/corner_path.h"

#include <algorithm>

namespace qf {

QPainterPath roundedCorners(const QRectF &box, double topLeft, double topRight, double bottomRight,
                            double bottomLeft) {
    // Radii too large for the box shrink together, as style sheets shrink them.
    const double fit = std::min({1.0, box.width() / std::max(topLeft + topRight, 1e-9),
                                 box.width() / std::max(bottomLeft + bottomRight, 1e-9),
                                 box.height() / std::max(topLeft + bottomLeft, 1e-9),
                                 box.height() / std::max(topRight + bottomRight, 1e-9)});
    topLeft *= fit;
    topRight *= fit;
    bottomRight *= fit;
    bottomLeft *= fit;
    const auto arc = [](double r) { return QSizeF(2 * r, 2 * r); };
    QPainterPath path;
    path.moveTo(box.left() + topLeft, box.top());
    path.lineTo(box.right() - topRight, box.top());
    // Each arc starts where the previous line ended and sweeps -90 degrees, clockwise on screen. A
    // zero radius gives an empty arc, which leaves a square corner.
    path.arcTo(QRectF(QPointF(box.right() - 2 * topRight, box.top()), arc(topRight)), 90, -90);
    path.lineTo(box.right(), box.bottom() - bottomRight);
    path.arcTo(QRectF(QPointF(box.right() - 2 * bottomRight, box.bottom() - 2 * bottomRight), arc(bottomRight)), 0, -90);
    path.lineTo(box.left() + bottomLeft, box.bottom());
    path.arcTo(QRectF(QPointF(box.left(), box.bottom() - 2 * bottomLeft), arc(bottomLeft)), 270, -90);
    path.lineTo(box.left(), box.top() + topLeft);
    path.arcTo(QRectF(box.topLeft(), arc(topLeft)), 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace qf
