#pragma once

#include "model/manuscript/book.h"
#include "model/manuscript/outline.h"
#include "model/manuscript/placement.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qf {

// The title on the cover of the bound book: the publication title, else the working title, else the
// title, each trimmed, else the start of the spark, else "Untitled".
QString coverTitle(const Book &book);

// One line of the contents: a book part, or a chapter with the book part holding it.
struct ReadingEntry {
    StructureItem item;
    bool isPart = false;
    std::optional<StructureItem> part; // a chapter's part; none for parts and loose chapters
    bool empty = false;                // a chapter without sheets
};

// The manuscript in reading order: each part followed by its chapters, then the loose chapters, wherever
// they stand in the outline.
QList<ReadingEntry> readingSequence(const Outline &outline, const Placement &order);
bool hasSheets(const QList<ReadingEntry> &sequence);

// A chapter of the bound body with its book part and its sheets; `opensPart` when that book part's
// heading comes before it.
struct BoundChapter {
    std::optional<StructureItem> part;
    bool opensPart = false;
    StructureItem chapter;
    QStringList sheetIds;
};

// The chapters that have sheets, in reading order; a part's heading comes before the first of its
// chapters printed.
QList<BoundChapter> boundChapters(const QList<ReadingEntry> &sequence, const Placement &order);

// A chapter's section of the text export: its part's title (empty when none) and the texts of the
// sheets that could be read.
struct ChapterText {
    QString partTitle;
    QString chapterTitle;
    QStringList sheetTexts;
};

// The manuscript as one plain text: a section per chapter that gave a sheet, headed by its part's title
// (again before every chapter) and its own, the sheets' texts between blank lines.
QString manuscriptText(const QList<ChapterText> &chapters);

// The name a whole-book export is offered under: the book's title and the extension, or "manuscript".
QString exportFileName(const Book &book, const QString &extension);

} // namespace qf
