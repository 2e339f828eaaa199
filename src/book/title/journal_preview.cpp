/*
 * Shows a journal's newest entries on a paper panel that works as one button. Each entry is a
 * wrapped ink label over a violet stamp of its time, with a thin rule between entries. The labels
 * and stamps let mouse events through, so a click anywhere presses the panel. Enter and Return
 * press it too, and any other key goes to the button's own handling.
 */
#include "book/title/journal_preview.h"

#include "book/title/book_dates.h"
#include "theme/plain_label.h"

#include "theme/faces.h"
#include "theme/focus_ring.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/paper_surface.h"
#include "theme/stamp.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace qf {

using namespace theme;

namespace {

// Text of the panel, which takes the clicks as a whole.
QLabel *inkLabel(const QString &text, const QFont &font, Token ink) {
    QLabel *label = plainLabel(text, font, color(ink));
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

QList<JournalEntry> newestEntries(const QList<JournalEntry> &journal, int count) {
    // The list is sorted on a copy, newest first. Because the sort is stable, entries with equal
    // times keep their journal order.
    QList<JournalEntry> sorted = journal;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const JournalEntry &a, const JournalEntry &b) { return a.createdAt > b.createdAt; });
    // mid stops at the list's end, so with count 2 and one entry the result holds one entry.
    return sorted.mid(0, count);
}

JournalPreview::JournalPreview(const QList<JournalEntry> &journal, QWidget *parent) : QAbstractButton(parent) {
    setText(QStringLiteral("Journal"));
    setAccessibleName(QStringLiteral("Journal"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setPalette(paperPalette());

    auto *column = new QVBoxLayout(this);
    const int padding = int(rem(1.25));
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(int(rem(0.65)));
    column->addWidget(inkLabel(QStringLiteral("Journal"), faceFont(Face::Display, rem(1.2)), Token::Ink));

    const QList<JournalEntry> newest = newestEntries(journal);
    if (newest.isEmpty())
        column->addWidget(inkLabel(QStringLiteral("No entries yet."), faceFont(Face::Interface, rem(0.9)),
                                   Token::InkMuted));
    for (const JournalEntry &entry : newest) {
        // Comparing addresses with the first element puts a rule between entries but none above
        // the first.
        if (&entry != &newest.first()) column->addWidget(ruleLine(hexColor(u"#00000014")));
        column->addWidget(inkLabel(entry.text, faceFont(Face::Paper, rem(0.9)), Token::InkSheet));
        auto *stamp = new Stamp(longDateTime(entry.createdAt), {StampInk::Violet, StampSize::Small});
        stamp->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(stamp, 0, Qt::AlignLeft);
    }
    column->addStretch();
}

// The panel takes its size from its layout of labels and stamps.
QSize JournalPreview::sizeHint() const { return layout()->sizeHint(); }

QSize JournalPreview::minimumSizeHint() const { return layout()->minimumSize(); }

void JournalPreview::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPaperSurface(painter, rect());
    // The focus ring is drawn only when showsFocusRing allows it, over the paper.
    if (showsFocusRing(*this)) paintFocusRing(painter, rect(), paperRadius);
}

void JournalPreview::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // click() emits clicked just as a mouse press would, so a listener handles both inputs
        // alike.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace qf
