/*
 * Checks the book statistics derived from a Book and the number formatting used to show them. Each
 * test builds a Book, or a table of values, and compares what `bookStatistics` or `formatNumber`
 * gives against hand-worked figures.
 */
#include "model/manuscript/statistics.h"

#include <gtest/gtest.h>

using namespace qf;

// Updates come every 400 characters: 1 char leaves 399 to go, while an exact multiple such as 400
// or 1200 starts a full new step of 400, and a missing count behaves as 0.
TEST(BookStatistics, StepsTowardsTheNextUpdate) {
    const struct {
        std::optional<qint64> chars;
        int charsToNext;
    } cases[] = {{std::nullopt, 400}, {0, 400}, {1, 399}, {399, 1}, {400, 400}, {1200, 400}, {1201, 399}};
    for (const auto &c : cases) {
        Book book;
        book.manuscriptChars = c.chars;
        const BookStatistics stats = bookStatistics(book, 0, 0);
        EXPECT_EQ(stats.charsToNextUpdate, c.charsToNext) << c.chars.value_or(-1);
        // One author sheet is 40000 characters, so a full step of 400 is 0.01 sheets.
        EXPECT_DOUBLE_EQ(stats.authorSheetsToNextUpdate, c.charsToNext / 40000.0);
    }
}

TEST(BookStatistics, CarriesFiguresAndLabels) {
    Book book;
    book.createdAt = 100;
    book.updatedAt = 200;
    book.manuscriptChars = 90000;
    book.status = "shelved";
    book.pubDate = std::optional<qint64>(1700000000000);
    // The second and third arguments come back as lastSessionAt and pageCount; the rest is read
    // from the book.
    const BookStatistics stats = bookStatistics(book, 300, 7);
    EXPECT_EQ(stats.startedAt, 100);
    EXPECT_EQ(stats.lastSessionAt, 300);
    EXPECT_EQ(stats.pageCount, 7);
    EXPECT_EQ(stats.charCount, 90000);
    // 90000 characters give 50 author pages, so 1800 per page, and 90000 / 40000 = 2.25 sheets.
    EXPECT_DOUBLE_EQ(stats.authorPages, 50);
    EXPECT_DOUBLE_EQ(stats.authorSheets, 2.25);
    EXPECT_EQ(stats.lastUpdatedAt, 200);
    EXPECT_EQ(stats.firstPublishedAt, 1700000000000);
    EXPECT_EQ(stats.statusLabel, "on the shelf");

    book.pubDate = std::optional<qint64>(); // stored as null
    book.status = "spark";
    EXPECT_EQ(bookStatistics(book, 0, 0).firstPublishedAt, std::nullopt);
    EXPECT_EQ(bookStatistics(book, 0, 0).statusLabel, "spark");
    book.status = "whatever";
    // A status the statistics do not know falls back to the "in progress" label, while "spark"
    // keeps its own name.
    EXPECT_EQ(bookStatistics(book, 0, 0).statusLabel, "in progress");
}

// Halves round away from zero in both signs, commas group every three integer digits, and exactly
// the asked number of decimals is printed.
TEST(FormatNumber, GroupsAndRoundsHalfAwayFromZero) {
    const struct {
        double value;
        int decimals;
        QString text;
    } cases[] = {
        {0, 0, "0"},
        {999, 0, "999"},
        {1000, 0, "1,000"},
        {1234567, 0, "1,234,567"},
        {0.5, 0, "1"},
        {1.5, 0, "2"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.125, 2, "0.13"},
        {1.005, 2, "1.01"},
        {0.994, 2, "0.99"},
        {999.995, 2, "1,000.00"},
        {9999.5, 0, "10,000"},
        {2.25, 2, "2.25"},
        {0.03, 2, "0.03"},
        {1234.5, 2, "1,234.50"},
        {-1234.567, 1, "-1,234.6"},
        {1e21, 0, "1,000,000,000,000,000,000,000"},
    };
    // The 1.005 case expects "1.01", so the rounding must not follow the binary double, which lies
    // just below 1.005; 999.995 carries into a new group, and 1e21 is written out in full digits.
    for (const auto &c : cases)
        EXPECT_EQ(formatNumber(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}
