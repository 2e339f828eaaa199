#pragma once

#include <QLayout>
#include <QList>

namespace qf {

// A layout that keeps its items in a list and places them all at once, its height following its width;
// a subclass says only how the items stand.
class ItemListLayout : public QLayout {
public:
    explicit ItemListLayout(QWidget *parent = nullptr);
    ~ItemListLayout() override;

    void addItem(QLayoutItem *item) override;
    // Places a widget at a position among the items, as a dragged object's placeholder is.
    void insertWidget(int index, QWidget *widget);
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect &rect) override;

protected:
    // Places the items in `rect` when `apply` is set; answers the height they take.
    virtual int arrange(const QRect &rect, bool apply) const = 0;
    const QList<QLayoutItem *> &items() const { return m_items; }

private:
    QList<QLayoutItem *> m_items;
};

} // namespace qf
