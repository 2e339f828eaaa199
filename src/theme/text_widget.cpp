/*
 * Holds the shown text and keeps the accessible name in step; an unchanged text is ignored, any
 * other triggers a new layout and repaint.
 */
#include "theme/text_widget.h"

namespace qf::theme {

TextWidget::TextWidget(const QString &text, QWidget *parent) : QWidget(parent), m_text(text) {
    setAccessibleName(text);
}

void TextWidget::setText(const QString &text) {
    if (text == m_text) return;
    m_text = text;
    setAccessibleName(text);
    lookChanged();
}

void TextWidget::lookChanged() {
    updateGeometry();
    update();
}

} // namespace qf::theme
