#pragma once

#include "model/machine/sheet.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace qf {

// How one strike looks on the on-screen paper.
struct Glyph {
    QString text;
    QFont font;
    QPointF baseline;   // start of the text, inside the paper, before the strike's shift and tilt
    QPointF centre;     // of the glyph's box: the tilt turns about it
    QPointF shift;      // the strike's (dx, dy)
    double rotation = 0; // degrees
    QColor ink;
    bool correction = false; // paper-coloured, with a glow of paper colour instead of an ink shadow
    double opacity = 1;
    QRectF inkBox; // the text's inked box, from the start of its baseline

    // Every pixel the glyph may touch, inside the paper.
    QRectF reach() const;
};

// The on-screen ink: 0.9 to 1 for the strike's 0.28 to 1, so even a worn ribbon reads.
double screenOpacity(double strikeOpacity);

// Sets glyphs in the paper font of one typeface, with fonts and metrics kept per face.
class GlyphSetter {
public:
    explicit GlyphSetter(double cellWidth = 11.6, double lineHeight = 31);

    void setTypeface(const QString &typefaceKey);
    void setCell(double cellWidth, double lineHeight);

    Glyph make(double row, int col, const Strike &strike) const;

private:
    struct Face {
        QFont font;
        double ascent = 0;
        double descent = 0;
    };
    // A strike's text in its face, measured once: typing sets the same few characters over and over.
    struct Set {
        Face face;
        double advance = 0;
        QRectF inkBox;
    };
    const Face &faceFor(QChar ch) const;
    const Set &setFor(const QString &text) const;

    QString m_typeface = QStringLiteral("courier-times");
    double m_cellWidth;
    double m_lineHeight;
    mutable QHash<QString, Face> m_faces; // by family list
    mutable QHash<QString, Set> m_sets;   // by text
};

// Draws a glyph; `loose` gives the sheet's slightly faded look near the bottom of the page.
void paintGlyph(QPainter &painter, const Glyph &glyph, bool loose);

// The colour as the paper shows it while it is loose (saturation 0.95).
QColor looseTone(const QColor &color);

inline const QColor paperColor{0xf2, 0xea, 0xd8};

} // namespace qf
