#pragma once

#include "model/desk/desk.h"
#include "model/manuscript/fresh.h"
#include "model/manuscript/placement.h"

#include <QHash>
#include <QList>
#include <QRectF>

#include <optional>

namespace qf {

// Sheets grouped for drawing: a run of adjacent sheets sharing a stack id, or one sheet of none.
// A stack group may hold one sheet (its stack was split by another sheet); it is drawn as a single.
struct SheetGroup {
    std::optional<QString> stackId; // none for a single sheet
    QStringList sheetIds;
};

QList<SheetGroup> groupStacks(const QStringList &sheetIds, const StackLookup &stackOf);

// The run of adjacent sheets around the sheet that share its stack; the sheet alone when it has no
// stack or is not in the list.
QStringList stackRunOf(const QStringList &list, const QString &sheetId, const StackLookup &stackOf);
// `stackRunOf` in the first list that holds the sheet.
QStringList stackRunIn(const QList<QStringList> &lists, const QString &sheetId, const StackLookup &stackOf);
QStringList sheetsBefore(const QStringList &list, const QString &sheetId);
QStringList sheetsAfter(const QStringList &list, const QString &sheetId);

// The drop test on the screen boxes of dragged and target objects.
double overlapRatio(const QRectF &a, const QRectF &b);
bool isStackDrop(const QRectF &dragged, const QRectF &target);
// The index of the candidate the dragged object lands on: the largest overlap, the later on a tie.
std::optional<qsizetype> bestStackTarget(const QRectF &dragged, const QList<QRectF> &candidates);

// The stack of a glue: the first target sheet's, else the first dragged sheet's, else a new one.
QString pickStackId(const QStringList &targets, const QStringList &dragged, const StackLookup &stackOf,
                    const IdSource &newId = randomId);

// Sheet id to stack id for every placed sheet and every sheet on a desk paper; sheets in no stack
// are left out.
using StackMap = QHash<QString, QString>;

StackLookup stackLookup(const StackMap &map);
// The sheets the stack map covers: the placed ones, then those only on desk papers; each once.
QStringList stackMapSheetIds(const Placement &placement, const Desk &desk);

} // namespace qf
