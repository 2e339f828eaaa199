/*
 * Turns struck characters into placed Glyph records and paints them. GlyphSetter caches a Face for
 * each fallback-family list and a Set (face, advance, ink box) for each string, and clears both
 * when the typeface changes. make places a glyph centred in its cell from the row and column,
 * carrying the strike's shift, tilt, ink and opacity. paintGlyph applies the same tilt and shift
 * that reach measures. It draws either a faint offset shadow or, for a correction, a
 * paper-coloured halo, then the ink on top.
 */
#include "typewriter/paper_glyph.h"

#include "model/machine/page_geometry.h"
#include "model/machine/typefaces.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <array>

namespace qf {

namespace {

const QColor inkColor(0x3a, 0x32, 0x28);
const QColor heavyInk(0x26, 0x22, 0x1e); // #2a2622 mixed with black, 100 parts to 12
const QColor redInk(0x8b, 0x1e, 0x1e);
const QColor inkShadow(0x2a, 0x26, 0x22, 0x1a);
constexpr double lineBox = 1.45 * paperTypeSizePx;
// Black-ribbon strikes heavier than this use the darker ink.
constexpr double heavyWeight = 0.85;

QColor glyphInk(const Strike &strike) {
    switch (strike.color) {
    case Ribbon::Red: return redInk;
    // A correction strike is drawn in the paper colour, covering whatever lies beneath it.
    case Ribbon::Correction: return paperColor;
    case Ribbon::Black: break;
    }
    return strike.weight > heavyWeight ? heavyInk : inkColor;
}

bool tightlySpaced(const QString &typeface) { return typeface == "courier-prime" || typeface == "courier-times"; }

} // namespace

double screenOpacity(double strikeOpacity) {
    // Maps strike opacity from 0.28–1 onto 0.9–1; for example, 0.64 gives 0.95, and anything below
    // 0.28 gives 0.9.
    return 0.9 + 0.1 * (std::clamp(strikeOpacity, 0.28, 1.0) - 0.28) / 0.72;
}

GlyphSetter::GlyphSetter(double cellWidth, double lineHeight) : m_cellWidth(cellWidth), m_lineHeight(lineHeight) {}

void GlyphSetter::setTypeface(const QString &typefaceKey) {
    if (typefaceKey == m_typeface) return;
    m_typeface = typefaceKey;
    // Both caches are keyed without the typeface, so a new typeface must clear them.
    m_faces.clear();
    m_sets.clear();
}

// Faces and sets do not depend on cell size, so the caches survive a change here.
void GlyphSetter::setCell(double cellWidth, double lineHeight) {
    m_cellWidth = cellWidth;
    m_lineHeight = lineHeight;
}

const GlyphSetter::Face &GlyphSetter::faceFor(QChar ch) const {
    const QStringList families = paperFamiliesFor(m_typeface, ch);
    // Fallbacks can differ by character, so faces are cached by the joined family list.
    const QString key = families.join('\n');
    if (auto found = m_faces.constFind(key); found != m_faces.cend()) return *found;
    Face face;
    face.font = QFont(families);
    face.font.setPixelSize(int(paperTypeSizePx));
    face.font.setKerning(false);
    face.font.setStyleStrategy(QFont::PreferAntialias);
    face.font.setLetterSpacing(QFont::AbsoluteSpacing,
                               (tightlySpaced(m_typeface) ? 0.01 : 0.025) * paperTypeSizePx);
    const QFontMetricsF metrics(face.font);
    face.ascent = metrics.ascent();
    face.descent = metrics.descent();
    return *m_faces.insert(key, face);
}

const GlyphSetter::Set &GlyphSetter::setFor(const QString &text) const {
    if (auto found = m_sets.constFind(text); found != m_sets.cend()) return *found;
    Set set;
    // The face is chosen by the first character; an empty string uses the face for a space.
    set.face = faceFor(text.isEmpty() ? QChar(' ') : text.front());
    const QFontMetricsF metrics(set.face.font);
    set.advance = metrics.horizontalAdvance(text);
    set.inkBox = metrics.boundingRect(text);
    return *m_sets.insert(text, set);
}

Glyph GlyphSetter::make(double row, int col, const Strike &strike) const {
    const Set &set = setFor(strike.ch);
    const Face &face = set.face;
    // Fractional rows land between whole lines, a whole line height apart.
    const double left = col * m_cellWidth, top = row * m_lineHeight;
    Glyph glyph;
    glyph.text = strike.ch;
    glyph.font = face.font;
    glyph.inkBox = set.inkBox;
    // Centred in the cell; the letter spacing trails the character, as on a line of type.
    glyph.baseline = {left + (m_cellWidth - set.advance) / 2,
                      top + (lineBox - face.ascent - face.descent) / 2 + face.ascent};
    glyph.centre = {left + m_cellWidth / 2, top + lineBox / 2};
    glyph.shift = {strike.dx, strike.dy};
    glyph.rotation = strike.rot;
    glyph.ink = glyphInk(strike);
    glyph.correction = strike.color == Ribbon::Correction;
    glyph.opacity = screenOpacity(strike.opacity);
    return glyph;
}

QRectF Glyph::reach() const {
    // The tilt and shift as paintGlyph applies them; the margin holds the antialiased edge, the ink
    // shadow's offset and the correction's glow.
    QTransform placed;
    placed.translate(centre.x() + shift.x(), centre.y() + shift.y());
    placed.rotate(rotation);
    // Shift, then rotate about the cell centre, in the same order that paintGlyph uses. mapRect
    // then gives the axis-aligned bounds of the tilted ink box.
    placed.translate(-centre.x(), -centre.y());
    constexpr double margin = 2;
    return placed.mapRect(inkBox.translated(baseline)).adjusted(-margin, -margin, margin, margin);
}

QColor looseTone(const QColor &color) {
    // The saturate(0.95) colour matrix.
    constexpr double s = 0.95;
    const double r = color.redF(), g = color.greenF(), b = color.blueF();
    const auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    // Each channel is clamped to 0–1 after the matrix, and alpha is kept as it was.
    return QColor::fromRgbF(unit((0.213 + 0.787 * s) * r + (0.715 - 0.715 * s) * g + (0.072 - 0.072 * s) * b),
                            unit((0.213 - 0.213 * s) * r + (0.715 + 0.285 * s) * g + (0.072 - 0.072 * s) * b),
                            unit((0.213 - 0.213 * s) * r + (0.715 - 0.715 * s) * g + (0.072 + 0.928 * s) * b),
                            color.alphaF());
}

void paintGlyph(QPainter &painter, const Glyph &glyph, bool loose) {
    // In loose mode, every colour used below, including shadow, halo and ink, goes through
    // looseTone.
    const auto tone = [loose](const QColor &c) { return loose ? looseTone(c) : c; };
    painter.save();
    painter.translate(glyph.centre + glyph.shift);
    painter.rotate(glyph.rotation);
    painter.translate(-glyph.centre);
    painter.setOpacity(glyph.opacity);
    painter.setFont(glyph.font);
    if (glyph.correction) {
        // A thin glow of paper colour round the letter, so the tape hides the edges of what lies below.
        painter.setPen(tone(paperColor));
        constexpr double r = 0.35;
        // Four copies shifted 0.35 px left, right, up and down form the halo.
        for (const QPointF offset : std::array<QPointF, 4>{{{r, 0}, {-r, 0}, {0, r}, {0, -r}}})
            painter.drawText(glyph.baseline + offset, glyph.text);
    } else {
        painter.setPen(tone(inkShadow));
        // The shadow sits 2% of the type size right and 2.5% down.
        painter.drawText(glyph.baseline + QPointF(0.02, 0.025) * paperTypeSizePx, glyph.text);
    }
    // The ink is drawn last, over the shadow or halo.
    painter.setPen(tone(glyph.ink));
    painter.drawText(glyph.baseline, glyph.text);
    painter.restore();
}

} // namespace qf
