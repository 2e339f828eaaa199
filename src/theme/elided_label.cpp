/*
 * Keeps the whole text in m_full and shows a right-elided copy that fits the contents width. elide
 * rebuilds that copy whenever the text, the size or the font changes.
 */
#include "theme/elided_label.h"

#include <QEvent>

namespace qf::theme {

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // An ignored horizontal policy lets a layout give the label any width, down to none, whatever
    // its hint says.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString &text) {
    m_full = text.simplified();
    setAccessibleName(m_full);
    elide();
}

// One line high, whatever it shows now: the text it shows depends on the width it is given.
QSize ElidedLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {0, fontMetrics().height() + margins.top() + margins.bottom()};
}

QSize ElidedLabel::sizeHint() const { return minimumSizeHint(); }

void ElidedLabel::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent *event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) elide();
}

void ElidedLabel::elide() {
    const int room = contentsRect().width();
    // With no room left the label shows nothing, not a lone ellipsis.
    setText(room > 0 ? fontMetrics().elidedText(m_full, Qt::ElideRight, room) : QString());
}

} // namespace qf::theme
