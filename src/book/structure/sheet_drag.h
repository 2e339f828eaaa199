#pragma once

#include "book/structure/outline_drag.h"
#include "book/structure/slide_aside.h"
#include "model/desk/drop_spot.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QLabel;

namespace qf {

class DragPlaceholder;
class OutlineTree;
class SheetStrip;
class SheetView;

// A sheet or stack dragged between the strips of the outline: its copy follows the pointer, a
// placeholder stands where it would land, and over another sheet of the strip it came from it is
// glued there instead.
class SheetDrag : public QObject, public OutlineDrag {
    Q_OBJECT
public:
    SheetDrag(OutlineTree &tree, SheetView &view, QPoint globalPosition);
    ~SheetDrag() override;

    void move(QPoint globalPosition) override;
    // Raises the glue or the move the drop makes, when it makes one.
    void release(QPoint globalPosition) override;
    QWidget *placeholder() const override;

    SheetView *glueTarget() const { return m_target; }
    DropSpot spot() const { return m_spot; }

private:
    QList<SheetStrip *> strips() const;
    QList<DropList> dropLists(const QList<SheetStrip *> &strips) const;
    QList<SheetView *> othersIn(const SheetStrip &strip) const;
    SheetView *viewUnder(const SheetStrip &strip, QPoint globalPosition) const;
    void markTarget(SheetView *target);
    void place(const QList<SheetStrip *> &strips, DropSpot spot);
    QList<QWidget *> slidingWidgets() const;

    OutlineTree &m_tree;
    SheetView &m_view;
    SheetStrip *m_startStrip = nullptr;
    QPoint m_grabOffset;
    DropSpot m_start;
    DropSpot m_spot;
    DragPlaceholder *m_placeholder;
    QPointer<QLabel> m_floating;
    QPointer<SheetView> m_target;
    std::optional<QPoint> m_lastPosition; // where the pointer was when the marks were last set
    SlideAside m_slides;
};

} // namespace qf
