#pragma once

#include "app/library/folder_drawing.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QVariantAnimation>

#include <functional>

namespace qf {

// A folder on the library's desk as one button: it rises a little under the pointer, and only the
// folder itself, not its shadow, takes the pointer. The drawing is made once and kept.
class FolderButton : public QAbstractButton {
    Q_OBJECT
public:
    using Drawing = std::function<void(QPainter &painter, QPointF folderTopLeft)>;

    // `restingLift` raises the folder for good (the book in progress).
    FolderButton(Drawing drawing, double restingLift, QWidget *parent = nullptr);

    // Shelved folders lie faded: less opaque and less colourful.
    void setFaded(bool faded);

    // Room above the folder for rising, and beside it for its shadow.
    static constexpr double headroom = 10;
    static constexpr double sideRoom = 13;
    static QSize footprint();
    QRectF folderRect() const;
    double lift() const;

    QSize sizeHint() const override { return footprint(); }

signals:
    void menuRequested(const QPoint &globalPosition);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &position) const override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void setHovered(bool hovered);
    const QPixmap &image();

    Drawing m_drawing;
    double m_restingLift;
    bool m_faded = false;
    bool m_hovered = false;
    QVariantAnimation m_rise;
    QPixmap m_image;
};

} // namespace qf
