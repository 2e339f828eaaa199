#include "storage/last_good_copy.h"

#include "storage/workspace_paths.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace qf {

bool isSmallRecordFile(QStringView fileName) {
    static constexpr std::array<QStringView, 5> files{bookRecordFile, outlineFile, placementFile, deskFile,
                                                      journalFile};
    return std::find(files.begin(), files.end(), fileName) != files.end();
}

std::optional<QString> lastGoodCopyOf(const QString &path) {
    const QStringList segments = path.split(u'/');
    if (segments.size() != 3 || segments[1] != bookkeepingFolder || !isSmallRecordFile(segments[2]))
        return std::nullopt;
    return twRel(segments[0], lastGoodFolder, segments[2]);
}

QString damagedCopyOf(const QString &path, qint64 now) {
    QString kept = path;
    const qsizetype extension = kept.lastIndexOf(u'.');
    const bool inName = extension > kept.lastIndexOf(u'/');
    kept.insert(inName ? extension : kept.size(), QStringLiteral(".damaged-%1").arg(now));
    return kept;
}

} // namespace qf
