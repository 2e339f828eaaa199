#include "storage/persist_error.h"

namespace qf {

StorageError::StorageError(QString message) : message_(std::move(message)), what_(message_.toUtf8()) {}

PersistError::PersistError(QString path, QString message, QString cause, bool needsFolder)
    : StorageError(std::move(message)), path_(std::move(path)), cause_(std::move(cause)), needsFolder_(needsFolder) {}

DamagedSheet::DamagedSheet(QString folder, QString sheetId, QString path, QString message, QString cause,
                           bool restorable)
    : PersistError(std::move(path), std::move(message), std::move(cause)), folder_(std::move(folder)),
      sheetId_(std::move(sheetId)), restorable_(restorable) {}

} // namespace qf
