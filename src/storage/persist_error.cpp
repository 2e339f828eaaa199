#include "storage/persist_error.h"

namespace qf {

StorageError::StorageError(QString message) : message_(std::move(message)), what_(message_.toUtf8()) {}

PersistError::PersistError(QString path, QString message, QString cause, bool needsFolder)
    : StorageError(std::move(message)), path_(std::move(path)), cause_(std::move(cause)), needsFolder_(needsFolder) {}

} // namespace qf
