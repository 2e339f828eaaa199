/*
 * Makes two parentless widgets, each coloured through its palette: a label of plain text and a
 * one-pixel rule. The caller's layout takes them over.
 */
#include "book/plain_text.h"

#include <QLabel>

namespace qf {

QLabel *plainLabel(const QString &text, const QFont &font, const QColor &color) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QWidget *ruleLine(const QColor &color) {
    auto *rule = new QWidget;
    rule->setFixedHeight(1);
    // Without auto fill, the palette's Window colour would never be painted.
    rule->setAutoFillBackground(true);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, color);
    rule->setPalette(palette);
    return rule;
}

} // namespace qf
