#pragma once

#include "theme/item_list_layout.h"

namespace qf {

// The library's grid: columns of the cards' width, as many as fit in at most `maximumRowWidth`,
// centred as a block, rows `rowGap` apart. The cards carry their own gaps between columns.
class CardGridLayout : public ItemListLayout {
public:
    CardGridLayout(int maximumRowWidth, int rowGap, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSize() const override;

    int columnsFor(int width) const;

protected:
    int arrange(const QRect &rect, bool apply) const override;

private:
    int cellWidth() const;

    int m_maximumRowWidth;
    int m_rowGap;
};

} // namespace qf
