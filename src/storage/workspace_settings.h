#pragma once

#include "shell/platform/app_data_files.h"
#include "shell/platform/json.h"
#include "storage/storage_worker.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qf {

// "workspace.json" in the application's data folder: the folder last chosen, the export switch, and the
// author the manuscript exports name.
struct WorkspaceSettings {
    QString rootPath;
    bool gitMarkdownExport = false;  // absent reads as false
    Json stored = Json::object();    // the file's fields as read, unknown ones included: kept when rewritten
    QString authorName;              // absent reads as empty
    QString authorContact;           // lines of address, telephone, e-mail; absent reads as empty
};

Json workspaceSettingsToJson(const WorkspaceSettings &settings);
std::optional<WorkspaceSettings> workspaceSettingsFromJson(const Json &value); // not an object: none

// Reads and writes the settings file on the storage worker. A missing file loads as none; text that is
// not JSON fails the load with the parser's error (StorageError), as does a file that cannot be read.
class WorkspaceSettingsFile {
public:
    WorkspaceSettingsFile(AppDataFiles files, StorageWorker &worker);

    QCoro::Task<std::optional<WorkspaceSettings>> load();
    // Written compact, every field of `stored` kept. The data folder is made on the first save.
    QCoro::Task<void> save(WorkspaceSettings settings);
    // Reads, changes and writes the settings in one step of the worker, so that changes made close
    // together all stay. `change` runs on the worker: it gets none when there are no settings and answers
    // the settings to write, or none to write nothing. Fails as load and save do.
    using Change = std::function<std::optional<WorkspaceSettings>(std::optional<WorkspaceSettings>)>;
    QCoro::Task<void> edit(Change change);

private:
    AppDataFiles m_files;
    StorageWorker &m_worker;
};

} // namespace qf
