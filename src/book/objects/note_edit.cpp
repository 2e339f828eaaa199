#include "book/objects/note_edit.h"

#include "theme/faces.h"
#include "theme/palette.h"
#include "theme/paper_surface.h"

#include <QFocusEvent>
#include <QFontMetricsF>

#include <cmath>

namespace qf {

using namespace theme;

NoteEdit::NoteEdit(const QString &text, int lines, QWidget *parent) : QPlainTextEdit(text, parent), m_lastLeft(text) {
    setFrameShape(QFrame::NoFrame);
    setFont(faceFont(Face::Paper, 15));
    QPalette palette = paperPalette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, color(Token::InkSheet));
    setPalette(palette);
    viewport()->setAutoFillBackground(false);
    setTabChangesFocus(true);
    const QFontMetricsF metrics(font());
    setMinimumHeight(int(std::ceil(lines * metrics.lineSpacing() + 2 * document()->documentMargin() + 2)));
    // Longer texts scroll inside; the area never grows into empty paper.
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

QSize NoteEdit::sizeHint() const { return {QPlainTextEdit::sizeHint().width(), minimumHeight()}; }

void NoteEdit::focusOutEvent(QFocusEvent *event) {
    QPlainTextEdit::focusOutEvent(event);
    // A context menu or another window taking the focus does not leave the note.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    const QString text = toPlainText();
    const bool changed = text != m_lastLeft;
    m_lastLeft = text;
    emit left(text, changed);
}

} // namespace qf
