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

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF hintBox(double width) const;

    BookSpace m_space;
    bool m_active;
};

// The rail of the seven spaces, the manuscript's four under their group heading.
class SpaceRail : public QWidget {
    Q_OBJECT
public:
    SpaceRail(const QString &currentSpace, const QString &currentLeaf, int cutCount, const BookCallbacks &callbacks,
              QWidget *parent = nullptr);

    static constexpr int railWidth = 248;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace qf
