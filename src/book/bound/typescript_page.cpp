/*
 * Lays out a sheet's text on a fixed grid. Each non-blank character gets a cell from its row and
 * column and is set in the first paper font that has it. It is centred across the cell, on a
 * baseline computed from a line box of 1.45 em. Glyphs are grouped per font into one QGlyphRun
 * each, all built in the constructor. `draw` only replays them, then paints, with the painter's
 * own font, the letters no paper font could set.
 */
#include "book/bound/typescript_page.h"

#include "theme/faces.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>

#include <cmath>

namespace qf {

namespace {

constexpr double lineBoxEm = 1.45; // the paper view's line box, in which a letter stands

// The paper face's fonts at a size, one per family that is there, in order of preference.
QList<QRawFont> paperFonts(double pixelSize) {
    QList<QRawFont> fonts;
    // After the theme's paper faces, the system's fixed-width font is appended as the last
    // fallback; families not installed and fonts that do not load are skipped, so the list may be
    // empty.
    QStringList families = theme::faceFamilies(theme::Face::Paper);
    families.append(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    for (const QString &family : families) {
        if (!QFontDatabase::hasFamily(family)) continue;
        QFont font(family);
        // Rounded to whole pixels and never below 1, so a 0.4 px size still gives a 1 px font.
        font.setPixelSize(std::max(1, qRound(pixelSize)));
        font.setKerning(false);
        const QRawFont raw = QRawFont::fromFont(font);
        if (raw.isValid()) fonts.append(raw);
    }
    return fonts;
}

struct Run {
    QList<quint32> glyphs;
    QList<QPointF> positions;
};

} // namespace

TypescriptPage::TypescriptPage(const QString &text, const PageGeometry &page) : m_page(page) {
    const QStringList lines = text.split(u'\n');
    // The page's rows, or the text's lines when there are more: a height of 1100 with 20 px lines
    // gives 55 rows, and a text of 60 lines gives 60.
    const int pageRows = int(std::lround(page.h / page.lineHeight));
    m_rows = std::max(pageRows, int(lines.size()));

    // The machine sets 15 px letters in 11.6 px cells; a page of other cells scales its letters alike.
    const double pixelSize = paperTypeSizePx * page.charWidth / cellWidthPx;
    const QList<QRawFont> fonts = paperFonts(pixelSize);
    QList<Run> runs(fonts.size());
    const double lineBox = lineBoxEm * pixelSize;
    for (qsizetype row = 0; row < lines.size(); ++row) {
        const QString &line = lines[row];
        for (qsizetype col = 0; col < line.size(); ++col) {
            const QChar letter = line[col];
            // Blanks get neither a cell entry nor a glyph.
            if (letter.isSpace()) continue;
            const QPointF cell(col * page.charWidth, row * page.lineHeight);
            m_cells.append(cell);
            qsizetype face = 0;
            while (face < fonts.size() && !fonts[face].supportsCharacter(letter)) ++face;
            if (face == fonts.size()) {
                // A letter no font holds is drawn with its baseline between the line box and the
                // letter size: at 15 px, with a 21.75 px box, the baseline sits 18.375 px below
                // the row's top.
                m_unset.append({cell + QPointF(0, (lineBox + pixelSize) / 2), QString(letter)});
                continue;
            }
            const QRawFont &font = fonts[face];
            const QList<quint32> glyph = font.glyphIndexesForString(QString(letter));
            // A letter without a glyph index keeps its cell entry but draws nothing.
            if (glyph.isEmpty()) continue;
            const double advance = font.advancesForGlyphIndexes(glyph).value(0).x();
            // Centred in its cell, on the baseline of the machine's line box.
            const double baseline = (lineBox - font.ascent() - font.descent()) / 2 + font.ascent();
            runs[face].glyphs.append(glyph.first());
            // Centring across the cell: an advance of 9 in an 11.6 px cell starts 1.3 px in.
            runs[face].positions.append(cell + QPointF((page.charWidth - advance) / 2, baseline));
        }
    }
    for (qsizetype face = 0; face < fonts.size(); ++face) {
        if (runs[face].glyphs.isEmpty()) continue;
        QGlyphRun run;
        run.setRawFont(fonts[face]);
        run.setGlyphIndexes(runs[face].glyphs);
        run.setPositions(runs[face].positions);
        m_runs.append(run);
    }
}

void TypescriptPage::draw(QPainter &painter) const {
    // Positions are already page coordinates, so every run is drawn from the origin.
    for (const QGlyphRun &run : m_runs) painter.drawGlyphRun(QPointF(), run);
    for (const auto &[at, letter] : m_unset) painter.drawText(at, letter);
}

} // namespace qf
