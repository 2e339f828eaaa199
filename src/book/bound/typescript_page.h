#pragma once

#include "model/machine/page_geometry.h"

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QString>

class QPainter;

namespace qf {

// A typed page set as the machine typed it: line for line and column for column, each letter in the
// middle of its cell in the paper face at the machine's size, so no line the machine can type wraps and
// the typed margins are the page's margins. The glyphs are placed once and drawn as a few runs.
class TypescriptPage {
public:
    // `text` is a sheet's text: a line per row, blanks kept where they were typed.
    TypescriptPage(const QString &text, const PageGeometry &page);

    // Lines the page holds: the page's rows, or more when the text is longer (a taller sheet).
    int rows() const { return m_rows; }
    double height() const { return m_rows * m_page.lineHeight; }

    // Where each letter's cell starts, in page px: (column × cell width, row × line height).
    const QList<QPointF> &cells() const { return m_cells; }

    // Draws the letters with the painter's pen, the page's top-left corner at the painter's origin.
    void draw(QPainter &painter) const;

private:
    PageGeometry m_page;
    int m_rows;
    QList<QGlyphRun> m_runs;
    QList<QPointF> m_cells;
    QList<std::pair<QPointF, QString>> m_unset; // letters no face holds: left to the painter's fallback
};

} // namespace qf
