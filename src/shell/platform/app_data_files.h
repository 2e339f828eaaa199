#pragma once

#include "shell/platform/host_result.h"

#include <QString>

namespace qf {

// Text files in the application's data folder (only "workspace.json" is used), confined to that
// folder as the workspace commands are to the workspace. The folder is made on the first write, so
// the first start on a new machine can store its settings.
class AppDataFiles {
public:
    explicit AppDataFiles(QString folder);

    HostResult<bool> exists(const QString &name) const;
    HostResult<QString> read(const QString &name) const;
    HostStatus write(const QString &name, const QString &text) const;

    const QString &folder() const { return m_folder; }

private:
    QString m_folder;
};

} // namespace qf
