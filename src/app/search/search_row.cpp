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
    // A sheet's text keeps its line breaks; in the row it reads as one run of words.
    column->addWidget(wrappedLabel(hit.label + QStringLiteral(" · ") + hit.snippet.simplified(),
                                   faceFont(Face::Interface, rem(0.75)), faded));
}

void SearchRow::paintEvent(QPaintEvent *) {
    QPainter(this).fillRect(0, 0, width(), 1, color(Token::PaperShade));
}

void SearchRow::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked(m_hit);
}

} // namespace qf
