/*
 * Lays its items left to right and wraps to a new line when the next one would pass the right
 * edge. Each item's size hint includes m_room on every side. That room is subtracted for spacing
 * and wrapping but kept in the geometry, so neighbours' room overlaps. arrange measures the height
 * and, with apply, also places items.
 */
#include "book/strip_flow.h"

#include <QWidget>

namespace qf {

StripFlow::StripFlow(int gap, int room, QWidget *parent) : ItemListLayout(parent), m_gap(gap), m_room(room) {}

QSize StripFlow::sizeHint() const { return minimumSize(); }

QSize StripFlow::minimumSize() const {
    QSize widest;
    for (QLayoutItem *item : items()) widest = widest.expandedTo(item->sizeHint() - QSize(2 * m_room, 2 * m_room));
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
        const QSize whole = item->sizeHint();
        const QSize size = whole - QSize(2 * m_room, 2 * m_room);
        // A line breaks only when it already holds an item, so an item wider than the area is
        // still placed, alone on its line.
        if (x > area.left() && x + size.width() > area.right() + 1) {
            x = area.left();
            y += lineHeight + m_gap;
            lineHeight = 0;
        }
        if (apply) item->setGeometry(QRect(QPoint(x - m_room, y - m_room), whole));
        x += size.width() + m_gap;
        lineHeight = std::max(lineHeight, size.height());
    }
    const QMargins margins = contentsMargins();
    return y + lineHeight - rect.top() + margins.bottom();
}

} // namespace qf
