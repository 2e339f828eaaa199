#pragma once

#include <QRectF>

class QApplication;
class QPainter;
class QWidget;

namespace qf::theme {

// The keyboard focus ring: a 1.5 px dashed line in bright brass, drawn just inside `box`.
void paintFocusRing(QPainter &painter, const QRectF &box, double cornerRadius);

// The ring shows while the widget has the focus and the focus reached it by the keyboard (Tab, or a
// key that opened it), not by a click: an object clicked or dragged with the pointer wears no ring.
bool showsFocusRing(const QWidget &widget);

// Notes for every widget how the focus last reached it, and drops the ring of the focused widget when
// the pointer is pressed. Once per program, with the application's look.
void trackKeyboardFocus(QApplication &application);

} // namespace qf::theme
