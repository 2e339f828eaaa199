/*
 * Reads the summaries of the sheets that stackMapSheetIds draws from the placement and the desk,
 * and maps each sheet that names a stack to that stack.
 */
#include "typewriter/visit_stack_map.h"

#include "storage/workspace_store.h"

namespace qf {

QCoro::Task<StackMap> loadStackMap(std::shared_ptr<WorkspaceStore> store, QString folder, Placement order, Desk desk) {
    StackMap map;
    const QStringList ids = stackMapSheetIds(order, desk);
    const QList<SheetSummary> sheets = co_await store->loadSheetSummariesOf(folder, ids);
    // A sheet with no stack id is left out of the map.
    for (const SheetSummary &summary : sheets)
        if (summary.head.stackId) map.insert(summary.head.id, *summary.head.stackId);
    co_return map;
}

} // namespace qf
