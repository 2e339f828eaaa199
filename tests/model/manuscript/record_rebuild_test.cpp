/*
 * Tests rebuilding a book's outline and placement from traces. One trace is what the outline files
 * list: parts with their chapters, loose chapters and unsorted sheets. The other is each sheet's
 * record: its id, a chapter id and its creation time. rebuildOutline builds a normalised outline,
 * rebuildPlacement puts every surviving sheet in exactly one list, preferring the files over the
 * records, and placeInUnsorted appends sheets not yet placed.
 */
#include "model/manuscript/record_rebuild.h"

#include <gtest/gtest.h>

using namespace qf;

namespace {

// "unsorted: a b | s1: c d" for comparing whole placements.
QString placementLine(const Placement &p) {
    QStringList parts{"unsorted: " + p.unsorted.join(' ')};
    for (const SceneSheets &scene : p.byScene) parts << scene.sceneId + ": " + scene.sheetIds.join(' ');
    return parts.join(" | ");
}

// "Part One > c1 First, c2 Second | c3 Loose" for comparing outlines: parts with their chapters, then
// the loose chapters, in the outline's sequence.
QString outlineLine(const Outline &outline) {
    QStringList parts;
    for (const StructureItem &part : partsOf(outline)) {
        QStringList chapters;
        for (const StructureItem &chapter : scenesOfPart(outline, part.id)) chapters << chapter.id + ' ' + chapter.title;
        parts << part.title + " > " + chapters.join(", ");
    }
    for (const StructureItem &chapter : looseScenes(outline)) parts << chapter.id + ' ' + chapter.title;
    return parts.join(" | ");
}

// Builds a record from the sheet id, the chapter id it names and its creation time.
SheetTrace trace(const QString &id, qint64 createdAt, std::optional<QString> sceneId = std::nullopt) {
    return {id, std::move(sceneId), createdAt};
}

// Each call gives a fresh counter, so part ids run p1, p2 and so on anew in every case.
IdSource countingIds() {
    return [next = 0]() mutable { return QString("p%1").arg(++next); };
}

} // namespace

// In the sequence case c1's earliest sheet is s3 at 200, through its record, and c2's is s2 at
// 100, so c2 leads and the sheetless c3 comes last. Chapters named only by records are numbered
// after the one chapter from the files, becoming Chapter 2 and Chapter 3 by earliest sheet (gone-2
// at 1, gone-1 at 5). An empty chapter id names nothing, and a chapter listed twice keeps its
// first title.
TEST(RebuildOutline, TakesPartsAndChaptersFromTheFilesAndChaptersOnlySheetsNameAsNumberedLooseOnes) {
    const struct {
        const char *name;
        OutlineTraces traces;
        QList<SheetTrace> sheets;
        QString expected;
    } cases[] = {
        {"nothing left", {}, {}, ""},
        {"the files alone",
         {{{"Part One", {{"c1", "First", {}}, {"c2", "Second", {}}}}}, {{"c3", "Loose", {}}}, {}},
         {},
         "Part One > c1 First, c2 Second | c3 Loose"},
        // Files list a part's chapters by title; the sheets tell which came first.
        {"chapters in the sequence of their first sheets",
         {{{"Part One", {{"c1", "Zebra", {"s1"}}, {"c2", "Apple", {"s2"}}, {"c3", "Empty", {}}}}}, {}, {}},
         {trace("s1", 300), trace("s2", 100), trace("s3", 200, "c1")},
         "Part One > c2 Apple, c1 Zebra, c3 Empty"},
        {"a chapter only sheets name",
         {{}, {{"c1", "Named", {}}}, {}},
         {trace("s1", 5, "gone-1"), trace("s2", 7, "gone-1"), trace("s3", 1, "gone-2"), trace("s4", 3, "")},
         "gone-2 Chapter 2 | gone-1 Chapter 3 | c1 Named"},
        {"a chapter named twice is taken once",
         {{{"Part One", {{"c1", "First", {}}}}}, {{"c1", "Again", {}}}, {}},
         {trace("s1", 1, "c1")},
         "Part One > c1 First"},
    };
    for (const auto &probe : cases) {
        SCOPED_TRACE(probe.name);
        const Outline outline = rebuildOutline(probe.traces, probe.sheets, countingIds());
        EXPECT_EQ(outlineLine(outline), probe.expected);
        // Normalising again must not change the size, and orders must already run 0, 1, 2 and so
        // on.
        EXPECT_EQ(normalizeStructure(outline).size(), outline.size());
        for (qsizetype i = 0; i < outline.size(); ++i) EXPECT_EQ(outline[i].order, double(i)); // normalised
    }
}

TEST(RebuildPlacement, PlacesEverySheetOnceWhereTheFilesOrItsRecordSay) {
    Outline outline;
    outline.append({"c1", QString(kindScene), "One", {}, {}, std::nullopt, 0});
    outline.append({"c2", QString(kindScene), "Two", {}, {}, std::nullopt, 1});
    // Without files, sheets follow their record and age: a (10) before b (20), and x (1), whose
    // chapter is missing, before u (5) in unsorted. Sheets the files list come first in the files'
    // sequence, and the rest follow, so c at 5 comes after b a. Missing sheets and c9 yield
    // nothing, so a falls back to its record's c2. Chapters holding no sheet get no list.
    const struct {
        const char *name;
        OutlineTraces traces;
        QList<SheetTrace> sheets;
        QString expected;
    } cases[] = {
        {"no files: records and age", {},
         {trace("b", 20, "c1"), trace("a", 10, "c1"), trace("u", 5), trace("x", 1, "no-such-chapter")},
         "unsorted: x u | c1: a b"},
        {"the files' sequence first",
         {{}, {{"c1", "One", {"b", "a"}}}, {"u2", "u1"}},
         {trace("a", 10, "c1"), trace("b", 20, "c1"), trace("c", 5, "c1"), trace("u1", 1), trace("u2", 2)},
         "unsorted: u2 u1 | c1: b a c"},
        // A sheet moved back to Unsorted keeps the chapter in its record; the file knows better.
        {"the files over the record",
         {{}, {{"c2", "Two", {"a"}}}, {"b"}},
         {trace("a", 1, "c1"), trace("b", 2, "c1")},
         "unsorted: b | c2: a"},
        {"sheets the files name that no longer exist, and a chapter the outline lacks",
         {{}, {{"c9", "Gone", {"a"}}, {"c1", "One", {"lost"}}}, {"lost-too"}},
         {trace("a", 1, "c2")},
         "unsorted:  | c2: a"},
        {"a sheet listed twice is placed once", {{}, {{"c1", "One", {"a"}}}, {"a"}}, {trace("a", 1)},
         "unsorted:  | c1: a"},
    };
    for (const auto &probe : cases) {
        SCOPED_TRACE(probe.name);
        EXPECT_EQ(placementLine(rebuildPlacement(outline, probe.traces, probe.sheets)), probe.expected);
    }
}

// Sheets not yet placed are appended oldest first; early and same, both at 10, keep their input
// order, and a stays in c1.
TEST(PlaceInUnsorted, AppendsOldestFirstAndLeavesPlacedSheetsWhereTheyAre) {
    Placement placement;
    placement.unsorted = {"u"};
    placement.byScene = {{"c1", {"a"}}};
    const QList<SheetTrace> found{trace("late", 30), trace("a", 1), trace("early", 10), trace("same", 10)};
    EXPECT_EQ(placementLine(placeInUnsorted(placement, found)), "unsorted: u early same late | c1: a");
}
