/*
 * Owns its items and deletes them when destroyed. A subclass's arrange does all placement:
 * setGeometry calls it to place the items, and heightForWidth to measure them only.
 */
#include "theme/item_list_layout.h"

#include <algorithm>

namespace qf {

ItemListLayout::ItemListLayout(QWidget *parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

ItemListLayout::~ItemListLayout() { qDeleteAll(m_items); }

void ItemListLayout::addItem(QLayoutItem *item) { m_items.append(item); }

void ItemListLayout::insertWidget(int index, QWidget *widget) {
    addChildWidget(widget);
    // The index is clamped, so -1 puts the widget first and any index past the end puts it last.
    m_items.insert(std::clamp(index, 0, int(m_items.size())), new QWidgetItem(widget));
    invalidate();
}

QLayoutItem *ItemListLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

void ItemListLayout::setGeometry(const QRect &rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

} // namespace qf
