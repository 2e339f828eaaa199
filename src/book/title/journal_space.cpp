/*
 * Builds the journal page. A scroll area holds a column capped at columnMaxWidth, with a round add
 * button at its top right and then one JournalCard per entry, in the list's order. Each card holds
 * an editable note above a stamp of its time. When the editor is left, the trimmed text deletes
 * the entry if it is empty, or updates it if it changed. If the first entry's text is empty, its
 * editor takes focus once control returns to the event loop.
 */
#include "book/title/journal_space.h"

#include "book/objects/note_edit.h"
#include "book/objects/round_add_button.h"
#include "book/title/book_dates.h"

#include "theme/metrics.h"
#include "theme/muted_label.h"
#include "theme/palette.h"
#include "theme/paper_surface.h"
#include "theme/shadow_effect.h"
#include "theme/stamp.h"

#include <QBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>

namespace qf {

using namespace theme;

namespace {

constexpr int editorLines = 3;

const Shadow &cardShadow() {
    static const Shadow shadow{{QPointF(0, 8), 24, hexColor(u"#00000033")}};
    return shadow;
}

} // namespace

JournalCard::JournalCard(const JournalEntry &entry, const BookCallbacks &callbacks, QWidget *parent)
    : QWidget(parent) {
    setPalette(paperPalette());
    setGraphicsEffect(new ShadowEffect(cardShadow(), paperRadius, this));
    auto *column = new QVBoxLayout(this);
    const int padding = int(rem(1.25));
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(int(rem(0.35)));

    m_editor = new NoteEdit(entry.text, editorLines);
    m_editor->setPlaceholderText(QStringLiteral("A note on the process, the state…"));
    m_editor->setAccessibleName(QStringLiteral("Journal entry"));
    // The editor is kept at least 4 rem high, whatever height NoteEdit gives it for three lines.
    m_editor->setMinimumHeight(std::max(m_editor->minimumHeight(), int(rem(4))));
    column->addWidget(m_editor);
    column->addWidget(new Stamp(journalTime(entry.createdAt), {StampInk::Violet, StampSize::Small}), 0,
                      Qt::AlignLeft);

    // The id is copied so the handler does not hold on to the entry.
    const QString id = entry.id;
    connect(m_editor, &NoteEdit::left, this, [callbacks, id](const QString &text, bool changed) {
        const QString kept = text.trimmed();
        // Empty text deletes the entry even when unchanged, so leaving a fresh blank entry removes
        // it.
        if (kept.isEmpty())
            fire(callbacks.onJournalDelete, id);
        else if (changed)
            fire(callbacks.onJournalUpdate, id, kept);
    });
}

void JournalCard::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPaperSurface(painter, rect());
}

JournalSpace::JournalSpace(const QList<JournalEntry> &journal, const BookCallbacks &callbacks, QWidget *parent)
    : QWidget(parent) {
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    auto *page = new QWidget;
    page->setAutoFillBackground(false);
    auto *pageRow = new QHBoxLayout(page);
    pageRow->setContentsMargins(0, 0, 0, 0);
    auto *columnBox = new QWidget;
    columnBox->setMaximumWidth(columnMaxWidth);
    // The column takes the width up to its maximum, and the trailing stretch takes what remains,
    // keeping the column at the left.
    pageRow->addWidget(columnBox, 1);
    pageRow->addStretch(0);
    scroll->setWidget(page);

    auto *column = new QVBoxLayout(columnBox);
    column->setContentsMargins(int(rem(0.5)), int(rem(0.5)), int(rem(4)), int(rem(5)));
    column->setSpacing(int(rem(0.75)));

    auto *add = new RoundAddButton(QStringLiteral("New entry"));
    connect(add, &QAbstractButton::clicked, this, [callbacks] { fire(callbacks.onJournalAdd); });
    auto *addRow = new QHBoxLayout;
    addRow->setContentsMargins(0, int(rem(0.75)), int(rem(0.75)), 0);
    addRow->addStretch();
    addRow->addWidget(add);
    column->addLayout(addRow);

    if (journal.isEmpty()) {
        // Under the + it names, not across the column from it.
        auto *empty = new MutedLabel(QStringLiteral("No entries yet. Press +."));
        empty->setAlignment(Qt::AlignRight);
        empty->setContentsMargins(0, int(rem(2)), int(rem(0.75)), int(rem(2)));
        column->addWidget(empty);
    }
    QList<JournalCard *> cards;
    for (const JournalEntry &entry : journal) {
        cards.append(new JournalCard(entry, callbacks));
        column->addWidget(cards.last());
    }
    column->addStretch();

    // A freshly added entry is written into at once, once the new drawing is on screen.
    if (!cards.isEmpty() && journal.first().text.isEmpty()) {
        NoteEdit *fresh = cards.first()->editor();
        // A zero-delay single shot with the editor as context runs after this constructor returns,
        // and is dropped if the editor is destroyed first.
        QTimer::singleShot(0, fresh, [fresh] { fresh->setFocus(Qt::OtherFocusReason); });
    }
}

} // namespace qf
