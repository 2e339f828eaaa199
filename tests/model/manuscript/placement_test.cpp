/*
 * Tests the functions over a Placement, which is an unsorted list of sheet ids plus per-chapter
 * lists in chapter sequence. The move, join and assign functions return a new placement: ids are
 * taken from wherever they were and put together in one place. A chapter emptied by a move keeps
 * its empty list, and a target chapter not yet in the placement is added at the end.
 */
#include "model/manuscript/placement.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace qf;

namespace {

// Builds a Placement from the unsorted ids and, optionally, the per-chapter lists.
Placement placementOf(QStringList unsorted, QList<SceneSheets> byScene = {}) { return {byScene, unsorted}; }

// "unsorted: a b | s1: c d | s2: e" for comparing whole placements.
QString describe(const Placement &p) {
    QStringList parts{"unsorted: " + p.unsorted.join(' ')};
    for (const SceneSheets &scene : p.byScene)
        parts << scene.sceneId + ": " + scene.sheetIds.join(' ');
    return parts.join(" | ");
}

} // namespace

TEST(MoveSheetsToScene, InsertsBeforeOrAppends) {
    const Placement start = placementOf({"a", "b"}, {{"s1", {"c", "d", "e"}}, {"s2", {"f"}}});
    // Moved ids go before the given sheet in the target chapter, in the order given. If that sheet
    // is unknown or is itself being moved, they are appended instead, so d and c before d give e d
    // c.
    const struct {
        QStringList ids;
        QString scene;
        std::optional<QString> before;
        QString expected;
    } cases[] = {
        {{"a", "b"}, "s1", QString("d"), "unsorted:  | s1: c a b d e | s2: f"},
        {{"a"}, "s1", std::nullopt, "unsorted: b | s1: c d e a | s2: f"},
        {{"d", "c"}, "s1", QString("d"), "unsorted: a b | s1: e d c | s2: f"},   // before one of the moved
        {{"f"}, "s1", QString("unknown"), "unsorted: a b | s1: c d e f | s2: "},
        {{"a", "e"}, "s3", QString("x"), "unsorted: b | s1: c d | s2: f | s3: a e"}, // new chapter list
    };
    for (const auto &c : cases)
        EXPECT_EQ(describe(moveSheetsToScene(start, c.ids, c.scene, c.before)), c.expected) << c.expected.toStdString();
    // The single-sheet form puts a before f in s2 and leaves b alone in unsorted.
    EXPECT_EQ(describe(moveSheetToScene(start, "a", "s2", QString("f"))), "unsorted: b | s1: c d e | s2: a f");
}

TEST(JoinSheets, GroupStandsWhereTheAnchorStood) {
    // Joining sheets are taken from wherever they were and placed right after the anchors, where
    // the anchor group stood: a x b c with anchor b and joining x gives a b x c.
    const struct {
        Placement start;
        QStringList anchor;
        QStringList joining;
        QString expected;
    } cases[] = {
        {placementOf({"a", "x", "b", "c"}), {"b"}, {"x"}, "unsorted: a b x c"},
        {placementOf({"a", "b", "c", "d"}), {"d"}, {"a"}, "unsorted: b c d a"},
        {placementOf({"a", "b", "c", "d"}), {"b", "c"}, {"d"}, "unsorted: a b c d"},
        // The first chapter holding an anchor wins; sheets from elsewhere are pulled in.
        {placementOf({"u", "x"}, {{"s1", {"p", "q"}}, {"s2", {"r", "b", "s"}}}), {"b"}, {"x", "q"},
         "unsorted: u | s1: p | s2: r b x q s"},
        {placementOf({"a"}, {{"s1", {"b"}}}), {"loose", "b"}, {"a"}, "unsorted:  | s1: loose b a"},
        // An anchor placed nowhere: both go to the end of the unsorted list.
        {placementOf({"a", "x", "c"}), {"desk1"}, {"x"}, "unsorted: a c desk1 x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(describe(joinSheets(c.start, c.anchor, c.joining)), c.expected) << c.expected.toStdString();
}

class AssignToScene : public ::testing::Test {
protected:
    // The unsorted list holds stack X as s1, s2 and s3, with b between them; chapter ch holds z,
    // which belongs to stack Y.
    Placement start = placementOf({"a", "s1", "b", "s2", "s3", "c"}, {{"ch", {"z"}}});
    QHash<QString, QString> stacks{{"s1", "X"}, {"s2", "X"}, {"s3", "X"}, {"z", "Y"}};
    // Reports a sheet's stack, or none for sheets outside the table.
    StackLookup stackOf = [this](const QString &id) -> std::optional<QString> {
        return stacks.contains(id) ? std::optional<QString>(stacks.value(id)) : std::nullopt;
    };
};

TEST_F(AssignToScene, MovesAWholeStackInItsUnsortedSequence) {
    // Naming one sheet of a stack moves the whole stack. Several ids move in their unsorted
    // sequence, a s1 s2 s3 c, not in the order given.
    EXPECT_EQ(describe(assignToScene(start, {"s2"}, "ch", stackOf)), "unsorted: a b c | ch: z s1 s2 s3");
    EXPECT_EQ(describe(assignToScene(start, {"c", "s3", "a"}, "new", stackOf)),
              "unsorted: b | ch: z | new: a s1 s2 s3 c");
}

TEST_F(AssignToScene, WithoutLookupMovesTheGivenSheets) {
    // Without a lookup only the named sheets move, in the order given.
    EXPECT_EQ(describe(assignToScene(start, {"c", "s2"}, "ch")), "unsorted: a s1 b s3 | ch: z c s2");
}

TEST_F(AssignToScene, NothingToMoveLeavesThePlacement) {
    // An empty id list adds no chapter entry at all.
    EXPECT_EQ(describe(assignToScene(start, {}, "other", stackOf)), describe(start));
    // Not unsorted and no stack in the unsorted list: the ids are moved as given.
    EXPECT_EQ(describe(assignToScene(start, {"z"}, "other", stackOf)), "unsorted: a s1 b s2 s3 c | ch:  | other: z");
}

TEST(PlacementQueries, CountFindAndUnplace) {
    // Counting covers unsorted and every chapter. unplace removes an id wherever it is and keeps
    // chapter entries even when they become empty.
    Placement p = placementOf({"a", "b"}, {{"s1", {"c"}}, {"s2", {}}});
    EXPECT_EQ(countSheets(p), 3);
    EXPECT_TRUE(isPlaced(p, "c"));
    EXPECT_FALSE(isPlaced(p, "d"));
    unplace(p, "c");
    unplace(p, "a");
    EXPECT_EQ(describe(p), "unsorted: b | s1:  | s2: ");
    EXPECT_EQ(countSheets(p), 1);
}

TEST(PlacedSheetIds, UnsortedFirstThenChaptersEachOnce) {
    // a is in both unsorted and s2 but is returned once, at its first place. Chapters follow their
    // list sequence, not their ids.
    const Placement p = placementOf({"a", "b"}, {{"s2", {"c", "a"}}, {"s1", {"d"}}});
    EXPECT_EQ(placedSheetIds(p), (QStringList{"a", "b", "c", "d"}));
}
