#pragma once

#include "book/objects/sheet_previews.h"
#include "book/objects/tilted_object.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace qf {

// Which part of a sheet's text its preview shows.
enum class PreviewCut {
    FirstLines,      // the first four non-empty lines
    FirstCharacters, // the first 120 characters
};

// How a sheet view looks in the space that shows it.
struct SheetViewStyle {
    PreviewCut cut = PreviewCut::FirstLines;
    bool paperFace = false; // the machine's paper face for the preview; else the system's monospace face
    bool loose = false;     // lies loose among others: the deeper shadow of a single sheet, the grab cursor
    PreviewRequest preview; // how to load a sheet's text; none leaves every preview at "…"
};

// What the writer can do with the sheets of a view. An unset handler is not offered.
struct SheetViewHandlers {
    std::function<void(const QString &firstSheetId)> open;
    std::function<void(const QString &stackId, const QStringList &sheetIds)> unstack; // offered for a real pile
    std::function<void(const QStringList &sheetIds)> cut;
    std::function<void()> restore; // the cut pile's one entry, in place of the others
};

// The one drawing of a sheet or a stack, used by every space that shows sheets: a single sheet of
// 123 x 174 px, or for a stack id with two or more sheets a fanned pile, the first sheet at the back,
// each showing its preview. Double-click or Enter opens the first sheet; right-click, the Menu key or
// Shift+F10 opens the sheet menu ("Unstack", "Move to cut"; or "Restore"). For screen readers it is
// "Sheet" or "Stack of N sheets" ("Sheet in the typewriter" for the one left there), described by its
// first preview line.
class SheetView : public TiltedObject {
    Q_OBJECT
public:
    SheetView(QStringList sheetIds, std::optional<QString> stackId, SheetViewHandlers handlers, SheetViewStyle style,
              QWidget *parent = nullptr);

    static constexpr QSizeF sheetSize{123, 174};
    static constexpr QPointF layerStep{10, 6};

    // The drawing's size before any tilt: one sheet, or a pile of `layers` sheets.
    static QSizeF drawingSize(int layers);

    const QStringList &sheetIds() const { return m_sheetIds; }
    const std::optional<QString> &stackId() const { return m_stackId; }
    bool isPile() const { return layerCount() > 1; }
    int layerCount() const { return int(m_previews.size()); }

    // Marks the view as the object a dragged sheet would be glued onto.
    void setGlueTarget(bool target);
    bool isGlueTarget() const { return m_glueTarget; }

    // The sheet is the one left in the typewriter: a strip of tape says so. Where it lies on its own (it
    // stands in no list) a click takes it up; a desk paper, which is dragged about, keeps its double-click.
    void markInTypewriter(bool clickTakesUp);
    bool isInTypewriter() const { return m_inTypewriter; }
    static const QString inTypewriterText;

    // The layer drawn at each place of the pile, back to front: a sheet's own place, except that blank
    // sheets (a fresh sheet that joined a stack) lie at the back, so the newest typed page is on top.
    QList<int> layerOrder() const;

    // The preview of a layer as drawn: "…" until its text arrives, "Blank sheet" for a sheet without text.
    QString previewText(int layer) const;
    bool previewsFilled() const;

    bool openMenuAt(const QPoint &globalPosition) override;

protected:
    void paintDrawing(QPainter &painter) override;
    void activate() override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void fill(int layer, const QString &text);
    void describe();

    QStringList m_sheetIds;
    std::optional<QString> m_stackId;
    SheetViewHandlers m_handlers;
    SheetViewStyle m_style;
    QList<std::optional<QString>> m_previews; // one per layer: none until loaded
    bool m_glueTarget = false;
    bool m_inTypewriter = false;
    bool m_clickTakesUp = false;
};

} // namespace qf
