/*
 * Loads record files as JSON. readRequiredBytes turns a storage failure into PersistError,
 * parseRecordJson parses with simdjson and copies the result into a Json tree, and parsedRecord
 * turns a parse failure into DamagedFile. readJson and readJsonRequired chain these through
 * FileAccess; readJson gives its fallback when the file does not exist.
 */
#include "storage/json_read.h"

#include "storage/json_dom.h"

namespace qf {
namespace {

QString causeOf(const std::exception &error) { return QString::fromUtf8(error.what()); }

} // namespace

QCoro::Task<QByteArray> readRequiredBytes(FileAccess &fs, QString path) {
    try {
        QByteArray bytes = co_await fs.readBytes(path);
        co_return bytes;
    } catch (const StorageError &error) {
        throw PersistError(path, unreadableFileText, error.message());
    }
}

Json parseRecordJson(const QByteArray &text) {
    // A fresh parser for each call: `root` and every key it yields point into this parser, so
    // toJson copies everything out before the parser is destroyed on return.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    const auto error = json_dom::parse(parser, text, root);
    if (error) throw std::invalid_argument(simdjson::error_message(error));
    return json_dom::toJson(root);
}

// Text that is not UTF-8 is not JSON either: the parser checks both.
Json parsedRecord(const QString &path, const QByteArray &bytes) {
    try {
        return parseRecordJson(bytes);
    } catch (const std::invalid_argument &error) {
        throw corruptFile(path, causeOf(error));
    }
}

DamagedFile corruptFile(const QString &path, const QString &cause) {
    return DamagedFile(path, corruptFileText, cause);
}

QCoro::Task<std::optional<QByteArray>> readRecordBytes(FileAccess &fs, QString path) {
    // Existence is checked first, so only a missing file gives none; a failure in the later read
    // still raises.
    const bool present = co_await fs.exists(path);
    if (!present) co_return std::nullopt;
    QByteArray bytes = co_await readRequiredBytes(fs, path);
    co_return bytes;
}

QCoro::Task<Json> readJson(FileAccess &fs, QString path, Json fallback) {
    const std::optional<QByteArray> bytes = co_await readRecordBytes(fs, path);
    if (!bytes) co_return fallback;
    co_return parsedRecord(path, *bytes);
}

QCoro::Task<Json> readJsonRequired(FileAccess &fs, QString path) {
    const QByteArray bytes = co_await readRequiredBytes(fs, path);
    co_return parsedRecord(path, bytes);
}

QString recordText(const Json &value) { return QString::fromUtf8(writeJson(value)); }

} // namespace qf
