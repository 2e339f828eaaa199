/*
 * Forwards reads, writes and existence checks by name to the workspace commands, with the data
 * folder as their root.
 */
#include "shell/platform/app_data_files.h"

#include "shell/platform/workspace_commands.h"

#include <QDir>

namespace qf {

AppDataFiles::AppDataFiles(QString folder) : m_folder(std::move(folder)) {}

HostResult<bool> AppDataFiles::exists(const QString &name) const {
    // A missing folder answers false directly rather than asking wsExists about a nonexistent
    // root.
    if (!QDir(m_folder).exists()) return false;
    return wsExists(m_folder, name);
}

HostResult<QString> AppDataFiles::read(const QString &name) const { return wsRead(m_folder, name); }

HostStatus AppDataFiles::write(const QString &name, const QString &text) const {
    // Created on every write; mkpath leaves an existing folder as it is.
    QDir().mkpath(m_folder);
    return wsWrite(m_folder, name, text);
}

} // namespace qf
