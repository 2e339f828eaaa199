/*
 * Loads, saves and edits the workspace settings file "workspace.json" through AppDataFiles, doing
 * all file work on the storage worker. Host failures and text that is not JSON both reach the
 * caller as StorageError. Writing starts from the stored object and overwrites only the known
 * keys, so other keys survive a round trip. edit reads, changes and writes inside a single worker
 * job.
 */
#include "storage/workspace_settings.h"

#include "storage/json_fields.h"
#include "storage/json_read.h"
#include "storage/persist_error.h"

#include <qcoro/qcorofuture.h>

namespace qf {
namespace {

const QString settingsName = QStringLiteral("workspace.json");

// The file's text, or none when it does not exist.
HostResult<std::optional<QString>> readIfPresent(const AppDataFiles &files) {
    auto present = files.exists(settingsName);
    // A host failure is passed on; a missing file is no text rather than an error.
    if (!present) return failureOf(present);
    if (!present.value()) return std::optional<QString>();
    auto text = files.read(settingsName);
    if (!text) return failureOf(text);
    return std::optional<QString>(std::move(text).value());
}

// The settings as the file holds them; a file that is not JSON throws std::invalid_argument.
std::optional<WorkspaceSettings> settingsOf(const std::optional<QString> &text) {
    if (!text) return std::nullopt;
    // JSON that parses but is not an object yields no settings instead of throwing.
    return workspaceSettingsFromJson(parseRecordJson(text->toUtf8()));
}

} // namespace

Json workspaceSettingsToJson(const WorkspaceSettings &settings) {
    // Starting from the stored object keeps keys this code does not know.
    Json out = settings.stored.is_object() ? settings.stored : Json::object();
    out["rootPath"] = jsonText(settings.rootPath);
    // An optional field is written when it carries a value or the file already has the key: a
    // default false or empty text is not added to a file that lacked it, while a cleared value,
    // such as an emptied authorName, still overwrites the old one.
    if (settings.gitMarkdownExport || out.contains("gitMarkdownExport")) out["gitMarkdownExport"] = settings.gitMarkdownExport;
    if (!settings.authorName.isEmpty() || out.contains("authorName")) out["authorName"] = jsonText(settings.authorName);
    if (!settings.authorContact.isEmpty() || out.contains("authorContact"))
        out["authorContact"] = jsonText(settings.authorContact);
    return out;
}

std::optional<WorkspaceSettings> workspaceSettingsFromJson(const Json &value) {
    if (!value.is_object()) return std::nullopt;
    return WorkspaceSettings{json_fields::text(value, "rootPath"), json_fields::flag(value, "gitMarkdownExport"), value,
                             json_fields::text(value, "authorName"), json_fields::text(value, "authorContact")};
}

WorkspaceSettingsFile::WorkspaceSettingsFile(AppDataFiles files, StorageWorker &worker)
    : m_files(std::move(files)), m_worker(worker) {}

QCoro::Task<std::optional<WorkspaceSettings>> WorkspaceSettingsFile::load() {
    // The files are captured by value, so the job on the worker does not reach back into this
    // object.
    QFuture<HostResult<std::optional<QString>>> reading = m_worker.run([files = m_files] { return readIfPresent(files); });
    const HostResult<std::optional<QString>> text = co_await reading;
    if (!text) throw StorageError(text.error());
    try {
        co_return settingsOf(text.value());
    } catch (const std::invalid_argument &error) {
        throw StorageError(QString::fromUtf8(error.what()));
    }
}

QCoro::Task<void> WorkspaceSettingsFile::save(WorkspaceSettings settings) {
    const QString text = QString::fromUtf8(writeJson(workspaceSettingsToJson(settings), JsonLayout::Compact));
    QFuture<HostStatus> writing = m_worker.run([files = m_files, text] { return files.write(settingsName, text); });
    const HostStatus written = co_await writing;
    if (!written) throw StorageError(written.error());
}

QCoro::Task<void> WorkspaceSettingsFile::edit(Change change) {
    // The failure's text, empty when the change was written or nothing was to be written.
    QFuture<QString> editing = m_worker.run([files = m_files, change = std::move(change)]() -> QString {
        const HostResult<std::optional<QString>> text = readIfPresent(files);
        if (!text) return text.error();
        std::optional<WorkspaceSettings> changed;
        try {
            // The change gets none for a missing file and may answer none to leave the file
            // untouched.
            changed = change(settingsOf(text.value()));
        } catch (const std::invalid_argument &error) {
            return QString::fromUtf8(error.what());
        }
        if (!changed) return {};
        const QString json = QString::fromUtf8(writeJson(workspaceSettingsToJson(*changed), JsonLayout::Compact));
        const HostStatus written = files.write(settingsName, json);
        return written ? QString() : written.error();
    });
    const QString failure = co_await editing;
    if (!failure.isEmpty()) throw StorageError(failure);
}

} // namespace qf
