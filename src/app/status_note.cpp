/*
 * Shows each message posted on a StatusLine as a tape strip at the parent's lower left. The strip
 * is hidden on clear, on an empty text, while muted, or when a single-shot timer of shownMs runs
 * out after the latest message.
 */
#include "app/status_note.h"

#include "app/status_line.h"

namespace qf {

StatusNote::StatusNote(const StatusLine &line, QWidget *parent) : TapeLabel({}, parent) {
    setObjectName(QStringLiteral("save-hint"));
    setLook({13, 0.02, false});
    setMaximumStripWidth(560);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fade.setSingleShot(true);
    m_fade.setInterval(shownMs);
    connect(&m_fade, &QTimer::timeout, this, &QWidget::hide);
    connect(&line, &StatusLine::posted, this, &StatusNote::showMessage);
    connect(&line, &StatusLine::cleared, this, &QWidget::hide);
    hide();
}

void StatusNote::setMuted(bool muted) {
    m_muted = muted;
    if (muted) hide();
}

void StatusNote::place() {
    if (parentWidget()) move(28, parentWidget()->height() - height() - 22);
}

void StatusNote::showMessage(const QString &text) {
    setText(text);
    setAccessibleName(text);
    if (m_muted || text.isEmpty()) return hide();
    adjustSize();
    place();
    show();
    raise();
    // Restarting the timer gives each new message its full shownMs, even when it replaces one
    // still showing.
    m_fade.start();
}

} // namespace qf
