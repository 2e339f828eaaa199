/*
 * Builds the shared MirrorBook fixtures. emptyBook gives only a folder and a book record, while
 * fullBook adds an outline, sheet placements, sheets, a journal and desk items. Small helpers fill
 * the structs one field at a time.
 */
#pragma once

// Books to mirror, shared by the mirror, read-back and export tests.

#include "storage/mirror_plan.h"
#include "storage/mirror_write.h"
#include "storage/text_import_pages.h"

namespace qf::test {

inline constexpr qint64 march5 = 1709648530123; // 2024-03-05T14:22:10.123Z

inline StructureItem outlineItem(const QString &id, const QString &kind, const QString &title, double order,
                                 std::optional<QString> parentId = std::nullopt) {
    // The two empty braces leave the fields between the title and the parent id at their defaults.
    return StructureItem{id, kind, title, {}, {}, std::move(parentId), order};
}

// A finished sheet with the text typed from row 6, column 10.
inline SheetRecord typedSheet(const QString &id, const QString &text) {
    SheetRecord record;
    record.id = id;
    record.createdAt = march5;
    record.completedAt = march5;
    record.sheet = textToSheet(text).sheet;
    return record;
}

// The default zone is a fixed zero offset, so a test that passes no zone does not use the
// machine's zone.
inline MirrorOptions mirrorOptions(qint64 now, bool exportCopies = false, const QTimeZone &zone = QTimeZone(0)) {
    MirrorOptions options;
    options.exportCopies = exportCopies;
    options.now = now;
    options.zone = zone;
    return options;
}

inline DeskItem deskItem(const QString &id, const QString &kind, const QString &text) {
    DeskItem item;
    item.id = id;
    item.kind = kind;
    item.text = text;
    return item;
}

inline MirrorBook emptyBook() {
    MirrorBook source;
    source.folder = "Novel";
    // A fixed id generator keeps the book id the same on every run.
    source.book = newBook("Novel", "Novel", march5, [] { return QStringLiteral("book-id"); });
    return source;
}

// A part with two chapters, a loose chapter, unsorted sheets (one without a record), a journal over two
// days and desk notes with and without text.
inline MirrorBook fullBook() {
    MirrorBook source = emptyBook();
    source.book.spark.text = "A lighthouse keeper's daughter";
    // The third item's title is made of characters Windows file names do not allow, and the last
    // item is untitled and has no parent.
    source.outline = {
        outlineItem("part-aaaa-1", "part", "Arrival", 0),
        outlineItem("chap-bbbb-1", "scene", "Book 1: Dawn", 1, "part-aaaa-1"),
        outlineItem("chap-cccc-1", "scene", "<>:\"/\\|?*", 2, "part-aaaa-1"),
        outlineItem("chap-dddd-1", "scene", "", 3),
    };
    // The missing-sheet ids have no record among the sheets below.
    source.placement.unsorted = {"unsorted-1-xxxx", "missing-sheet-x"};
    source.placement.byScene = {{"chap-bbbb-1", {"sheet-in-dawn-1", "missing-sheet-y"}}};
    source.sheets = {typedSheet("unsorted-1-xxxx", "Loose thoughts"), typedSheet("sheet-in-dawn-1", "The ship came")};
    // The unsorted sheet is left unfinished and given a stack id.
    source.sheets[0].completedAt.reset();
    source.sheets[0].stackId = "stack-1";
    // The entries are out of time order, and the last one is 86400000 ms, a day, before the
    // others.
    source.journal = {JournalEntry{"j2", march5 + 60000, "Second note"}, JournalEntry{"j1", march5, "First note"},
                      JournalEntry{"j0", march5 - 86400000, "A day earlier"}};
    // One sticker holds only whitespace, and the paper item is not a sticker.
    source.desk.items = {deskItem("note-1234-abcd", "sticker", "title: with a colon"),
                         deskItem("blank-12-abcd", "sticker", "  \n "), deskItem("paper-12-abcd", "paper", "not a note")};
    return source;
}

} // namespace qf::test
