#pragma once

#include "model/desk/desk.h"
#include "model/manuscript/placement.h"

#include <QStringList>

namespace qf {

// The sheets of `sheetIds` (those whose files a book holds) that nothing names: no list of the order,
// no paper on the desk, and none of `elsewhere` (the sheets of cut records, the sheet in the machine).
// Such a sheet is out of the writer's reach until it is placed. In the sequence of `sheetIds`.
QStringList unplacedSheets(const QStringList &sheetIds, const Placement &order, const Desk &desk,
                           const QStringList &elsewhere);

} // namespace qf
