#pragma once

#include "book/book_callbacks.h"
#include "book/book_spaces.h"

#include <QAbstractButton>
#include <QWidget>

namespace qf {

// One space in the rail: its label over its hint; the active one lies on a slip of paper with a red bar.
class RailItem : public QAbstractButton {
    Q_OBJECT
public:
    RailItem(const BookSpace &space, const QString &label, bool active, QWidget *parent = nullptr);

    const BookSpace &space() const { return m_space; }
    bool isActive() const { return m_active; }
    // The label (a count may change) and whether this is the space shown.
    void mark(const QString &label, bool active);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF hintBox(double width) const;

    BookSpace m_space;
    bool m_active = false;
};

// The rail of the seven spaces, the manuscript's four under their group heading.
class SpaceRail : public QWidget {
    Q_OBJECT
public:
    explicit SpaceRail(QWidget *parent = nullptr);

    // Marks the space shown; the items stay, only their marks and labels change.
    void showPlace(const QString &currentSpace, const QString &currentLeaf, int cutCount,
                   const BookCallbacks &callbacks);

    static constexpr int railWidth = 248;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BookCallbacks m_callbacks;
    QList<RailItem *> m_items;
};

} // namespace qf
