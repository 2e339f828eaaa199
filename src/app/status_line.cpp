/*
 * Keeps the frame's single message and a deadline during which a notice blocks routine messages.
 * post resets the deadline to expired, postNotice then sets it to noticeHold, and postRoutine
 * writes only once that deadline has passed.
 */
#include "app/status_line.h"

namespace qf {

void StatusLine::post(const QString &text) {
    m_noticeStands = QDeadlineTimer(0);
    m_text = text;
    m_shown = !text.isEmpty();
    emit posted(text);
}

void StatusLine::postNotice(const QString &text) {
    post(text);
    m_noticeStands = QDeadlineTimer(noticeHold);
}

void StatusLine::postRoutine(const QString &text) {
    if (m_noticeStands.hasExpired()) post(text);
}

void StatusLine::clear() {
    m_text.clear();
    m_shown = false;
    emit cleared();
}

} // namespace qf
