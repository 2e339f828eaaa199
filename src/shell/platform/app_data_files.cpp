#include "shell/platform/app_data_files.h"

#include "shell/platform/workspace_commands.h"

#include <QDir>

namespace qf {

AppDataFiles::AppDataFiles(QString folder) : folder_(std::move(folder)) {}

HostResult<bool> AppDataFiles::exists(const QString &name) const {
    if (!QDir(folder_).exists()) return false;
    return wsExists(folder_, name);
}

HostResult<QString> AppDataFiles::read(const QString &name) const { return wsRead(folder_, name); }

HostStatus AppDataFiles::write(const QString &name, const QString &text) const {
    QDir().mkpath(folder_);
    return wsWrite(folder_, name, text);
}

} // namespace qf
