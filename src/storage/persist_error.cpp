/*
 * Constructors of the storage errors; each moves its arguments into its fields.
 */
#include "storage/persist_error.h"

namespace qf {

// m_message is declared before m_what, so it is set first, and m_what copies the moved-in text as
// UTF-8 for what().
StorageError::StorageError(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}

PersistError::PersistError(QString path, QString message, QString cause, bool needsFolder)
    : StorageError(std::move(message)), m_path(std::move(path)), m_cause(std::move(cause)), m_needsFolder(needsFolder) {}

DamagedSheet::DamagedSheet(QString folder, QString sheetId, QString path, QString message, QString cause,
                           SheetRestore from)
    : PersistError(std::move(path), std::move(message), std::move(cause)), m_folder(std::move(folder)),
      m_sheetId(std::move(sheetId)), m_from(from) {}

} // namespace qf
