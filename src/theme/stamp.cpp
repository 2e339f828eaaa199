/*
 * Draws a tilted rubber stamp. The frame, outline and capitals are painted upright into an
 * offscreen image at the target's device pixel ratio. The stamp-mask texture then removes ink
 * unevenly through DestinationIn, and the image is drawn turned about a given centre.
 * stampFootprint applies the same tilt and metricsOf geometry to the padded frame, so the Stamp
 * widget's size hint covers what paintStamp draws. Red and violet inks are multiplied onto the
 * ground; the dark-ground ink is laid on top.
 */
#include "theme/stamp.h"

#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/textures.h"

#include <QPainter>
#include <QPainterPath>

namespace qf::theme {

namespace {

// Shared by stampFootprint and paintStamp so the measured bounds and the drawn turn agree; in Qt's
// y-down space a negative angle turns the stamp counter-clockwise on screen.
constexpr double tiltDegrees = -4;

struct StampMetrics {
    double pixelSize, border, outlineGap;
    QMarginsF padding; // left, top, right, bottom
};

constexpr double outlineWidth = 1;

StampMetrics metricsOf(StampSize size) {
    if (size == StampSize::Small) return {11, 1.5, 1.5, QMarginsF(7, 4, 7, 3)};
    return {15, 2, 2, QMarginsF(10, 6, 10, 5)};
}

QFont stampFont(const StampMetrics &metrics) { return capitalsFont(Face::Label, metrics.pixelSize, QFont::Bold, 0.16); }

QColor inkColor(StampInk ink) {
    switch (ink) {
    case StampInk::Red: return color(Token::Bell);
    case StampInk::Violet: return color(Token::StampViolet);
    case StampInk::OnDark: return hexColor(u"#c6604c");
    }
    return {};
}

// The frame's outer edge; the outline lies beyond it.
QSizeF frameSize(const QString &text, const StampMetrics &metrics) {
    const QSizeF line = lineSize(stampFont(metrics), text);
    return {line.width() + metrics.padding.left() + metrics.padding.right() + 2 * metrics.border,
            line.height() + metrics.padding.top() + metrics.padding.bottom() + 2 * metrics.border};
}

double outlineReach(const StampMetrics &metrics) { return metrics.outlineGap + outlineWidth; }

// The stamp upright, on a clear image, before its ink is made uneven.
void drawUpright(QPainter &painter, const QRectF &frame, const QString &text, const StampMetrics &metrics,
                 const QColor &ink) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outer, inner;
    outer.addRoundedRect(frame, controlRadius, controlRadius);
    inner.addRoundedRect(frame.marginsRemoved({metrics.border, metrics.border, metrics.border, metrics.border}),
                         controlRadius, controlRadius);
    painter.fillPath(outer - inner, ink);
    // A pen is centred on its path, so the stroke's centre sits half a width past the gap and its
    // outer edge lands exactly at outlineReach; the radius grows by the same amount so the corners
    // stay concentric.
    const double outline = metrics.outlineGap + outlineWidth / 2;
    const double outlineRadius = controlRadius + outline;
    painter.setPen(QPen(ink, outlineWidth));
    painter.drawRoundedRect(frame.adjusted(-outline, -outline, outline, outline), outlineRadius, outlineRadius);
    painter.setFont(stampFont(metrics));
    // Text is inset by padding plus border on each side; TextDontClip keeps glyphs that overrun
    // their box from being cut.
    const QMarginsF inset = metrics.padding + QMarginsF(metrics.border, metrics.border, metrics.border, metrics.border);
    painter.drawText(frame.marginsRemoved(inset), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text);
}

} // namespace

QSizeF stampFootprint(const QString &text, StampLook look) {
    const StampMetrics metrics = metricsOf(look.size);
    // The extra half pixel covers antialiasing beyond the outline; mapRect of the turned rectangle
    // gives the axis-aligned bounds of the tilted stamp.
    const double reach = outlineReach(metrics) + 0.5;
    const QSizeF frame = frameSize(text, metrics);
    const QRectF whole(-frame.width() / 2 - reach, -frame.height() / 2 - reach, frame.width() + 2 * reach,
                       frame.height() + 2 * reach);
    return QTransform().rotate(tiltDegrees).mapRect(whole).size();
}

void paintStamp(QPainter &painter, QPointF centre, const QString &text, StampLook look) {
    const StampMetrics metrics = metricsOf(look.size);
    const QSizeF frame = frameSize(text, metrics);
    const double reach = outlineReach(metrics) + 1;
    // The offscreen image matches the target's pixel density so the stamp is not blurred on
    // high-density screens; a painter without a device falls back to 1.
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;

    // Sized in device pixels; the frame is later placed at (reach, reach) so the outline and its
    // antialiased edge fit inside.
    QImage stamp(((frame + QSizeF(2 * reach, 2 * reach)) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    stamp.setDevicePixelRatio(scale);
    // Must start clear: the DestinationIn mask below only thins what was drawn, and stray pixels
    // would survive it.
    stamp.fill(Qt::transparent);
    QPainter ink(&stamp);
    drawUpright(ink, QRectF(QPointF(reach, reach), frame), text, metrics, inkColor(look.ink));
    // The rubber takes the ink unevenly.
    ink.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    // DestinationIn keeps the drawn ink scaled by the brush's alpha, so the mask texture's opacity
    // decides how much ink survives at each pixel; the brush tiles the texture over the whole
    // image.
    ink.fillRect(QRectF(QPointF(0, 0), stamp.deviceIndependentSize()), QBrush(texture(Texture::StampMask)));
    // Ends the image painter before the image is drawn onto the target.
    ink.end();

    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(centre);
    painter.rotate(tiltDegrees);
    // Opacity is multiplied into the painter's current value, so a faded caller stays faded; red
    // and violet use Multiply so they only darken the ground beneath.
    if (look.ink == StampInk::OnDark) {
        painter.setOpacity(painter.opacity() * 0.9);
    } else {
        painter.setOpacity(painter.opacity() * 0.86);
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    }
    // Translate and rotate put the origin at the centre, so drawing at minus half the size centres
    // the image there.
    painter.drawImage(QPointF(-stamp.deviceIndependentSize().width() / 2, -stamp.deviceIndependentSize().height() / 2),
                      stamp);
    painter.restore();
}

Stamp::Stamp(const QString &text, StampLook look, QWidget *parent) : TextWidget(text, parent), m_look(look) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Rounded up so the whole turned stamp fits in whole pixels.
QSize Stamp::sizeHint() const { return ceilSize(stampFootprint(text(), m_look)); }

void Stamp::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintStamp(painter, QRectF(rect()).center(), text(), m_look);
}

} // namespace qf::theme
