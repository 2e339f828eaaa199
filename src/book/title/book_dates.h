#pragma once

#include <QString>
#include <QTimeZone>
#include <QtGlobal>

#include <optional>

namespace qf {

// The publication date as the title page shows it: "01.03.2025", the day of the stored instant in UTC.
QString formatPublicationDate(qint64 ms);
// "DD.MM.YYYY" (trimmed) as midnight UTC of that day; day and month carry over as the calendar does
// (32.01.2025 is the first of February). Anything else, the empty text included, gives none.
std::optional<qint64> parsePublicationDate(const QString &text);

// The dates of the title page and the journal, in the writer's time zone:
// "1/5/2025"
QString shortUsDate(qint64 ms, const QTimeZone &zone = QTimeZone::systemTimeZone());
// "January 5 at 03:07 PM"
QString longDateTime(qint64 ms, const QTimeZone &zone = QTimeZone::systemTimeZone());
// "05.01.2025, 15:07:09"
QString journalTime(qint64 ms, const QTimeZone &zone = QTimeZone::systemTimeZone());

} // namespace qf
