/*
 * Lays cards out in a centred grid of equal cells, each as wide as the widest card's size hint.
 * arrange does both measuring and placing: with apply false it only returns the total height the
 * rows need, and with apply true it also sets each card's geometry. Every item keeps its own
 * hinted size inside its cell.
 */
#include "app/library/card_grid_layout.h"

#include <QWidget>

#include <algorithm>

namespace qf {

CardGridLayout::CardGridLayout(int maximumRowWidth, int rowGap, QWidget *parent)
    : ItemListLayout(parent), m_maximumRowWidth(maximumRowWidth), m_rowGap(rowGap) {}

int CardGridLayout::cellWidth() const {
    // Starting at 1 keeps the divisions below from dividing by zero, even with no items or
    // zero-width hints.
    int widest = 1;
    for (const QLayoutItem *item : items()) widest = std::max(widest, item->sizeHint().width());
    return widest;
}

int CardGridLayout::columnsFor(int width) const {
    // For example, width 1000, a maximum of 800 and 240-wide cards give 800 / 240 = 3 columns; any
    // narrower width still gets one column.
    return std::max(1, std::min(width, m_maximumRowWidth) / cellWidth());
}

QSize CardGridLayout::sizeHint() const {
    // The preferred width holds no more columns than there are items: two 240-wide cards ask for
    // 480 even when 800 would fit three.
    const int columns = std::max(1, std::min<int>(int(items().size()), m_maximumRowWidth / cellWidth()));
    const int width = columns * cellWidth();
    return {width, heightForWidth(width)};
}

QSize CardGridLayout::minimumSize() const { return {cellWidth(), heightForWidth(cellWidth())}; }

int CardGridLayout::arrange(const QRect &rect, bool apply) const {
    if (items().isEmpty()) return 0;
    const int columns = columnsFor(rect.width());
    const int cell = cellWidth();
    // The columns stand centred as a block; a short last row starts at the block's left.
    const int blockLeft = rect.left() + (rect.width() - columns * cell) / 2;
    int top = rect.top();
    for (int first = 0; first < items().size(); first += columns) {
        const int inRow = std::min<int>(columns, int(items().size()) - first);
        int left = blockLeft;
        int rowHeight = 0;
        for (int i = first; i < first + inRow; ++i) {
            const QSize size = items()[i]->sizeHint();
            if (apply) items()[i]->setGeometry(QRect(QPoint(left, top), size));
            left += cell;
            rowHeight = std::max(rowHeight, size.height());
        }
        // Each row is as tall as its tallest card, and the gap after the last row is subtracted
        // again in the return value.
        top += rowHeight + m_rowGap;
    }
    return top - m_rowGap - rect.top();
}

} // namespace qf
