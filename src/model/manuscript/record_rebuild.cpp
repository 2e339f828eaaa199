/*
 * Rebuilds a book's outline and placement from file traces and from the sheets themselves. The
 * traces are parts with their listed chapters, loose chapters and an unsorted list; each sheet has
 * an id, a creation time and may name a chapter. `rebuildOutline` drops empty or repeated chapter
 * ids, orders the chapters of each group by when their earliest known sheet was made, and creates
 * loose chapters for ids that only sheets name. `rebuildPlacement` then fills that outline's
 * chapters from their listed sheets, then the unsorted trace, then the remaining sheets, oldest
 * first.
 */
#include "model/manuscript/record_rebuild.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace qf {
namespace {

// Stability keeps the given sequence of sheets made at the same time.
void sortOldestFirst(QList<SheetTrace> &sheets) {
    std::stable_sort(sheets.begin(), sheets.end(),
                     [](const SheetTrace &a, const SheetTrace &b) { return a.createdAt < b.createdAt; });
}

// When each chapter's first sheet was made, by what the sheets and the chapters' files say.
QHash<QString, qint64> chapterStarts(const OutlineTraces &traces, const QList<SheetTrace> &sheets) {
    QHash<QString, qint64> madeAt;
    // For a repeated sheet id, the later entry's time replaces the earlier one.
    for (const SheetTrace &sheet : sheets) madeAt.insert(sheet.id, sheet.createdAt);
    QHash<QString, qint64> starts;
    // Keeps the earliest time seen for each chapter.
    const auto note = [&starts](const QString &chapterId, qint64 at) {
        const auto known = starts.constFind(chapterId);
        if (known == starts.constEnd() || at < *known) starts.insert(chapterId, at);
    };
    for (const SheetTrace &sheet : sheets)
        if (sheet.sceneId) note(*sheet.sceneId, sheet.createdAt);
    // Listed ids that match no sheet add nothing.
    const auto noteListed = [&](const ChapterTrace &chapter) {
        for (const QString &sheetId : chapter.sheetIds)
            if (madeAt.contains(sheetId)) note(chapter.id, madeAt.value(sheetId));
    };
    for (const PartTrace &part : traces.parts)
        for (const ChapterTrace &chapter : part.chapters) noteListed(chapter);
    for (const ChapterTrace &chapter : traces.looseChapters) noteListed(chapter);
    return starts;
}

} // namespace

Outline rebuildOutline(const OutlineTraces &traces, const QList<SheetTrace> &sheets, const IdSource &newId) {
    const QHash<QString, qint64> starts = chapterStarts(traces, sheets);
    QSet<QString> named;
    // `named` is shared across all calls, so a chapter kept under one part is dropped from any
    // later part or from the loose list. Chapters with a known start come first, earliest first;
    // the rest keep their file sequence after them.
    const auto inSequence = [&](QList<ChapterTrace> chapters) {
        chapters.removeIf([&named](const ChapterTrace &chapter) {
            if (chapter.id.isEmpty() || named.contains(chapter.id)) return true;
            named.insert(chapter.id);
            return false;
        });
        std::stable_sort(chapters.begin(), chapters.end(), [&starts](const ChapterTrace &a, const ChapterTrace &b) {
            const bool aStarted = starts.contains(a.id);
            const bool bStarted = starts.contains(b.id);
            if (aStarted != bStarted) return aStarted;
            return aStarted && starts.value(a.id) < starts.value(b.id);
        });
        return chapters;
    };

    Outline items;
    const auto append = [&items](const QString &id, QLatin1String kind, const QString &title,
                                 const std::optional<QString> &parentId) {
        // The order is the position at append time; intent and change start empty.
        items.append({id, kind, title, QString(), QString(), parentId, double(items.size())});
    };
    for (const PartTrace &part : traces.parts) {
        // Each part gets a fresh id from `newId`.
        const QString partId = newId();
        append(partId, kindPart, part.title, std::nullopt);
        for (const ChapterTrace &chapter : inSequence(part.chapters)) append(chapter.id, kindScene, chapter.title, partId);
    }
    // A chapter that only sheets name is loose, numbered on from the chapters the files name.
    QList<ChapterTrace> loose = traces.looseChapters;
    QSet<QString> looseNamed;
    for (const ChapterTrace &chapter : loose) looseNamed.insert(chapter.id);
    // The count covers the part chapters kept so far plus every listed loose entry. With 3 part
    // chapters and 2 loose ones, the first chapter that only sheets name becomes "Chapter 6".
    qsizetype number = named.size() + loose.size();
    QList<SheetTrace> oldestFirst = sheets;
    sortOldestFirst(oldestFirst);
    // Going oldest first numbers sheet-only chapters by their oldest sheet. Sheets with no
    // chapter, or one already named, are skipped.
    for (const SheetTrace &sheet : oldestFirst) {
        const QString chapterId = sheet.sceneId.value_or(QString());
        if (chapterId.isEmpty() || named.contains(chapterId) || looseNamed.contains(chapterId)) continue;
        looseNamed.insert(chapterId);
        loose.append({chapterId, QStringLiteral("Chapter %1").arg(++number), {}});
    }
    // Sheet-only chapters have starts, so sorting can put them ahead of listed loose chapters that
    // have none.
    for (const ChapterTrace &chapter : inSequence(loose)) append(chapter.id, kindScene, chapter.title, std::nullopt);
    // The items are already depth first; this renumbers them and applies the outline's usual
    // rules.
    return normalizeStructure(items);
}

Placement rebuildPlacement(const Outline &outline, const OutlineTraces &traces, const QList<SheetTrace> &sheets) {
    QSet<QString> present;
    for (const SheetTrace &sheet : sheets) present.insert(sheet.id);
    QSet<QString> placed;
    // The sheets of `ids` that exist and are not placed yet, now placed.
    const auto take = [&](const QStringList &ids) {
        QStringList taken;
        for (const QString &id : ids) {
            if (!present.contains(id) || placed.contains(id)) continue;
            placed.insert(id);
            taken.append(id);
        }
        return taken;
    };

    // A chapter id listed in several traces gets their lists joined.
    QHash<QString, QStringList> listed;
    for (const PartTrace &part : traces.parts)
        for (const ChapterTrace &chapter : part.chapters) listed[chapter.id] += chapter.sheetIds;
    for (const ChapterTrace &chapter : traces.looseChapters) listed[chapter.id] += chapter.sheetIds;

    QStringList chapters;
    for (const StructureItem &item : orderedItems(outline))
        if (item.kind == kindScene && !chapters.contains(item.id)) chapters.append(item.id);
    QHash<QString, QStringList> lists;
    // Chapters claim their listed sheets in outline order before the unsorted trace does, so a
    // sheet listed by two chapters goes to the earlier one.
    for (const QString &chapter : chapters) lists.insert(chapter, take(listed.value(chapter)));
    Placement placement;
    placement.unsorted = take(traces.unsorted);

    QList<SheetTrace> rest;
    for (const SheetTrace &sheet : sheets)
        if (!placed.contains(sheet.id)) rest.append(sheet);
    sortOldestFirst(rest);
    for (const SheetTrace &sheet : rest) {
        // This check catches a sheet id repeated in `sheets`.
        if (placed.contains(sheet.id)) continue;
        placed.insert(sheet.id);
        // A sheet naming a chapter in the outline joins that chapter's end; any other goes to the
        // end of the unsorted list.
        if (sheet.sceneId && lists.contains(*sheet.sceneId)) lists[*sheet.sceneId].append(sheet.id);
        else placement.unsorted.append(sheet.id);
    }
    // A chapter left with no sheets gets no entry, and `byScene` follows outline order.
    for (const QString &chapter : chapters)
        if (!lists.value(chapter).isEmpty()) placement.byScene.append({chapter, lists.value(chapter)});
    return placement;
}

Placement placeInUnsorted(Placement placement, QList<SheetTrace> sheets) {
    sortOldestFirst(sheets);
    // The placement grows inside the loop, so a repeated sheet is appended once, oldest first.
    for (const SheetTrace &sheet : sheets)
        if (!isPlaced(placement, sheet.id)) placement.unsorted.append(sheet.id);
    return placement;
}

} // namespace qf
