#include "typewriter/strike_drawing.h"

#include "model/machine/typefaces.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <optional>

namespace qf {

namespace {

QColor exportInk(Ribbon ribbon) {
    switch (ribbon) {
    case Ribbon::Red: return QColor(0x8b, 0x1e, 0x1e);
    case Ribbon::Correction: return exportPaperColor();
    case Ribbon::Black: break;
    }
    return QColor(0x2a, 0x26, 0x22);
}

// A sheet holds thousands of strikes in at most two faces: each face, its metrics and the glyph of each
// character are made once, so a strike is drawn without laying out text anew.
class ExportFaces {
public:
    explicit ExportFaces(const QString &typeface) : m_typeface(typeface) {}

    struct Face {
        QFont font;
        QFontMetricsF metrics;
        QRawFont raw;
        QHash<QChar, QGlyphRun> glyphs; // characters the face itself holds
    };

    Face &of(QChar ch) {
        std::optional<Face> &face = isCyrillicChar(ch) ? m_cyrillic : m_other;
        if (!face) {
            const QFont font = exportQFont(m_typeface, ch);
            face.emplace(Face{font, QFontMetricsF(font), QRawFont::fromFont(font), {}});
        }
        return *face;
    }

    // The glyph of a one-character strike, or none where the face falls back to another for it.
    static const QGlyphRun *glyph(Face &face, const QString &ch) {
        if (ch.size() != 1) return nullptr;
        auto found = face.glyphs.find(ch.front());
        if (found == face.glyphs.end()) {
            if (!face.raw.isValid() || !face.raw.supportsCharacter(ch.front())) return nullptr;
            QGlyphRun run;
            run.setRawFont(face.raw);
            run.setGlyphIndexes(face.raw.glyphIndexesForString(ch));
            run.setPositions({QPointF()});
            found = face.glyphs.insert(ch.front(), run);
        }
        return &*found;
    }

    // The strike's letter as a shape, which a PDF keeps out of its text.
    static QPainterPath outline(const Face &face, const QGlyphRun *glyph, const QString &ch) {
        QPainterPath shape;
        if (glyph)
            shape = face.raw.pathForGlyph(glyph->glyphIndexes().front());
        else
            shape.addText(QPointF(), face.font, ch);
        return shape;
    }

private:
    QString m_typeface;
    std::optional<Face> m_cyrillic;
    std::optional<Face> m_other;
};

// In a PDF only what the sheet's text reads is set as text: the last strike of a cell, unless the tape
// covered it. Letters struck over, and the tape, are drawn as shapes, so its text layer reads as the
// sheet. A picture has no text layer: every strike is set as a letter.
bool setAsText(const QPainter &painter, const SheetCell &cell, const Strike &strike) {
    if (painter.paintEngine()->type() != QPaintEngine::Pdf) return true;
    return &strike == &cell.strikes.last() && strike.color != Ribbon::Correction;
}

} // namespace

QColor exportPaperColor() { return QColor(0xf2, 0xea, 0xd8); }

QFont exportQFont(const QString &typeface, QChar ch) {
    const FontChoice choice = exportFont(typeface, ch);
    QFont font(choice.families);
    font.setPixelSize(choice.pixelSize);
    font.setKerning(false);
    // Unhinted, so a glyph keeps its drawn shape and place, in the picture as in a PDF.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QPointF strikeAnchor(double row, int col, const Strike &strike, double cellWidth) {
    return {col * cellWidth + cellWidth / 2 + strike.dx, row * lineHeightPx + strike.dy};
}

void paintStrikes(QPainter &painter, const Sheet &sheet, double cellWidth, const QString &typeface) {
    ExportFaces faces(typeface);
    const QTransform page = painter.worldTransform();
    for (const SheetCell &cell : sheet.entries()) {
        for (const Strike &strike : cell.strikes) {
            const QChar ch = strike.ch.isEmpty() ? QChar() : strike.ch.front();
            ExportFaces::Face &face = faces.of(ch);
            QColor ink = exportInk(strike.color);
            ink.setAlphaF(std::clamp(strike.opacity, 0.0, 1.0));
            const QPointF anchor = strikeAnchor(cell.row, cell.col, strike, cellWidth);
            painter.setWorldTransform(QTransform().translate(anchor.x(), anchor.y()).rotate(strike.rot) * page);
            painter.setPen(ink);
            const QPointF origin(-face.metrics.horizontalAdvance(strike.ch) / 2, face.metrics.ascent());
            const QGlyphRun *glyph = ExportFaces::glyph(face, strike.ch);
            if (setAsText(painter, cell, strike)) {
                if (glyph)
                    painter.drawGlyphRun(origin, *glyph);
                else {
                    painter.setFont(face.font);
                    painter.drawText(origin, strike.ch);
                }
            } else {
                painter.fillPath(ExportFaces::outline(face, glyph, strike.ch).translated(origin), ink);
            }
        }
    }
    painter.setWorldTransform(page);
}

} // namespace qf
