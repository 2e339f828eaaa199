#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qf {

// The format number written into "library.json"; older numbers are read and written back as this.
inline constexpr int libraryFormat = 5;

struct LibraryEntry {
    QString id; // the book's id
    QString folderName;
    qint64 lastOpened = 0;
};

// The library: every book of the workspace in creation order, and the book saved most recently.
struct LibraryIndex {
    QList<LibraryEntry> books;
    std::optional<QString> lastBookId;
};

} // namespace qf
