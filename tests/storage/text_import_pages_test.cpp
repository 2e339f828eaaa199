#include "storage/text_import_pages.h"

#include "storage/persist_error.h"

#include <gtest/gtest.h>

#include "support/qt_print.h"

using namespace qf;

namespace {

// The characters of one sheet row, by column.
QString rowText(const Sheet &sheet, int row) {
    QString text;
    for (int col = 0; col < sheet.cols(); ++col) {
        const QList<Strike> strikes = sheet.get(row, col);
        text += strikes.isEmpty() ? QStringLiteral(" ") : strikes.last().ch;
    }
    return text;
}

QString letters(int count) {
    QString text;
    for (int i = 0; i < count; ++i) text += QChar(u'a' + i % 26);
    return text;
}

} // namespace

TEST(TextToSheet, TypesFromRowSixColumnTenWithTheTypewritersInk) {
    const LaidSheet laid = textToSheet("Hi");
    EXPECT_EQ(laid.sheet.cols(), 82);
    EXPECT_EQ(laid.sheet.rows(), 70);
    EXPECT_EQ(laid.sheet.get(6, 10), (QList<Strike>{Strike{"H", 0.72, 0, 0, 0, 0.9, Ribbon::Black}}));
    EXPECT_EQ(laid.sheet.entries().size(), 2);
    EXPECT_EQ(laid.rest, "");
    EXPECT_EQ(laid.consumed, 2);
}

TEST(TextToSheet, CutsLinesAfterTheSeventySecondCharacter) {
    const QString line = letters(72);
    const struct {
        const char *name;
        QString text;
        QString secondLine; // from column 10
    } cases[] = {
        {"exactly 72", line, ""},
        {"73rd character", line + "Z", "Z"},
        {"edge at a space", line + " next word", "next word"},
        {"edge at two spaces", line + "  next", "next"},
        {"line feed", "one\n  two", "two"},
    };
    for (const auto &c : cases) {
        const Sheet sheet = textToSheet(c.text).sheet;
        EXPECT_EQ(rowText(sheet, 6).mid(10).trimmed(), c.text.section(u'\n', 0, 0).left(72)) << c.name;
        EXPECT_EQ(rowText(sheet, 7).mid(10).trimmed(), c.secondLine) << c.name;
        EXPECT_EQ(rowText(sheet, 7).left(10).trimmed(), "") << c.name;
    }
}

TEST(TextToSheet, StopsAfterSixtyFourLinesAndHandsBackTheRest) {
    QStringList lines;
    for (int i = 0; i < 70; ++i) lines << QString("line %1").arg(i);
    const LaidSheet laid = textToSheet("\xEF\xBB\xBF" + lines.join("\r\n"));
    EXPECT_EQ(rowText(laid.sheet, 69).trimmed(), "line 63");
    EXPECT_EQ(laid.rest, lines.mid(64).join("\n"));
    EXPECT_EQ(laid.consumed, lines.mid(0, 64).join("\n").size() + 1);
}

TEST(TextToSheet, AFullLastLineStopsBeforeTheCharacterThatNoLongerFits) {
    const QString text = QString(63, u'\n') + letters(72) + "XY";
    const LaidSheet laid = textToSheet(text);
    EXPECT_EQ(rowText(laid.sheet, 69).mid(10), letters(72));
    EXPECT_EQ(laid.rest, "XY");
}

TEST(PaginateText, AnEmptyTextIsOneBlankSheet) {
    const QList<Sheet> sheets = paginateText("\xEF\xBB\xBF\r");
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(sheets[0].isBlank());
    EXPECT_EQ(sheets[0].cols(), 82);
    EXPECT_EQ(sheets[0].rows(), 70);
}

TEST(PaginateText, LaysEveryCharacterOntoSheetsInOrder) {
    QStringList lines;
    for (int i = 0; i < 150; ++i) lines << QString("paragraph %1 ").arg(i) + letters(90);
    const QList<Sheet> sheets = paginateText(lines.join("\n"));
    // 150 paragraphs of two lines each: 300 lines, 64 to a sheet.
    ASSERT_EQ(sheets.size(), 5);
    QString typed;
    for (const Sheet &sheet : sheets)
        for (int row = 6; row < 70; ++row) typed += rowText(sheet, row).mid(10).trimmed();
    QString expected = lines.join("");
    expected.remove(u' ');
    typed.remove(u' ');
    EXPECT_EQ(typed, expected);
    EXPECT_EQ(rowText(sheets[4], 6 + 300 - 4 * 64 - 1).mid(10).trimmed(), letters(90).mid(72 - 14));
}

TEST(PaginateText, RefusesATextOfMoreThanTenThousandSheets) {
    const QString tenThousandSheets(10000 * 64, u'\n');
    EXPECT_EQ(paginateText(tenThousandSheets).size(), 10000);
    try {
        paginateText(tenThousandSheets + "x");
        FAIL() << "no failure";
    } catch (const StorageError &error) {
        EXPECT_EQ(error.message(), "pagination did not terminate");
    }
}
