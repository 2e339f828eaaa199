#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qf {

// The sheets of one chapter, in reading order.
struct SceneSheets {
    QString sceneId;
    QStringList sheetIds;
};

// Where the sheets of a book lie. A sheet id stands in at most one list; a sheet that lies only on
// the desk stands in none.
struct Placement {
    QList<SceneSheets> byScene; // in insertion order: the stored key order when read from a file
    QStringList unsorted;

    // The chapter's list; empty when it has none.
    QStringList sheetsOf(const QString &sceneId) const;
    // The chapter's list, appended empty when it has none.
    QStringList &listOf(const QString &sceneId);
};

} // namespace qf
