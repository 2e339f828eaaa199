#include "book/outline_memory.h"

#include "shell/platform/json.h"
#include "shell/platform/local_store.h"

#include <QStringList>

#include <algorithm>

namespace qf {

namespace {

// The whole value: book id to the ids of its open rows. A damaged value counts as empty.
Json storedRows(const LocalStore &local) {
    const QString text = local.value(openRowsKey);
    if (text.isEmpty()) return Json::object();
    try {
        Json value = parseJson(text.toUtf8());
        return value.is_object() ? value : Json::object();
    } catch (const Json::exception &) {
        return Json::object();
    }
}

} // namespace

QSet<QString> rememberedOpenRows(const LocalStore &local, const QString &bookId) {
    const Json all = storedRows(local);
    const auto rows = all.find(bookId.toStdString());
    QSet<QString> open;
    if (rows == all.end() || !rows->is_array()) return open;
    for (const Json &id : *rows)
        if (id.is_string()) open.insert(textOf(id));
    return open;
}

void rememberOpenRows(LocalStore &local, const QString &bookId, const QSet<QString> &rowIds) {
    Json all = storedRows(local);
    QStringList sorted(rowIds.begin(), rowIds.end());
    std::sort(sorted.begin(), sorted.end()); // the same rows write the same text
    Json ids = Json::array();
    for (const QString &id : sorted) ids.push_back(jsonText(id));
    all[bookId.toStdString()] = std::move(ids);
    local.setValue(openRowsKey, QString::fromUtf8(writeJson(all, JsonLayout::Compact)));
}

} // namespace qf
