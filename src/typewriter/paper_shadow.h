#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>

class QPainter;

namespace qf {

// A soft shadow drawn once and kept: the shape's silhouette blurred as a CSS shadow with blur radius
// `blur` (a Gaussian of deviation blur / 2), tinted with `color`.
class SoftShadow {
public:
    SoftShadow() = default;
    SoftShadow(const QPainterPath &shape, QPointF offset, double blur, const QColor &color, double scale = 1);
    // From a drawing's alpha: `drawing` is in device pixels at `scale`, its top-left at `drawingTopLeft`.
    SoftShadow(const QImage &drawing, QPointF drawingTopLeft, QPointF offset, double blur, const QColor &color,
               double scale = 1);

    // Draws the shadow for the shape placed with its own origin at `origin`.
    void paint(QPainter &painter, QPointF origin) const;
    bool isNull() const { return m_image.isNull(); }

private:
    QImage m_image;
    QPointF m_topLeft; // of the image, relative to the shape's origin
};


} // namespace qf
