#pragma once

#include <QLayout>
#include <QList>
#include <QWidget>

class QHBoxLayout;

namespace qf {

// Lays items out in rows, each row centred, wrapping onto a new row when the width runs out.
class CentredFlowLayout : public QLayout {
public:
    explicit CentredFlowLayout(QWidget *parent = nullptr);
    ~CentredFlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    int arrange(const QRect &rect, bool place) const; // the height the rows take

    QList<QLayoutItem *> m_items;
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
