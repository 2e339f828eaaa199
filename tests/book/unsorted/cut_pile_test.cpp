/*
 * Unit tests of groupCutPile, which turns cut records into pile entries. In the cases shown,
 * sheets cut at one time from one origin form a single entry ordered by id, while stickers and
 * legacy notes stand alone and entries run newest first. entriesOf writes each entry as its record
 * ids joined by '+', so a table of strings can state the expected grouping.
 */
#include "book/unsorted/cut_pile.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace qf::test {
namespace {

CutRecord sheetCut(const QString &id, const QString &origin, qint64 at) {
    SheetRecord sheet;
    sheet.id = "sheet-" + id;
    // The sheet's own id is "sheet-" plus the cut id, so tests can tell the two apart.
    return {id, origin, at, sheet};
}

CutRecord stickerCut(const QString &id, qint64 at) {
    DeskItem item;
    item.id = "item-" + id;
    item.kind = QString(kindSticker);
    return {id, QString(originDesk), at, item};
}

// A legacy note cut from the desk, stamped with the same time as the cut.
CutRecord noteCut(const QString &id, qint64 at) { return {id, QString(originDesk), at, LegacyNote{"note", {}, "old", {}, {}, at}}; }

QStringList entriesOf(const QList<CutRecord> &records) {
    QStringList entries;
    for (const CutPileEntry &entry : groupCutPile(records)) entries.append(entry.recordIds().join('+'));
    return entries;
}

TEST(CutPile, GroupsSheetsCutTogetherNewestFirst) {
    struct Case {
        const char *what;
        QList<CutRecord> records;
        QStringList entries;
    };
    const QList<Case> cases{
        {"empty", {}, {}},
        {"one action of three sheets, in the order of their ids whatever order they were read in",
         {sheetCut("b", "Structure", 5), sheetCut("c", "Structure", 5), sheetCut("a", "Structure", 5)},
         {"a+b+c"}},
        {"two actions, newest first", {sheetCut("old", "Unsorted", 1), sheetCut("new", "Unsorted", 2)}, {"new", "old"}},
        {"same time, other origin", {sheetCut("a", "Unsorted", 5), sheetCut("b", "Desk", 5)}, {"a", "b"}},
        {"stickers and notes stand alone, even cut at one time",
         {stickerCut("s1", 5), stickerCut("s2", 5), noteCut("n", 5), sheetCut("a", "Desk", 5)},
         {"a", "n", "s1", "s2"}},
        {"a sheet cut between joins its own action",
         {sheetCut("a", "Unsorted", 5), stickerCut("s", 6), sheetCut("b", "Unsorted", 5)},
         {"s", "a+b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(entriesOf(c.records), c.entries);
    }
}

TEST(CutPile, AnEntryNamesItsSheets) {
    // The sticker cut at 0 is older, so it is the second entry.
    const QList<CutPileEntry> entries = groupCutPile({sheetCut("a", "Desk", 1), sheetCut("b", "Desk", 1), stickerCut("s", 0)});
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0].holdsSheets());
    // An entry names its sheets by the sheet records' ids, not by the cut ids.
    EXPECT_EQ(entries[0].sheetIds(), QStringList({"sheet-a", "sheet-b"}));
    EXPECT_FALSE(entries[1].holdsSheets());
    EXPECT_TRUE(entries[1].sheetIds().isEmpty());
}

} // namespace
} // namespace qf::test
