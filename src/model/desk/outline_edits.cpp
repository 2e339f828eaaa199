/*
 * Answers questions about the book's outline of parts and chapters, chapters being the scene-kind
 * items: whether the writer must pick a target, where new sheets and chapters go, how new items
 * are titled, and the reading order. `rowStep` and `sheetStep` turn an arrow-key move into what a
 * drag would produce, a row list or a sheet target, for the caller to apply. Top-level rows come
 * from `topLevelItems` and a part's chapters from `scenesOfPart`.
 */
#include "model/desk/outline_edits.h"

#include "model/desk/stacks.h"

namespace qf {

namespace {

bool isPart(const StructureItem &item) { return item.kind == kindPart; }
bool isScene(const StructureItem &item) { return item.kind == kindScene; }

QStringList idsOf(const Outline &items) {
    QStringList ids;
    for (const StructureItem &item : items) ids.append(item.id);
    return ids;
}

std::optional<QString> firstChapterOfPart(const Outline &items, const QString &partId) {
    const Outline chapters = scenesOfPart(items, partId);
    if (chapters.isEmpty()) return std::nullopt;
    return chapters.first().id;
}

// The book part a drawn chapter sits in: none for a loose one.
std::optional<QString> drawnParent(const Outline &items, const StructureItem &chapter) {
    // Only a parent id naming an existing part counts; any other leaves the chapter loose.
    for (const StructureItem &part : partsOf(items))
        if (chapter.parentId == part.id) return part.id;
    return std::nullopt;
}

} // namespace

bool outlineSelectable(const Outline &items) {
    int parts = 0;
    int chapters = 0;
    for (const StructureItem &item : items) {
        parts += isPart(item);
        chapters += isScene(item);
    }
    return parts > 1 || chapters > 1;
}

std::optional<QString> targetChapter(const Outline &items, const std::optional<QString> &partId,
                                     const std::optional<QString> &chapterId) {
    if (chapterId) return chapterId;
    if (partId) return firstChapterOfPart(items, *partId);
    // In a selectable outline nothing is guessed; otherwise the first top-level chapter, or the
    // first part holding a chapter, takes the sheets.
    if (outlineSelectable(items)) return std::nullopt;
    for (const StructureItem &row : topLevelItems(items)) {
        if (isScene(row)) return row.id;
        if (std::optional<QString> first = firstChapterOfPart(items, row.id)) return first;
    }
    return std::nullopt;
}

ChapterPlace chapterPlace(const Outline &items, const std::optional<QString> &focusedPartId) {
    const Outline parts = partsOf(items);
    // A focused part wins even when the outline lists no parts; a single part takes the chapter
    // without asking.
    if (focusedPartId) return {false, focusedPartId};
    if (parts.size() > 1) return {true, std::nullopt};
    if (parts.isEmpty()) return {false, std::nullopt};
    return {false, parts.first().id};
}

StructureItem newPart(const Outline &items, const QString &id) {
    const int number = int(partsOf(items).size()) + 1;
    return {id, kindPart, QStringLiteral("Part %1").arg(number), {}, {}, std::nullopt, double(items.size())};
}

StructureItem newChapter(const Outline &items, const std::optional<QString> &partId, const QString &id) {
    int number = 1;
    // Counts chapters under the same parent, loose ones when partId is none since two empty
    // optionals compare equal: a part with two chapters gets Chapter 3.
    for (const StructureItem &item : items) number += isScene(item) && item.parentId == partId;
    return {id, kindScene, QStringLiteral("Chapter %1").arg(number), {}, {}, partId, double(items.size())};
}

QStringList chaptersInReadingOrder(const Outline &items) {
    QStringList chapters;
    for (const StructureItem &row : topLevelItems(items)) {
        // Any top-level row that is not a chapter is taken as a part and contributes its chapters.
        if (isScene(row))
            chapters.append(row.id);
        else
            chapters += idsOf(scenesOfPart(items, row.id));
    }
    return chapters;
}

std::optional<RowDrop> rowStep(const Outline &items, const QString &rowId, Step step) {
    const Outline top = topLevelItems(items);
    std::optional<QString> parentId;
    QStringList list = idsOf(top);
    // A row not at the top level must be a chapter inside a part; its list becomes that part's
    // chapters and parentId names the part.
    if (!list.contains(rowId)) {
        const Outline ordered = orderedItems(items);
        const auto row = std::find_if(ordered.cbegin(), ordered.cend(), [&](const StructureItem &item) {
            return item.id == rowId;
        });
        if (row == ordered.cend() || !isScene(*row)) return std::nullopt;
        parentId = drawnParent(items, *row);
        if (!parentId) return std::nullopt;
        list = idsOf(scenesOfPart(items, *parentId));
    }
    const qsizetype at = list.indexOf(rowId);
    switch (step) {
    case Step::Up:
        if (at == 0) return std::nullopt;
        list.swapItemsAt(at, at - 1);
        return RowDrop{parentId, list};
    case Step::Down:
        if (at + 1 >= list.size()) return std::nullopt;
        list.swapItemsAt(at, at + 1);
        return RowDrop{parentId, list};
    case Step::Left: {
        if (!parentId) return std::nullopt;
        QStringList topIds = idsOf(top);
        // Left puts the chapter in the top-level list just after its part: top [P1, P2] with it in
        // P1 gives [P1, it, P2].
        topIds.insert(topIds.indexOf(*parentId) + 1, rowId);
        return RowDrop{std::nullopt, topIds};
    }
    case Step::Right: {
        // Right needs a part directly above the top-level row, which then joins that part's
        // chapters last.
        if (parentId || at == 0 || !isPart(top[at - 1])) return std::nullopt;
        const QString part = top[at - 1].id;
        return RowDrop{part, idsOf(scenesOfPart(items, part)) << rowId};
    }
    }
    return std::nullopt;
}

std::optional<SheetDrop> sheetStep(const Outline &items, const Placement &order, const QString &chapterId,
                                   const QStringList &sheetIds, const StackLookup &stackOf, Step step) {
    if (sheetIds.isEmpty()) return std::nullopt;
    // Counted in groups, not sheets, so a stack moves as one; at stays -1 when the first selected
    // sheet is not in the chapter.
    const QList<SheetGroup> groups = groupStacks(order.sheetsOf(chapterId), stackOf);
    qsizetype at = -1;
    for (qsizetype i = 0; i < groups.size(); ++i)
        if (groups[i].sheetIds.contains(sheetIds.first())) at = i;
    const QStringList chapters = chaptersInReadingOrder(items);
    const qsizetype chapterAt = chapters.indexOf(chapterId);
    switch (step) {
    case Step::Up:
        if (at <= 0) return std::nullopt;
        return SheetDrop{chapterId, groups[at - 1].sheetIds.first()};
    case Step::Down:
        if (at < 0 || at + 1 >= groups.size()) return std::nullopt;
        // Down stands before the group after next, or at the end when the next group is last:
        // groups [A], [B], [C] put A before C and B at the end.
        if (at + 2 == groups.size()) return SheetDrop{chapterId, std::nullopt};
        return SheetDrop{chapterId, groups[at + 2].sheetIds.first()};
    case Step::Left:
        if (chapterAt <= 0) return std::nullopt;
        return SheetDrop{chapters[chapterAt - 1], std::nullopt};
    case Step::Right: {
        if (chapterAt < 0 || chapterAt + 1 >= chapters.size()) return std::nullopt;
        const QString next = chapters[chapterAt + 1];
        const QStringList nextSheets = order.sheetsOf(next);
        // A next chapter without sheets is entered with no sheet to stand before.
        return SheetDrop{next, nextSheets.isEmpty() ? std::nullopt : std::optional<QString>(nextSheets.first())};
    }
    }
    return std::nullopt;
}

} // namespace qf
