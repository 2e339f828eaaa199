#include "theme/plain_label.h"

#include <QLabel>

namespace qf {

QLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    return label;
}

QLabel *wrappedLabel(const QString &text, const QFont &font, const QColor &colour) {
    QLabel *label = plainLabel(text, font, colour);
    label->setWordWrap(true);
    return label;
}

QWidget *ruleLine(const QColor &colour) {
    auto *rule = new QWidget;
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, colour);
    rule->setPalette(palette);
    return rule;
}

} // namespace qf
