#include "model/desk/drop_spot.h"

#include <gtest/gtest.h>

using namespace qf;

namespace {

// Rows 40 px high, 10 px apart, from y = 0, with the placeholder drawn where `gapAt` says.
DropList column(int rows, std::optional<int> gapAt = std::nullopt, double x = 0, double top = 0) {
    DropList list;
    double y = top;
    for (int i = 0; i < rows; ++i) {
        if (gapAt == i) y += 50;
        list.items.append(QRectF(x, y, 400, 40));
        y += 50;
    }
    if (gapAt == rows) y += 50;
    list.area = QRectF(x, top, 400, y - top);
    return list;
}

} // namespace

TEST(RowDropSpot, ARowGivesWayPastSixtyFivePercent) {
    // Three other rows with the dragged one's placeholder second: rows at 0, 100, 150.
    const QList<DropList> lists{column(3, 1)};
    const DropSpot start{0, 1};
    const struct {
        double y;
        qsizetype index;
    } cases[] = {
        {120, 1}, // halfway over the next row: it holds
        {125, 1}, // 25 px into 40 is 62 %
        {127, 2}, // past 65 %: it slides up, the placeholder below it
        {185, 3},
        {25, 1},  // 25 px into the first row: 35 % from its bottom not yet crossed
        {13, 0},  // crossed going up
        {-30, 0},
    };
    for (const auto &c : cases) EXPECT_EQ(rowDropSpot(lists, {50, c.y}, start), (DropSpot{0, c.index})) << c.y;
}

TEST(RowDropSpot, NestedListsTakeTheRowWithinTheirReach) {
    DropList top = column(2);
    top.area = QRectF(0, 0, 500, 600);
    DropList closedBody;
    closedBody.area = QRectF(20, 40, 380, 0); // under the first row, empty
    closedBody.reach = 5;
    const QList<DropList> lists{top, closedBody};
    const struct {
        QPointF pointer;
        DropSpot spot;
    } cases[] = {
        {{50, 44}, {1, 0}},  // within 5 px of the empty body
        {{50, 36}, {1, 0}},
        {{50, 46}, {0, 1}},  // too far: between the rows of the top level
        {{50, 20}, {0, 1}},  // halfway over the first row: not crossed going up
        {{50, 10}, {0, 0}},
    };
    for (const auto &c : cases) EXPECT_EQ(rowDropSpot(lists, c.pointer, {0, 2}), c.spot) << c.pointer.y();
}

TEST(SheetDropSpot, WrappingLinesAndNearStrips) {
    // A strip of five sheets 100 px wide, three to a line, and an empty strip below it.
    DropList strip;
    for (int i = 0; i < 5; ++i) strip.items.append(QRectF(10 + (i % 3) * 110, 10 + (i / 3) * 180, 100, 170));
    strip.area = QRectF(0, 0, 400, 370);
    DropList empty;
    empty.area = QRectF(0, 420, 400, 20);
    empty.reach = 48;
    const QList<DropList> lists{strip, empty};
    const struct {
        QPointF pointer;
        DropSpot from, spot;
    } cases[] = {
        {{70, 50}, {1, 0}, {0, 0}},    // entering the strip over its first sheet, not past 65 %
        {{80, 50}, {1, 0}, {0, 1}},    // past it
        {{300, 250}, {1, 0}, {0, 5}},  // the second line, after the last sheet
        {{20, 250}, {1, 0}, {0, 3}},   // the start of the second line
        {{170, 50}, {0, 0}, {0, 1}},   // the second sheet is not crossed yet
        {{200, 50}, {0, 4}, {0, 2}},   // coming back, it gives way past 65 % from its right
        {{200, 380}, {0, 2}, {1, 0}},  // within 48 px of the empty strip below
        {{200, 395}, {0, 2}, {1, 0}},
        {{900, 900}, {0, 2}, {0, 2}},  // far from every strip: it stays
    };
    for (const auto &c : cases)
        EXPECT_EQ(sheetDropSpot(lists, c.pointer, c.from), c.spot) << c.pointer.x() << "," << c.pointer.y();
}
