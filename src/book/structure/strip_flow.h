#pragma once

#include "theme/item_list_layout.h"

namespace qf {

// The sheets of an open chapter: a row that wraps, items `gap` apart both ways, lines top-aligned.
// Items may carry `room` on every side for what they draw beyond their box (a tilt, a shadow); the
// room overlaps the gaps and the margins.
class StripFlow : public ItemListLayout {
public:
    StripFlow(int gap, int room, int minimumHeight, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    // The box it lies in is made as high as the lines need at its width.
    void setGeometry(const QRect &rect) override;

protected:
    int arrange(const QRect &rect, bool apply) const override;

private:
    int m_gap;
    int m_room;
    int m_minimumHeight;
};

} // namespace qf
