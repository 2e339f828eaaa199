/*
 * Builds the title page's statistics index card. statisticsRows turns the book's figures into term
 * and value strings, and the card lays them out as a two-column grid of labels set on the card's
 * rules. A Status row ends the grid, with its value shown as a small red stamp rather than as
 * text. Terms use medium weight at full ink; values use normal weight at 0.85 opacity.
 */
#include "book/title/statistics_card.h"

#include "book/title/book_dates.h"
#include "theme/plain_label.h"

#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/paper_surface.h"
#include "theme/stamp.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

namespace qf {

using namespace theme;

namespace {

constexpr double valueOpacity = 0.85;

// Every card label uses the paper face at 0.82 rem, and only the weight and the ink's alpha differ
// between terms and values.
QLabel *cardText(const QString &text, QFont::Weight weight, double opacity) {
    QColor ink = color(Token::InkSheet);
    ink.setAlphaF(float(opacity));
    return plainLabel(text, faceFont(Face::Paper, rem(0.82), weight), ink);
}

} // namespace

// Dates use the long form, Pages has no decimals, and Author pages and sheets have two. The Size
// row joins the character count and the sheet count into one value.
QList<QPair<QString, QString>> statisticsRows(const BookStatistics &s) {
    return {
        {QStringLiteral("Started"), longDateTime(s.startedAt)},
        {QStringLiteral("Last session"), longDateTime(s.lastSessionAt)},
        {QStringLiteral("Pages"), formatNumber(s.pageCount, 0)},
        {QStringLiteral("Author pages"), formatNumber(s.authorPages, 2)},
        {QStringLiteral("Size"), formatNumber(double(s.charCount), 0) + QStringLiteral(" chars, ") +
                                     formatNumber(s.authorSheets, 2) + QStringLiteral(" shts")},
    };
}

StatisticsCard::StatisticsCard(const BookStatistics &statistics, QWidget *parent)
    : IndexCard(QStringLiteral("Statistics"), parent) {
    auto *list = new QGridLayout;
    list->setHorizontalSpacing(int(rem(1)));
    list->setVerticalSpacing(0); // a line of the card to each row: the texts sit on its rules
    // Stretching column 1 gives the values the spare width, while the terms keep their natural
    // width.
    list->setColumnStretch(1, 1);
    int row = 0;
    for (const auto &[term, value] : statisticsRows(statistics)) {
        QLabel *name = cardText(term, QFont::Medium, 1);
        IndexCard::setOnRule(name);
        list->addWidget(name, row, 0);
        auto *shown = cardText(value, QFont::Normal, valueOpacity);
        IndexCard::setOnRule(shown);
        // The value's accessible name is its term, so a screen reader says which figure it is.
        shown->setAccessibleName(term);
        list->addWidget(shown, row++, 1);
    }
    QLabel *statusName = cardText(QStringLiteral("Status"), QFont::Medium, 1);
    IndexCard::setOnRule(statusName);
    // Top alignment keeps the term on the row's top rule if the stamp makes the row taller.
    list->addWidget(statusName, row, 0, Qt::AlignTop);
    auto *status = new Stamp(statistics.statusLabel, {StampInk::Red, StampSize::Small});
    status->setAccessibleName(QStringLiteral("Status"));
    list->addWidget(status, row, 1, Qt::AlignLeft);
    body()->addLayout(list);
    // The trailing stretch keeps the rows packed at the top of the card body.
    body()->addStretch();
}

} // namespace qf
