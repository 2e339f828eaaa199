#include "theme/focus_ring.h"

#include "theme/palette.h"

#include <QPainter>
#include <QWidget>

namespace qf::theme {

void paintFocusRing(QPainter &painter, const QRectF &box, double cornerRadius) {
    constexpr double width = 1.5;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color(Token::BrassHi), width, Qt::CustomDashLine);
    pen.setDashPattern({2, 2}); // in pen widths: 3 px dashes, 3 px gaps
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double inset = width / 2;
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), cornerRadius, cornerRadius);
    painter.restore();
}

bool showsFocusRing(const QWidget &widget) {
    return widget.hasFocus() && widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

} // namespace qf::theme
