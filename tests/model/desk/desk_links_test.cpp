/*
 * Checks how link threads attach to desk objects: ports at edge middles, choosing the nearest port
 * and breaking ties, the facing sides of two objects and filling in missing or invalid link sides.
 * It also covers snapping a dragged end onto a target, the curve's control points, adding and
 * removing links, and side keys. Objects come from itemAt, so sizes follow their kind: a paper is
 * 123 by 174 and a sticker 256 by 154.
 */
#include "model/desk/desk_links.h"

#include "desk_item_at.h"

#include <gtest/gtest.h>

using namespace qf;

TEST(Ports, SitAtEdgeMiddles) {
    const DeskItem paper = itemAt("paper", {10, 20}, "p");
    // A paper at (10, 20) has its middles at x = 10 + 61.5 and y = 20 + 87, with its far edges at
    // x = 133 and y = 194.
    EXPECT_EQ(portPoint(paper, Side::N), QPointF(71.5, 20));
    EXPECT_EQ(portPoint(paper, Side::E), QPointF(133, 107));
    EXPECT_EQ(portPoint(paper, Side::S), QPointF(71.5, 194));
    EXPECT_EQ(portPoint(paper, Side::W), QPointF(10, 107));
}

TEST(Ports, NearestPortPrefersEastOnTies) {
    const DeskItem square = itemAt("paper", {0, 0}, "s"); // 123 x 174
    EXPECT_EQ(nearestPort(square, {61.5, -50}), Side::N);
    EXPECT_EQ(nearestPort(square, {61.5, 300}), Side::S);
    EXPECT_EQ(nearestPort(square, {-40, 87}), Side::W);
    EXPECT_EQ(nearestPort(square, {200, 87}), Side::E);
    // The search starts from east, so east keeps a tie with north.
    EXPECT_EQ(nearestPort(itemAt("sticker", {0, 0}, "st"), {192, 38.5}), Side::E);
    // Equidistant from north and west: north, tested first.
    EXPECT_EQ(nearestPort(square, {0, 0}), Side::N);
}

TEST(SidesBetween, FacesAcrossTheWiderDistance) {
    const DeskItem a = itemAt("paper", {0, 0}, "a");
    // When the horizontal gap is larger, the sides are east and west; when the vertical one is
    // larger, north and south; when they are equal, as at (100, -100), north and south.
    EXPECT_EQ(sidesBetween(a, itemAt("paper", {300, 100}, "b")), std::pair(Side::E, Side::W));
    EXPECT_EQ(sidesBetween(a, itemAt("paper", {-300, 100}, "b")), std::pair(Side::W, Side::E));
    EXPECT_EQ(sidesBetween(a, itemAt("paper", {100, 300}, "b")), std::pair(Side::S, Side::N));
    EXPECT_EQ(sidesBetween(a, itemAt("paper", {100, -300}, "b")), std::pair(Side::N, Side::S));
    EXPECT_EQ(sidesBetween(a, itemAt("paper", {100, -100}, "b")), std::pair(Side::N, Side::S)); // a tie is vertical
}

TEST(NormalizeLink, FillsMissingSides) {
    // A sticker and a paper farther to its right than below it.
    const QList<DeskItem> items = {itemAt("sticker", {0, 0}, "st"), itemAt("paper", {400, 60}, "pa"),
                                   itemAt("paper", {0, 400}, "low")};
    const struct {
        DeskLink link;
        QString from, to;
    } cases[] = {
        {{"l", "st", "pa", "", ""}, "e", "w"},
        {{"l", "st", "pa", "north", "x"}, "e", "w"},
        {{"l", "st", "pa", "s", "q"}, "s", "w"},       // a valid side stays
        {{"l", "st", "pa", "n", "n"}, "n", "n"},       // both valid: unchanged
        {{"l", "st", "low", "", ""}, "s", "n"},
        {{"l", "gone", "low", "", ""}, "e", "w"},      // an object missing
        {{"l", "st", "gone", "n", ""}, "n", "w"},
    };
    for (const auto &c : cases) {
        const DeskLink normalized = normalizeLink(c.link, items);
        EXPECT_EQ(normalized.fromSide, c.from) << c.link.toId.toStdString();
        EXPECT_EQ(normalized.toSide, c.to) << c.link.toId.toStdString();
        EXPECT_EQ(normalized.id, "l");
    }
}

TEST(FindLinkTarget, SnapsWithinTheGrownBox) {
    const QList<DeskItem> items = {itemAt("paper", {0, 0}, "source"), itemAt("paper", {200, 0}, "a"),
                                   itemAt("paper", {210, 0}, "b")};
    // The point is 10 px left of "a" and 20 px left of "b"; both are within reach, and the earlier
    // item wins.
    const auto target = findLinkTarget(items, {190, 87}, "source");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->itemId, "a"); // first in item order, though b is as good
    EXPECT_EQ(target->side, Side::W);

    // The reach is 24 px beyond the edge, inclusive: x = 176 snaps to "a" at 200, while 175.5 does
    // not.
    EXPECT_EQ(findLinkTarget(items, {176, 87}, "source")->itemId, "a"); // exactly 24 px off the edge
    EXPECT_FALSE(findLinkTarget(items, {175.5, 87}, "source"));
    EXPECT_FALSE(findLinkTarget(items, {60, 80}, "source")); // the source itself is never a target
    EXPECT_EQ(findLinkTarget(items, {60, 80}, "a")->itemId, "source");
}

TEST(ThreadPath, LeavesAtRightAngles) {
    // Each control point lies along its side's outward direction: 36 px out for this 50 px gap,
    // 200 px for the far pair below.
    const ThreadCurve near = threadPath({0, 0}, Side::E, {50, 0}, Side::W);
    EXPECT_EQ(near.startControl, QPointF(36, 0));
    EXPECT_EQ(near.endControl, QPointF(14, 0));

    const ThreadCurve far = threadPath({0, 0}, Side::S, {300, 400}, Side::N);
    EXPECT_EQ(far.start, QPointF(0, 0));
    EXPECT_EQ(far.startControl, QPointF(0, 200));
    EXPECT_EQ(far.endControl, QPointF(300, 200));
    EXPECT_EQ(far.end, QPointF(300, 400));
}

TEST(Links, AddOnceRemoveById) {
    int next = 0;
    const IdSource ids = [&] { return QString("link-%1").arg(++next); };
    Desk desk;
    // An identical second add (same ends and sides) is ignored, leaving one link.
    desk = addLink(desk, "a", "b", Side::E, Side::W, ids);
    desk = addLink(desk, "a", "b", Side::E, Side::W, ids);
    ASSERT_EQ(desk.links.size(), 1);
    EXPECT_EQ(desk.links[0].id, "link-1");
    EXPECT_EQ(desk.links[0].fromSide, "e");
    EXPECT_EQ(desk.links[0].toSide, "w");

    // One of these three adds is refused, leaving three links. The refused duplicate above drew no
    // id, or the third link could not be "link-3".
    desk = addLink(desk, "b", "a", Side::W, Side::E, ids); // the other direction
    desk = addLink(desk, "a", "b", Side::S, Side::W, ids); // other ports
    desk = addLink(desk, "a", "a", Side::N, Side::S, ids); // an object to itself
    ASSERT_EQ(desk.links.size(), 3);
    EXPECT_EQ(desk.links[2].id, "link-3");

    // Removing by id keeps the order of the rest; an unknown id changes nothing.
    desk = removeLink(desk, "link-2");
    ASSERT_EQ(desk.links.size(), 2);
    EXPECT_EQ(desk.links[1].id, "link-3");
    EXPECT_EQ(removeLink(desk, "unknown").links.size(), 2);
}

TEST(SideKeys, RoundTrip) {
    // Keys are lowercase letters such as "e" and "w", so uppercase "N" and the empty string parse
    // to nothing.
    for (Side side : {Side::N, Side::E, Side::S, Side::W})
        EXPECT_EQ(sideFromKey(sideKey(side)), side);
    EXPECT_FALSE(sideFromKey("N"));
    EXPECT_FALSE(sideFromKey(""));
}
