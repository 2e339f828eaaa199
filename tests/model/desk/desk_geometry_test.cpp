/*
 * Checks desk geometry: the tilt derived from an id, a stored rotation overriding it, jittered
 * grid slots, the free-spot search, placement beside an anchor, overlap with a margin, the desk's
 * extent and scrolling a box into view. fill places objects one at a time, adding each found spot
 * to the desk before the next search, so later searches avoid earlier results. Sizes seen in the
 * expected values are a paper of 123 by 174 and a sticker or note of 256 by 154.
 */
#include "model/desk/desk_geometry.h"

#include "desk_item_at.h"

#include <gtest/gtest.h>

using namespace qf;

namespace {

// Places `count` objects of a kind one after another by the free-spot search.
QList<QPointF> fill(QList<DeskItem> &items, const QString &kind, int count, QPointF start = {28, 28}) {
    QList<QPointF> spots;
    // Each spot is occupied before the next search, so the searches see one another's results.
    for (int i = 0; i < count; ++i) {
        spots << findFreeSpot(items, start, kind);
        items << itemAt(kind, spots.last());
    }
    return spots;
}

} // namespace

// The expected values fit a tilt of -3 plus (hash mod 601) / 100: "a" is 97, giving -2.03, and ""
// is 0, giving -3.0, so tilts stay in [-3, 3].
TEST(TiltFromId, HashesUtf16Units) {
    EXPECT_NEAR(tiltFromId("a"), -2.03, 1e-12);
    EXPECT_NEAR(tiltFromId(""), -3.0, 1e-12);
    // 31 * 97 + 98 = 3105; 3105 mod 601 = 100.
    EXPECT_NEAR(tiltFromId("ab"), -2.0, 1e-12);
    for (const QString id : {"3f1c2a9e-8b7d-4e21-9a0f-5c6d7e8f9a0b", "a very long id that wraps the hash many times"}) {
        EXPECT_GE(tiltFromId(id), -3.0);
        EXPECT_LE(tiltFromId(id), 3.0);
    }
}

TEST(TiltFromId, WrapsToSigned32Bits) {
    // Builds an id straight from UTF-16 code units so its 32-bit hash can be steered.
    const auto idOf = [](std::initializer_list<char16_t> units) { return QStringView(units.begin(), qsizetype(units.size())).toString(); };
    // Hashes to -2^31: its magnitude 2^31 leaves 64 modulo 601.
    EXPECT_NEAR(tiltFromId(idOf({2325, 9, 30, 12, 2})), -2.36, 1e-12);
    // Hashes to -1000 after wrapping.
    EXPECT_NEAR(tiltFromId(idOf({4650, 19, 28, 22, 27})), 0.99, 1e-12);
}

TEST(RotationOf, StoredTiltWins) {
    // itemAt leaves rotation unset, so the tilt of the id "a" is used.
    DeskItem item = itemAt("paper", {0, 0}, "a");
    EXPECT_NEAR(rotationOf(item), -2.03, 1e-12);
    item.rotation = 1.5;
    EXPECT_EQ(rotationOf(item), 1.5);
}

// A sticker is 256 wide and slot columns 141 apart, so slots 1 and 3 overlap the sticker on their
// left and are skipped. Slot 2 is (28 + 282 + 2, 28 - 3) = (312, 25).
TEST(FindFreeSpot, StickersSkipTakenSlots) {
    QList<DeskItem> items;
    EXPECT_EQ(fill(items, "sticker", 3), (QList<QPointF>{{22, 23}, {312, 25}, {25, 219}}));
}

// A 123-wide paper fits one column, so papers fill slots 0 to 5 in turn: four to a row, then the
// next row 192 below.
TEST(FindFreeSpot, PapersFillTheGrid) {
    QList<DeskItem> items;
    EXPECT_EQ(fill(items, "paper", 6),
              (QList<QPointF>{{22, 23}, {167, 24}, {312, 25}, {457, 26}, {25, 219}, {170, 220}}));
}

TEST(FindFreeSpot, CrowdedDeskFallsBelowAllRows) {
    QList<DeskItem> crowded;
    for (int slot = 0; slot < 120; ++slot)
        crowded << itemAt("paper", gridSlot({28, 28}, slot));
    // With 120 slots taken, the spot falls back to the start's x, 120 row heights below the start.
    EXPECT_EQ(findFreeSpot(crowded, {28, 28}, "paper"), QPointF(28, 28 + 120 * 192));
}

TEST(GridSlot, FirstJitters) {
    const QList<QPoint> jitters = {{-6, -5}, {-2, -4}, {2, -3}, {6, -2}, {-3, -1}, {1, 0}, {5, 1}, {-4, 2}};
    // Slot r sits in column r % 4 and row r / 4 plus its jitter; slot 5 is (141 + 1, 192 + 0) =
    // (142, 192).
    for (int r = 0; r < jitters.size(); ++r)
        EXPECT_EQ(gridSlot({0, 0}, r), QPointF((r % 4) * 141 + jitters[r].x(), (r / 4) * 192 + jitters[r].y())) << r;
}

TEST(PlaceNextTo, TriesRightBelowDiagonalLeft) {
    const DeskItem anchor = itemAt("paper", {300, 100}, "anchor");
    // Right, left and below are one grid step (141 across, 192 down) from the anchor's corner; the
    // diagonal combines both.
    const QPointF right(441, 100), below(300, 292), diagonal(441, 292), left(159, 100);
    QList<DeskItem> items{anchor};
    EXPECT_EQ(placeNextTo(items, anchor, "paper"), right);
    items << itemAt("paper", right);
    EXPECT_EQ(placeNextTo(items, anchor, "paper"), below);
    items << itemAt("paper", below);
    EXPECT_EQ(placeNextTo(items, anchor, "paper"), diagonal);
    items << itemAt("paper", diagonal);
    EXPECT_EQ(placeNextTo(items, anchor, "paper"), left);
    items << itemAt("paper", left);
    // All four taken: the free-spot search from below the anchor, whose first slots are taken too.
    EXPECT_EQ(placeNextTo(items, anchor, "paper"), findFreeSpot(items, below, "paper"));
    // The fallback spot also clears the paper below the anchor by the 6 px margin.
    EXPECT_FALSE(itemsOverlap(QRectF(placeNextTo(items, anchor, "paper"), paperSize), deskItemBox(items[2]), 6));
}

TEST(PlaceNextTo, NeverLeftOfTheDeskEdge) {
    const DeskItem anchor = itemAt("sticker", {100, 0}, "anchor");
    // The stickers right (100 + 256 + 18 = 374), below (154 + 18 = 172) and diagonal are all
    // taken, so left is the only neighbour left to try.
    QList<DeskItem> items{anchor, itemAt("sticker", {374, 0}), itemAt("sticker", {100, 172}),
                          itemAt("sticker", {374, 172})};
    // Left would be at 100 - 256 - 18 < 0.
    EXPECT_EQ(placeNextTo(items, anchor, "sticker"), findFreeSpot(items, {100, 172}, "sticker"));
}

TEST(PlaceNextTo, UnstackedSheetsLineUp) {
    QList<DeskItem> items;
    DeskItem previous = itemAt("paper", {100, 100}, "first");
    items << previous;
    // Each new paper becomes the anchor for the next, so they step right one column of 141 at a
    // time.
    for (double x : {241.0, 382.0}) {
        const QPointF at = placeNextTo(items, previous, "paper");
        EXPECT_EQ(at, QPointF(x, 100));
        previous = itemAt("paper", at);
        items << previous;
    }
}

TEST(ItemsOverlap, MarginCounts) {
    const QRectF a(0, 0, 100, 100);
    // a ends at x = 100: a box at 105 is 5 px away, closer than the 6 px margin, while one at 106
    // is exactly the margin apart and does not count.
    EXPECT_TRUE(itemsOverlap(a, QRectF(105, 0, 10, 10), 6));
    EXPECT_FALSE(itemsOverlap(a, QRectF(106, 0, 10, 10), 6));
    // Vertically, a box ending at y = -6 is exactly 6 px off and clear, while one ending at -5.5
    // overlaps.
    EXPECT_FALSE(itemsOverlap(a, QRectF(0, -16, 10, 10), 6));
    EXPECT_TRUE(itemsOverlap(a, QRectF(0, -15.5, 10, 10), 6));
}

TEST(DeskExtent, CoversObjectsWithMargin) {
    // The extent never drops below 320 by 240, even for an empty desk.
    EXPECT_EQ(deskExtent({}), QSizeF(320, 240));
    EXPECT_EQ(deskExtent({itemAt("paper", {10, 10})}), QSizeF(320, 240));
    // The paper reaches 500 + 123 = 623 and the sticker 300 + 154 = 454; adding a 48 px margin
    // gives 671 by 502.
    EXPECT_EQ(deskExtent({itemAt("paper", {500, 10}), itemAt("sticker", {0, 300})}), QSizeF(671, 502));
    EXPECT_EQ(deskItemSize("note"), QSizeF(256, 154));
}

TEST(ScrollToShow, MovesJustFarEnoughWithTheMargin) {
    const QRectF view(100, 200, 400, 300);
    struct Case {
        const char *what;
        QRectF box;
        QPointF origin;
    };
    // The box plus a 48 px margin must fit in the view. Right of it: 600 + 123 + 48 - 400 = 371.
    // Left and above: 120 - 48 = 72 and 210 - 48 = 162. The corner case would go negative and is
    // clamped to 0.
    for (const Case &c : {Case{"in view with its margin", {200, 260, 123, 174}, {100, 200}},
                          Case{"right of it", {600, 260, 123, 174}, {600 + 123 + 48 - 400, 200}},
                          Case{"below it", {150, 600, 256, 154}, {100, 600 + 154 + 48 - 300}},
                          Case{"left and above", {120, 210, 123, 174}, {72, 162}},
                          Case{"at the corner, never below 0", {10, 20, 123, 174}, {0, 0}}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(scrollToShow(view, c.box), c.origin);
    }
}
