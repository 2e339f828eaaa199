/*
 * A scroll area that rebuilds its whole page on each draw call from LibraryContents. It places the
 * header, the heading and counts, the optional continue card, the home grid led by the new-book
 * card, the shelf grid when the shelf has books, and closing notes. Signals from the header and
 * cards are forwarded to the screen's own signals. The old page is replaced with deleteLater, and
 * the vertical scroll position is kept.
 */
#include "app/library/library_screen.h"

#include "app/library/card_grid_layout.h"
#include "app/library/continue_card_view.h"
#include "app/library/corner_pin.h"
#include "app/library/folder_button.h"
#include "app/library/folder_card_view.h"
#include "app/library/library_header.h"
#include "app/library/maker_badge.h"
#include "theme/desk_surface.h"
#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/muted_label.h"
#include "theme/palette.h"
#include "theme/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qf {

using namespace theme;

namespace {

// The grid also gets FolderButton::sideRoom on each side, so cards' shadow room does not eat into
// the 1100.
constexpr int gridWidth = 1100;

QLabel *centredLabel(const QString &text, const QFont &font, const QColor &colour) {
    QLabel *label = wrappedLabel(text, font, colour);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

// As wide as it may be, in the middle of the column.
QLayout *centred(QWidget *widget) {
    widget->setSizePolicy(QSizePolicy::Expanding, widget->sizePolicy().verticalPolicy());
    auto *row = new QHBoxLayout;
    row->addStretch(0);
    row->addWidget(widget, 1);
    row->addStretch(0);
    return row;
}

QLabel *note(const QString &text) {
    auto *label = new MutedLabel(text, 13);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

// The road through a book, with its stations set off in the desk's bright text.
QLabel *flowHint() {
    // Only %1 is filled now, with the colour; each later arg fills the remaining %2 with one
    // station's name.
    const QString station = QStringLiteral("<span style=\"color:%1;font-weight:600\">%2</span>")
                                .arg(color(Token::OnDesk).name());
    auto *label = note({});
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<p style=\"line-height:150%\">Path: library → %1 → %2 → %3 → typewriter.</p>")
                       .arg(station.arg(QStringLiteral("Title page")), station.arg(QStringLiteral("Desk")),
                            station.arg(QStringLiteral("Manuscript"))));
    label->setMaximumWidth(int(rem(36)));
    return label;
}

} // namespace

LibraryScreen::LibraryScreen(QWidget *parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("library"));
    setAccessibleName(QStringLiteral("Library"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from card to card, and the area scrolls to each; the area itself is no stop, where the
    // focus would show nowhere.
    setFocusPolicy(Qt::NoFocus);

    // The maker's credit stays in the bottom right corner while the books scroll.
    auto *badge = new MakerBadge(24, MakerBadge::Rest::Dimmed, this);
    QPalette light = badge->palette();
    light.setColor(QPalette::WindowText, color(Token::OnDesk));
    badge->setPalette(light);
    // The offsets are reduced by the badge's outline room, so the visible badge, not its outline,
    // keeps the corner distance.
    new CornerPin(badge, 28 - MakerBadge::outlineRoom, 22 - MakerBadge::outlineRoom);
    wireBadges(this);
}

// The new-book card comes first, and folder cards follow in list order, each with its number from
// folderNumbers.
QWidget *LibraryScreen::grid(const QList<FolderCard> &cards, bool shelved, bool withNewBook) {
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("library-grid"));
    auto *layout = new CardGridLayout(gridWidth + 2 * int(FolderButton::sideRoom), qRound(rem(2.5)), area);
    if (withNewBook) {
        auto *add = new NewBookCardView;
        connect(add, &NewBookCardView::activated, this, &LibraryScreen::newBook);
        layout->addWidget(add);
    }
    const QList<int> numbers = folderNumbers(cards);
    for (int i = 0; i < cards.size(); ++i) {
        auto *card = new FolderCardView(cards[i], numbers[i], shelved);
        connect(card, &FolderCardView::opened, this, &LibraryScreen::openBook);
        connect(card, &FolderCardView::menuRequested, this, &LibraryScreen::bookMenu);
        layout->addWidget(card);
    }
    return area;
}

void LibraryScreen::draw(const LibraryContents &contents) {
    auto *page = new DeskSurface;
    auto *column = new QVBoxLayout(page);
    // The cards' shadow room reaches into the side margins.
    const int side = qRound(rem(2)) - int(FolderButton::sideRoom);
    column->setContentsMargins(side, qRound(rem(1.25)), side, qRound(rem(3)));
    column->setSpacing(0);

    auto *header = new LibraryHeader;
    // The header gets the side room back as padding so it lines up with the folders, not their
    // shadows.
    header->setContentsMargins(int(FolderButton::sideRoom), 0, int(FolderButton::sideRoom), 0);
    connect(header, &LibraryHeader::search, this, &LibraryScreen::search);
    connect(header, &LibraryHeader::settings, this, &LibraryScreen::settings);
    connect(header, &LibraryHeader::about, this, &LibraryScreen::about);
    connect(header, &LibraryHeader::importText, this, &LibraryScreen::importText);
    column->addWidget(header);

    column->addSpacing(qRound(rem(2.5)));
    auto *heading = centredLabel(QStringLiteral("What shall we type today?"), faceFont(Face::Display, 30),
                                 color(Token::OnDesk));
    heading->setObjectName(QStringLiteral("library-hero"));
    column->addWidget(heading);
    column->addSpacing(qRound(rem(1.5)));
    auto *counts = new MutedLabel(heroCountLine(contents.home), 14);
    counts->setObjectName(QStringLiteral("library-count"));
    counts->setAlignment(Qt::AlignHCenter);
    column->addWidget(counts);
    if (contents.continueCard) {
        column->addSpacing(12);
        auto *card = new ContinueCardView(*contents.continueCard);
        connect(card, &ContinueCardView::toTypewriter, this, &LibraryScreen::toTypewriter);
        column->addLayout(centred(card));
        column->addSpacing(qRound(rem(2.5)));
    }
    column->addSpacing(qRound(rem(2)));

    column->addWidget(grid(contents.home, false, true));
    if (!contents.shelf.isEmpty()) {
        column->addSpacing(qRound(rem(2)));
        column->addWidget(centredLabel(QStringLiteral("Shelf"), faceFont(Face::Display, 23), color(Token::OnDeskMuted)));
        column->addSpacing(qRound(rem(1)));
        column->addWidget(grid(contents.shelf, true, false));
    }

    column->addSpacing(qRound(rem(3)));
    column->addWidget(note(QStringLiteral("All manuscripts live in the workspace folder on this computer.")));
    column->addSpacing(qRound(rem(1)));
    column->addLayout(centred(flowHint()));
    column->addStretch(1);

    // The previous drawing goes later: one of its buttons may be what asked for this one.
    const int scrolled = verticalScrollBar()->value();
    if (QWidget *previous = takeWidget()) previous->deleteLater();
    setWidget(page);
    verticalScrollBar()->setValue(scrolled);
}

} // namespace qf
