/*
 * Builds one clickable row for a search hit: the book title in bold over a smaller, faded line
 * naming where in the book the hit is and the words around it, with the match wrapped in a
 * tape-coloured span. The row keeps its hit, paints a one-pixel separator along its top edge, and
 * emits clicked with that hit when the left button is released inside it.
 */
#include "app/search/search_row.h"

#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/plain_label.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace qf {

using namespace theme;

SearchRow::SearchRow(const SearchHit &hit, QWidget *parent) : QWidget(parent), m_hit(hit) {
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(hit.bookTitle);
    auto *column = new QVBoxLayout(this);
    const int gap = qRound(rem(0.35));
    column->setContentsMargins(0, gap + 1, 0, gap); // the separator line sits in the top pixel
    column->setSpacing(0);
    column->addWidget(wrappedLabel(hit.bookTitle, faceFont(Face::Interface, remPx, QFont::Bold)));
    QColor faded = color(Token::Ink);
    faded.setAlphaF(0.7f);
    QLabel *words = wrappedLabel(QString(), faceFont(Face::Interface, rem(0.75)), faded);
    words->setTextFormat(Qt::RichText);
    words->setText(markedLine(hit));
    // Screen readers get the plain line, because the label's own text holds HTML markup.
    words->setAccessibleName(line());
    column->addWidget(words);
}

QString SearchRow::line() const { return m_hit.label + QStringLiteral(" · ") + m_hit.snippet; }

// The match stands out on a strip of tape. Every text from the workspace is escaped, so it shows as typed.
QString SearchRow::markedLine(const SearchHit &hit) {
    const QString snippet = hit.snippet;
    // Marking needs a non-empty range lying wholly inside the snippet. For a 10-character snippet,
    // markAt 8 with markLength 3 fails (8 + 3 = 11 > 10), so the line is shown unmarked rather
    // than cut short.
    const bool marked = hit.markAt >= 0 && hit.markLength > 0 && hit.markAt + hit.markLength <= snippet.size();
    QString html = (hit.label + QStringLiteral(" · ")).toHtmlEscaped();
    if (!marked) return html + snippet.toHtmlEscaped();
    return html + snippet.left(hit.markAt).toHtmlEscaped() +
           QStringLiteral("<span style=\"background-color:%1; font-weight:600\">").arg(color(Token::Tape).name()) +
           snippet.mid(hit.markAt, hit.markLength).toHtmlEscaped() + QStringLiteral("</span>") +
           snippet.mid(hit.markAt + hit.markLength).toHtmlEscaped();
}

void SearchRow::paintEvent(QPaintEvent *) {
    QPainter(this).fillRect(0, 0, width(), 1, color(Token::PaperShade));
}

void SearchRow::mouseReleaseEvent(QMouseEvent *event) {
    // Only a release still over the row counts, so pressing, dragging off the row and letting go
    // chooses nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked(m_hit);
}

} // namespace qf
