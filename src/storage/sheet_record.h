#pragma once

#include "model/machine/machine.h"
#include "model/machine/sheet.h"
#include "model/manuscript/fresh.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qf {

// One typed sheet, stored as its own file in the book's "sheets" folder, named by its id.
struct SheetRecord {
    QString id;
    qint64 createdAt = 0;
    std::optional<qint64> completedAt; // none while it is being typed
    Sheet sheet;
    std::optional<MachineSnapshot> machine; // the machine's state while the sheet is left in it
    std::optional<QString> sceneId;         // the chapter it was typed for; none for unsorted or trial sheets
    std::optional<QString> variantOf;       // the first version of its text, once the text changed
    std::optional<qint64> ejectedAt;
    std::optional<QString> stackId; // the stack it is glued into
};

// A blank sheet of the typewriter's size: a new id, made now, nothing else set.
SheetRecord newSheetRecord(int cols = pageCols, int rows = nominalRows, qint64 now = nowMs(),
                           const IdSource &newId = randomId);

} // namespace qf
