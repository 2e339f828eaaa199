#pragma once

#include "model/desk/stacks.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace qf {

class WorkspaceStore;

// The stack map of a book read afresh from its sheet files: every placed sheet, then every sheet that
// lies only on a desk paper. A desk sheet that cannot be read is left out.
QCoro::Task<StackMap> loadStackMap(std::shared_ptr<WorkspaceStore> store, QString folder, Placement order, Desk desk);

} // namespace qf
