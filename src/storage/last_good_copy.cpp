/*
 * Maps the workspace path of a book's small record to its last-good copy, and names the file
 * beside a damaged record that its bytes are kept in.
 */
#include "storage/last_good_copy.h"

#include "storage/workspace_paths.h"

#include <QStringList>

namespace qf {

QStringView smallRecordFile(SmallRecord record) {
    switch (record) {
    case SmallRecord::Book: return bookRecordFile;
    case SmallRecord::Outline: return outlineFile;
    case SmallRecord::Order: return placementFile;
    case SmallRecord::Desk: return deskFile;
    case SmallRecord::Journal: return journalFile;
    }
    Q_UNREACHABLE();
}

std::optional<QString> lastGoodCopyOf(const QString &path) {
    const QStringList segments = path.split(u'/');
    // A path qualifies only as exactly three segments, "A/B/C", where B is the bookkeeping folder
    // and C the file of one of the five small records; the copy is then A, the last-good folder
    // and C.
    if (segments.size() != 3 || segments[1] != bookkeepingFolder) return std::nullopt;
    for (const SmallRecord record : {SmallRecord::Book, SmallRecord::Outline, SmallRecord::Order, SmallRecord::Desk,
                                     SmallRecord::Journal})
        if (segments[2] == smallRecordFile(record)) return twRel(segments[0], lastGoodFolder, segments[2]);
    return std::nullopt;
}

QString damagedCopyOf(const QString &path, qint64 now) {
    QString kept = path;
    const qsizetype extension = kept.lastIndexOf(u'.');
    // A dot counts as the extension only when it lies after the last slash: for "a.b/notes" the
    // suffix goes at the end, giving "a.b/notes.damaged-5"; a path with no dot also gets it at the
    // end.
    const bool inName = extension > kept.lastIndexOf(u'/');
    kept.insert(inName ? extension : kept.size(), QStringLiteral(".damaged-%1").arg(now));
    return kept;
}

} // namespace qf
