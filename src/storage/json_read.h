#pragma once

#include "shell/platform/json.h"
#include "storage/file_access.h"
#include "storage/persist_error.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <stdexcept>

namespace qf {

// Parses JSON text into a record value, keys in their stored order; a repeated key keeps its first
// place and its last value. Throws std::invalid_argument with the parser's message on text that is not
// JSON. Fast enough for sheet records of a few megabytes.
Json parseRecordJson(const QByteArray &text);

// The file's JSON; a missing file gives `fallback`.
QCoro::Task<Json> readJson(FileAccess &fs, QString path, Json fallback);

// The file's JSON. A failed read raises PersistError "could not read the file", text that is not JSON
// "file is corrupt and is not valid JSON"; both carry the path and the underlying cause.
QCoro::Task<Json> readJsonRequired(FileAccess &fs, QString path);

// The record a file's JSON holds, through `fromJson`. A value that is not that record is as damaged
// as text that is not JSON, and is reported the same way, with the path.
PersistError corruptFile(const QString &path, const QString &cause);

template <class FromJson>
auto recordFromFile(const QString &path, const Json &value, FromJson fromJson) {
    try {
        return fromJson(value);
    } catch (const std::invalid_argument &error) {
        throw corruptFile(path, QString::fromUtf8(error.what()));
    }
}

// The JSON text of a record file (two-space indentation) as the text to write.
QString recordText(const Json &value);

} // namespace qf
