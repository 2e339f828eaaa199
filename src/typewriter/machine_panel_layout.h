#pragma once

#include "theme/item_list_layout.h"

#include <QWidget>

class QHBoxLayout;

namespace qf {

// Lays items out in rows, each row centred, wrapping onto a new row when the width runs out.
class CentredFlowLayout : public ItemListLayout {
public:
    using ItemListLayout::ItemListLayout;

    QSize sizeHint() const override;
    QSize minimumSize() const override;

protected:
    int arrange(const QRect &rect, bool place) const override;
};

// A group of machine controls: its label in spaced capitals above one row of controls, and a hairline on
// its left unless it comes first.
class PanelGroup : public QWidget {
    Q_OBJECT
public:
    PanelGroup(const QString &label, bool first, QWidget *parent = nullptr);

    void addControl(QWidget *control);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_first;
    QHBoxLayout *m_row;
};

} // namespace qf
