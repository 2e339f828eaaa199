#pragma once

#include "book/structure/outline_drag.h"
#include "book/structure/slide_aside.h"
#include "model/desk/drop_spot.h"

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace qf {

class OutlineRow;
class OutlineTree;

// Where a dragged object stood and where it stands: its faded image, drawn in the tree's flow.
class DragPlaceholder : public QWidget {
public:
    DragPlaceholder(const QPixmap &image, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_image;
};

// A row of the outline dragged by its grip: its image follows the pointer, a placeholder stands where
// it would land, and the tree scrolls near its edges. The tree forwards the pointer while it lasts.
class RowDrag : public QObject, public OutlineDrag {
    Q_OBJECT
public:
    RowDrag(OutlineTree &tree, OutlineRow &row, QPoint globalPosition);
    ~RowDrag() override;

    void move(QPoint globalPosition) override;
    // Raises the structure change when the row ended elsewhere.
    void release(QPoint globalPosition) override;
    QWidget *placeholder() const override;
    DropSpot spot() const { return m_spot; }

private:
    struct Target {
        std::optional<QString> partId;
        QVBoxLayout *column;
        QWidget *box;
    };
    QList<Target> targets() const;
    QList<DropList> dropLists(const QList<Target> &targets) const;
    QStringList idsIn(const Target &target) const; // drawn rows other than the dragged one
    void place(const QList<Target> &targets, DropSpot spot);
    void scrollNearEdges();
    QList<QWidget *> slidingRows() const;

    OutlineTree &m_tree;
    OutlineRow &m_row;
    QPoint m_grabOffset;
    QPoint m_pointer;
    DropSpot m_start;
    DropSpot m_spot;
    DragPlaceholder *m_placeholder;
    QPointer<QLabel> m_floating;
    QTimer m_scrollTimer;
    SlideAside m_slides;
};

} // namespace qf
