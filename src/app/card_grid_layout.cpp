#include "app/card_grid_layout.h"

#include <QWidget>

#include <algorithm>

namespace qf {

CardGridLayout::CardGridLayout(int maximumRowWidth, int rowGap, QWidget *parent)
    : QLayout(parent), m_maximumRowWidth(maximumRowWidth), m_rowGap(rowGap) {
    setContentsMargins(0, 0, 0, 0);
}

CardGridLayout::~CardGridLayout() { qDeleteAll(m_items); }

void CardGridLayout::addItem(QLayoutItem *item) { m_items.append(item); }

QLayoutItem *CardGridLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int CardGridLayout::cellWidth() const {
    int widest = 1;
    for (const QLayoutItem *item : m_items) widest = std::max(widest, item->sizeHint().width());
    return widest;
}

int CardGridLayout::columnsFor(int width) const {
    return std::max(1, std::min(width, m_maximumRowWidth) / cellWidth());
}

QSize CardGridLayout::sizeHint() const {
    const int columns = std::max(1, std::min<int>(int(m_items.size()), m_maximumRowWidth / cellWidth()));
    const int width = columns * cellWidth();
    return {width, heightForWidth(width)};
}

QSize CardGridLayout::minimumSize() const { return {cellWidth(), heightForWidth(cellWidth())}; }

int CardGridLayout::heightForWidth(int width) const { return arrange({0, 0, width, 0}, false); }

void CardGridLayout::setGeometry(const QRect &rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int CardGridLayout::arrange(const QRect &rect, bool apply) const {
    if (m_items.isEmpty()) return 0;
    const int columns = columnsFor(rect.width());
    const int cell = cellWidth();
    // The columns stand centred as a block; a short last row starts at the block's left.
    const int blockLeft = rect.left() + (rect.width() - columns * cell) / 2;
    int top = rect.top();
    for (int first = 0; first < m_items.size(); first += columns) {
        const int inRow = std::min<int>(columns, int(m_items.size()) - first);
        int left = blockLeft;
        int rowHeight = 0;
        for (int i = first; i < first + inRow; ++i) {
            const QSize size = m_items[i]->sizeHint();
            if (apply) m_items[i]->setGeometry(QRect(QPoint(left, top), size));
            left += cell;
            rowHeight = std::max(rowHeight, size.height());
        }
        top += rowHeight + m_rowGap;
    }
    return top - m_rowGap - rect.top();
}

} // namespace qf
