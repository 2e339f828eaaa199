/*
 * Draws the sheet from cached layers: a shadow sprite, an opaque ground sprite shaded over the
 * platen band, and a transparent glyph sprite that new strikes are painted straight onto. The
 * ground and glyphs are then composed into one opaque picture of the rows shown. A sprite is
 * rebuilt when it no longer fits the frame's sprite zoom or device pixel ratio, or when geometry,
 * typeface or looseness clears it; invalidate drops the glyph layer and the picture key together.
 * A strike added onto an existing glyph layer records its reach as unpictured, so the next paint
 * redraws only that clipped part of the picture.
 */
#include "typewriter/paper_sheet.h"

#include "typewriter/paper_shadow.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace qf {

namespace {

constexpr double platenHalf = 45; // the band over the platen reaches this far above and below the print point
constexpr double underShadeRamp = 360;
constexpr double loosePart = 0.4; // of the sheet, from the bottom, that shades while loose
const QColor shade(0x28, 0x1e, 0x12);
const QColor endMarkColor(0x9c, 0x3b, 0x2e, 0x8c);

QColor withAlpha(const QColor &color, int alpha) {
    QColor c = color;
    c.setAlpha(alpha);
    return c;
}

} // namespace

// The sheet starts at the default cell size; pageRowsFor derives one page's rows from it.
PaperSheet::PaperSheet() : m_cellWidth(cellWidthPx), m_lineHeight(lineHeightPx) {
    m_pageRows = pageRowsFor(m_cellWidth, m_lineHeight);
}

void PaperSheet::setGeometry(double cellWidth, double lineHeight, int pageRows) {
    m_cellWidth = cellWidth;
    m_lineHeight = lineHeight;
    m_pageRows = pageRows;
    m_setter.setCell(cellWidth, lineHeight);
    // The shadow and ground depend on the geometry, so they are cleared here; the glyph layer and
    // picture are cleared by invalidate.
    m_shadow = m_ground = Sprite();
    invalidate();
}

void PaperSheet::setTypeface(const QString &typefaceKey) {
    m_setter.setTypeface(typefaceKey);
    invalidate();
}

void PaperSheet::setLoose(bool loose) {
    if (loose == m_loose) return;
    m_loose = loose;
    // Looseness changes the ground's colour, so the ground is cleared; the shadow does not depend
    // on it.
    m_ground = Sprite();
    invalidate();
}

void PaperSheet::clear() {
    m_strikes.clear();
    invalidate();
}

void PaperSheet::add(double row, int col, const Strike &strike) {
    m_strikes.append({row, col, strike});
    // With no glyph layer yet, the strike is only stored; ensureLayers draws it later when it
    // rebuilds the layer from m_strikes.
    if (!m_glyphs.isNull()) paintOnGlyphLayer(m_strikes.constLast());
}

void PaperSheet::invalidate() {
    m_glyphs = Sprite();
    // An unset key matches no frame, so the next paint remakes the whole picture.
    m_pictureKey = {};
}

QSizeF PaperSheet::size() const { return {pageCols * m_cellWidth, m_pageRows * m_lineHeight}; }

QRectF PaperSheet::rectInWidget(const LayerFrame &frame, QPointF paper) const {
    // Each corner is snapped on its own, so both edges land on whole device pixels wherever the
    // sheet sits.
    const QPointF topLeft = snapToDevice(frame.toWidget(paper), frame.devicePixelRatio);
    const QPointF bottomRight = snapToDevice(frame.toWidget(paper + QPointF(size().width(), size().height())),
                                             frame.devicePixelRatio);
    return QRectF(topLeft, bottomRight);
}

void PaperSheet::paintShadow(QPainter &painter, const LayerFrame &frame, QPointF paper) {
    if (!m_shadow.fits(frame)) {
        const QRectF sheet(QPointF(0, 0), size());
        // The margins leave room for the larger shadow, which spreads 1.5 × 40 + 2 = 62 px and is
        // shifted 18 px down, hence the extra room below.
        m_shadow = makeSprite(frame, sheet.adjusted(-64, -64, 64, 84), [&](QPainter &p) {
            // SoftShadow works in device pixels, so it is given the sprite's own scale.
            const double scale = frame.spriteZoom * frame.devicePixelRatio;
            QPainterPath outline;
            outline.addRect(sheet);
            SoftShadow(outline, {0, 18}, 40, QColor(0, 0, 0, 0x73), scale).paint(p, {});
            SoftShadow(outline, {0, 2}, 2, QColor(0, 0, 0, 0x40), scale).paint(p, {});
        });
    }
    drawSprite(painter, frame, m_shadow, paper);
}

void PaperSheet::ensureLayers(const LayerFrame &frame) {
    const double w = size().width(), h = size().height();
    if (!m_ground.fits(frame)) {
        const QColor ground = m_loose ? looseTone(paperColor) : paperColor;
        // The ground reaches platenHalf above and below the sheet's height. It is later drawn with
        // y origin 0, the print point, so its band stays fixed while the sheet feeds.
        m_ground = makeSprite(
            frame, QRectF(0, -platenHalf, w, 2 * platenHalf + h),
            [&](QPainter &p) {
                p.fillRect(QRectF(0, -platenHalf, w, 2 * platenHalf + h), ground);
                // A faint highlight just above the print point fades out, and a shade builds
                // towards the band's lower edge.
                QLinearGradient curve(0, -platenHalf, 0, platenHalf);
                curve.setColorAt(0, QColor(0xff, 0xf8, 0xe6, 0));
                curve.setColorAt(0.18, QColor(0xff, 0xf8, 0xe6, 0x12));
                curve.setColorAt(0.45, QColor(0xff, 0xf8, 0xe6, 0));
                curve.setColorAt(1, withAlpha(shade, 0x1a));
                p.fillRect(QRectF(0, -platenHalf, w, 2 * platenHalf), curve);
                // Below the band the shade deepens from 0x1a to 0x33 over 360 px, then holds at
                // the last colour.
                QLinearGradient under(0, platenHalf, 0, platenHalf + underShadeRamp);
                under.setColorAt(0, withAlpha(shade, 0x1a));
                under.setColorAt(1, withAlpha(shade, 0x33));
                p.fillRect(QRectF(0, platenHalf, w, h), under);
            },
            SpriteGround::Opaque);
        // The picture is built from ground pixels, so it must be remade too.
        m_pictureKey = {};
    }
    if (!m_glyphs.fits(frame)) {
        m_glyphs = makeSprite(frame, QRectF(0, 0, w, h), [&](QPainter &p) {
            if (m_loose) {
                // The loose shade covers the bottom 40% of the sheet; on a 1000 px sheet that is y
                // 600 to 1000.
                QLinearGradient gradient(0, h * (1 - loosePart), 0, h);
                gradient.setColorAt(0, withAlpha(shade, 0));
                gradient.setColorAt(1, withAlpha(shade, 0x1a));
                p.fillRect(QRectF(0, h * (1 - loosePart), w, h * loosePart), gradient);
            }
            for (const Placed &placed : std::as_const(m_strikes))
                paintGlyph(p, m_setter.make(placed.row, placed.col, placed.strike), m_loose);
            if (m_loose) {
                p.setPen(QPen(endMarkColor, 1.5, Qt::DashLine));
                // The end mark sits three rows above the page's end, clamped to the top on pages
                // shorter than that. The 0.75 is half the 1.5 px pen.
                const double y = std::max(0, m_pageRows - 3) * m_lineHeight + 0.75;
                p.drawLine(QPointF(0, y), QPointF(w, y));
            }
        });
        m_pictureKey = {};
    }
}

// The sheet bends over the platen: above the band it is plain paper, from the band down the ground keeps
// its place under the print point while the sheet slides through.
void PaperSheet::paintLayers(QPainter &painter, const LayerFrame &frame, QPointF paper, const QRectF &sheet) const {
    painter.save();
    // The clip intersects any clip already set, so paintPicture's strike clip still limits this
    // paint.
    painter.setClipRect(sheet, Qt::IntersectClip);
    const double bandTop = frame.toWidget({0, -platenHalf}).y();
    // The ground sprite starts at the band's top, so any sheet showing above the band is filled
    // with plain paper colour.
    if (sheet.top() < bandTop)
        painter.fillRect(QRectF(sheet.left(), sheet.top(), sheet.width(), bandTop - sheet.top()),
                         m_loose ? looseTone(paperColor) : paperColor);
    // The ground's y origin is the print point, not the sheet's top; only its x follows the sheet.
    drawSprite(painter, frame, m_ground, {paper.x(), 0});
    drawSprite(painter, frame, m_glyphs, paper);
    painter.restore();
}

void PaperSheet::paintSheet(QPainter &painter, const LayerFrame &frame, QPointF paper, const QRectF &shown) {
    ensureLayers(frame);
    const QRectF sheet = rectInWidget(frame, paper);
    if (frame.zoom != frame.spriteZoom) { // mid-zoom the layers are scaled and nothing stays put
        paintLayers(painter, frame, paper, sheet);
        return;
    }
    // Only the sheet's rows inside the shown rectangle are pictured; nothing is drawn if none are
    // shown.
    const QRectF rows = sheet.intersected(QRectF(sheet.left(), shown.top(), sheet.width(), shown.height()));
    if (rows.isEmpty()) return;
    // The sheet's width on whole device pixels depends on where its left edge falls: the picture is as wide
    // as the layers, and each paint takes as much of it as the sheet shows.
    const double dpr = frame.devicePixelRatio;
    const QRectF held(sheet.topLeft(), QSizeF(m_ground.image.deviceIndependentSize().width(), sheet.height()));
    // The key leaves out the sheet's x, so a carriage step reuses the picture and only copies it
    // to the new place.
    const PictureKey key{rows.top(), rows.bottom(), sheet.top(), frame.toWidget({0, -platenHalf}).y(),
                         frame.zoom, dpr};
    paintPicture(frame, paper, held, key);
    // The source rectangle is in device pixels: the snapped sheet's width by the shown rows'
    // height.
    painter.drawImage(rows.topLeft(), m_picture, QRectF(0, 0, sheet.width() * dpr, rows.height() * dpr));
}

void PaperSheet::paintPicture(const LayerFrame &frame, QPointF paper, const QRectF &held, const PictureKey &key) {
    // A changed key remakes everything; an unchanged key repaints only the strikes added since, or
    // nothing if there are none.
    const bool whole = key != m_pictureKey;
    if (!whole && m_unpictured.isEmpty()) return;
    const double dpr = frame.devicePixelRatio;
    if (whole) {
        // Kept when the size holds (a feed under a full window): no fresh pages to fault in each frame.
        const QSize size = (QSizeF(held.width(), key.bottom - key.top) * dpr).toSize();
        if (m_picture.size() != size) m_picture = QImage(size, QImage::Format_RGB32);
        m_picture.setDevicePixelRatio(dpr);
        m_pictureKey = key;
    }
    QPainter p(&m_picture);
    // Picture pixel (0, 0) is the held rectangle's left edge at the first shown row.
    p.translate(-held.left(), -key.top);
    if (!whole) {
        // Whole device pixels, so the clip stays a plain rectangle.
        const QRectF strikes(frame.toWidget(paper + m_unpictured.topLeft()),
                             frame.toWidget(paper + m_unpictured.bottomRight()));
        // toAlignedRect grows the rectangle outward to whole device pixels, so no partly covered
        // pixel is left stale.
        const QRectF aligned(QRectF(strikes.topLeft() * dpr, strikes.bottomRight() * dpr).toAlignedRect());
        p.setClipRect(QRectF(aligned.topLeft() / dpr, aligned.bottomRight() / dpr));
    }
    paintLayers(p, frame, paper, held);
    // Whether remade whole or clipped, the picture now shows every strike.
    m_unpictured = QRectF();
}

void PaperSheet::paintOnGlyphLayer(const Placed &placed) {
    QPainter p(&m_glyphs.image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The image already carries its device pixel ratio, which the painter applies itself. Only the
    // sprite zoom is scaled here, which matches makeSprite's spriteZoom × ratio.
    p.scale(m_glyphs.zoom, m_glyphs.zoom);
    p.translate(-m_glyphs.offset);
    const Glyph glyph = m_setter.make(placed.row, placed.col, placed.strike);
    paintGlyph(p, glyph, m_loose);
    // The glyph's reach, in paper px, joins the area the picture still has to repaint.
    m_unpictured |= glyph.reach();
}

} // namespace qf
