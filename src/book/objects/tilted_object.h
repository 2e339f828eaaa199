#pragma once

#include <QPointF>
#include <QRectF>
#include <QPixmap>
#include <QWidget>

class QPainter;

namespace qf {

// An object lying loose on a desk (a sheet, a stack, a card), drawn turned about its centre. The
// widget is larger than the drawing by `room` on every side, for the tilt, the shadow and the marks
// around it; place it by its drawing. It takes the keyboard focus; double-click or Enter opens it,
// right-click, the Menu key or Shift+F10 opens its menu. Presses beside the drawing pass to the parent.
// The drawing is kept as an image, painted afresh only when it changes: moving the object only blits it.
class TiltedObject : public QWidget {
    Q_OBJECT
public:
    static constexpr int room = 26;

    // The whole drawing turns about its centre.
    void setTilt(double degrees);
    double tilt() const { return m_tilt; }
    // Places the untilted drawing's top-left corner at a point of the parent.
    void placeDrawingAt(const QPointF &topLeft);
    QPointF drawingPosition() const;
    // The bounding box of the tilted drawing in the parent's coordinates: what the drop test compares.
    QRectF drawnBox() const;
    // Whether a point of the widget lies on the drawing rather than in the room around it.
    bool hitsDrawing(const QPointF &local) const;

    // Opens the object's menu with its corner at a global position; false when it offers nothing.
    virtual bool openMenuAt(const QPoint &globalPosition) = 0;

protected:
    TiltedObject(QSizeF drawingSize, QWidget *parent);

    QRectF drawingRect() const { return {QPointF(), m_drawingSize}; }
    // From the drawing's own coordinates to the widget's.
    QTransform drawingTransform() const;
    // What double-click and Enter do.
    virtual void activate() = 0;
    // Paints the drawing with the painter in the widget's coordinates.
    virtual void paintDrawing(QPainter &painter) = 0;
    // The drawing changed: painted afresh at the next paint.
    void repaintDrawing();

    void paintEvent(QPaintEvent *event) final;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QSizeF m_drawingSize;
    double m_tilt = 0;
    QPixmap m_image;
    bool m_imageHasRing = false;
};

} // namespace qf
