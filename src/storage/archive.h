#pragma once

#include "model/manuscript/fresh.h"
#include "shell/platform/json.h"
#include "storage/file_access.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

namespace qf {

inline constexpr QStringView archiveRoot = u"_Архив";

// "_Архив/<book folder>--2024-03-05T14-22-10": the copy's folder, named by the UTC second it began.
QString archiveFolderPath(const QString &bookFolder, qint64 now);

// The list of what an archive copy holds, written beside it as "manifest.json".
struct ArchivedFile {
    QString path; // relative to the workspace root, as in the book
    QString sha256;
};
struct ArchiveManifest {
    qint64 createdAt = 0;
    QString source; // the book's folder name
    QList<ArchivedFile> files;

    Json toJson() const;
};

// Every file under the folder, as paths relative to the workspace root, in listing order with a
// sub-folder's files in its place; none for an absent folder.
QCoro::Task<QStringList> listFilesDeep(FileAccess &fs, QString folder);

// Copies every file of the book folder into a new archive folder with its manifest, notes the copy in
// the book's history and answers the archive folder's path. A failure ends the copy; what was copied
// stays, without a manifest.
QCoro::Task<QString> archiveBook(FileAccess &fs, QString bookFolder, qint64 now = nowMs());

} // namespace qf
