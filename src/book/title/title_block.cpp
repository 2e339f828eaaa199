/*
 * Fills the title page's paper sheet with the start date, a working-title heading, a grid of
 * editable fields and the private promise note, then wires each editor to the book callbacks.
 * workingTitleOf feeds both the heading and the Working field, and startedAtOf picks the date
 * shown at the top. Edits are reported only when an editor finishes: on editingFinished, or when
 * the note is left changed. Nothing here rewrites the widgets after a callback fires.
 */
#include "book/title/title_block.h"

#include "book/objects/note_edit.h"
#include "book/title/book_dates.h"
#include "book/title/paper_field.h"
#include "theme/plain_label.h"

#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/tape_label.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

#include <cmath>

namespace qf {

using namespace theme;

namespace {

// This limit matches the ten characters of the "__.__.____" placeholder.
constexpr int dateLength = 10;
constexpr int promiseLines = 4;

QLabel *paperLabel(const QString &text, const QFont &font, Token ink) { return plainLabel(text, font, color(ink)); }

} // namespace

QString workingTitleOf(const Book &book) {
    // A working title made only of spaces counts as absent, so the code falls through to the title
    // and then to the spark text.
    const QString working = book.workingTitle.value_or(QString()).trimmed();
    if (!working.isEmpty()) return working;
    const QString title = book.title.trimmed();
    if (!title.isEmpty()) return title;
    // Example: with no working title, a blank title and a 200-character spark, this returns the
    // spark's first 80 characters. If the spark is empty too, the result is empty.
    return book.spark.text.left(80);
}

qint64 startedAtOf(const Book &book) {
    // workingNamedAt wins whenever it is present, even if its value is 0. The spark time is used
    // only when it is positive.
    if (book.workingNamedAt) return *book.workingNamedAt;
    if (book.spark.writtenAt > 0) return book.spark.writtenAt;
    return book.createdAt;
}

TitleBlock::TitleBlock(const Book &book, const BookCallbacks &callbacks, QWidget *parent)
    : PaperSurface(PaperTone::Fresh, parent) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(int(rem(1.25)), int(rem(1.25)), int(rem(1.25)), int(rem(1.25)));
    column->setSpacing(int(rem(0.6)));

    column->addWidget(paperLabel(QStringLiteral("Started ") + shortUsDate(startedAtOf(book)),
                                 faceFont(Face::Paper, 12), Token::InkMuted));

    const QString working = workingTitleOf(book);
    // Only the heading falls back to "untitled"; the Working field below is given the empty text.
    auto *heading = paperLabel(working.isEmpty() ? QStringLiteral("untitled") : working,
                               capitalsFont(Face::Display, rem(1.05), QFont::Normal, 0.18), Token::Ink);
    heading->setWordWrap(true);
    heading->setAccessibleName(QStringLiteral("Working title"));
    column->addWidget(heading);

    auto *tape = new TapeLabel(QStringLiteral("working title"));
    column->addWidget(tape, 0, Qt::AlignLeft);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(int(rem(0.5)));
    fields->setVerticalSpacing(int(rem(0.5)));
    fields->setColumnStretch(1, 1);
    auto *workingField = new PaperField(working);
    workingField->setAccessibleName(QStringLiteral("Working"));
    addFieldRow(*fields, QStringLiteral("Working"), workingField);

    auto *pubTitle = new PaperField(book.pubTitle.value_or(QString()), QStringLiteral("________________"));
    pubTitle->setAccessibleName(QStringLiteral("For publication"));
    // pubDate holds an optional inside an optional, and value_or(nullopt) flattens it. So "never
    // set" and "set to none" both give an empty field.
    const std::optional<qint64> pubDate = book.pubDate.value_or(std::nullopt);
    auto *date = new PaperField(pubDate ? formatPublicationDate(*pubDate) : QString(), QStringLiteral("__.__.____"));
    date->setAccessibleName(QStringLiteral("Publication date"));
    date->setMaxLength(dateLength);
    date->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The width is fixed to the rendered width of an eleven-character sample, rounded up, so the
    // grid's stretch never widens the date field.
    date->setFixedWidth(int(std::ceil(lineSize(date->font(), QStringLiteral("00.00.00000")).width())));
    addFieldRow(*fields, QStringLiteral("For publication"), pubTitle, date);
    column->addLayout(fields);

    column->addWidget(paperLabel(QStringLiteral("Private promise"), faceFont(Face::Paper, rem(0.9), QFont::Bold),
                                 Token::Ink));
    auto *promise = new NoteEdit(book.promise, promiseLines);
    promise->setPlaceholderText(QStringLiteral("Why this book…"));
    promise->setAccessibleName(QStringLiteral("Private promise"));
    // This keeps whatever minimum NoteEdit derived from its four lines, but never less than 5.5
    // rem.
    promise->setMinimumHeight(std::max(promise->minimumHeight(), int(rem(5.5))));
    column->addWidget(promise);
    column->addStretch();

    // The time is read when editing ends and is sent together with the new text.
    connect(workingField, &QLineEdit::editingFinished, this,
            [callbacks, workingField] { fire(callbacks.onWorkingChange, workingField->text(), nowMs()); });
    // Both publication fields report together: finishing either one sends the current title and
    // the parsed date, so the callback always receives the pair.
    const auto publicationChanged = [callbacks, pubTitle, date] {
        fire(callbacks.onPubChange, pubTitle->text(), parsePublicationDate(date->text()));
    };
    connect(pubTitle, &QLineEdit::editingFinished, this, publicationChanged);
    connect(date, &QLineEdit::editingFinished, this, publicationChanged);
    // The promise is reported only when the note is left with a change, so leaving it untouched
    // fires nothing.
    connect(promise, &NoteEdit::left, this, [callbacks](const QString &text, bool changed) {
        if (changed) fire(callbacks.onPromiseChange, text);
    });
}

} // namespace qf
