/*
 * Draws the machine parts around the print point: the platen, the field scale with its column
 * ticks, the margin stops, the bell zone, the type holder and the bell callout. chromeFor reduces
 * a Machine to a ChromeState, and paintFront draws from that state. Bodies that only move are
 * rendered into four sprites by ensureSprites, which rebuilds them whenever the platen sprite no
 * longer fits the frame. setCellWidth discards them so they are redrawn at the new size. Parts
 * that depend on state, namely the zone fill, the stops, the holder offset and the callout, are
 * painted on each call. In scale coordinates, column c sits at 40 + c * cellWidth.
 */
#include "typewriter/paper_chrome.h"

#include "model/machine/machine.h"
#include "model/machine/page_geometry.h"
#include "typewriter/paper_shadow.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qf {

namespace {

constexpr double platenHeight = 90;
constexpr double scaleTop = 12; // below the print point
constexpr double scaleHeight = 12;
// Width of the bell zone in columns. It sets when the zone lights, how far ahead the callout
// counts, and the zone glow's width.
constexpr double bellColumns = 8;
const QColor tickColor(0x26, 0x21, 0x1b, 0xbf);
const QColor numberColor(0x26, 0x21, 0x1b, 0xcc);
const QColor brass(0xb8, 0x91, 0x4f);
const QColor calloutColor(0xa8, 0x9a, 0x86);

QLinearGradient vertical(double top, double bottom, const QGradientStops &stops) {
    QLinearGradient g(0, top, 0, bottom);
    g.setStops(stops);
    return g;
}

QPainterPath roundedRect(const QRectF &rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QFont pixelFont(const QStringList &families, int px, bool bold) {
    QFont font(families);
    font.setPixelSize(px);
    font.setBold(bold);
    return font;
}

const QFont &labelFont() {
    // Built on first use and kept for the life of the program. The list gives fallback families in
    // order.
    static const QFont font = pixelFont({"PT Sans Narrow", "PT Sans", "sans-serif"}, 8, true);
    return font;
}
const QFont &interfaceFont() {
    static const QFont font = pixelFont({"PT Sans", "sans-serif"}, 12, false);
    return font;
}

void paintPlatenBody(QPainter &p, const QRectF &r) {
    // The device transform's horizontal scale is passed so the shadow is built for the current
    // zoom.
    SoftShadow(roundedRect(r, 3), {0, 8}, 16, QColor(0, 0, 0, 0x73), p.deviceTransform().m11()).paint(p, {});
    p.fillPath(roundedRect(r, 3), vertical(r.top(), r.bottom(),
                                            {{0, QColor(0x0e0d0c)}, {0.1, QColor(0x37332e)}, {0.2, QColor(0x1e1c19)},
                                             {0.55, QColor(0x100f0e)}, {0.86, QColor(0x080707)},
                                             {1, QColor(0x040404)}}));
    p.setPen(QPen(QColor(0, 0, 0, 0x59), 1));
    p.setBrush(Qt::NoBrush);
    // The outline is inset half a pixel so the 1 px stroke falls inside the rounded body.
    p.drawPath(roundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2.5));
}

void paintFieldScaleBody(QPainter &p, const QRectF &r, double cellWidth) {
    const QPainterPath body = roundedRect(r, 1);
    const double scale = p.deviceTransform().m11();
    SoftShadow(body, {0, 3}, 6, QColor(0, 0, 0, 0x40), scale).paint(p, {});
    // A dark copy one pixel lower shows as a lip under the scale.
    p.fillPath(body.translated(0, 1), QColor(0, 0, 0, 0x59));
    p.fillPath(body, vertical(r.top(), r.bottom(),
                              {{0, QColor(0xd2cbbd)}, {0.45, QColor(0xa39b8c)}, {1, QColor(0x6c655a)}}));
    // A faint highlight line along the top edge, inset 1 px from each end.
    p.fillRect(QRectF(r.left() + 1, r.top(), r.width() - 2, 1), QColor(255, 255, 255, 0x59));

    const QFontMetricsF metrics(labelFont());
    p.setFont(labelFont());
    p.setPen(numberColor);
    // Ticks run from 0 through pageCols inclusive. For example, c = 10 gives a 5 px tick and a
    // number, c = 5 gives 4 px, and the rest give 2 px. Numbers stop at 80.
    for (int c = 0; c <= pageCols; ++c) {
        // The 40 px lead-in matches scaleX(), so tick c lines up with column c.
        const double x = r.left() + 40 + c * cellWidth;
        const double height = c % 10 == 0 ? 5 : c % 5 == 0 ? 4 : 2;
        p.fillRect(QRectF(x, r.bottom() - height, 1, height), tickColor);
        if (c % 10 == 0 && c <= 80) {
            const QString number = QString::number(c);
            // Centres the number on the 1 px tick; the half pixel is the tick's own centre.
            p.drawText(QPointF(x + 0.5 - metrics.horizontalAdvance(number) / 2, r.top() + metrics.ascent()), number);
        }
    }
}

// A guide finger whose top slopes down away from the one-cell gap.
QPainterPath finger(const QRectF &r, bool gapOnRight) {
    // The sloped side drops 30% of the height, which is 5.1 px on a 17 px finger.
    const double drop = r.height() * 0.3;
    QPolygonF outline;
    if (gapOnRight)
        outline << QPointF(r.left(), r.top() + drop) << r.topRight() << r.bottomRight() << r.bottomLeft();
    else
        outline << r.topLeft() << QPointF(r.right(), r.top() + drop) << r.bottomRight() << r.bottomLeft();
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

void paintTypeHolderBody(QPainter &p, double cellWidth) {
    const double scale = p.deviceTransform().m11();
    // Two 40 x 17 fingers leave a one-cell gap from x = 40 to 40 + cellWidth, centred at 40 +
    // cellWidth / 2. paintFront draws the sprite at -cellWidth / 2 - 40, which puts that centre on
    // the print point.
    const QPainterPath fingers = finger({0, 0, 40, 17}, true).united(finger({40 + cellWidth, 0, 40, 17}, false));
    SoftShadow(fingers, {0, 2}, 3, QColor(0, 0, 0, 0x73), scale).paint(p, {});
    p.fillPath(fingers, vertical(0, 17,
                                 {{0, QColor(0xe6e0d3)}, {2.0 / 17, QColor(0xb7af9f)}, {0.45, QColor(0x8d8678)},
                                  {1, QColor(0x5e584e)}}));
    QColor clear = brass;
    clear.setAlpha(0);
    // A 1 px brass pointer above the gap, from y -25 to -2, fading in from fully transparent at
    // the top.
    p.fillRect(QRectF(40 + cellWidth / 2, -25, 1, 23),
               vertical(-25, -2, {{0, clear}, {1, QColor(0xb8, 0x91, 0x4f, 0xbf)}}));
}

// A margin stop, 7 x 9 px; its top slopes down away from the margin.
QPainterPath marginStop(QPointF topLeft, bool rightStop) {
    const QRectF r(topLeft, QSizeF(7, 9));
    const double drop = r.height() * 0.3;
    QPainterPath path;
    // The right stop drops on its right, and the left stop drops on its left. The quadratic
    // segments round the corners by about 1 px.
    if (rightStop) {
        path.moveTo(r.topLeft() + QPointF(0, 1));
        path.quadTo(r.topLeft(), r.topLeft() + QPointF(1, 0));
        path.lineTo(r.right() - 1, r.top() + drop - 0.3);
        path.quadTo(QPointF(r.right(), r.top() + drop), QPointF(r.right(), r.top() + drop + 1));
    } else {
        path.moveTo(r.left(), r.top() + drop + 1);
        path.quadTo(QPointF(r.left(), r.top() + drop), QPointF(r.left() + 1, r.top() + drop - 0.3));
        path.lineTo(r.right() - 1, r.top());
        path.quadTo(r.topRight(), r.topRight() + QPointF(0, 1));
    }
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    return path;
}

enum class StopLook { Brass, Hit, Hollow };

void paintMarginStop(QPainter &p, QPointF topLeft, bool rightStop, StopLook look) {
    const QPainterPath stop = marginStop(topLeft, rightStop);
    if (look == StopLook::Hollow) {
        // A 1 px outline inside the stop: a 2 px line along the edge, clipped to the stop.
        p.save();
        // Clipping to the stop cuts away the outer half of the 2 px pen.
        p.setClipPath(stop, Qt::IntersectClip);
        p.setPen(QPen(brass, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(stop);
        p.restore();
        return;
    }
    // A translucent dark copy one pixel lower acts as the stop's shadow.
    p.fillPath(stop.translated(0, 1), QColor(0, 0, 0, 0x40));
    if (look == StopLook::Hit)
        p.fillPath(stop, QColor(0x8b, 0x1e, 0x1e));
    else
        p.fillPath(stop, vertical(topLeft.y(), topLeft.y() + 9,
                                  {{0, QColor(0xe3c68a)}, {0.6, QColor(0xb8914f)}, {1, QColor(0x7d6233)}}));
}

} // namespace

QString bellCallout(bool hasPaper, double rightMargin, int col) {
    // The distance in columns from the carriage to the right margin. With rightMargin 75, col 68
    // gives "ding · 7 to margin", col 75 gives "stop", and col 67 (u = 8) or col 76 (u = -1) gives
    // an empty string.
    const double u = rightMargin - col;
    if (!hasPaper || u < 0 || u >= bellColumns) return {};
    if (u == 0) return QStringLiteral("stop");
    // Rounded because rightMargin is a double and may not be whole.
    return QStringLiteral("ding · %1 to margin").arg(std::lround(u));
}

ChromeState chromeFor(const Machine &machine) {
    ChromeState state;
    state.hasPaper = machine.hasPaper();
    state.leftMargin = machine.leftMargin();
    state.rightMargin = machine.rightMargin();
    state.marginReleased = machine.marginReleased();
    // The stop counts as reached at or beyond the right margin. The zone lights bellColumns
    // earlier; with rightMargin 75 that is from column 67.
    const bool atStop = state.hasPaper && machine.col() >= state.rightMargin;
    state.zoneLit = state.hasPaper && machine.col() >= state.rightMargin - bellColumns;
    state.stopHit = atStop;
    // When the margin is released, the holder stays level even at the stop.
    state.holderHit = atStop && !state.marginReleased;
    state.callout = bellCallout(state.hasPaper, state.rightMargin, machine.col());
    return state;
}

void MachineChrome::setCellWidth(double cellWidth) {
    // Keeping the same width keeps the cached sprites. A new width throws away all four, because
    // each was drawn at the old cell size.
    if (cellWidth == m_cellWidth) return;
    m_cellWidth = cellWidth;
    m_platen = m_fieldScale = m_typeHolder = m_zoneGlow = Sprite();
}

double MachineChrome::paperWidth() const { return pageCols * m_cellWidth; }

// The platen reaches at least 56 px, or four cells if that is wider; at 11.6 px a cell, 46.4 falls
// to the 56 px floor.
double MachineChrome::platenReach() const { return std::max(56.0, 4 * m_cellWidth); }

void MachineChrome::ensureSprites(const LayerFrame &frame) {
    // All four sprites are built together, so checking the platen stands for the whole set.
    if (m_platen.fits(frame)) return;
    const double o = platenReach(), w = paperWidth();
    const QRectF platen(0, 0, w + 2 * o, platenHeight);
    // The sprite bounds grow by 30 px around the body and 50 px below it, to hold the shadow that
    // is offset 8 px down and blurred by 16.
    m_platen = makeSprite(frame, platen.adjusted(-30, -30, 30, 50), [&](QPainter &p) { paintPlatenBody(p, platen); });
    const QRectF scale(0, 0, w + 80, scaleHeight);
    m_fieldScale = makeSprite(frame, scale.adjusted(-12, -12, 12, 16),
                              [&](QPainter &p) { paintFieldScaleBody(p, scale, m_cellWidth); });
    // The bounds run from the pointer's top at y -26 down past the 17 px fingers, with 8 px of
    // side margin and 12 px below for the shadow.
    m_typeHolder = makeSprite(frame, QRectF(-8, -26, 80 + m_cellWidth + 16, 26 + 17 + 12),
                              [&](QPainter &p) { paintTypeHolderBody(p, m_cellWidth); });
    // scaleX(0) - scaleX(-8) is 8 cells, 92.8 px at 11.6. This equals the zone width that
    // paintFront computes for any margin, so a single glow sprite serves every margin. Both widths
    // have a 4 px floor.
    const QRectF zone(0, 0, std::max(4.0, scaleX(0) - scaleX(-bellColumns)), scaleHeight);
    m_zoneGlow = makeSprite(frame, zone.adjusted(-30, -30, 30, 30), [&](QPainter &p) {
        SoftShadow(roundedRect(zone.adjusted(-4, -4, 4, 4), 0), {}, 14, QColor(0xe8, 0x96, 0x60, 0x73),
                   p.deviceTransform().m11())
            .paint(p, {});
        p.setCompositionMode(QPainter::CompositionMode_Clear); // an outer glow: none under the zone itself
        p.fillRect(zone, Qt::transparent);
    });
}

void MachineChrome::paintPlaten(QPainter &painter, const LayerFrame &frame, double paperX) {
    ensureSprites(frame);
    // Centres the platen vertically on the print point's row: its top is at -45.
    drawSprite(painter, frame, m_platen, {paperX - platenReach(), -platenHeight / 2});
}

void MachineChrome::paintFront(QPainter &painter, const LayerFrame &frame, double paperX, const ChromeState &state) {
    ensureSprites(frame);
    // Placing the scale 40 px left of the paper edge puts column 0 exactly at paperX.
    const QPointF scaleOrigin(paperX - 40, scaleTop);
    const double zoneLeft = scaleX(state.rightMargin - bellColumns);
    // The zone spans from bellColumns before the right margin up to the margin, in scale
    // coordinates.
    const QRectF zone(zoneLeft, 0, std::max(4.0, scaleX(state.rightMargin) - zoneLeft), scaleHeight);
    drawSprite(painter, frame, m_fieldScale, scaleOrigin);
    if (state.zoneLit) drawSprite(painter, frame, m_zoneGlow, scaleOrigin + zone.topLeft());

    painter.save();
    // Stops and the zone fill are drawn as vectors each frame, using the frame's transform and
    // shifted to the scale origin.
    painter.setTransform(frame.transform());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(scaleOrigin);
    if (state.zoneLit)
        painter.fillRect(zone, vertical(0, scaleHeight, {{0, QColor(0xec, 0xa0, 0x6e, 0xb3)},
                                                          {1, QColor(0xc4, 0x60, 0x42, 0x8c)}}));
    else
        painter.fillRect(zone, QColor(0x9c, 0x3b, 0x2e, 0x12));
    // The 7 px left stop ends on the left margin's tick, and the right stop begins on the right
    // margin's tick, both 6 px above the scale.
    paintMarginStop(painter, {scaleX(state.leftMargin) - 7, -6}, false, StopLook::Brass);
    paintMarginStop(painter, {scaleX(state.rightMargin), -6}, true,
                    state.marginReleased ? StopLook::Hollow : state.stopHit ? StopLook::Hit : StopLook::Brass);
    painter.restore();

    // 7 px below the print point, and one more pixel when holderHit is set.
    drawSprite(painter, frame, m_typeHolder, {-m_cellWidth / 2 - 40, 7.0 + (state.holderHit ? 1 : 0)});

    if (!state.callout.isEmpty()) {
        painter.save();
        painter.setTransform(frame.transform());
        const QFontMetricsF metrics(interfaceFont());
        // A 17.4 px line box for 12 px type. The callout's glyphs are centred vertically in it, at
        // y 28 and 80 px right of the print point.
        const double lineBox = 1.45 * 12;
        painter.setFont(interfaceFont());
        painter.setPen(calloutColor);
        painter.drawText(QPointF(80, 28 + (lineBox - metrics.height()) / 2 + metrics.ascent()), state.callout);
        painter.restore();
    }
}

} // namespace qf
