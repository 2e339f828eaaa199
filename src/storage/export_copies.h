#pragma once

#include "storage/file_access.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace qf {

// The flat folder of the book's Markdown files, inside its bookkeeping folder.
QString exportFolderPath(const QString &bookFolder);

// The export folder's note on what it is for.
QString exportReadmeMarkdown(const QString &bookFolder);

// The flat name of a book file's export copy ("Рукопись__Part__Chapter.md"), or none for a file that
// is not exported: anything but Markdown, the bookkeeping folder, the trash, and the book's README,
// whose name the export's own README takes.
std::optional<QString> exportCopyName(const QString &bookFolder, const QString &path);

// Writes the export README and a copy of every exported Markdown file of the book. Nothing is
// removed: copies of files that are gone stay.
QCoro::Task<void> writeExportCopies(FileAccess &fs, QString bookFolder);

} // namespace qf
