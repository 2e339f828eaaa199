/*
 * Groups sheets into stacks and decides drops onto them. A StackLookup maps a sheet id to its
 * stack id; the grouping and run functions use it to find adjacent sheets sharing a stack, while
 * `overlapRatio`, `isStackDrop` and `bestStackTarget` judge from screen boxes whether a dragged
 * object lands on a target. `pickStackId` and `stackLookup` supply a glue's stack id and a lookup
 * built from a map.
 */
#include "model/desk/stacks.h"

#include "model/desk/desk_items.h"

#include <algorithm>

namespace qf {

namespace {

constexpr double stackDropRatio = 0.38;

// Negative sizes count as zero, so boxes that do not meet give an empty overlap.
double area(const QRectF &box) { return std::max(0.0, box.width()) * std::max(0.0, box.height()); }

} // namespace

QList<SheetGroup> groupStacks(const QStringList &sheetIds, const StackLookup &stackOf) {
    QList<SheetGroup> groups;
    for (const QString &id : sheetIds) {
        const std::optional<QString> stack = stackOf(id);
        // Only adjacent sheets merge: a stack broken by another sheet becomes two groups, and each
        // stackless sheet stands alone.
        if (stack && !groups.isEmpty() && groups.last().stackId == stack)
            groups.last().sheetIds.append(id);
        else
            groups.append({stack, {id}});
    }
    return groups;
}

QStringList stackRunOf(const QStringList &list, const QString &sheetId, const StackLookup &stackOf) {
    const qsizetype at = list.indexOf(sheetId);
    const std::optional<QString> stack = stackOf(sheetId);
    if (at < 0 || !stack)
        return {sheetId};
    qsizetype first = at;
    // Grows the run both ways while neighbours share the stack: in [a, b, c, d] with b and c
    // stacked, c gives [b, c].
    while (first > 0 && stackOf(list[first - 1]) == stack)
        --first;
    qsizetype last = at;
    while (last + 1 < list.size() && stackOf(list[last + 1]) == stack)
        ++last;
    return list.mid(first, last - first + 1);
}

QStringList stackRunIn(const QList<QStringList> &lists, const QString &sheetId, const StackLookup &stackOf) {
    for (const QStringList &list : lists)
        if (list.contains(sheetId))
            return stackRunOf(list, sheetId, stackOf);
    return {sheetId};
}

QStringList sheetsBefore(const QStringList &list, const QString &sheetId) {
    const qsizetype at = list.indexOf(sheetId);
    return at < 0 ? QStringList() : list.first(at);
}

QStringList sheetsAfter(const QStringList &list, const QString &sheetId) {
    const qsizetype at = list.indexOf(sheetId);
    return at < 0 ? QStringList() : list.sliced(at + 1);
}

double overlapRatio(const QRectF &a, const QRectF &b) {
    const double smaller = std::min(area(a), area(b));
    if (smaller <= 0)
        return 0;
    const QRectF overlap(QPointF(std::max(a.left(), b.left()), std::max(a.top(), b.top())),
                         QPointF(std::min(a.right(), b.right()), std::min(a.bottom(), b.bottom())));
    // Measured against the smaller box: a 50 by 50 box inside a 100 by 100 one gives 1; two 100 by
    // 100 boxes shifted 50 apart give 0.5.
    return area(overlap) / smaller;
}

bool isStackDrop(const QRectF &dragged, const QRectF &target) {
    const QPointF centre = dragged.center();
    return overlapRatio(dragged, target) >= stackDropRatio
        || (centre.x() >= target.left() && centre.x() <= target.right() && centre.y() >= target.top()
            && centre.y() <= target.bottom());
}

std::optional<qsizetype> bestStackTarget(const QRectF &dragged, const QList<QRectF> &candidates) {
    std::optional<qsizetype> best;
    double bestRatio = 0;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (!isStackDrop(dragged, candidates[i]))
            continue;
        const double ratio = overlapRatio(dragged, candidates[i]);
        // Using >= lets a later candidate win a tie, and lets a centre-only hit with ratio 0 still
        // be chosen.
        if (!best || ratio >= bestRatio) {
            best = i;
            bestRatio = ratio;
        }
    }
    return best;
}

QString pickStackId(const QStringList &targets, const QStringList &dragged, const StackLookup &stackOf,
                    const IdSource &newId) {
    // Targets are tried before dragged sheets; newId is called only when none has a stack.
    for (const QString &id : targets + dragged)
        if (const std::optional<QString> stack = stackOf(id))
            return *stack;
    return newId();
}

StackLookup stackLookup(const StackMap &map) {
    // The map is captured by value, so later changes to the caller's map are not seen.
    return [map](const QString &sheetId) -> std::optional<QString> {
        const auto found = map.constFind(sheetId);
        return found == map.cend() ? std::nullopt : std::optional<QString>(*found);
    };
}

QStringList stackMapSheetIds(const Placement &placement, const Desk &desk) {
    QStringList ids = placedSheetIds(placement);
    for (const DeskItem &item : desk.items)
        ids += paperSheetIds(item);
    // Keeps first occurrences, so placed sheets come before desk-only ones.
    ids.removeDuplicates();
    return ids;
}

} // namespace qf
