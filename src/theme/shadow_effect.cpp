/*
 * Draws the shadow of a shape computed from the widget's rectangle, then the widget itself on top.
 * Its bounding rectangle grows by the shadow's reach, so the area outside the widget is repainted
 * as well.
 */
#include "theme/shadow_effect.h"

#include <QPainter>

namespace qf::theme {

QPainterPath roundedBox(const QRectF &box, double radius) {
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

ShadowEffect::ShadowEffect(Shadow shadow, ShapeOf shape, QObject *parent)
    : QGraphicsEffect(parent), m_shadow(std::move(shadow)), m_shape(std::move(shape)) {}

ShadowEffect::ShadowEffect(Shadow shadow, double cornerRadius, QObject *parent)
    : ShadowEffect(std::move(shadow), [cornerRadius](const QRectF &box) { return roundedBox(box, cornerRadius); },
                   parent) {}

// The rectangle is grown by the shadow's reach on each side.
QRectF ShadowEffect::boundingRectFor(const QRectF &rect) const { return rect + shadowReach(m_shadow); }

void ShadowEffect::draw(QPainter *painter) {
    // The shadow goes down first, so the source is painted over it.
    paintShadow(*painter, m_shape(sourceBoundingRect(Qt::LogicalCoordinates)), m_shadow);
    drawSource(painter);
}

} // namespace qf::theme
