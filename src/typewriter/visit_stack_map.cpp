#include "typewriter/visit_stack_map.h"

#include "storage/workspace_store.h"

#include <QSet>

namespace qf {

QCoro::Task<StackMap> loadStackMap(std::shared_ptr<WorkspaceStore> store, QString folder, Placement order, Desk desk) {
    StackMap map;
    const QList<SheetSummary> placedSheets = co_await store->loadSheetSummaries(folder, order);
    for (const SheetSummary &summary : placedSheets)
        if (summary.head.stackId) map.insert(summary.head.id, *summary.head.stackId);
    const QStringList placed = placedSheetIds(order);
    const QSet<QString> placedSet(placed.begin(), placed.end());
    for (const QString &id : stackMapSheetIds(order, desk)) {
        if (placedSet.contains(id)) continue;
        std::optional<SheetRecord> record;
        try {
            record = co_await store->loadSheet(folder, id);
        } catch (...) {
            continue;
        }
        if (record && record->stackId) map.insert(id, *record->stackId);
    }
    co_return map;
}

} // namespace qf
