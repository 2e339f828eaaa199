/*
 * Makes cached sprites of machine-layer parts and places them in the widget. makeSprite paints a
 * part once at the frame's sprite zoom and device pixel ratio. drawSprite copies the sprite onto
 * whole device pixels when the shown zoom equals that zoom, and scales it while a zoom motion is
 * under way.
 */
#include "typewriter/paper_sprite.h"

#include <QPainter>

#include <cmath>

namespace qf {

QTransform LayerFrame::transform() const {
    // The scale applies first, then the translation: a layer point p maps to printPoint + p ×
    // zoom, the same as toWidget.
    return QTransform::fromScale(zoom, zoom) * QTransform::fromTranslate(printPoint.x(), printPoint.y());
}

QPointF snapToDevice(QPointF point, double devicePixelRatio) {
    // For example, x = 10.3 at ratio 1.5 gives 15.45, which rounds to 15, which is 10.0 in widget
    // px.
    return QPointF(std::round(point.x() * devicePixelRatio), std::round(point.y() * devicePixelRatio)) /
           devicePixelRatio;
}

Sprite makeSprite(const LayerFrame &frame, const QRectF &bounds, const std::function<void(QPainter &)> &paint,
                  SpriteGround ground) {
    const double scale = frame.spriteZoom * frame.devicePixelRatio;
    Sprite sprite;
    // The size is rounded up so a fractional edge keeps its partly covered pixel.
    sprite.image = QImage(int(std::ceil(bounds.width() * scale)), int(std::ceil(bounds.height() * scale)),
                          QImage::Format_ARGB32_Premultiplied);
    sprite.image.fill(Qt::transparent);
    {
        QPainter painter(&sprite.image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.scale(scale, scale);
        painter.translate(-bounds.topLeft());
        paint(painter);
    }
    if (ground == SpriteGround::Opaque) sprite.image.convertTo(QImage::Format_RGB32);
    // The ratio is set after painting, because the painter's manual scale already included it.
    sprite.image.setDevicePixelRatio(frame.devicePixelRatio);
    sprite.offset = bounds.topLeft();
    sprite.zoom = frame.spriteZoom;
    return sprite;
}

void drawSprite(QPainter &painter, const LayerFrame &frame, const Sprite &sprite, QPointF origin) {
    if (sprite.isNull()) return;
    const QPointF at = frame.toWidget(origin + sprite.offset);
    if (sprite.zoom == frame.zoom) {
        painter.drawImage(snapToDevice(at, frame.devicePixelRatio), sprite.image);
        return;
    }
    // Mid-zoom the size follows the ratio of the zooms: a sprite made for zoom 2 shown at zoom 1
    // is drawn at half size.
    const QSizeF size = sprite.image.deviceIndependentSize() * (frame.zoom / sprite.zoom);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(at, size), sprite.image);
    painter.restore();
}

} // namespace qf
