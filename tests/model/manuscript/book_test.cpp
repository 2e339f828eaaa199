/*
 * Covers newBook, which sets up a book record from a folder name and a title. It also covers
 * refreshPreview, which recomputes a book's preview, sheet count, character count, update time and
 * status from its sheet texts and spark.
 */
#include "model/manuscript/book.h"

#include <gtest/gtest.h>

using namespace qf;

TEST(NewBook, StartsInProgressAtOneMoment) {
    // The title is trimmed, and the one time given stamps the spark, creation and update alike.
    // The id comes from the supplied source.
    const Book book = newBook("Folder", "  A Title \n", 1234, [] { return QString("id-1"); });
    EXPECT_EQ(book.id, "id-1");
    EXPECT_EQ(book.folderName, "Folder");
    EXPECT_EQ(book.title, "A Title");
    EXPECT_EQ(book.status, "book");
    EXPECT_EQ(book.spark.text, "");
    EXPECT_EQ(book.spark.writtenAt, 1234);
    EXPECT_EQ(book.createdAt, 1234);
    EXPECT_EQ(book.updatedAt, 1234);
    EXPECT_EQ(book.lastPlace.sceneId, std::nullopt);
    EXPECT_EQ(book.lastPlace.sheetId, std::nullopt);
    EXPECT_EQ(book.lastPlace.row, 6);
    EXPECT_EQ(book.lastPlace.col, 10);
    EXPECT_EQ(book.lastPlace.mode, "scene");
    EXPECT_EQ(book.sheetCount, 0);
    EXPECT_FALSE(book.manuscriptChars.has_value());
    EXPECT_FALSE(book.pubDate.has_value());
}

// Without an id source the id is a random version-4 UUID in lower case: 36 characters, with the
// version digit at index 14.
TEST(NewBook, DrawsARandomLowerCaseUuid) {
    const Book a = newBook("A", "A");
    const Book b = newBook("B", "B");
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.id.size(), 36);
    EXPECT_EQ(a.id, a.id.toLower());
    EXPECT_EQ(a.id[14], u'4');
}

TEST(RefreshPreview, SheetsSetTextCountAndStatus) {
    Book book;
    book.status = "spark";
    // Sheets are trimmed and joined with a blank line, and manuscriptChars counts that joined
    // text: 11 + 2 + 6 = 19.
    refreshPreview(book, {"  first sheet\n", "second\n\n"}, "the spark", 99);
    EXPECT_EQ(book.sheetCount, 2);
    EXPECT_EQ(book.preview, "first sheet\n\nsecond");
    EXPECT_EQ(book.manuscriptChars, 19);
    EXPECT_EQ(book.updatedAt, 99);
    EXPECT_EQ(book.status, "book");
}

TEST(RefreshPreview, CutsTo180Characters) {
    Book book;
    // The preview is cut to 180 characters while manuscriptChars still counts all 200.
    refreshPreview(book, {QString(200, u'x')}, "", 1);
    EXPECT_EQ(book.preview, QString(180, u'x'));
    EXPECT_EQ(book.manuscriptChars, 200);
}

// With no sheet text the spark supplies the preview, also cut to 180. A spark with neither sheets
// nor a title stays a spark.
TEST(RefreshPreview, BlankSheetsFallBackToTheSpark) {
    Book book;
    book.status = "spark";
    refreshPreview(book, {}, QString(190, u's'), 5);
    EXPECT_EQ(book.preview, QString(180, u's'));
    EXPECT_EQ(book.manuscriptChars, 0);
    EXPECT_EQ(book.sheetCount, 0);
    EXPECT_EQ(book.status, "spark");

    refreshPreview(book, {"   \n "}, "idea", 5); // a blank sheet still counts
    EXPECT_EQ(book.preview, "idea");
    EXPECT_EQ(book.sheetCount, 1);
    EXPECT_EQ(book.status, "book");
}

// A spark becomes a book once it has a title, even without sheets; a shelved book keeps its status
// whatever its sheets.
TEST(RefreshPreview, PromotesOnlySparksAndNeverUnshelves) {
    Book titled;
    titled.status = "spark";
    titled.title = "Named";
    refreshPreview(titled, {}, "", 1);
    EXPECT_EQ(titled.status, "book");

    Book shelved;
    shelved.status = "shelved";
    refreshPreview(shelved, {"text"}, "", 1);
    EXPECT_EQ(shelved.status, "shelved");
}
