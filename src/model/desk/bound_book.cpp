/*
 * Turns a book's outline and sheet placement into what the bound book and the text export show.
 * readingSequence flattens the outline into each part followed by its chapters, then the loose
 * chapters, and marks a chapter empty when the placement gives it no sheets. hasSheets and
 * boundChapters both read that sequence; boundChapters drops parts and empty chapters and flags
 * where a part heading is first printed. manuscriptText joins chapter texts that were already read
 * into headed sections, and coverTitle and exportFileName name the result.
 */
#include "model/desk/bound_book.h"

#include <QSet>

#include <algorithm>

namespace qf {

QString coverTitle(const Book &book) {
    // The candidates are tried in this order, and one holding only whitespace counts as missing: a
    // publication title of "  " falls through to the working title.
    for (const std::optional<QString> &title : {book.pubTitle, book.workingTitle, std::optional(book.title)})
        if (title && !title->trimmed().isEmpty()) return title->trimmed();
    // The spark is not trimmed, only cut to its first 120 characters.
    if (!book.spark.text.isEmpty()) return book.spark.text.left(120);
    return QStringLiteral("Untitled");
}

QList<ReadingEntry> readingSequence(const Outline &outline, const Placement &order) {
    const auto isEmpty = [&](const StructureItem &chapter) { return order.sheetsOf(chapter.id).isEmpty(); };
    QList<ReadingEntry> sequence;
    // Chapters already placed under a part; a chapter that looseScenes also returns is then not
    // listed a second time.
    QSet<QString> listed;
    for (const StructureItem &part : partsOf(outline)) {
        sequence.append({part, true, std::nullopt, false});
        for (const StructureItem &chapter : scenesOfPart(outline, part.id)) {
            sequence.append({chapter, false, part, isEmpty(chapter)});
            listed.insert(chapter.id);
        }
    }
    for (const StructureItem &chapter : looseScenes(outline))
        if (!listed.contains(chapter.id)) sequence.append({chapter, false, std::nullopt, isEmpty(chapter)});
    return sequence;
}

bool hasSheets(const QList<ReadingEntry> &sequence) {
    return std::any_of(sequence.begin(), sequence.end(),
                       [](const ReadingEntry &entry) { return !entry.isPart && !entry.empty; });
}

QList<BoundChapter> boundChapters(const QList<ReadingEntry> &sequence, const Placement &order) {
    QList<BoundChapter> chapters;
    std::optional<QString> shownPart;
    for (const ReadingEntry &entry : sequence) {
        if (entry.isPart || entry.empty) continue;
        BoundChapter chapter{entry.part, false, entry.item, order.sheetsOf(entry.item.id)};
        // Comparing against the last part shown puts the heading over the first printed chapter.
        // For part P with an empty c1 and a filled c2, c1 is skipped and c2 opens P.
        if (entry.part && entry.part->id != shownPart) {
            chapter.opensPart = true;
            shownPart = entry.part->id;
        }
        chapters.append(chapter);
    }
    return chapters;
}

QString manuscriptText(const QList<ChapterText> &chapters) {
    QStringList sections;
    for (const ChapterText &chapter : chapters) {
        // A chapter with no readable sheet gives no section at all, so its headings do not appear
        // alone.
        if (chapter.sheetTexts.isEmpty()) continue;
        QString section;
        if (!chapter.partTitle.isEmpty()) section = QStringLiteral("## ") + chapter.partTitle + QStringLiteral("\n\n");
        section += QStringLiteral("# ") + chapter.chapterTitle + QStringLiteral("\n\n");
        section += chapter.sheetTexts.join(QStringLiteral("\n\n"));
        sections.append(section);
    }
    return sections.join(QStringLiteral("\n\n"));
}

QString exportFileName(const Book &book, const QString &extension) {
    // An empty title gives "manuscript.txt" for "txt". The title is used untrimmed, unlike in
    // coverTitle.
    const QString name = book.title.isEmpty() ? QStringLiteral("manuscript") : book.title;
    return name + u'.' + extension;
}

} // namespace qf
