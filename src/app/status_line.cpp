#include "app/status_line.h"

namespace qf {

void StatusLine::post(const QString &text) {
    m_text = text;
    m_shown = !text.isEmpty();
    emit posted(text);
}

void StatusLine::clear() {
    m_text.clear();
    m_shown = false;
    emit cleared();
}

} // namespace qf
