/*
 * Assembles the spark page: a top row with the title block and the statistics card, then a faint
 * rule, then the journal preview, which opens the journal space when clicked. After construction,
 * only the top row's direction changes, and it is set again on every resize.
 */
#include "book/title/title_page.h"

#include "book/book_spaces.h"
#include "book/title/journal_preview.h"
#include "book/title/statistics_card.h"
#include "book/title/title_block.h"
#include "model/manuscript/statistics.h"
#include "theme/plain_label.h"

#include "theme/metrics.h"
#include "theme/palette.h"

#include <QBoxLayout>

namespace qf {

using namespace theme;

namespace {

// These are stretch factors: spare width is split 38 parts to the block and 62 to the card.
constexpr int blockShare = 38, cardShare = 62;
constexpr int blockMinWidth = 240, cardMinWidth = 260;

} // namespace

TitlePage::TitlePage(const OpenBook &open, const BookCallbacks &callbacks, QWidget *parent) : QWidget(parent) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(rem(1)));

    m_topRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_topRow->setSpacing(int(rem(1)));
    auto *block = new TitleBlock(open.book, callbacks);
    block->setMinimumWidth(blockMinWidth);
    // The figures are computed once here, from the book, its last-opened time and the sheet count
    // of its order. The card is not updated afterwards.
    const BookStatistics figures = bookStatistics(open.book, open.entry.lastOpened, countSheets(open.order));
    auto *card = new StatisticsCard(figures);
    card->setMinimumWidth(cardMinWidth);
    m_topRow->addWidget(block, blockShare);
    m_topRow->addWidget(card, cardShare);
    column->addLayout(m_topRow);

    column->addWidget(ruleLine(hexColor(u"#f5ead838")));
    auto *preview = new JournalPreview(open.journal);
    connect(preview, &QAbstractButton::clicked, this, [callbacks] { fire(callbacks.onSpace, spaceJournal); });
    // A stretch of 1 gives the preview all the height left below the top row and the rule.
    column->addWidget(preview, 1);
}

void TitlePage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Side by side only where both have the room their lines need: the block's field rows, the card's.
    const bool narrow = width() < narrowPage;
    // Example: at width 700 the block stacks above the card; at 720 or more they sit side by side.
    m_topRow->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

} // namespace qf
