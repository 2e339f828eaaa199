/*
 * Renders a widget and its children into a transparent pixmap at the widget's device pixel ratio.
 */
#include "book/structure/outline_drag.h"

#include <QWidget>

namespace qf {

QPixmap pictureOf(QWidget &widget) {
    const qreal ratio = widget.devicePixelRatioF();
    QPixmap image(widget.size() * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace qf
