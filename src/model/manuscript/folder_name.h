#pragma once

#include <QString>
#include <QStringList>

namespace qf {

// The name of a book folder for a title: trimmed, "Untitled" when nothing usable is left, the nine
// characters no file system takes replaced by "_", and at most 60 characters.
QString folderNameFor(const QString &title);

// `folderNameFor` the title, followed by " 2", " 3" ... when another book's folder already has that
// name. Names are compared without regard to letter case, as the workspace's file system does.
QString uniqueFolderName(const QString &title, const QStringList &existing);

} // namespace qf
