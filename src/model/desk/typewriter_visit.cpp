/*
 * Works out where a typewriter visit's sheets come from and where they go: the scene and mode a
 * visit types with, a sheet's stack neighbours, where an ejected sheet is filed, and where leaving
 * returns to. sheetInTypewriter works the other way round. It treats a sheet as left in the
 * machine only when no placement list holds it, then looks for it on a desk paper, then in the
 * last place's chapter. Each function reads the visit record, and only fileEjectedSheet changes
 * the placement or the desk.
 */
#include "model/desk/typewriter_visit.h"

#include "model/desk/desk_items.h"
#include "model/desk/stacks.h"

#include <algorithm>

namespace qf {

namespace {

// How many characters of the spark stand in for a missing title; left() gives the whole text when
// it is shorter.
constexpr int bookNameSparkChars = 30;

// Filing the same sheet twice leaves one entry, in its first position.
void appendOnce(QStringList &list, const QString &sheetId) {
    if (!list.contains(sheetId)) list.append(sheetId);
}

// The desk paper takes the visit's sheets: the whole session stack once it holds two, else the one sheet.
bool laySheetsOnPaper(Desk &desk, const TypewriterSession &visit, const QString &sheetId) {
    // Only the first desk item with the visit's deskItemId changes; the result is false when no
    // item has that id.
    for (DeskItem &item : desk.items) {
        if (item.id != visit.deskItemId) continue;
        // In the stack case the stack's first sheet becomes the paper's sheetId, not the passed
        // sheet; otherwise sheetIds is reset so the paper holds only the one sheet.
        if (visit.sessionStackId && visit.sessionStackSheetIds.size() >= 2) {
            item.sheetId = visit.sessionStackSheetIds.first();
            item.sheetIds = visit.sessionStackSheetIds;
        } else {
            item.sheetId = sheetId;
            item.sheetIds.reset();
        }
        return true;
    }
    return false;
}

} // namespace

StackNeighbours stackNeighbours(const Placement &order, const QStringList &paperSheets, const QString &sheetId,
                                const StackLookup &stackOf) {
    // stackRunIn searches these lists in the order they are appended here, and before and after
    // are both cut from the single run it returns.
    QList<QStringList> lists{order.unsorted};
    for (const SceneSheets &scene : order.byScene) lists.append(scene.sheetIds);
    lists.append(paperSheets);
    const QStringList run = stackRunIn(lists, sheetId, stackOf);
    return {sheetsBefore(run, sheetId), sheetsAfter(run, sheetId)};
}

VisitScene visitSceneForSheet(const std::optional<QString> &givenSceneId, const std::optional<QString> &recordSceneId,
                              bool fromChapter) {
    // Example: a visit opened from a chapter with no given scene gets no scene and probe mode,
    // even when the record names a scene.
    const std::optional<QString> sceneId = fromChapter ? givenSceneId : recordSceneId;
    return {sceneId, sceneId ? QString(modeScene) : QString(modeProbe)};
}

bool fileEjectedSheet(Placement &order, Desk &desk, const TypewriterSession &visit, const QString &sheetId) {
    // A paper cleared away meanwhile cannot take the sheet; it goes to the unsorted pile rather than nowhere.
    if (visit.fromDesk && visit.mode == modeProbe && laySheetsOnPaper(desk, visit, sheetId)) return true;
    // A desk visit in scene mode, or one whose paper is gone, also ends up here: it goes to the
    // unsorted pile unless fromChapter is set with a scene.
    if (visit.fromChapter && visit.sceneId)
        appendOnce(order.listOf(*visit.sceneId), sheetId);
    else
        appendOnce(order.unsorted, sheetId);
    // False even though the order changed, because the answer reports only a desk change.
    return false;
}

VisitReturn visitReturn(const TypewriterSession &visit) {
    // fromDesk is checked first, so a visit flagged both ways returns to the desk.
    if (visit.fromDesk) return {VisitReturnSpace::Desk, std::nullopt};
    if (visit.fromChapter) return {VisitReturnSpace::Structure, visit.sceneId};
    return {VisitReturnSpace::Unsorted, std::nullopt};
}

std::optional<SheetInTypewriter> sheetInTypewriter(const Book &book, const Outline &structure, const Placement &order,
                                                   const Desk &desk, const QStringList &cutSheetIds) {
    const std::optional<QString> &sheetId = book.lastPlace.sheetId;
    // An empty id is treated like none, and a sheet still held by the unsorted list or a chapter
    // list does not count as in the machine.
    if (!sheetId || sheetId->isEmpty() || cutSheetIds.contains(*sheetId) || order.unsorted.contains(*sheetId))
        return std::nullopt;
    for (const SceneSheets &chapter : order.byScene)
        if (chapter.sheetIds.contains(*sheetId)) return std::nullopt;
    SheetInTypewriter found{*sheetId};
    // Desk papers are checked before the chapter, and the first item whose paper sheets contain
    // the id wins.
    for (const DeskItem &item : desk.items) {
        if (!paperSheetIds(item).contains(*sheetId)) continue;
        found.place = SheetInTypewriter::Place::DeskPaper;
        found.deskItemId = item.id;
        return found;
    }
    const std::optional<QString> &chapterId = book.lastPlace.sceneId;
    // The last place's scene counts only if the outline has an item with that id of the scene
    // kind. Otherwise the result keeps Place::Unsorted and no chapterId.
    const bool inChapter = chapterId && std::any_of(structure.begin(), structure.end(), [&](const StructureItem &item) {
                               return item.id == *chapterId && item.kind == kindScene;
                           });
    if (inChapter) {
        found.place = SheetInTypewriter::Place::Chapter;
        found.chapterId = chapterId;
    }
    return found;
}

QString visitStatusText(const TypewriterSession &visit) {
    if (visit.fromDesk)
        return QStringLiteral("Eject — sheets from one session stack on the desk. Right-click the stack to unstack.");
    if (visit.fromChapter)
        return QStringLiteral("Eject — the sheet stays in this chapter. Set aside — back to Structure.");
    return QStringLiteral("Eject — the sheet goes to Unsorted. Set aside — the same.");
}

QString visitLocationLine(const Outline &outline, const std::optional<QString> &sceneId) {
    return QStringLiteral("· ") + (sceneId ? breadcrumb(outline, sceneId) : QStringLiteral("Probe"));
}

QString visitBookName(const Book &book) {
    if (!book.title.isEmpty()) return book.title;
    if (!book.spark.text.isEmpty()) return book.spark.text.left(bookNameSparkChars);
    return QStringLiteral("Untitled");
}

} // namespace qf
