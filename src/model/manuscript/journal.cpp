/*
 * Splits old journal text at lines of three hyphens and reads an optional leading date line as
 * each entry's time. It returns the non-empty entries newest first, each with a fresh id.
 */
#include "model/manuscript/journal.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace qf {

namespace {

// The instant a journal date line names, or none when the line is no date.
std::optional<qint64> readDateLine(const QString &line, const QTimeZone &zone) {
    // Day and month have one or two digits and the year four; an optional time follows a space or
    // a comma and a space, with optional seconds.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{1,2})\.(\d{1,2})\.(\d{4})(?:,? (\d{2}):(\d{2})(?::(\d{2}))?)?$)"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    // QDate takes year, month and day, so D.M.YYYY captures are reversed. Impossible dates such as
    // 31.2.2024 fail the check below, and the line stays in the body.
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    // Absent time groups capture empty text, which reads as 0, so a bare date means midnight.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, zone).toMSecsSinceEpoch();
}

} // namespace

QList<JournalEntry> parseJournalText(const QString &text, qint64 now, const IdSource &newId, const QTimeZone &zone) {
    static const QRegularExpression lineBreak(QStringLiteral("\r?\n"));
    QList<JournalEntry> entries;
    for (const QString &part : text.split(QStringLiteral("\n---\n"))) {
        QStringList lines = part.trimmed().split(lineBreak);
        // Splitting always yields at least one line, so `first()` has an element even for an empty
        // part.
        const std::optional<qint64> dated = readDateLine(lines.first().trimmed(), zone);
        if (dated)
            lines.removeFirst();
        const QString body = lines.join(u'\n').trimmed();
        if (!body.isEmpty())
            entries.append({newId(), dated.value_or(now), body});
    }
    // A stable sort keeps file order among equal times, such as several undated entries that all
    // get `now`.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const JournalEntry &a, const JournalEntry &b) { return a.createdAt > b.createdAt; });
    return entries;
}

} // namespace qf
