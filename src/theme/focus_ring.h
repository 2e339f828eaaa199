#pragma once

#include <QRectF>

class QPainter;
class QWidget;

namespace qf::theme {

// The keyboard focus ring: a 1.5 px dashed line in bright brass, drawn just inside `box`.
void paintFocusRing(QPainter &painter, const QRectF &box, double cornerRadius);

// The ring shows while the widget has the focus and the focus last moved by keyboard, not by a click.
bool showsFocusRing(const QWidget &widget);

} // namespace qf::theme
