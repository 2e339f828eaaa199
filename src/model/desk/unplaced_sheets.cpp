#include "model/desk/unplaced_sheets.h"

#include <QSet>

namespace qf {

QStringList unplacedSheets(const QStringList &sheetIds, const Placement &order, const Desk &desk,
                           const QStringList &elsewhere) {
    QSet<QString> named(elsewhere.cbegin(), elsewhere.cend());
    for (const QString &id : placedSheetIds(order)) named.insert(id);
    // Both fields of a paper count, whichever its kind: a sheet either names stays where it is.
    for (const DeskItem &item : desk.items) {
        if (item.sheetId) named.insert(*item.sheetId);
        for (const QString &id : item.sheetIds.value_or(QStringList())) named.insert(id);
    }
    QStringList unplaced;
    for (const QString &id : sheetIds)
        if (!named.contains(id)) unplaced.append(id);
    return unplaced;
}

} // namespace qf
