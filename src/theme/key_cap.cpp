/*
 * Measures and paints a key cap from the same paddings and borders, so the size and the drawing
 * agree. KeyCap wraps both as a fixed-size widget.
 */
#include "theme/key_cap.h"

#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"

#include <QPainter>
#include <QPainterPath>

namespace qf::theme {

namespace {

constexpr double padTop = 3, padSide = 5, padBottom = 2;
constexpr double border = 1, bottomBorder = 2;

QFont capFont() { return faceFont(Face::Paper, 11); }

} // namespace

QSizeF keyCapSize(const QString &text) {
    const QSizeF line = lineSize(capFont(), text);
    // Example: the height is the line plus 3 and 2 of padding and 1 and 2 of border, 8 px over the
    // line. The width adds 12 px.
    return {line.width() + 2 * (padSide + border), line.height() + padTop + padBottom + border + bottomBorder};
}

void paintKeyCap(QPainter &painter, const QRectF &cap, const QString &text) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The border is the cap's outline less its face: 1 px all round, 2 px at the bottom.
    QPainterPath outline;
    outline.addRoundedRect(cap, controlRadius, controlRadius);
    QPainterPath face;
    face.addRoundedRect(cap.adjusted(border, border, -border, -bottomBorder), controlRadius - border,
                        controlRadius - border);
    // The path difference fills only the ring between outline and face. The face stays unpainted,
    // so the ground shows through it.
    painter.fillPath(outline - face, color(Token::Hair));
    painter.setFont(capFont());
    painter.setPen(color(Token::OnDeskFaint));
    painter.drawText(cap.adjusted(border + padSide, border + padTop, -border - padSide, -bottomBorder - padBottom),
                     Qt::AlignCenter, text);
    painter.restore();
}

KeyCap::KeyCap(const QString &text, QWidget *parent) : TextWidget(text, parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize KeyCap::sizeHint() const { return ceilSize(keyCapSize(text())); }

void KeyCap::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // Painting at the measured size from the top-left keeps the cap the same if the widget is
    // given more room.
    paintKeyCap(painter, QRectF(QPointF(0, 0), keyCapSize(text())), text());
}

} // namespace qf::theme
