#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qf {

// Stored values of `StructureItem::kind`. A gap is a spacer that stays at the end of the outline;
// other kinds found in a file are kept as they are.
inline constexpr QLatin1String kindPart("part");
inline constexpr QLatin1String kindScene("scene"); // shown to the writer as "Chapter"
inline constexpr QLatin1String kindGap("gap");

// One entry of a book's outline; the outline is a flat list of them.
struct StructureItem {
    QString id;
    QString kind;
    QString title;
    QString intent;
    QString change;
    std::optional<QString> parentId; // a chapter's part; none for parts and loose chapters
    double order = 0;
};

using Outline = QList<StructureItem>;

// Every item but the gaps, by `order`; items of equal order keep their sequence.
Outline orderedItems(const Outline &items);
Outline partsOf(const Outline &items);
Outline scenesOfPart(const Outline &items, const QString &partId);
// Chapters whose parent is missing or names no part: they stand at the top level.
Outline looseScenes(const Outline &items);
// Parts and loose chapters, by `order`.
Outline topLevelItems(const Outline &items);

// The outline depth first and numbered 0, 1, 2 ...: each part followed by its chapters, a chapter
// of a missing part loose at the top level, items of unknown kinds next, gaps last.
Outline normalizeStructure(const Outline &items);

// The outcome of dragging in one list of the outline: the named items, in the given sequence,
// become the children of `parentId` (the top level when none). Ids of no item or of a gap are skipped;
// inside a part only chapters move. A parent that is not a part changes nothing.
Outline applyDrop(const Outline &items, const std::optional<QString> &parentId, const QStringList &ids);

// The location line of a chapter: "Part · Chapter", the chapter's title alone when it has no part,
// and empty when there is no such item.
QString breadcrumb(const Outline &items, const std::optional<QString> &sceneId);

} // namespace qf
