/*
 * Converts between stored millisecond instants and the date texts of the title page and journal.
 * The publication date is written and read as a UTC day in DD.MM.YYYY. Parsing uses its own
 * calendar arithmetic, so days and months out of range roll over. The other three formats render
 * the instant in a given time zone.
 */
#include "book/title/book_dates.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace qf {

namespace {

constexpr qint64 dayMs = 24 * 60 * 60 * 1000;

// Days from 1970-01-01 to a day of the proleptic Gregorian calendar, for any year.
qint64 daysFromCivil(qint64 year, qint64 month, qint64 day) {
    // Years are counted from March, so the leap day falls last.
    year -= month <= 2;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Trace for 1 January 1970: year 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080,
    // and 4·146097 + 135080 − 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

QDateTime inZone(qint64 ms, const QTimeZone &zone) { return QDateTime::fromMSecsSinceEpoch(ms, zone); }

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

QString formatPublicationDate(qint64 ms) {
    const QDate day = inZone(ms, QTimeZone::utc()).date();
    // Day and month are padded to two digits and the year to four, so year 5 shows as "0005".
    return QStringLiteral("%1.%2.%3").arg(twoDigits(day.day()), twoDigits(day.month())).arg(day.year(), 4, 10,
                                                                                             QLatin1Char('0'));
}

std::optional<qint64> parsePublicationDate(const QString &text) {
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d{2})\.(\d{2})\.(\d{4})$)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    const qint64 day = match.captured(1).toInt();
    const qint64 month = match.captured(2).toInt();
    qint64 year = match.captured(3).toInt();
    // Month 00 is the December before, month 13 the January after; day 00 the last of the month before.
    const qint64 monthsFromJanuary = month - 1;
    // Month 13 gives monthsFromJanuary 12, so the year goes up by one and monthOfYear becomes 1.
    // Month 00 gives −1, so the year goes down by one, and ((−1 % 12) + 12) % 12 + 1 = 12.
    year += monthsFromJanuary >= 0 ? monthsFromJanuary / 12 : -1;
    const qint64 monthOfYear = (monthsFromJanuary % 12 + 12) % 12 + 1;
    // The day is added as an offset from the first of the month. So 32.01.2025 lands on 1
    // February, and 00.03.2025 on the last day of February.
    return (daysFromCivil(year, monthOfYear, 1) + day - 1) * dayMs;
}

QString shortUsDate(qint64 ms, const QTimeZone &zone) {
    const QDate day = inZone(ms, zone).date();
    return QStringLiteral("%1/%2/%3").arg(day.month()).arg(day.day()).arg(day.year());
}

QString longDateTime(qint64 ms, const QTimeZone &zone) {
    const QDateTime at = inZone(ms, zone);
    const int hour = at.time().hour();
    // Hour 0 shows as 12 AM and hour 12 as 12 PM; hour 15 shows as 03 PM.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1 %2 at %3:%4 %5")
        .arg(QLocale::c().monthName(at.date().month()))
        .arg(at.date().day())
        .arg(twoDigits(hour12), twoDigits(at.time().minute()), hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString journalTime(qint64 ms, const QTimeZone &zone) {
    const QDateTime at = inZone(ms, zone);
    return at.toString(QStringLiteral("dd.MM.yyyy, HH:mm:ss"));
}

} // namespace qf
