/*
 * Reads and rewrites a book's flat outline. Every view first drops gaps and sorts by `order`.
 * Chapters link to parts through `parentId`, and a chapter whose parent is no part counts as loose
 * at the top level. `applyDrop` writes new parents and small orders that may clash with the
 * existing ones, then `normalizeStructure` resolves them into 0, 1, 2 ...
 */
#include "model/manuscript/outline.h"

#include <QSet>

#include <algorithm>

namespace qf {

namespace {

bool isPart(const StructureItem &item) { return item.kind == kindPart; }
bool isScene(const StructureItem &item) { return item.kind == kindScene; }
bool isGap(const StructureItem &item) { return item.kind == kindGap; }

template <typename Keep> Outline filtered(const Outline &items, Keep keep) {
    Outline kept;
    std::copy_if(items.cbegin(), items.cend(), std::back_inserter(kept), keep);
    return kept;
}

QSet<QString> partIds(const Outline &ordered) {
    QSet<QString> ids;
    for (const StructureItem &item : ordered)
        if (isPart(item))
            ids.insert(item.id);
    return ids;
}

// Only part ids are in `parts`, so a chapter whose parent is another chapter or a gap is loose
// too.
bool isLoose(const StructureItem &item, const QSet<QString> &parts) {
    return isScene(item) && (!item.parentId || !parts.contains(*item.parentId));
}

const StructureItem *findItem(const Outline &items, const QString &id) {
    auto found = std::find_if(items.cbegin(), items.cend(), [&](const StructureItem &item) { return item.id == id; });
    // Gives the first item with that id, as a pointer into `items` that holds only while that list
    // is unchanged.
    return found == items.cend() ? nullptr : &*found;
}

} // namespace

Outline orderedItems(const Outline &items) {
    Outline ordered = filtered(items, [](const StructureItem &item) { return !isGap(item); });
    // Stability keeps the input sequence among items of equal order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const StructureItem &a, const StructureItem &b) { return a.order < b.order; });
    return ordered;
}

Outline partsOf(const Outline &items) { return filtered(orderedItems(items), isPart); }

Outline scenesOfPart(const Outline &items, const QString &partId) {
    return filtered(orderedItems(items),
                    [&](const StructureItem &item) { return isScene(item) && item.parentId == partId; });
}

Outline looseScenes(const Outline &items) {
    const Outline ordered = orderedItems(items);
    const QSet<QString> parts = partIds(ordered);
    return filtered(ordered, [&](const StructureItem &item) { return isLoose(item, parts); });
}

Outline topLevelItems(const Outline &items) {
    const Outline ordered = orderedItems(items);
    const QSet<QString> parts = partIds(ordered);
    return filtered(ordered, [&](const StructureItem &item) { return isPart(item) || isLoose(item, parts); });
}

Outline normalizeStructure(const Outline &items) {
    // Positions in `ordered` already emitted, so an item named twice (a duplicated part id) is
    // still emitted once.
    const Outline ordered = orderedItems(items);
    const QSet<QString> parts = partIds(ordered);
    QList<bool> emitted(ordered.size(), false);
    Outline result;
    // Each item is appended once, its order set to its position in `result` at that moment.
    auto place = [&](qsizetype index, const std::optional<QString> &parentId) {
        if (emitted[index])
            return;
        emitted[index] = true;
        StructureItem item = ordered[index];
        item.parentId = parentId;
        item.order = double(result.size());
        result.append(item);
    };

    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const StructureItem &item = ordered[i];
        if (isLoose(item, parts)) {
            // A loose chapter is placed with no parent, so a dangling `parentId` is cleared.
            place(i, std::nullopt);
        } else if (isPart(item)) {
            place(i, std::nullopt);
            // A part's chapters follow it in their own sorted order, wherever they stood among
            // other items.
            for (qsizetype j = 0; j < ordered.size(); ++j)
                if (isScene(ordered[j]) && ordered[j].parentId == item.id)
                    place(j, item.id);
        }
    }
    // Only items of unknown kinds are still unplaced here, and they keep their parent.
    for (qsizetype i = 0; i < ordered.size(); ++i)
        place(i, ordered[i].parentId);
    // Gaps come from the raw `items` in input sequence, not by order. With C (loose, 0), P (part,
    // 1), S (in P, 5) and gap G, the result is C 0, P 1, S 2, G 3.
    for (StructureItem gap : filtered(items, isGap)) {
        gap.order = double(result.size());
        result.append(gap);
    }
    return result;
}

Outline applyDrop(const Outline &items, const std::optional<QString> &parentId, const QStringList &ids) {
    if (parentId) {
        const StructureItem *parent = findItem(items, *parentId);
        // A missing parent or one of another kind leaves the outline only renumbered.
        if (!parent || !isPart(*parent))
            return normalizeStructure(items);
    }
    Outline dropped = items;
    int number = 0;
    for (const QString &id : ids) {
        const StructureItem *named = findItem(items, id);
        if (!named || isGap(*named))
            continue;
        for (StructureItem &item : dropped) {
            // At the top level parts and chapters move; inside a part only chapters do, so parts
            // never nest. Items of unknown kinds never move.
            const bool moves = parentId ? isScene(item) : isPart(item) || isScene(item);
            if (item.id == id && moves) {
                item.parentId = parentId;
                // The new order is the index among valid ids. Items that stay keep their old
                // orders, and the stable sort in `normalizeStructure` settles any ties. Every item
                // sharing the id is changed.
                item.order = number;
            }
        }
        // The number advances for each id naming a non-gap item, even one that does not move
        // because of its kind.
        ++number;
    }
    return normalizeStructure(dropped);
}

QString breadcrumb(const Outline &items, const std::optional<QString> &sceneId) {
    const StructureItem *item = sceneId ? findItem(items, *sceneId) : nullptr;
    if (!item)
        return {};
    const StructureItem *parent = item->parentId ? findItem(items, *item->parentId) : nullptr;
    // A missing parent or one that is no part gives the chapter's title alone; otherwise the two
    // titles are joined by " · ".
    if (parent && isPart(*parent))
        return parent->title + QStringLiteral(" \u00b7 ") + item->title;
    return item->title;
}

} // namespace qf
