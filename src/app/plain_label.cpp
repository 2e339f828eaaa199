/*
 * Builds a wrapped plain-text label; an invalid colour, the default, leaves the palette's
 * WindowText as it is.
 */
#include "app/plain_label.h"

#include <QLabel>

namespace qf {

QLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    return label;
}

} // namespace qf
