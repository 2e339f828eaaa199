/*
 * Tests the helpers behind stacks of sheets: grouping a list into stack runs, finding the run
 * around one sheet, the sheets before and after it, the drop geometry that decides whether a
 * dragged rectangle lands on a stack, the choice of a stack id, and the set of sheet ids the stack
 * map covers. Stack membership is given as a map from sheet id to stack id, and stackLookup turns
 * it into a lookup.
 */
#include "model/desk/desk_items.h"
#include "model/desk/stacks.h"

#include <gtest/gtest.h>

using namespace qf;

namespace {

// "stack X: a b" or "single: c" for each group.
QStringList describe(const QList<SheetGroup> &groups) {
    // Writes each group as one line so that a case compares as a plain list.
    QStringList out;
    for (const SheetGroup &group : groups)
        out << (group.stackId ? "stack " + *group.stackId : QString("single")) + ": " + group.sheetIds.join(' ');
    return out;
}

} // namespace

// Only adjacent sheets of the same stack share a group. Stack X split by b forms two groups, and
// each unstacked sheet is a group of its own.
TEST(GroupStacks, RunsOfOneStackFormAGroup) {
    const struct {
        StackMap stacks;
        QStringList expected;
    } cases[] = {
        {{{"a", "X"}, {"b", "X"}}, {"stack X: a b", "single: c"}},
        {{{"a", "X"}, {"c", "X"}}, {"stack X: a", "single: b", "stack X: c"}},
        {{{"a", "X"}, {"b", "Y"}, {"c", "Y"}}, {"stack X: a", "stack Y: b c"}},
        {{}, {"single: a", "single: b", "single: c"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(describe(groupStacks({"a", "b", "c"}, stackLookup(c.stacks))), c.expected);
}

TEST(StackRuns, AroundTheSheetInItsList) {
    // Sheets b, c, d and f are in X, while e is not, so e cuts f off from the rest.
    const StackLookup stackOf = stackLookup({{"b", "X"}, {"c", "X"}, {"d", "X"}, {"f", "X"}});
    const QStringList list = {"a", "b", "c", "d", "e", "f"};
    EXPECT_EQ(stackRunOf(list, "c", stackOf), (QStringList{"b", "c", "d"}));
    EXPECT_EQ(stackRunOf(list, "b", stackOf), (QStringList{"b", "c", "d"}));
    EXPECT_EQ(stackRunOf(list, "f", stackOf), QStringList{"f"}); // split off by e
    EXPECT_EQ(stackRunOf(list, "a", stackOf), QStringList{"a"});
    // A sheet not in the list comes back alone.
    EXPECT_EQ(stackRunOf(list, "zz", stackOf), QStringList{"zz"});

    // Only the first list that holds the sheet is searched. In {"x", "d", "c"} the run is d and c,
    // because x is not stacked. If no list holds the sheet, it comes back alone.
    EXPECT_EQ(stackRunIn({{"q"}, {"x", "d", "c"}, list}, "c", stackOf), (QStringList{"d", "c"}));
    EXPECT_EQ(stackRunIn({{"q"}}, "c", stackOf), QStringList{"c"});

    // Neither result includes the sheet itself, and a sheet not in the list gives two empty lists.
    EXPECT_EQ(sheetsBefore(list, "c"), (QStringList{"a", "b"}));
    EXPECT_EQ(sheetsAfter(list, "c"), (QStringList{"d", "e", "f"}));
    EXPECT_EQ(sheetsBefore(list, "a"), QStringList{});
    EXPECT_EQ(sheetsAfter(list, "f"), QStringList{});
    EXPECT_EQ(sheetsBefore(list, "zz"), QStringList{});
    EXPECT_EQ(sheetsAfter(list, "zz"), QStringList{});
}

TEST(DropTest, OverlapOrCentreInside) {
    const QRectF target(0, 0, 100, 100);
    // The ratio is the intersection over the dragged rectangle's area: 40×100 / 100×100 = 0.40
    // passes, while 0.37 fails. A small rectangle fully inside gives 1.0 however large the target
    // is.
    EXPECT_DOUBLE_EQ(overlapRatio(QRectF(60, 0, 100, 100), target), 0.40);
    EXPECT_TRUE(isStackDrop(QRectF(60, 0, 100, 100), target));
    EXPECT_DOUBLE_EQ(overlapRatio(QRectF(63, 0, 100, 100), target), 0.37);
    EXPECT_FALSE(isStackDrop(QRectF(63, 0, 100, 100), target));
    EXPECT_DOUBLE_EQ(overlapRatio(QRectF(10, 10, 20, 20), QRectF(0, 0, 500, 500)), 1.0);
    // Centre on the edge of a large target counts although the overlap is small against it.
    EXPECT_TRUE(isStackDrop(QRectF(480, 480, 40, 40), QRectF(0, 0, 500, 500)));
    EXPECT_FALSE(isStackDrop(QRectF(481, 481, 40, 40), QRectF(0, 0, 500, 500)));
    // A dragged rectangle with no area gives 0 rather than dividing by zero.
    EXPECT_EQ(overlapRatio(QRectF(0, 0, 0, 100), target), 0);
    EXPECT_EQ(overlapRatio(QRectF(200, 200, 10, 10), target), 0);
}

TEST(DropTest, BestTargetHasTheLargestOverlapLaterOnTies) {
    const QRectF dragged(50, 0, 100, 100);
    // Against dragged x 50 to 150, the overlaps are 50, 60 and 50 wide. The largest ratio wins,
    // and a tie goes to the target with the later index.
    const QRectF half(0, 0, 100, 100), more(90, 0, 100, 100), otherHalf(100, 0, 100, 100); // 0.5, 0.6, 0.5
    EXPECT_EQ(bestStackTarget(dragged, {half, more}), 1);
    EXPECT_EQ(bestStackTarget(dragged, {more, half}), 0);
    EXPECT_EQ(bestStackTarget(dragged, {half, otherHalf}), 1);
    EXPECT_EQ(bestStackTarget(dragged, {otherHalf, half}), 1);
    EXPECT_EQ(bestStackTarget(dragged, {QRectF(500, 0, 10, 10)}), std::nullopt);
    EXPECT_EQ(bestStackTarget(dragged, {}), std::nullopt);
}

// The stack of the first stacked target sheet comes first, then that of the first stacked dragged
// sheet. Only when neither holds a stacked sheet is a fresh id drawn from the source.
TEST(PickStackId, TargetsFirstThenDraggedThenNew) {
    const StackLookup stackOf = stackLookup({{"t2", "T"}, {"d1", "D"}});
    const IdSource fresh = [] { return QString("new"); };
    EXPECT_EQ(pickStackId({"t1", "t2"}, {"d1"}, stackOf, fresh), "T");
    EXPECT_EQ(pickStackId({"t1"}, {"d0", "d1"}, stackOf, fresh), "D");
    EXPECT_EQ(pickStackId({"t1"}, {"d0"}, stackOf, fresh), "new");
}

TEST(StackMapSheetIds, PlacedThenDeskPapersEachOnce) {
    Placement placement;
    placement.unsorted = {"u1"};
    placement.byScene = {{"scene", {"c1", "c2"}}};
    Desk desk;
    // The sticker names no sheet, and c1 is both in a chapter and on a paper.
    desk.items << newPaper({}, "c1", 0) << newPaper({}, "d1", 0) << newSticker({});
    DeskItem pile = newPaper({}, "d2", 0);
    pile.sheetIds = QStringList{"d2", "d3"};
    desk.items << pile;
    // The order is unsorted sheets, then the chapter lists, then the desk papers' sheets, each id
    // once. The pile's own sheetId d2 is not repeated from its list, and the sticker adds nothing.
    EXPECT_EQ(stackMapSheetIds(placement, desk), (QStringList{"u1", "c1", "c2", "d1", "d2", "d3"}));
}
