/*
 * Edits where a book's sheets lie. Each operation works on a copy, first takes the moving sheets
 * out of every list with `without`, then inserts them into the target list. Chapter lists are
 * found by id in `byScene`, and `listOf` appends a missing chapter at the end. The reading helpers
 * walk the unsorted list first, then each chapter in `byScene` order.
 */
#include "model/manuscript/placement.h"

#include <QSet>

namespace qf {

// The first entry with that id wins, and its list is returned by value.
QStringList Placement::sheetsOf(const QString &sceneId) const {
    for (const SceneSheets &scene : byScene)
        if (scene.sceneId == sceneId)
            return scene.sheetIds;
    return {};
}

// The reference points into `byScene` and should be used before that list changes again.
QStringList &Placement::listOf(const QString &sceneId) {
    for (SceneSheets &scene : byScene)
        if (scene.sceneId == sceneId)
            return scene.sheetIds;
    // The new chapter goes at the end of `byScene`.
    byScene.append({sceneId, {}});
    return byScene.last().sheetIds;
}

namespace {

QSet<QString> setOf(const QStringList &ids) { return QSet<QString>(ids.cbegin(), ids.cend()); }

bool holdsAny(const QStringList &list, const QSet<QString> &ids) {
    return std::any_of(list.cbegin(), list.cend(), [&](const QString &id) { return ids.contains(id); });
}

void removeAll(QStringList &list, const QSet<QString> &ids) {
    list.removeIf([&](const QString &id) { return ids.contains(id); });
}

// The placement with the sheets taken out of every list.
Placement without(const Placement &placement, const QSet<QString> &ids) {
    Placement result = placement;
    removeAll(result.unsorted, ids);
    for (SceneSheets &scene : result.byScene)
        removeAll(scene.sheetIds, ids);
    return result;
}

// `list` with the glued group standing where the anchor's first sheet stood.
QStringList joinedIn(const QStringList &list, const QStringList &anchor, const QStringList &joining) {
    const QSet<QString> anchors = setOf(anchor);
    const QSet<QString> glued = anchors + setOf(joining);
    // Counts the sheets before the first anchor that are outside the glued group, which is the
    // anchor's index once the group is removed. For [a, j, x, k, y] with anchor [k] and joining
    // [j], this count is 2, and the result is [a, x, k, j, y].
    qsizetype insertAt = 0;
    for (const QString &id : list) {
        if (anchors.contains(id))
            break;
        if (!glued.contains(id))
            ++insertAt;
    }
    QStringList result = list;
    removeAll(result, glued);
    const QStringList group = anchor + joining;
    for (qsizetype i = 0; i < group.size(); ++i)
        result.insert(insertAt + i, group[i]);
    return result;
}

} // namespace

Placement moveSheetsToScene(const Placement &placement, const QStringList &sheetIds, const QString &sceneId,
                            const std::optional<QString> &beforeId) {
    // The sheets are taken out before `beforeId` is looked up, so a `beforeId` among the moving
    // sheets sends them to the end.
    Placement result = without(placement, setOf(sheetIds));
    QStringList &list = result.listOf(sceneId);
    // Inserting from one index in sequence keeps the given order of the sheets.
    qsizetype insertAt = beforeId ? list.indexOf(*beforeId) : -1;
    if (insertAt < 0)
        insertAt = list.size();
    for (qsizetype i = 0; i < sheetIds.size(); ++i)
        list.insert(insertAt + i, sheetIds[i]);
    return result;
}

Placement moveSheetToScene(const Placement &placement, const QString &sheetId, const QString &sceneId,
                           const std::optional<QString> &beforeId) {
    return moveSheetsToScene(placement, {sheetId}, sceneId, beforeId);
}

Placement joinSheets(const Placement &placement, const QStringList &anchor, const QStringList &joining) {
    const QSet<QString> anchors = setOf(anchor);
    // The joined sheets are removed everywhere first; only the list that receives the group is
    // rebuilt, from the original.
    Placement result = without(placement, anchors + setOf(joining));
    // Indices match between `placement` and `result` because `without` keeps every chapter entry.
    // The first chapter in `byScene` holding any anchor sheet receives the group.
    for (qsizetype i = 0; i < placement.byScene.size(); ++i) {
        if (holdsAny(placement.byScene[i].sheetIds, anchors)) {
            result.byScene[i].sheetIds = joinedIn(placement.byScene[i].sheetIds, anchor, joining);
            return result;
        }
    }
    // Reached only when no chapter holds an anchor sheet.
    if (holdsAny(placement.unsorted, anchors))
        result.unsorted = joinedIn(placement.unsorted, anchor, joining);
    else
        result.unsorted += anchor + joining;
    return result;
}

Placement assignToScene(const Placement &placement, const QStringList &sheetIds, const QString &sceneId,
                        const StackLookup &stackOf) {
    QStringList moving = sheetIds;
    // Without a lookup the named sheets move as given. With one, unsorted sheets move in unsorted
    // order when they share a stack with a named sheet, or when they have no stack and are named
    // themselves. For unsorted [a, b, c], with a and c in one stack, naming c moves [a, c].
    if (stackOf) {
        const QSet<QString> named = setOf(sheetIds);
        QSet<QString> stacks;
        for (const QString &id : sheetIds)
            if (const std::optional<QString> stack = stackOf(id))
                stacks.insert(*stack);
        QStringList expanded;
        for (const QString &id : placement.unsorted) {
            const std::optional<QString> stack = stackOf(id);
            if (stack ? stacks.contains(*stack) : named.contains(id))
                expanded.append(id);
        }
        // When none of the named sheets is unsorted, the named sheets move as given.
        if (!expanded.isEmpty())
            moving = expanded;
    }
    // An empty move returns the placement unchanged and creates no empty chapter list.
    if (moving.isEmpty())
        return placement;
    Placement result = without(placement, setOf(moving));
    // The sheets are appended after `without` has removed them from any list they stood in.
    result.listOf(sceneId) += moving;
    return result;
}

bool isPlaced(const Placement &placement, const QString &sheetId) {
    return placement.unsorted.contains(sheetId)
        || std::any_of(placement.byScene.cbegin(), placement.byScene.cend(),
                       [&](const SceneSheets &scene) { return scene.sheetIds.contains(sheetId); });
}

void unplace(Placement &placement, const QString &sheetId) { placement = without(placement, {sheetId}); }

// Counts each entry, so a sheet listed twice counts twice.
int countSheets(const Placement &placement) {
    qsizetype count = placement.unsorted.size();
    for (const SceneSheets &scene : placement.byScene)
        count += scene.sheetIds.size();
    return int(count);
}

QStringList placedSheetIds(const Placement &placement) {
    QStringList ids = placement.unsorted;
    for (const SceneSheets &scene : placement.byScene)
        ids += scene.sheetIds;
    // The first occurrence is kept, so an unsorted position wins over a chapter's.
    ids.removeDuplicates();
    return ids;
}

} // namespace qf
