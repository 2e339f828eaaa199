#pragma once

#include <QLayout>
#include <QList>

namespace qf {

// The library's grid: columns of the cards' width, as many as fit in at most `maximumRowWidth`,
// centred as a block, rows `rowGap` apart. The cards carry their own gaps between columns.
class CardGridLayout : public QLayout {
public:
    CardGridLayout(int maximumRowWidth, int rowGap, QWidget *parent = nullptr);
    ~CardGridLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

    int columnsFor(int width) const;

private:
    int arrange(const QRect &rect, bool apply) const;
    int cellWidth() const;

    QList<QLayoutItem *> m_items;
    int m_maximumRowWidth;
    int m_rowGap;
};

} // namespace qf
