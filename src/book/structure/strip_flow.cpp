/*
 * Lays items out in lines that wrap. Each item is measured without `room` on every side, so tilts
 * and shadows spill into the gaps and margins. arrange does both the measuring and the placing,
 * with apply choosing between them. setGeometry runs a measuring pass and raises the parent box's
 * minimum height to what the lines need.
 */
#include "book/structure/strip_flow.h"

#include "book/objects/tilted_object.h"

#include <QWidget>

namespace qf {

namespace {

// Sheets are sized once when made and have no size hint of their own.
QSize itemSize(const QLayoutItem *item) { return item->widget() ? item->widget()->size() : item->sizeHint(); }

} // namespace

StripFlow::StripFlow(int gap, int room, int minimumHeight, QWidget *parent)
    : ItemListLayout(parent), m_gap(gap), m_room(room), m_minimumHeight(minimumHeight) {}

void StripFlow::setGeometry(const QRect &rect) {
    ItemListLayout::setGeometry(rect);
    QWidget *box = parentWidget();
    // The height never drops below m_minimumHeight. It is set only when it differs, so each call
    // does not re-trigger a layout.
    const int needed = std::max(m_minimumHeight, arrange(rect, false));
    if (box && box->minimumHeight() != needed) box->setMinimumHeight(needed);
}

QSize StripFlow::sizeHint() const { return minimumSize(); }

QSize StripFlow::minimumSize() const {
    QSize widest;
    // The minimum is as wide as the widest item's inner size plus the margins, so an item never
    // has to be cut to fit.
    for (QLayoutItem *item : items()) widest = widest.expandedTo(itemSize(item) - QSize(2 * m_room, 2 * m_room));
    const QMargins margins = contentsMargins();
    return widest + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

int StripFlow::arrange(const QRect &rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.left();
    int y = area.top();
    int lineHeight = 0;
    for (QLayoutItem *item : items()) {
        if (item->isEmpty()) continue;
        const QSize whole = itemSize(item);
        const QSize size = whole - QSize(2 * m_room, 2 * m_room);
        // An item wraps only when its line already holds something, so one wider than the area
        // sits alone on its line. For example, with area.right() = 299, x = 200 and an inner width
        // of 120, 320 > 300, so it wraps.
        if (x > area.left() && x + size.width() > area.right() + 1) {
            x = area.left();
            y += lineHeight + m_gap;
            lineHeight = 0;
        }
        // Loose objects are placed by their drawing, which their drop tests read.
        if (auto *object = qobject_cast<TiltedObject *>(item->widget()); apply && object)
            object->placeDrawingAt(QPointF(x, y));
        else if (apply)
            item->setGeometry(QRect(QPoint(x - m_room, y - m_room), whole));
        x += size.width() + m_gap;
        lineHeight = std::max(lineHeight, size.height());
    }
    const QMargins margins = contentsMargins();
    // Measured from rect's top, so this includes the top margin (through y) and the bottom margin.
    return y + lineHeight - rect.top() + margins.bottom();
}

} // namespace qf
