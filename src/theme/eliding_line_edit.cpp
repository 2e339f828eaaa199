/*
 * Paints its own elided text while the field lacks the focus, and leaves QLineEdit to paint when
 * it has the focus or the whole text fits. shownText and paintEvent both measure with textRect, so
 * the width tested is the width drawn.
 */
#include "theme/eliding_line_edit.h"

#include <QPainter>
#include <QStyleOptionFrame>

namespace qf::theme {

namespace {
constexpr int textMargin = 2; // a line edit keeps this free at each side of its text
} // namespace

ElidingLineEdit::ElidingLineEdit(const QString &text, QWidget *parent) : QLineEdit(text, parent) {}

// The room QLineEdit gives its text: the style's contents rectangle, less the widget's text
// margins and textMargin at each side.
QRect ElidingLineEdit::textRect() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .marginsRemoved(textMargins())
        .adjusted(textMargin, 0, -textMargin, 0);
}

QString ElidingLineEdit::shownText() const {
    if (hasFocus()) return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, textRect().width());
}

void ElidingLineEdit::paintEvent(QPaintEvent *event) {
    const QString shown = shownText();
    // With the focus the base class must draw the cursor and scroll. A text that fits would look
    // the same either way.
    if (hasFocus() || shown == text()) return QLineEdit::paintEvent(event);
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(textRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void ElidingLineEdit::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    setCursorPosition(0); // back to the start, as it shows when left
}

} // namespace qf::theme
