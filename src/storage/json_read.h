#pragma once

#include "shell/platform/json.h"
#include "storage/file_access.h"
#include "storage/persist_error.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace qf {

// Parses JSON text into a record value, keys in their stored order; a repeated key keeps its first
// place and its last value. Throws std::invalid_argument with the parser's message on text that is not
// JSON. Fast enough for sheet records of a few megabytes.
Json parseRecordJson(const QByteArray &text);

// The bytes of a record file; none when the file is missing. A failed read raises PersistError
// "could not read the file" with the path and the cause.
QCoro::Task<std::optional<QByteArray>> readRecordBytes(FileAccess &fs, QString path);

// The bytes of a record file that must be there; a failed read raises PersistError as readRecordBytes does.
QCoro::Task<QByteArray> readRequiredBytes(FileAccess &fs, QString path);

// The file's JSON; a missing file gives `fallback`.
QCoro::Task<Json> readJson(FileAccess &fs, QString path, Json fallback);

// The file's JSON. A failed read raises PersistError "could not read the file", text that is not JSON
// (or not UTF-8) DamagedFile "file is corrupt and is not valid JSON"; both carry the path and the cause.
QCoro::Task<Json> readJsonRequired(FileAccess &fs, QString path);

// A file that was read but holds no usable record: text that is not JSON, or JSON of another shape.
// Whoever reads many such files leaves the damaged one out and tells the writer which it is.
class DamagedFile : public PersistError {
public:
    using PersistError::PersistError;
};

// Text that is not JSON: "file is corrupt and is not valid JSON".
DamagedFile corruptFile(const QString &path, const QString &cause);

// The record a file's JSON holds, through `fromJson`. A value of another shape is reported as such:
// "file is not a sheet record" for `what` "a sheet record".
template <class FromJson>
auto recordFromFile(const QString &path, const Json &value, FromJson fromJson, const char *what) {
    try {
        return fromJson(value);
    } catch (const std::invalid_argument &error) {
        throw DamagedFile(path, QStringLiteral("file is not ") + QLatin1StringView(what),
                          QString::fromUtf8(error.what()));
    }
}

// The JSON of a record file's bytes; text that is not JSON raises DamagedFile as readJsonRequired does.
Json parsedRecord(const QString &path, const QByteArray &bytes);

// The JSON text of a record file (two-space indentation) as the text to write.
QString recordText(const Json &value);

} // namespace qf
