/*
 * Builds library cards: a FolderButton with lines of text stacked below it. CardView keeps a
 * running bottom edge, so each added line goes under the previous one by its gap, and the card
 * grows to fit. FolderCardView draws a book's folder from its record and forwards clicks and menu
 * requests with the book's id. NewBookCardView draws the new-book folder and a label beside its
 * shortcut.
 */
#include "app/library/folder_card_view.h"

#include "app/library/folder_button.h"
#include "theme/faces.h"
#include "theme/key_cap.h"
#include "theme/palette.h"
#include "theme/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qf {

using namespace theme;

namespace {

constexpr int linesGap = 16;
constexpr double continueLift = 6;

QLabel *metaLabel(const QString &text, Face face, double pixelSize, Token colour) {
    QLabel *label = wrappedLabel(text, faceFont(face, pixelSize), color(colour));
    // The width is fixed to the folder's, so a long text cannot widen the card.
    label->setFixedWidth(int(folderWidth));
    return label;
}

} // namespace

CardView::CardView(FolderButton *folder, QWidget *parent) : QWidget(parent), m_folder(folder) {
    folder->setParent(this);
    // The first line goes below where the resting folder ends, not below the footprint's shadow
    // room.
    m_bottom = int(FolderButton::headroom + folderHeight);
    setFixedSize(FolderButton::footprint());
}

void CardView::addLine(QWidget *line, int gapAbove) {
    line->setParent(this);
    // Sizing the line to its hint first gives it its height before the bottom edge is read.
    line->adjustSize();
    line->move(int(FolderButton::sideRoom), m_bottom + gapAbove);
    // geometry().bottom() is the last pixel row inside the line, so one is added for the next
    // line's top. For example, a line at y 120 that is 18 high has bottom 137, so m_bottom becomes
    // 138.
    m_bottom = line->geometry().bottom() + 1;
    // The width stays the footprint's, and the height only ever grows.
    setFixedSize(width(), std::max(height(), m_bottom));
}

FolderCardView::FolderCardView(const FolderCard &card, int number, bool shelved, QWidget *parent)
    : CardView(new FolderButton(
                   [look = FolderLook{folderColour(card.id), tapeText(card.title), folderNumberText(number),
                                      card.isContinue, card.damage.has_value()}](QPainter &painter, QPointF at) {
                       paintFolder(painter, at, look);
                   },
                   card.isContinue ? continueLift : 0),
               parent),
      m_bookId(card.id), m_shelved(shelved) {
    setObjectName(QStringLiteral("lib-card"));
    folder()->setAccessibleName(card.title);
    folder()->setFaded(shelved);
    // A damaged record shows a notice in place of its counts.
    const QString counts = card.damage ? QStringLiteral("Book record damaged") : countsLine(card);
    addLine(metaLabel(counts, Face::Interface, 14, Token::OnDesk), linesGap);
    addLine(metaLabel(folderDateText(card.updatedAt), Face::Paper, 12.5, Token::OnDeskFaint), 7);
    connect(folder(), &QAbstractButton::clicked, this, [this] { emit opened(m_bookId); });
    connect(folder(), &FolderButton::menuRequested, this,
            [this](const QPoint &at) { emit menuRequested(m_bookId, m_shelved, at); });
}

NewBookCardView::NewBookCardView(QWidget *parent)
    : CardView(new FolderButton([](QPainter &painter, QPointF at) { paintNewFolder(painter, at); }, 0), parent) {
    setObjectName(QStringLiteral("lib-card"));
    folder()->setAccessibleName(QStringLiteral("New manuscript"));
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // One line, as wide as its words: the key cap stands beside them, not over them.
    row->addWidget(plainLabel(QStringLiteral("New book"), faceFont(Face::Interface, 14), color(Token::OnDeskMuted)));
    row->addWidget(new KeyCap(QStringLiteral("Ctrl+N")));
    row->addStretch(1);
    // The line is fixed to the folder's width, and the stretch takes up whatever the label and the
    // key cap leave.
    line->setFixedWidth(int(folderWidth));
    addLine(line, linesGap);
    connect(folder(), &QAbstractButton::clicked, this, &NewBookCardView::activated);
}

} // namespace qf
