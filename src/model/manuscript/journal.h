#pragma once

#include "model/manuscript/book.h"

#include <QList>
#include <QTimeZone>

namespace qf {

// Reads the plain-text journal of older book folders: entries parted by a line "---", each opened by
// a date line "D.M.YYYY", optionally with ", HH:MM" or " HH:MM:SS", in local time. An entry without
// such a line is dated `now` and keeps all its lines. Newest first.
QList<JournalEntry> parseJournalText(const QString &text, qint64 now = nowMs(), const IdSource &newId = randomId,
                                     const QTimeZone &zone = QTimeZone::systemTimeZone());

} // namespace qf
