/*
 * Tests parseJournalText, which splits journal text into entries at lines holding only ---. An
 * entry's first line may give a day.month.year date, with an optional time, read in the given
 * zone. Undated entries get the supplied now, empty pieces are dropped, and entries come back
 * newest first. Ids come from the supplied source.
 */
#include "model/manuscript/journal.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace qf;

namespace {

// The current time handed to the parser; undated entries take it, so here they sort before every
// dated one.
constexpr qint64 now = 1'800'000'000'000;

class ParseJournal : public ::testing::Test {
protected:
    // A zone with daylight saving, unlike the UTC a test machine often runs in.
    QTimeZone berlin{"Europe/Berlin"};
    int next = 0;
    // Hands out id-1, id-2 and so on, so ids differ per entry and are predictable.
    IdSource ids = [this] { return QString("id-%1").arg(++next); };

    // Milliseconds since the epoch for a wall-clock time in the Berlin zone, the form the parser
    // returns.
    qint64 local(int y, int m, int d, int h, int min, int s = 0) const {
        return QDateTime(QDate(y, m, d), QTime(h, min, s), berlin).toMSecsSinceEpoch();
    }
    QList<JournalEntry> parse(const QString &text) { return parseJournalText(text, now, ids, berlin); }
};

} // namespace

TEST_F(ParseJournal, DatedAndUndatedEntries) {
    ASSERT_TRUE(berlin.isValid());
    // The undated entry comes first because now is later than the 2024 date.
    const auto entries = parse("05.03.2024, 14:22:10\nFirst thought\nsecond line\n---\nNo date here\nmore\n");
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].createdAt, now);
    EXPECT_EQ(entries[0].text, "No date here\nmore");
    EXPECT_EQ(entries[1].createdAt, local(2024, 3, 5, 14, 22, 10));
    EXPECT_EQ(entries[1].createdAt, 1709644930000); // 13:22:10 UTC
    EXPECT_EQ(entries[1].text, "First thought\nsecond line");
    EXPECT_NE(entries[0].id, entries[1].id);
}

TEST_F(ParseJournal, ReadsEveryDateForm) {
    // A one-digit day or month, a comma or a space before the time, seconds and surrounding spaces
    // are all accepted. A date alone means midnight.
    const struct {
        QString line;
        qint64 at;
    } cases[] = {
        {"5.3.2024", local(2024, 3, 5, 0, 0)},
        {"05.03.2024 14:22", local(2024, 3, 5, 14, 22)},
        {"  1.7.2023, 09:05  ", local(2023, 7, 1, 9, 5)},
        {"31.07.2023 23:59:59", local(2023, 7, 31, 23, 59, 59)},
    };
    for (const auto &c : cases) {
        const auto entries = parse(c.line + "\ntext");
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].createdAt, c.at) << c.line.toStdString();
        EXPECT_EQ(entries[0].text, "text");
    }
}

TEST_F(ParseJournal, ImpossibleDatesStayText) {
    // A nonexistent day, ISO order, a two-digit year, a comma with no space after it and hour 25
    // are not dates. Such a line stays in the text and the entry gets now.
    for (const QString line : {"31.02.2024", "2024-03-05", "05.03.24", "05.03.2024,14:22", "05.03.2024 25:00"}) {
        const auto entries = parse(line + "\ntext");
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].createdAt, now) << line.toStdString();
        EXPECT_EQ(entries[0].text, line + "\ntext");
    }
}

TEST_F(ParseJournal, DropsEmptyPiecesAndSortsNewestFirst) {
    // CRLF line ends read like LF. Pieces that are blank or hold only a date are dropped, which
    // leaves just the 2021 and 2020 entries.
    const auto entries = parse("\r\n1.1.2020\r\nold\r\n\n---\n\n---\n1.1.2022\n\n---\n1.1.2021\nmiddle\n---\n   \n");
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].text, "middle");
    EXPECT_EQ(entries[1].text, "old");
    EXPECT_EQ(entries[1].createdAt, local(2020, 1, 1, 0, 0));
}

TEST_F(ParseJournal, SeparatorMustStandAlone) {
    // Only a line that is exactly --- separates entries; longer dashes, or text after them, stay
    // in the entry.
    const auto entries = parse("1.1.2020\nbefore\n---- not a separator\n--- nor this\nafter");
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].text, "before\n---- not a separator\n--- nor this\nafter");
}
