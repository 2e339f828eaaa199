#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;

namespace qf {

// Maps the machine layer (px before the zoom, origin at the print point) to the widget.
struct LayerFrame {
    QPointF printPoint;
    double zoom = 1;       // as shown now
    double spriteZoom = 1; // the zoom sprites are drawn for: where a zoom motion ends
    double devicePixelRatio = 1;

    QPointF toWidget(QPointF layer) const { return printPoint + layer * zoom; }
    QTransform transform() const;
};

// A part of the machine drawn once at one zoom and then only moved.
struct Sprite {
    QImage image;   // device pixels, tagged with the device pixel ratio
    QPointF offset; // of the image's top-left from the part's origin, in layer px
    double zoom = 0;

    bool isNull() const { return image.isNull(); }
    bool fits(const LayerFrame &frame) const {
        return !isNull() && zoom == frame.spriteZoom && image.devicePixelRatio() == frame.devicePixelRatio;
    }
};

enum class SpriteGround {
    Transparent,
    Opaque, // painted over every pixel: drawn by plain copying
};

// Draws `paint` (in layer px, the part's origin at 0, 0) over `bounds` at the frame's sprite zoom.
Sprite makeSprite(const LayerFrame &frame, const QRectF &bounds, const std::function<void(QPainter &)> &paint,
                  SpriteGround ground = SpriteGround::Transparent);

// Draws a sprite with its part's origin at `origin` (layer px). At the zoom it was made for it lands on whole
// device pixels unscaled; during a zoom motion it is scaled.
void drawSprite(QPainter &painter, const LayerFrame &frame, const Sprite &sprite, QPointF origin);

// The widget point nearest to `point` that lies on a whole device pixel.
QPointF snapToDevice(QPointF point, double devicePixelRatio);

} // namespace qf
