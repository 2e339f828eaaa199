/*
 * Lifts an outline row under the pointer and carries it to a new place. The constructor finds the
 * column and index the row stands at, hides the row, floats a ringed picture of it in the top
 * window and puts a faded placeholder in its slot. Each move repositions the floating picture and
 * asks rowDropSpot, over drop lists built from the columns and their rows, which spot the pointer
 * picks; the placeholder is reinserted only when that spot changes. A 16 ms timer scrolls the
 * tree's scroll area while the pointer is near its edges. Release either restores the row or
 * reports the new order through the structure-change callback.
 */
#include "book/structure/row_drag.h"

#include "book/structure/outline_bar.h"
#include "book/structure/outline_tree.h"
#include "theme/palette.h"

#include <QBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace qf {

using namespace theme;

namespace {

// Margin in pixels around the lifted picture, where the ring around the bar is painted; the
// floating label is shifted back by it so the row itself stays under the grab point.
constexpr int grabRing = 2;
// Within scrollEdge pixels of the viewport's top or bottom the tree scrolls, faster nearer the
// edge, by at most scrollStepMax pixels per tick.
constexpr int scrollEdge = 48, scrollStepMax = 18;
// Extra reach for a part's body as a drop list; the body already holding the placeholder gets
// heldReach.
constexpr double bodyReach = 5, heldReach = 20;

// The row as it is lifted: its bar ringed in light blue.
QPixmap liftedRow(OutlineRow &row) {
    const QPixmap shot = pictureOf(row);
    // The shot is grown by grabRing on every side so the ring fits around the bar at the edges.
    QPixmap image(shot.size() + QSize(2 * grabRing, 2 * grabRing));
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setOpacity(floatingOpacity);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect bar = row.bar()->geometry().translated(grabRing, grabRing);
    painter.fillRect(bar.adjusted(-grabRing, -grabRing, grabRing, grabRing), hexColor(u"#a8d4f0a6"));
    painter.drawPixmap(grabRing, grabRing, shot);
    return image;
}

} // namespace

DragPlaceholder::DragPlaceholder(const QPixmap &image, QWidget *parent) : QWidget(parent), m_image(image) {
    // Sized from the device-independent size so a high-density picture takes the same room as the
    // row did; being transparent to the mouse lets pointer events reach the widgets under it.
    setFixedSize(image.deviceIndependentSize().toSize());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize DragPlaceholder::sizeHint() const { return m_image.deviceIndependentSize().toSize(); }

void DragPlaceholder::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setOpacity(placeholderOpacity);
    painter.drawPixmap(0, 0, m_image);
}

RowDrag::RowDrag(OutlineTree &tree, OutlineRow &row, QPoint globalPosition)
    : m_tree(tree), m_row(row), m_pointer(globalPosition), m_slides(tree) {
    // Scans each target column for the row. Only OutlineRow items before it are counted, so other
    // layout items do not shift the index: with items [A, stretch, B, dragged], at is 3 and index
    // is 2.
    const QList<Target> all = targets();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const int at = all[i].column->indexOf(&row);
        if (at < 0) continue;
        // Its position among the other rows: the number of them drawn above it.
        qsizetype index = 0;
        for (int item = 0; item < at; ++item)
            index += qobject_cast<OutlineRow *>(all[i].column->itemAt(item)->widget()) != nullptr;
        m_start = {i, index};
    }
    // The spot starts at the start, so a release with no move restores the row without raising a
    // change.
    m_spot = m_start;

    const QPixmap shot = pictureOf(row);
    m_placeholder = new DragPlaceholder(shot);
    QWidget *top = tree.window();
    // The grab point inside the row: with a grab at (30,10) and the pointer at (200,300) in the
    // window, the label goes to (168,288), keeping that point under the pointer.
    m_grabOffset = row.mapFromGlobal(globalPosition);
    m_floating = new QLabel(top);
    m_floating->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_floating->setPixmap(liftedRow(row));
    m_floating->adjustSize();
    m_floating->move(top->mapFromGlobal(globalPosition) - m_grabOffset - QPoint(grabRing, grabRing));
    m_floating->show();
    m_floating->raise();

    // The row is hidden before the first place(), so the placeholder takes its slot.
    row.hide();
    place(all, m_spot);
    connect(&m_scrollTimer, &QTimer::timeout, this, &RowDrag::scrollNearEdges);
    m_scrollTimer.start(16);
}

RowDrag::~RowDrag() {
    // m_floating is a QPointer, so if the label already went with the window it reads as null and
    // the delete does nothing.
    delete m_floating;
    delete m_placeholder;
}

QWidget *RowDrag::placeholder() const { return m_placeholder; }

QList<RowDrag::Target> RowDrag::targets() const {
    // The top column is always list 0. A part can only move among top-level rows; a chapter can
    // also go into the body of any visible part.
    QList<Target> found{{std::nullopt, m_tree.topColumn(), &m_tree}};
    if (m_row.isPart()) return found;
    for (OutlineRow *row : m_tree.rows())
        if (row->isPart() && row->isVisible()) found.append({row->id(), row->bodyColumn(), row->body()});
    return found;
}

QStringList RowDrag::idsIn(const Target &target) const {
    // The ids follow drawn order and leave out the dragged row, so inserting at the spot's index
    // gives the new order.
    QStringList ids;
    for (int i = 0; i < target.column->count(); ++i)
        if (auto *row = qobject_cast<OutlineRow *>(target.column->itemAt(i)->widget()); row && row != &m_row)
            ids.append(row->id());
    return ids;
}

QList<DropList> RowDrag::dropLists(const QList<Target> &all) const {
    QList<DropList> lists;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Target &target = all[i];
        DropList list;
        // Areas and items are taken in the tree's coordinates through m_slides.restingBoxIn,
        // skipping the dragged row, so item indexes line up with idsIn and with positionAfter.
        list.area = QRectF(m_slides.restingBoxIn(target.box, &m_tree));
        if (target.partId) list.reach = bodyReach;
        for (int i = 0; i < target.column->count(); ++i)
            if (auto *row = qobject_cast<OutlineRow *>(target.column->itemAt(i)->widget()); row && row != &m_row)
                list.items.append(QRectF(m_slides.restingBoxIn(row, &m_tree)));
        // The rows below a body slide when the placeholder comes in: the body keeps it a little further.
        if (target.partId && i == m_spot.list) list.reach = heldReach;
        lists.append(list);
    }
    return lists;
}

QList<QWidget *> RowDrag::slidingRows() const {
    QList<QWidget *> widgets;
    for (OutlineRow *row : m_tree.rows()) widgets.append(row);
    return widgets;
}

void RowDrag::place(const QList<Target> &all, DropSpot spot) {
    m_spot = spot;
    // Runs inside m_slides.relayout: the placeholder leaves its old layout and is inserted at the
    // spot, skipping the hidden row, then both old and new parents are laid out at once so the
    // next move measures the new places.
    m_slides.relayout(slidingRows(), [&] {
        QVBoxLayout *column = all[spot.list].column;
        QWidget *left = m_placeholder->parentWidget();
        if (left && left->layout()) left->layout()->removeWidget(m_placeholder);
        column->insertWidget(positionAfter<OutlineRow>(*column, spot.index, &m_row), m_placeholder);
        m_placeholder->show();
        m_tree.relayout({left, m_placeholder->parentWidget()});
    });
}

void RowDrag::move(QPoint globalPosition) {
    m_pointer = globalPosition;
    if (m_floating) {
        QWidget *top = m_floating->parentWidget();
        m_floating->move(top->mapFromGlobal(globalPosition) - m_grabOffset - QPoint(grabRing, grabRing));
    }
    const QList<Target> all = targets();
    // The current spot is passed in so rowDropSpot can hold it; it is also what gives its body
    // heldReach.
    const DropSpot spot = rowDropSpot(dropLists(all), QPointF(m_tree.mapFromGlobal(globalPosition)), m_spot);
    if (spot != m_spot) place(all, spot);
}

void RowDrag::release(QPoint globalPosition) {
    // The final pointer position is applied first, so the drop lands where the placeholder last
    // stood.
    move(globalPosition);
    m_scrollTimer.stop();
    const QList<Target> all = targets();
    if (m_spot == m_start) {
        m_placeholder->hide();
        m_row.show();
        m_tree.update();
        return;
    }
    const Target &target = all[m_spot.list];
    QStringList ids = idsIn(target);
    // With ids [A, C] in the target and index 1, the order becomes [A, dragged, C]; applyDrop
    // builds the structure from it for the part, or the top level when partId is empty.
    ids.insert(m_spot.index, m_row.id());
    fire(m_tree.callbacks().onStructureChange, applyDrop(m_tree.structure(), target.partId, ids));
}

void RowDrag::scrollNearEdges() {
    QScrollArea *scroller = m_tree.scroller();
    if (!scroller) return;
    QWidget *view = scroller->viewport();
    const int y = view->mapFromGlobal(m_pointer).y();
    int step = 0;
    // With scrollEdge 48 and step max 18: y 12 gives -18*36/48, truncated to -13; a negative y
    // counts as 0 and gives -18. Near the bottom of a 400-high view, y 390 gives 14; y 460 gives
    // 40, clamped to 18 below.
    if (y < scrollEdge) step = -scrollStepMax * (scrollEdge - std::max(y, 0)) / scrollEdge;
    if (y > view->height() - scrollEdge)
        step = scrollStepMax * (y - view->height() + scrollEdge) / scrollEdge;
    if (step == 0) return;
    QScrollBar *bar = scroller->verticalScrollBar();
    const int before = bar->value();
    bar->setValue(before + std::clamp(step, -scrollStepMax, scrollStepMax));
    // The content moved under a still pointer, so the move is replayed to update the spot; when
    // the bar is already at its end nothing is replayed.
    if (bar->value() != before) move(m_pointer);
}

} // namespace qf
