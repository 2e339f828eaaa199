#pragma once

#include "shell/platform/json.h"
#include "storage/file_access.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qf {

// What the mirror last wrote, or read back, into one Markdown file.
struct MirrorSyncEntry {
    QString sha256;
    std::optional<QString> sheetId; // only the file of an unsorted sheet that has a record is read back
    // The text both sides last agreed on: a sheet file's body, any other file's whole content.
    std::optional<QString> baseText;

    bool operator==(const MirrorSyncEntry &) const = default;
};

// The sync record of a book ("md-sync.json"): every Markdown file the mirror has written, by path
// relative to the workspace root, in the order first written. Entries of files no longer written stay.
class MirrorSyncIndex {
public:
    qint64 updatedAt = 0;

    const QList<std::pair<QString, MirrorSyncEntry>> &paths() const { return m_paths; }
    const MirrorSyncEntry *find(const QString &path) const;
    void set(const QString &path, const MirrorSyncEntry &entry); // replaces in place or appends

    Json toJson() const;
    QByteArray toBytes() const; // the record's text as toJson lays it out, without building the tree
    // Anything but an object reads as the empty record; entries that are not objects are skipped.
    static MirrorSyncIndex fromJson(const Json &value);

private:
    QList<std::pair<QString, MirrorSyncEntry>> m_paths;
    QHash<QString, qsizetype> m_index;
    // Each entry as toBytes lays it out, kept until the entry changes: a record holds the text of every
    // chapter, and a save changes one entry or two.
    mutable QList<QByteArray> m_laidOut;
};

// The book's sync record; a missing file reads as the empty record, a damaged one fails as corrupt.
QCoro::Task<MirrorSyncIndex> readMirrorSync(FileAccess &fs, QString folder);

// A sync record as written, with what it reads as, so that the file is neither read nor parsed again
// while it keeps the stamp of that write.
struct MirrorSyncSnapshot {
    FileAccess::HeldBytes file;
    MirrorSyncIndex index;
};

// Sets the entries and `updatedAt` in the book's sync record, in one step of the storage worker, so
// entries set meanwhile by another flow are kept; a record that holds those entries already is left as
// it is. `last` spares reading and parsing the file while it holds exactly its text. Answers the record
// as it stands afterwards, when the file has a stamp.
QCoro::Task<std::optional<MirrorSyncSnapshot>> updateMirrorSync(FileAccess &fs, QString folder,
                                                                QList<std::pair<QString, MirrorSyncEntry>> entries,
                                                                qint64 now,
                                                                std::optional<MirrorSyncSnapshot> last = std::nullopt);

} // namespace qf
