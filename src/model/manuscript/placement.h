#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qf {

// The sheets of one chapter, in reading order.
struct SceneSheets {
    QString sceneId;
    QStringList sheetIds;
};

// Where the sheets of a book lie. A sheet id stands in at most one list; a sheet that lies only on
// the desk stands in none.
struct Placement {
    QList<SceneSheets> byScene; // in insertion order: the stored key order when read from a file
    QStringList unsorted;

    // The chapter's list; empty when it has none.
    QStringList sheetsOf(const QString &sceneId) const;
    // The chapter's list, appended empty when it has none.
    QStringList &listOf(const QString &sceneId);
};

// The stack a sheet belongs to, or none (see the stack map of the book screen).
using StackLookup = std::function<std::optional<QString>(const QString &sheetId)>;

// Moves the sheets, in the given sequence, into the chapter before `beforeId`, or to its end when
// `beforeId` is none or not in the chapter's list once the sheets are taken out.
Placement moveSheetsToScene(const Placement &placement, const QStringList &sheetIds, const QString &sceneId,
                            const std::optional<QString> &beforeId);
Placement moveSheetToScene(const Placement &placement, const QString &sheetId, const QString &sceneId,
                           const std::optional<QString> &beforeId);

// Glues `joining` onto `anchor`: both stand together, anchor first, where the anchor's first sheet
// stood in the first chapter holding it, else in the unsorted list; an anchor placed nowhere is
// appended with the joining sheets to the unsorted list.
Placement joinSheets(const Placement &placement, const QStringList &anchor, const QStringList &joining);

// Appends unsorted sheets to the end of a chapter. With a stack lookup a stack moves whole, in its
// unsorted sequence.
Placement assignToScene(const Placement &placement, const QStringList &sheetIds, const QString &sceneId,
                        const StackLookup &stackOf = {});

bool isPlaced(const Placement &placement, const QString &sheetId);
// Takes the sheet out of every list, in place.
void unplace(Placement &placement, const QString &sheetId);
// Every entry of every list, also one whose sheet file is missing.
int countSheets(const Placement &placement);
// The placed sheets, unsorted first and then chapter by chapter, each once.
QStringList placedSheetIds(const Placement &placement);

} // namespace qf
