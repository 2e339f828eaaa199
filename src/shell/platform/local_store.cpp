/*
 * Keeps a flat map of text values in memory. It is loaded once from its JSON file when
 * constructed, and the whole file is rewritten from the map on every setValue.
 */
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

LocalStore::LocalStore(QString filePath) : m_path(std::move(filePath)) {
    QFile file(m_path);
    // A missing or unreadable file leaves the store empty.
    if (!file.open(QIODevice::ReadOnly)) return;
    try {
        const Json stored = parseJson(file.readAll());
        if (!stored.is_object()) return;
        for (const auto &[key, text] : stored.items())
            if (text.is_string()) m_values.insert(QString::fromStdString(key), textOf(text));
    } catch (const std::exception &) {
        // A damaged store reads as empty; the next change writes a sound one.
    }
}

// A key never set gives an empty QString.
QString LocalStore::value(const QString &key) const { return m_values.value(key); }

void LocalStore::setValue(const QString &key, const QString &text) {
    m_values.insert(key, text);
    Json all = Json::object();
    // QMap iterates in sorted key order, so the file lists its keys sorted.
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) all[it.key().toStdString()] = it.value().toStdString();
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    // If the file cannot be opened, the new value lives only in memory. No error is reported.
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(writeJson(all, JsonLayout::Compact));
    file.commit();
}

} // namespace qf
