/*
 * Paints a round "+" button whose widget also holds its small shadow. The size hint adds the
 * shadow's reach on each side to the circle's diameter. The constructor fixes the widget at that
 * size. paintEvent offsets the circle by the same reach so the shadow is never clipped. A pressed
 * button fills with the shade colour instead of aged paper.
 */
#include "book/objects/round_add_button.h"

#include "theme/faces.h"
#include "theme/focus_ring.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/shadow.h"

#include <QPainter>
#include <QPainterPath>

namespace qf {

using namespace theme;

namespace {
constexpr double diameter = rem(3);
constexpr double plusSize = rem(1.75);
} // namespace

RoundAddButton::RoundAddButton(const QString &accessibleName, QWidget *parent) : QAbstractButton(parent) {
    setText(QStringLiteral("+"));
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The size is fixed at the hint, so a layout can neither stretch the circle nor cut off its
    // shadow.
    setFixedSize(sizeHint());
}

QSize RoundAddButton::sizeHint() const {
    const QMarginsF reach = shadowReach(smallShadow());
    return ceilSize({diameter + reach.left() + reach.right(), diameter + reach.top() + reach.bottom()});
}

void RoundAddButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QMarginsF reach = shadowReach(smallShadow());
    // The circle starts at the shadow's left and top reach, which leaves the rest of the reach on
    // the far sides for the shadow.
    const QRectF circle(reach.left(), reach.top(), diameter, diameter);
    QPainterPath shape;
    shape.addEllipse(circle);
    paintShadow(painter, shape, smallShadow());
    painter.fillPath(shape, color(isDown() ? Token::PaperShade : Token::PaperAged));
    painter.setFont(faceFont(Face::Display, plusSize));
    painter.setPen(color(Token::Ink));
    painter.drawText(circle, Qt::AlignCenter, text());
    // The ring follows the circle, with a radius of half the diameter.
    if (showsFocusRing(*this)) paintFocusRing(painter, circle, diameter / 2);
}

} // namespace qf
