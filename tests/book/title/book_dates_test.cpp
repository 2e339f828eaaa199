/*
 * Table tests for the book's date helpers. They cover parsing dd.mm.yyyy publication dates into
 * milliseconds at UTC midnight, formatting those values back, and the long, short US and journal
 * renderings of an instant in a given time zone.
 */
#include "book/title/book_dates.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace qf {
namespace {

// Expected values are built as milliseconds since the epoch at 00:00 UTC, the form the parser
// returns.
qint64 utcMidnight(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
}

TEST(PublicationDate, ParsesOnlyTwoDigitsTwoDigitsFourDigits) {
    struct Case {
        const char *text;
        std::optional<qint64> expected;
    };
    // Out-of-range days and months roll over rather than fail: "32.01.2025" becomes 1 February.
    // Only the two-two-four digit shape, with surrounding blanks, parses; anything else gives
    // nullopt.
    const Case cases[] = {
        {"15.07.2025", utcMidnight(2025, 7, 15)},
        {"  01.03.2025 ", utcMidnight(2025, 3, 1)},
        {"29.02.2024", utcMidnight(2024, 2, 29)},
        {"32.01.2025", utcMidnight(2025, 2, 1)},   // days carry into the next month
        {"29.02.2025", utcMidnight(2025, 3, 1)},
        {"00.03.2025", utcMidnight(2025, 2, 28)},  // day 0: the last of the month before
        {"01.13.2025", utcMidnight(2026, 1, 1)},   // months carry into the next year
        {"01.00.2025", utcMidnight(2024, 12, 1)},
        {"31.12.1969", utcMidnight(1969, 12, 31)}, // before 1970
        {"5.7.2025", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"15.07.25", std::nullopt},
        {"15/07/2025", std::nullopt},
        {"15.07.2025.", std::nullopt},
        {"1５.07.2025", std::nullopt}, // a full-width digit is no digit here
        {"15.07.2025 12:00", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parsePublicationDate(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(PublicationDate, FormatsTheUtcDayWhateverTheLocalZone) {
    EXPECT_EQ(formatPublicationDate(utcMidnight(2025, 3, 1)), "01.03.2025");
    // Twenty-three hours past midnight still formats as the same day, so the day shown is the UTC
    // one whatever zone the test runs in.
    EXPECT_EQ(formatPublicationDate(utcMidnight(2025, 3, 1) + 23 * 3600 * 1000), "01.03.2025");
    // A round trip through parse and format returns the text unchanged, including years before
    // 1970 and before 1000.
    for (const QString text : {"15.07.2025", "31.12.1969", "01.01.0999"})
        EXPECT_EQ(formatPublicationDate(*parsePublicationDate(text)), text);
}

TEST(BookDates, LongDateTimeUsesTwelveHourClockInTheGivenZone) {
    const QTimeZone utc = QTimeZone::utc();
    const qint64 afternoon = QDateTime(QDate(2025, 1, 5), QTime(15, 7), utc).toMSecsSinceEpoch();
    EXPECT_EQ(longDateTime(afternoon, utc), "January 5 at 03:07 PM");
    EXPECT_EQ(longDateTime(QDateTime(QDate(2025, 12, 31), QTime(0, 5), utc).toMSecsSinceEpoch(), utc),
              "December 31 at 12:05 AM");
    EXPECT_EQ(longDateTime(QDateTime(QDate(2025, 6, 1), QTime(12, 0), utc).toMSecsSinceEpoch(), utc),
              "June 1 at 12:00 PM");
    // Nine hours ahead, the same instant is the next morning.
    EXPECT_EQ(longDateTime(afternoon, QTimeZone(9 * 3600)), "January 6 at 12:07 AM");
}

TEST(BookDates, ShortUsDateAndJournalTime) {
    const QTimeZone utc = QTimeZone::utc();
    const qint64 at = QDateTime(QDate(2025, 1, 5), QTime(15, 7, 9), utc).toMSecsSinceEpoch();
    EXPECT_EQ(shortUsDate(at, utc), "1/5/2025");
    EXPECT_EQ(journalTime(at, utc), "05.01.2025, 15:07:09");
    // Ten hours behind UTC, 15:07:09 becomes 05:07:09 on the same day.
    EXPECT_EQ(journalTime(at, QTimeZone(-10 * 3600)), "05.01.2025, 05:07:09");
}

} // namespace
} // namespace qf
