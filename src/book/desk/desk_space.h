#pragma once

#include "book/book_callbacks.h"
#include "book/book_screen_state.h"
#include "book/objects/object_drag.h"
#include "model/desk/desk.h"
#include "model/desk/desk_links.h"
#include "theme/paper_menu.h"

#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QScrollArea;

namespace qf {


class DeskObjectMenu;
class DeskSticker;
class DeskThreads;
class SheetPreviews;
class TiltedObject;

// The space "material": the book's desk, a dark surface at least as large as its objects need and
// as the view, on which papers and note cards lie where the writer left them, each turned by its
// tilt. Under it the hint bar; at its top right "+" with the menu "Sheet" and "Card", which add the
// object at the first free spot from the visible corner. An object follows the pointer that grabs it;
// a paper let go over another is glued onto it. Pressing on the bare desk pans it. Threads are drawn
// from an object's edge dots to another object; a click selects one, Delete, Backspace or a right-click
// removes it. A card's right-click opens its menu. Tab goes from object to object; the arrow keys move
// the focused one by 8 px. The view opens where the last drawing left it, showing the object asked for.
class DeskSpace : public QWidget {
    Q_OBJECT
public:
    // `paperInTypewriter`: the paper whose sheet is left in the typewriter, which is marked so.
    DeskSpace(const Desk &desk, const Outline &structure, const BookScreenState &state, const BookCallbacks &callbacks,
              const std::optional<QString> &paperInTypewriter = std::nullopt, QWidget *parent = nullptr);
    ~DeskSpace() override;

    // Where the search for a new object's place starts: the visible corner of the desk and a little in.
    QPointF placementStart() const;

    QScrollArea *view() const { return m_view; }
    QWidget *canvas() const { return m_canvas; }
    theme::PaperMenu *addMenu() const { return m_addMenu; }
    DeskThreads *threads() const { return m_threads; }
    // The card menu open now, if any.
    DeskObjectMenu *objectMenu() const;
    // In the order of the desk's items: later ones lie on top.
    const QList<TiltedObject *> &objects() const { return m_objects; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TiltedObject *paperView(const DeskItem &item, const StackMap &stackMap, bool inTypewriter);
    TiltedObject *stickerView(const DeskItem &item);
    qsizetype indexOf(const QString &itemId) const;
    void fitCanvas();
    // The scroll the drawing opens with, once the view has its size.
    void settleView();
    QSize settledViewport() const;
    bool filterObject(TiltedObject *object, QEvent *event);
    bool filterCanvas(QEvent *event);
    // What every part of the desk does with the pointer on threads: select, remove, the pointing cursor.
    bool filterThreads(QWidget *watched, QEvent *event);
    bool threadKey(QObject *watched, QEvent *event);
    QPointF deskPoint(const QPointF &global) const;
    void startLinking(const QString &itemId, Side side);
    void moveLinking(const QPointF &global);
    void endLinking(const QPointF &global);
    void removeThread(const QString &linkId);
    void openObjectMenu(const QString &itemId, const QPoint &globalPosition);
    void changeItem(const QString &itemId, const std::function<void(DeskItem &)> &change);
    void moveGrabbed(const QPointF &global);
    void releaseGrabbed();
    // An arrow key moves the focused object a little, as a drag would; false for any other key.
    bool nudge(TiltedObject *object, const QKeyEvent &key);
    // The papers holding sheets other than `object`: what it can be glued onto.
    QList<SheetView *> gluablePapers(const TiltedObject *object) const;

    BookCallbacks m_callbacks;
    Outline m_structure;
    QList<DeskItem> m_items;
    QScrollArea *m_view;
    QWidget *m_canvas;
    SheetPreviews *m_previews;
    QWidget *m_addButton;
    theme::PaperMenu *m_addMenu;
    QList<TiltedObject *> m_objects;
    DeskThreads *m_threads;
    QObject *m_threadKeys;
    QPointer<DeskObjectMenu> m_objectMenu;
    std::optional<ObjectDrag> m_drag;
    std::optional<QPointF> m_panFrom; // global pointer position
    std::optional<LinkTarget> m_linkSource; // the object and side a thread is drawn from
    QPoint m_openScroll;                    // where the view opens
    std::optional<QString> m_itemToShow;
    bool m_settled = false;
    QPointer<QWidget> m_pointing; // the desk widget showing the pointing cursor over a thread
};

} // namespace qf
