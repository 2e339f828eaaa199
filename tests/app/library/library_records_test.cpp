/*
 * Checks the functions that turn stored book data into what the library shows: a folder's colour
 * from its id, folder numbers from opening times, the folder and continue cards with their counts
 * and place, and the short texts for tapes, import titles, the count line and dates. Each case
 * builds plain values and compares exact results, so no window or store is involved.
 */
#include "app/library/library_records.h"

#include <QDateTime>
#include <gtest/gtest.h>


namespace qf {
namespace {

// Builds a Book with only its id, title and spark text set; every other field keeps its default.
Book bookWith(const QString &id, const QString &title, const QString &spark = {}) {
    Book book;
    book.id = id;
    book.title = title;
    book.spark.text = spark;
    return book;
}

TEST(FolderColour, FollowsTheIdCodeUnits) {
    // t = (t + c * 17) mod 4 over the code units; 17 = 1 mod 4, so the colour is the sum of the units mod 4.
    EXPECT_EQ(folderColour(QString()), FolderColour::Manila);
    EXPECT_EQ(folderColour(QStringLiteral("a")), FolderColour::Kraft);  // 97 mod 4 = 1
    EXPECT_EQ(folderColour(QStringLiteral("ab")), FolderColour::Green); // 97 + 98 = 195, mod 4 = 3
    // 98 mod 4 = 2; with the cases above, sums of 0, 1, 2 and 3 give Manila, Kraft, Red and Green.
    EXPECT_EQ(folderColour(QStringLiteral("b")), FolderColour::Red);
    const QString id = QStringLiteral("0b6f3c1e-8e0a-4c55-9d0e-2f3c2a9b7d11");
    // A separate copy of the same id gives the same colour, so the colour depends on the
    // characters alone.
    EXPECT_EQ(folderColour(id), folderColour(QString(id)));
    // Red and Green count as dark folders, Manila and Kraft as light.
    EXPECT_TRUE(isDarkFolder(FolderColour::Red));
    EXPECT_TRUE(isDarkFolder(FolderColour::Green));
    EXPECT_FALSE(isDarkFolder(FolderColour::Manila));
    EXPECT_FALSE(isDarkFolder(FolderColour::Kraft));
}

TEST(FolderNumbers, CountFromTheBookOpenedLongestAgo) {
    // Lists come latest first; equal times keep their list order.
    QList<FolderCard> cards(4);
    const qint64 times[] = {400, 100, 300, 100};
    for (int i = 0; i < 4; ++i) cards[i].updatedAt = times[i];
    // Sorted oldest first with ties kept in list order: index 1 (100), index 3 (100), index 2
    // (300) and index 0 (400) take 1 to 4, which reads 4, 1, 3, 2 by list position.
    EXPECT_EQ(folderNumbers(cards), (QList<int>{4, 1, 3, 2}));
    EXPECT_EQ(folderNumberText(1), QStringLiteral("№ 1"));
    // An empty list gives no numbers.
    EXPECT_TRUE(folderNumbers({}).isEmpty());
}

TEST(FolderCardRecord, TitlesCountsAndPlace) {
    LibraryEntry entry{QStringLiteral("b1"), QStringLiteral("Folder"), 5};
    // No title and a 60-character spark, so the card's title has to come from the spark.
    Book book = bookWith(QStringLiteral("b1"), {}, QString(60, u'x'));
    book.sheetCount = 1;
    // One part and one scene whose parent is that part; lastPlace below points at the scene.
    Outline outline{{QStringLiteral("p"), QString(kindPart), QStringLiteral("One"), {}, {}, std::nullopt, 0},
                    {QStringLiteral("c"), QString(kindScene), QStringLiteral("Start"), {}, {}, QStringLiteral("p"), 1}};
    book.lastPlace.sceneId = QStringLiteral("c");

    const FolderCard card = folderCard(entry, book, outline);
    // The spark is cut to 40 characters to make the title.
    EXPECT_EQ(card.title, QString(40, u'x'));
    // Only the scene counts; the part does not.
    EXPECT_EQ(card.sceneCount, 1);
    // The place reads part title, then scene title, joined by a middle dot.
    EXPECT_EQ(card.locationLabel, QStringLiteral("One · Start"));
    // The time comes from the entry's third value.
    EXPECT_EQ(card.updatedAt, 5);
    EXPECT_EQ(countsLine(card), QStringLiteral("1 scene · 1 sheet · One · Start"));

    // With no outline and neither title nor spark, the card falls back to Untitled, no scenes and
    // the desk place.
    const FolderCard unloaded = folderCard(entry, bookWith(QStringLiteral("b1"), {}), std::nullopt);
    EXPECT_EQ(unloaded.title, QStringLiteral("Untitled"));
    EXPECT_EQ(unloaded.sceneCount, 0);
    EXPECT_EQ(unloaded.locationLabel, QStringLiteral("desk"));
    // With no scenes and the desk place, the counts line keeps just the sheet count, plural for
    // zero.
    EXPECT_EQ(countsLine(unloaded), QStringLiteral("0 sheets"));
}

TEST(FolderCardRecord, CountsLineWords) {
    struct Case {
        int scenes, sheets;
        const char *place, *expected;
    };
    // Zero and one sheets test plural and singular; the desk place is left out; scenes show only
    // when there are some; any other place comes last.
    const Case cases[] = {
        {0, 0, "desk", "0 sheets"},
        {0, 1, "desk", "1 sheet"},
        {2, 5, "desk", "2 scenes · 5 sheets"},
        {1, 3, "Draft", "1 scene · 3 sheets · Draft"},
    };
    for (const Case &c : cases) {
        FolderCard card;
        card.sceneCount = c.scenes;
        card.sheetCount = c.sheets;
        card.locationLabel = QString::fromUtf8(c.place);
        EXPECT_EQ(countsLine(card), QString::fromUtf8(c.expected)) << c.expected;
    }
}

TEST(ContinueCardRecord, MetaJoinsOnlyThePartsThereAre) {
    LibraryEntry entry{QStringLiteral("b1"), QStringLiteral("Folder"), 7};
    Book book = bookWith(QStringLiteral("b1"), {}, QStringLiteral("A spark"));
    book.preview = QString(70, u'p');
    // An empty outline and an empty title: the spark becomes the title.
    const ContinueCard loose = continueCard(entry, book, Outline{});
    EXPECT_EQ(loose.title, QStringLiteral("A spark"));
    // The 70-character preview is cut to 50 for the meta line.
    EXPECT_EQ(loose.meta, QString(50, u'p'));
    // openedAt comes from the same entry field that folderCard puts in updatedAt.
    EXPECT_EQ(loose.openedAt, 7);

    Outline outline{{QStringLiteral("c"), QString(kindScene), QStringLiteral("Opening"), {}, {}, std::nullopt, 0}};
    book.lastPlace.sceneId = QStringLiteral("c");
    // With lastPlace on a scene, the scene's title leads the meta and the preview follows.
    EXPECT_EQ(continueCard(entry, book, outline).meta, QStringLiteral("Opening · ") + QString(50, u'p'));
    book.preview.clear();
    // An empty preview leaves the scene title alone, with no trailing separator.
    EXPECT_EQ(continueCard(entry, book, outline).meta, QStringLiteral("Opening"));
    // A sheet's text keeps its left margin; the preview starts at the first character.
    book.preview = QStringLiteral("          It was late.");
    EXPECT_EQ(continueCard(entry, book, outline).meta, QStringLiteral("Opening · It was late."));
}

TEST(LibraryTexts, TapeImportTitleAndCounts) {
    // Text of only spaces counts as empty and shows untitled.
    EXPECT_EQ(tapeText(QStringLiteral("   ")), QStringLiteral("untitled"));
    EXPECT_EQ(tapeText(QStringLiteral("Dusk")), QStringLiteral("Dusk"));

    // Only a final .md or .txt, in any case, is dropped and the rest trimmed; a name that is
    // nothing but the extension becomes Import, and .bak stays part of the title.
    const std::pair<const char *, const char *> imports[] = {
        {"Notes.MD", "Notes"}, {".txt", "Import"}, {"  draft .txt", "draft"},
        {"a.md.txt", "a.md"},  {"story", "story"}, {"Report.TXT.bak", "Report.TXT.bak"},
    };
    for (const auto &[name, title] : imports)
        EXPECT_EQ(importTitle(QString::fromUtf8(name)), QString::fromUtf8(title)) << name;

    QList<FolderCard> home(2);
    home[0].sheetCount = 3;
    home[1].sheetCount = 4;
    // Counts the cards as manuscripts and adds up their sheet counts: 3 + 4 = 7.
    EXPECT_EQ(heroCountLine(home), QStringLiteral("2 manuscripts in the library · 7 sheets"));
    EXPECT_EQ(heroCountLine({}), QStringLiteral("0 manuscripts in the library · 0 sheets"));
    QList<FolderCard> one(1);
    one[0].sheetCount = 1;
    // One card and one sheet switch both words to the singular.
    EXPECT_EQ(heroCountLine(one), QStringLiteral("1 manuscript in the library · 1 sheet"));
}

TEST(LibraryTexts, DatesInEnglishOnTheTwelveHourClock) {
    // The moment is built in local time, so the expected text holds in any time zone; hour 15
    // shows as 03 PM, padded to two digits.
    const qint64 at = QDateTime(QDate(2024, 3, 5), QTime(15, 7), Qt::LocalTime).toMSecsSinceEpoch();
    EXPECT_EQ(folderDateText(at), QStringLiteral("Mar 5, 03:07 PM"));
    EXPECT_EQ(stampDateText(at), QStringLiteral("Mar 5"));
}

} // namespace
} // namespace qf
