#include "shell/platform/local_store.h"

#include "shell/platform/app_identifier.h"
#include "shell/platform/json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace qf {

QString appDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + appIdentifier;
}

LocalStore::LocalStore(QString filePath) : path_(std::move(filePath)) {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return;
    try {
        const Json stored = parseJson(file.readAll());
        if (!stored.is_object()) return;
        for (const auto &[key, text] : stored.items())
            if (text.is_string()) values_.insert(QString::fromStdString(key), textOf(text));
    } catch (const std::exception &) {
        // A damaged store reads as empty; the next change writes a sound one.
    }
}

QString LocalStore::value(const QString &key) const { return values_.value(key); }

void LocalStore::setValue(const QString &key, const QString &text) {
    values_.insert(key, text);
    Json all = Json::object();
    for (auto it = values_.cbegin(); it != values_.cend(); ++it) all[it.key().toStdString()] = it.value().toStdString();
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(writeJson(all, JsonLayout::Compact));
    file.commit();
}

} // namespace qf
