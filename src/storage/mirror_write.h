#pragma once

#include "model/manuscript/fresh.h"
#include "storage/file_access.h"
#include "storage/mirror_memo.h"
#include "storage/mirror_plan.h"

#include <QTimeZone>
#include <qcoro/qcorotask.h>

namespace qf {

struct MirrorOptions {
    bool exportCopies = false; // the workspace's Markdown export switch
    qint64 now = nowMs();
    QTimeZone zone = QTimeZone::systemTimeZone(); // journal days are local days
};

// Rewrites the whole Markdown mirror of a book from its records, overwriting edits made outside since
// the book was opened, then records what it wrote in the sync record and, when the switch is on,
// refreshes the export copies. Every file is a plain write; a failure ends the pass and leaves the files
// written so far, each complete on its own.
QCoro::Task<void> writeMirrors(FileAccess &fs, MirrorBook book, MirrorOptions options = {});
// The same, sparing the files whose text `memo` knows to be in place already.
QCoro::Task<void> writeMirrors(FileAccess &fs, MirrorBook book, MirrorOptions options, MirrorMemo &memo);

} // namespace qf
