/*
 * Tests the outline functions over a flat list of StructureItem records linked by parentId.
 * normalizeStructure lays parts, chapters, other kinds and gaps out as one depth-first sequence
 * and renumbers order from 0. applyDrop reorders the top level or one part's chapters from a list
 * of ids. The queries and breadcrumb read parts, chapters and loose chapters from the list.
 */
#include "model/manuscript/outline.h"

#include <gtest/gtest.h>

using namespace qf;

namespace {

// Fields go in this order: id, kind, title, two empty fields, parent and order.
StructureItem part(const QString &id, double order) { return {id, "part", "Part " + id, "", "", std::nullopt, order}; }

StructureItem scene(const QString &id, std::optional<QString> parent, double order) {
    return {id, "scene", "Chapter " + id, "", "", parent, order};
}

StructureItem gap(const QString &id, double order) { return {id, "gap", "", "", "", std::nullopt, order}; }

// "id:parent:order" for each item, parent "-" when none.
QStringList layout(const Outline &items) {
    QStringList out;
    for (const StructureItem &item : items)
        out << QString("%1:%2:%3").arg(item.id, item.parentId.value_or("-")).arg(item.order);
    return out;
}

} // namespace

TEST(NormalizeStructure, ReadsDepthFirstByOrder) {
    // P sits at 2 with C1 under it at 5, and loose C2 at 1. The result is C2, then P, then C1 as
    // P's child, renumbered 0 to 2.
    const Outline items = {scene("C1", "P", 5), part("P", 2), scene("C2", std::nullopt, 1)};
    EXPECT_EQ(layout(normalizeStructure(items)), (QStringList{"C2:-:0", "P:-:1", "C1:P:2"}));
}

TEST(NormalizeStructure, OrphanedChapterBecomesLooseInItsPlace) {
    // Orphan names a deleted parent and Empty an empty one. Both lose the parent but stay where
    // their order puts them, Empty at 1.5 between A and Orphan.
    const Outline items = {part("P", 0), scene("A", "P", 1), scene("Orphan", "Deleted", 2),
                           part("Q", 3), scene("B", "Q", 4), scene("Empty", "", 1.5)};
    EXPECT_EQ(layout(normalizeStructure(items)),
              (QStringList{"P:-:0", "A:P:1", "Empty:-:2", "Orphan:-:3", "Q:-:4", "B:Q:5"}));
}

TEST(NormalizeStructure, GapsGoLastAndOtherKindsAfterTheTree) {
    // A note keeps its parent P but comes after the whole tree. Gaps go last in their own order,
    // so G1 at -10 still follows everything else.
    StructureItem other{"X", "note", "", "", "", "P", -1};
    const Outline items = {gap("G1", -10), part("P", 1), other, scene("C", "P", 2), gap("G2", 0)};
    EXPECT_EQ(layout(normalizeStructure(items)), (QStringList{"P:-:0", "C:P:1", "X:P:2", "G1:-:3", "G2:-:4"}));
}

TEST(NormalizeStructure, EqualOrdersKeepListSequenceAndFieldsStay) {
    // Equal orders keep their list sequence, and renumbering leaves the other fields as they were.
    Outline items = {scene("B", std::nullopt, 0), scene("A", std::nullopt, 0)};
    items[0].intent = "why";
    items[0].change = "what";
    const Outline result = normalizeStructure(items);
    EXPECT_EQ(layout(result), (QStringList{"B:-:0", "A:-:1"}));
    EXPECT_EQ(result[0].intent, "why");
    EXPECT_EQ(result[0].change, "what");
    EXPECT_EQ(result[0].title, "Chapter B");
}

TEST(NormalizeStructure, PartsNeverNest) {
    StructureItem nested = part("Q", 1);
    nested.parentId = "P";
    // A part given a parent is put back at the top level.
    EXPECT_EQ(layout(normalizeStructure({part("P", 0), nested})), (QStringList{"P:-:0", "Q:-:1"}));
}

// The fixture is normalised first, so its orders run 0 to 5: P, A, B, C, Q, G.
class ApplyDrop : public ::testing::Test {
protected:
    // P (A, B), C loose, Q (empty), gap
    Outline items = normalizeStructure(
        {part("P", 0), scene("A", "P", 1), scene("B", "P", 2), scene("C", std::nullopt, 3), part("Q", 4), gap("G", 5)});
};

TEST_F(ApplyDrop, ReordersTopLevelAndTakesChaptersOut) {
    // With no parent the ids set the top-level sequence. Unknown ids and the gap are ignored, B
    // leaves P, A stays in P, and the gap stays last.
    EXPECT_EQ(layout(applyDrop(items, std::nullopt, {"C", "missing", "G", "Q", "B", "P"})),
              (QStringList{"C:-:0", "Q:-:1", "B:-:2", "P:-:3", "A:P:4", "G:-:5"}));
}

TEST_F(ApplyDrop, MovesChaptersIntoAPartButNotParts) {
    // Dropping into Q takes B out of P and C from the top level; the part P in the list is not
    // moved.
    EXPECT_EQ(layout(applyDrop(items, QString("Q"), {"B", "P", "C"})),
              (QStringList{"P:-:0", "A:P:1", "Q:-:2", "B:Q:3", "C:Q:4", "G:-:5"}));
}

TEST_F(ApplyDrop, ReordersWithinAPart) {
    EXPECT_EQ(layout(applyDrop(items, QString("P"), {"B", "A"})),
              (QStringList{"P:-:0", "B:P:1", "A:P:2", "C:-:3", "Q:-:4", "G:-:5"}));
}

TEST_F(ApplyDrop, ParentThatIsNoPartChangesNothing) {
    // A parent that is a chapter or does not exist leaves the outline unchanged.
    EXPECT_EQ(layout(applyDrop(items, QString("C"), {"A"})), layout(items));
    EXPECT_EQ(layout(applyDrop(items, QString("nowhere"), {"A"})), layout(items));
}

TEST(OutlineQueries, SplitPartsLooseAndChildren) {
    // A chapter whose parent is missing counts as loose but keeps its parentId. Gaps are not
    // top-level items, and topLevelItems follows order.
    const Outline items = {scene("L", "Gone", 3), part("P", 1), scene("A", "P", 2), gap("G", 0)};
    EXPECT_EQ(layout(partsOf(items)), QStringList{"P:-:1"});
    EXPECT_EQ(layout(scenesOfPart(items, "P")), QStringList{"A:P:2"});
    EXPECT_EQ(layout(looseScenes(items)), QStringList{"L:Gone:3"});
    EXPECT_EQ(layout(topLevelItems(items)), (QStringList{"P:-:1", "L:Gone:3"}));
}

TEST(Breadcrumb, NamesPartAndChapter) {
    // A chapter in a part is named with its part, joined by a middle dot. Loose and orphaned
    // chapters stand alone, and an unknown or absent id gives an empty string.
    const Outline items = {part("P", 0), scene("A", "P", 1), scene("L", std::nullopt, 2), scene("O", "Gone", 3)};
    EXPECT_EQ(breadcrumb(items, QString("A")), QString::fromUtf8("Part P · Chapter A"));
    EXPECT_EQ(breadcrumb(items, QString("L")), "Chapter L");
    EXPECT_EQ(breadcrumb(items, QString("O")), "Chapter O");
    EXPECT_EQ(breadcrumb(items, QString("missing")), "");
    EXPECT_EQ(breadcrumb(items, std::nullopt), "");
}
