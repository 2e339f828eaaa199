/*
 * Pins a widget near its parent's bottom right corner, placing it at its size hint. The pin is a
 * child of the widget, so it is deleted with it, and it watches the parent's resize events to
 * place the widget again. The widget must already have a parent when the pin is made.
 */
#include "app/library/corner_pin.h"

#include <QEvent>
#include <QWidget>

namespace qf {

CornerPin::CornerPin(QWidget *widget, int right, int bottom)
    : QObject(widget), m_widget(widget), m_right(right), m_bottom(bottom) {
    widget->parentWidget()->installEventFilter(this);
    place();
}

bool CornerPin::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_widget->parentWidget() && event->type() == QEvent::Resize) place();
    // Returning false lets the resize reach the parent as usual.
    return false;
}

void CornerPin::place() {
    const QSize size = m_widget->sizeHint();
    const QWidget *parent = m_widget->parentWidget();
    m_widget->setGeometry(parent->width() - m_right - size.width(), parent->height() - m_bottom - size.height(),
                          size.width(), size.height());
    m_widget->raise();
}

} // namespace qf
