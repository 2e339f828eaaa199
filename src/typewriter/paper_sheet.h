#pragma once

#include "model/machine/sheet.h"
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
    // The ground and the glyphs, clipped to the sheet; `shown` is the widget's rectangle.
    void paintSheet(QPainter &painter, const LayerFrame &frame, QPointF paper, const QRectF &shown);

private:
    struct Placed {
        double row;
        int col;
        Strike strike;
    };

    // What the picture's pixels hang on, besides the sheet's left edge.
    struct PictureKey {
        double top = 0; // the sheet's rows shown, in the widget
        double bottom = 0;
        double sheetTop = 0;
        double bandTop = 0;
        double zoom = 0;
        double devicePixelRatio = 0;
        bool operator==(const PictureKey &) const = default;
    };

    void invalidate();
    void paintOnGlyphLayer(const Placed &placed);
    void ensureLayers(const LayerFrame &frame);
    void paintLayers(QPainter &painter, const LayerFrame &frame, QPointF paper, const QRectF &sheet) const;
    void paintPicture(const LayerFrame &frame, QPointF paper, const QRectF &held, const PictureKey &key);

    GlyphSetter m_setter;
    double m_cellWidth;
    double m_lineHeight;
    int m_pageRows;
    bool m_loose = false;
    QList<Placed> m_strikes; // in drawing order

    Sprite m_shadow;
    Sprite m_ground; // paper colour with the band over the platen and the shade below it; opaque
    Sprite m_glyphs; // glyphs, the loose shade and the page-end mark over a transparent ground

    // The sheet's shown rows as the layers make them, in one opaque image: while the rows stay put (a line
    // being typed) each paint only copies it, wherever the carriage has taken the sheet.
    QImage m_picture;
    PictureKey m_pictureKey; // the unset key matches no frame: the picture is to be made
    QRectF m_unpictured; // paper px: strikes the picture does not show yet
};

} // namespace qf
