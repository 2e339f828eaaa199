#pragma once

#include "shell/platform/chooser.h"
#include "storage/storage_worker.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace qf {

// Asks the writer where the books live: the chosen folder's absolute path, or none when cancelled.
QCoro::Task<std::optional<QString>> chooseWorkspaceFolder(Chooser &chooser);

struct ChosenText {
    QString name; // the file's name, without its folder
    QString contents;
};

// Asks the writer for one text file to import (".txt" or ".md") and reads it as UTF-8 on the storage
// worker; none when cancelled. A file that cannot be read throws StorageError with the host's text.
QCoro::Task<std::optional<ChosenText>> chooseTextFile(Chooser &chooser, StorageWorker &worker);

// The part of a chosen path after its last "/" or "\", whichever comes later.
QString chosenFileName(const QString &path);

} // namespace qf
