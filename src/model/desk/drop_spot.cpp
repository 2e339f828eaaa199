/*
 * Decides where a dragged row or sheet would land among several drop lists. `listUnder` picks the
 * list from the pointer, then `indexIn` finds the position with a pair of crossing tests, one pair
 * for rows stacked downwards and one for sheets wrapping in lines. Callers pass back the spot they
 * got last time, so a placeholder that stays in its list moves only when the pointer crosses a
 * neighbour's threshold.
 */
#include "model/desk/drop_spot.h"

#include <functional>

namespace qf {

namespace {

// With 0.65 a row's forward threshold sits at 65 % of its height and its backward one at 35 %, so
// between the two the placeholder does not flip back and forth.
constexpr double giveWay = 0.65;

using Crossed = std::function<bool(const QRectF &item, QPointF pointer)>;

// The position in the list: past every item after the placeholder that the pointer has crossed going
// on, before every item ahead of it that the pointer has crossed going back.
qsizetype indexIn(const DropList &list, QPointF pointer, std::optional<qsizetype> current, const Crossed &past,
                  const Crossed &before) {
    const qsizetype count = list.items.size();
    if (!current) {
        qsizetype index = 0;
        for (qsizetype i = 0; i < count; ++i)
            if (past(list.items[i], pointer)) index = i + 1;
        return index;
    }
    // Clamped so that an index past the end of a list that lost items still starts a valid scan;
    // forward moves win, and the backward scan runs only when none happened.
    qsizetype index = std::min(*current, count);
    for (qsizetype i = index; i < count; ++i)
        if (past(list.items[i], pointer)) index = i + 1;
    if (index != std::min(*current, count)) return index;
    // Walks down to 0 and ends on the lowest item the pointer is before: rows of height 20 at tops
    // 0, 20, 40, placeholder at 3, pointer at y 5 are all crossed (5 is above 7, 27 and 47),
    // giving 0.
    for (qsizetype i = index - 1; i >= 0; --i)
        if (before(list.items[i], pointer)) index = i;
    return index;
}

bool rowPast(const QRectF &row, QPointF pointer) { return pointer.y() > row.top() + giveWay * row.height(); }
bool rowBefore(const QRectF &row, QPointF pointer) { return pointer.y() < row.bottom() - giveWay * row.height(); }

bool sheetPast(const QRectF &sheet, QPointF pointer) {
    // A pointer below the sheet is on a later line, so the whole sheet counts as passed; on the
    // sheet's own line only the horizontal 65 % counts.
    if (pointer.y() > sheet.bottom()) return true;
    return pointer.y() >= sheet.top() && pointer.x() > sheet.left() + giveWay * sheet.width();
}
bool sheetBefore(const QRectF &sheet, QPointF pointer) {
    if (pointer.y() < sheet.top()) return true;
    return pointer.y() <= sheet.bottom() && pointer.x() < sheet.right() - giveWay * sheet.width();
}

} // namespace

std::optional<qsizetype> listUnder(const QList<DropList> &lists, QPointF pointer) {
    for (qsizetype i = lists.size() - 1; i >= 0; --i) {
        const DropList &list = lists[i];
        const QRectF near = list.area.adjusted(-list.reach, -list.reach, list.reach, list.reach);
        if (near.contains(pointer)) return i;
    }
    return std::nullopt;
}

DropSpot rowDropSpot(const QList<DropList> &lists, QPointF pointer, DropSpot current) {
    if (lists.isEmpty()) return current;
    // With no list within reach a row falls back to the first list; the current index is reused
    // only when the list stays the same.
    const qsizetype list = listUnder(lists, pointer).value_or(0);
    const std::optional<qsizetype> from = list == current.list ? std::optional(current.index) : std::nullopt;
    return {list, indexIn(lists[list], pointer, from, rowPast, rowBefore)};
}

DropSpot sheetDropSpot(const QList<DropList> &lists, QPointF pointer, DropSpot current) {
    const std::optional<qsizetype> list = listUnder(lists, pointer);
    // Unlike rows, sheets keep their last spot when the pointer leaves every list.
    if (!list) return current;
    const std::optional<qsizetype> from = *list == current.list ? std::optional(current.index) : std::nullopt;
    return {*list, indexIn(lists[*list], pointer, from, sheetPast, sheetBefore)};
}

} // namespace qf
