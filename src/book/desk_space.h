#pragma once

#include "book/book_callbacks.h"
#include "book/model/desk.h"
#include "book/model/stacks.h"
#include "book/object_drag.h"

#include <QWidget>

class QKeyEvent;
class QMenu;
class QScrollArea;

namespace qf {

class SheetPreviews;
class TiltedObject;

// The space "material": the book's desk, a dark surface at least as large as its objects need and
// as the view, on which papers and note cards lie where the writer left them, each turned by its
// tilt. Under it the hint bar; at its top right "+" with the menu "Sheet" and "Card", which add the
// object at the first free spot from the visible corner. An object follows the pointer that grabs it;
// a paper let go over another is glued onto it. Pressing on the bare desk pans it. Tab goes from object
// to object; the arrow keys move the focused one by 8 px.
class DeskSpace : public QWidget {
    Q_OBJECT
public:
    DeskSpace(const Desk &desk, const StackMap &stackMap, const BookCallbacks &callbacks, QWidget *parent = nullptr);

    // Where the search for a new object's place starts: the visible corner of the desk and a little in.
    QPointF placementStart() const;

    QScrollArea *view() const { return m_view; }
    QWidget *canvas() const { return m_canvas; }
    QMenu *addMenu() const { return m_addMenu; }
    // In the order of the desk's items: later ones lie on top.
    const QList<TiltedObject *> &objects() const { return m_objects; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TiltedObject *paperView(const DeskItem &item, const StackMap &stackMap);
    TiltedObject *stickerView(const DeskItem &item);
    qsizetype indexOf(const QString &itemId) const;
    void fitCanvas();
    bool filterObject(TiltedObject *object, QEvent *event);
    bool filterCanvas(QEvent *event);
    void moveGrabbed(const QPointF &global);
    void releaseGrabbed();
    // An arrow key moves the focused object a little, as a drag would; false for any other key.
    bool nudge(TiltedObject *object, const QKeyEvent &key);
    // The papers holding sheets other than `object`: what it can be glued onto.
    QList<SheetView *> gluablePapers(const TiltedObject *object) const;

    BookCallbacks m_callbacks;
    QList<DeskItem> m_items;
    QScrollArea *m_view;
    QWidget *m_canvas;
    SheetPreviews *m_previews;
    QWidget *m_addButton;
    QMenu *m_addMenu;
    QList<TiltedObject *> m_objects;
    std::optional<ObjectDrag> m_drag;
    std::optional<QPointF> m_panFrom; // global pointer position
};

} // namespace qf
