#pragma once

#include "book/book_callbacks.h"
#include "book/book_screen_state.h"
#include "storage/workspace_store.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <optional>


class QVBoxLayout;

namespace qf {

class OutlineBar;
class OutlineDrag;
class SheetView;

// A widget's box in the coordinates of one of its ancestors.
QRect boxIn(const QWidget *widget, const QWidget *ancestor);

// A part or chapter row: its bar over the part's body or the chapter's sheet strip.
class OutlineRow : public QWidget {
    Q_OBJECT
public:
    OutlineRow(const StructureItem &item, std::optional<QString> partId, OutlineBar *bar, QWidget *under,
               QWidget *parent = nullptr);

    const QString &id() const { return m_id; }
    bool isPart() const { return m_part; }
    std::optional<QString> partId() const { return m_partId; } // the part it is drawn in
    OutlineBar *bar() const { return m_bar; }
    // A part's body, holding its chapter rows; none for a chapter.
    QWidget *body() const { return m_part ? m_under : nullptr; }
    QVBoxLayout *bodyColumn() const;

private:
    QString m_id;
    bool m_part;
    std::optional<QString> m_partId;
    OutlineBar *m_bar;
    QWidget *m_under;
};

// The tree of the outline: top-level rows, parts with their chapters, chapters with their sheets. Rows
// are dragged by their grips and moved with Alt and the arrows.
class OutlineTree : public QWidget {
    Q_OBJECT
public:
    using StripMaker = std::function<QWidget *(const QString &chapterId, bool open)>;
    OutlineTree(const OpenBook &book, const BookScreenState &state, const BookCallbacks &callbacks,
                const StripMaker &makeStrip, QWidget *parent = nullptr);
    ~OutlineTree() override;

    QVBoxLayout *topColumn() const { return m_column; }
    QList<OutlineRow *> rows() const; // every drawn row, in drawn order
    OutlineRow *row(const QString &id) const;
    const Outline &structure() const { return m_structure; }
    const BookCallbacks &callbacks() const { return m_callbacks; }

    // The scroll area the tree sits in, scrolled while a row is dragged near its edges.
    void setScroller(QScrollArea *scroller) { m_scroller = scroller; }
    QScrollArea *scroller() const { return m_scroller; }

    // The drag under way, if any: the tree follows the pointer for it and paints its placeholder's outline.
    OutlineDrag *drag() const { return m_drag.get(); }
    void startDrag(std::unique_ptr<OutlineDrag> drag);
    // Lays the tree out at once after a placeholder left or entered these widgets, so the next pointer
    // move finds everything where it is drawn.
    void relayout(std::initializer_list<QWidget *> changed);

    static constexpr int maxWidth = 920;
    // Pointer travel after which a press on a sheet becomes a drag.
    static constexpr int dragThreshold = 5;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    OutlineRow *makeRow(const StructureItem &item, const std::optional<QString> &partId, const OpenBook &book,
                        const BookScreenState &state, const StripMaker &makeStrip);
    void focusAfterDraw(const std::optional<QString> &titleId);
    // The pointer's moves and release while a drag lasts; answers whether the event was taken.
    bool followDrag(QEvent *event);

    Outline m_structure;
    Placement m_order;
    StackMap m_stackMap;
    BookCallbacks m_callbacks;
    std::optional<QString> m_turned; // the row just opened or closed
    QVBoxLayout *m_column;
    QPointer<QScrollArea> m_scroller;
    std::unique_ptr<OutlineDrag> m_drag;
    // A press on a sheet, which turns into a drag once the pointer travels.
    QPointer<SheetView> m_pressed;
    QPoint m_pressedAt;
};

} // namespace qf
