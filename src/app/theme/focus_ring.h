#pragma once

#include <QRectF>

class QPainter;

namespace qf::theme {

// The keyboard focus ring: a 1.5 px dashed line in bright brass, drawn just inside `box`.
void paintFocusRing(QPainter &painter, const QRectF &box, double cornerRadius);

} // namespace qf::theme
