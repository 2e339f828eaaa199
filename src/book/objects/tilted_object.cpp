/*
 * Base of every desk object: a widget with `room` pixels around a drawing that is turned by m_tilt
 * about its centre. drawingTransform maps drawing coordinates into the widget, and painting, hit
 * tests and drawnBox all use it. paintEvent keeps the drawing in a pixmap and repaints it through
 * paintDrawing only after repaintDrawing clears it, when the size or the pixel ratio changes, or
 * when the focus ring appears or goes. Mouse, key and context-menu events lead to activate or
 * openMenuAt, and events that miss the drawing pass to the parent.
 */
#include "book/objects/tilted_object.h"

#include "book/objects/sheet_menu.h"
#include "theme/focus_ring.h"
#include "theme/metrics.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace qf {

TiltedObject::TiltedObject(QSizeF drawingSize, QWidget *parent) : QWidget(parent), m_drawingSize(drawingSize) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    // Example: a 123 × 174 drawing makes a 175 × 226 widget, with room 26 on each side.
    resize(theme::ceilSize(drawingSize) + QSize(2 * room, 2 * room));
}

void TiltedObject::setTilt(double degrees) {
    m_tilt = degrees;
    repaintDrawing();
}

void TiltedObject::repaintDrawing() {
    // Clearing the pixmap is enough, because paintEvent rebuilds a null image.
    m_image = QPixmap();
    update();
}

void TiltedObject::paintEvent(QPaintEvent *) {
    const qreal ratio = devicePixelRatioF();
    // The ring comes and goes with the keyboard's focus, which the kept image may not know of yet.
    const bool ring = theme::showsFocusRing(*this);
    // The image is sized in device pixels: at a ratio of 2, a 175 × 226 widget keeps a 350 × 452
    // pixmap.
    if (m_image.isNull() || m_image.size() != size() * ratio || ring != m_imageHasRing) {
        m_imageHasRing = ring;
        m_image = QPixmap(size() * ratio);
        m_image.setDevicePixelRatio(ratio);
        m_image.fill(Qt::transparent);
        QPainter painter(&m_image);
        paintDrawing(painter);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_image);
}

void TiltedObject::placeDrawingAt(const QPointF &topLeft) {
    // The drawing's corner is rounded to whole pixels, and the widget's corner lies `room` pixels
    // above and to the left of it.
    move(QPoint(int(std::lround(topLeft.x())), int(std::lround(topLeft.y()))) - QPoint(room, room));
}

QPointF TiltedObject::drawingPosition() const { return QPointF(pos() + QPoint(room, room)); }

// The transform already includes the room offset, so shifting by the widget's position gives the
// tilted box in the parent's coordinates.
QRectF TiltedObject::drawnBox() const { return drawingTransform().mapRect(drawingRect()).translated(pos()); }

QTransform TiltedObject::drawingTransform() const {
    const QPointF centre = drawingRect().center();
    QTransform transform;
    // Moving to the centre, rotating and moving back turns the drawing about its own centre, and
    // the room offset is folded into the first step.
    transform.translate(room + centre.x(), room + centre.y());
    transform.rotate(m_tilt);
    transform.translate(-centre.x(), -centre.y());
    return transform;
}

bool TiltedObject::hitsDrawing(const QPointF &local) const {
    // The inverse transform maps the point back onto the untilted drawing, so a point beside a
    // tilted edge misses even when it is inside the untilted box.
    return drawingRect().contains(drawingTransform().inverted().map(local));
}

void TiltedObject::mousePressEvent(QMouseEvent *event) {
    // Ignoring a press beside the drawing lets the parent take it, for example to start its own
    // selection or drag.
    if (hitsDrawing(event->position()))
        event->accept();
    else
        event->ignore();
}

void TiltedObject::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !hitsDrawing(event->position())) {
        event->ignore();
        return;
    }
    activate();
}

void TiltedObject::contextMenuEvent(QContextMenuEvent *event) {
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    if (byMouse && !hitsDrawing(event->pos())) {
        event->ignore();
        return;
    }
    // A menu opened from the keyboard appears at the widget's centre. An object that offers no
    // entries ignores the event.
    if (!openMenuAt(byMouse ? event->globalPos() : mapToGlobal(rect().center()))) event->ignore();
}

void TiltedObject::keyPressEvent(QKeyEvent *event) {
    if (isOpenKey(*event))
        activate();
    else if (isMenuKey(*event))
        openMenuAt(mapToGlobal(rect().center()));
    else
        QWidget::keyPressEvent(event);
}

void TiltedObject::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    // Focus changes repaint the drawing because the focus ring is part of the kept image.
    repaintDrawing();
}

void TiltedObject::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    repaintDrawing();
}

} // namespace qf
