#pragma once

#include "typewriter/model/sheet.h"
#include "typewriter/paper_glyph.h"
#include "typewriter/paper_sprite.h"

#include <QList>

class QPainter;

namespace qf {

// The sheet in the machine as drawn: its shadow, its ground shaded where it bends over the platen, and the
// typed glyphs on a layer of their own that each strike is added to. Positions are in layer px with the print
// point at the origin; `paper` is the sheet's top-left corner.
class PaperSheet {
public:
    PaperSheet();

    void setGeometry(double cellWidth, double lineHeight, int pageRows);
    void setTypeface(const QString &typefaceKey);
    void setLoose(bool loose);
    bool isLoose() const { return m_loose; }

    void clear();
    void add(double row, int col, const Strike &strike);
    Glyph makeGlyph(double row, int col, const Strike &strike) const { return m_setter.make(row, col, strike); }

    QSizeF size() const;
    // The sheet's rectangle in the widget, on whole device pixels: everything in it is opaque.
    QRectF rectInWidget(const LayerFrame &frame, QPointF paper) const;

    void paintShadow(QPainter &painter, const LayerFrame &frame, QPointF paper);
    // The ground and the glyphs, clipped to the sheet.
    void paintSheet(QPainter &painter, const LayerFrame &frame, QPointF paper);

private:
    struct Placed {
        double row;
        int col;
        Strike strike;
    };

    void invalidate();
    void paintOnGlyphLayer(const Placed &placed);

    GlyphSetter m_setter;
    double m_cellWidth;
    double m_lineHeight;
    int m_pageRows;
    bool m_loose = false;
    QList<Placed> m_strikes; // in drawing order

    Sprite m_shadow;
    Sprite m_ground; // paper colour with the band over the platen and the shade below it; opaque
    Sprite m_glyphs; // glyphs, the loose shade and the page-end mark over a transparent ground
};

} // namespace qf
