#pragma once

#include "storage/file_access.h"
#include "storage/mirror_plan.h"
#include "storage/mirror_sync.h"

#include <QHash>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace qf {

// What the mirror last wrote into each of its files, by path: the text, its sync entry and the stamp
// the file had right after. A file that still has that stamp still holds that text, so writing the
// same text again is skipped, and so is its checksum; a file edited by anyone else has a new stamp and
// is written. The sync record of each book is kept as last written too, so it is not parsed again
// while the file holds that text. The files stay the only truth. Lives on the thread of the store.
class MirrorMemo {
public:
    // Writes those of `files` whose text is not in place yet, in order; answers their sync entries.
    // A failure ends the writing there, leaving the files before it written.
    QCoro::Task<QList<MirrorSyncEntry>> write(FileAccess &fs, QList<MirrorFile> files);
    // Sets the entries in the book's sync record, as updateMirrorSync does.
    QCoro::Task<void> updateSync(FileAccess &fs, QString folder, QList<std::pair<QString, MirrorSyncEntry>> entries,
                                 qint64 now);
    void clear();

private:
    struct Entry {
        MirrorFile file;
        MirrorSyncEntry sync;
        std::optional<FileStamp> stamp;
    };
    const Entry *sameText(const MirrorFile &file) const;

    QHash<QString, Entry> m_entries;           // by file path
    QHash<QString, MirrorSyncSnapshot> m_syncs; // by book folder
};

// A sheet file's agreed text is its body, so that edits of the front matter alone change nothing.
MirrorSyncEntry syncEntryFor(const MirrorFile &file);

} // namespace qf
