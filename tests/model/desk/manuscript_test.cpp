/*
 * Tests the helpers that turn a bound book into a manuscript: word-count wording, the running
 * head, the author's contact lines, chapter and part titles, where parts open, word totals and the
 * language tag. Small helpers build structure items, bound chapters and manuscript chapters that
 * fill only the fields each test reads. Each test builds its own values, so no state passes
 * between them.
 */
#include "model/desk/manuscript.h"

#include <gtest/gtest.h>

using namespace qf;

namespace {

// A part-kind item with the given id and title, no parent and order 0.
StructureItem partItem(const QString &id, const QString &title) {
    return {id, QString(kindPart), title, {}, {}, std::nullopt, 0};
}

// A scene-kind chapter with id "c" and order 1 that holds one sheet, "s", and is bound under an
// optional part.
BoundChapter bound(const QString &title, std::optional<StructureItem> part = std::nullopt) {
    return {std::move(part), false, {"c", QString(kindScene), title, {}, {}, std::nullopt, 1}, {"s"}};
}

// An empty part id also gets an empty part title, so the chapter stands outside any part. Any
// other id gets a non-empty title.
ManuscriptChapter inPart(const QString &partId) { return {partId, partId.isEmpty() ? "" : "Title", "c", {}}; }

} // namespace

TEST(Manuscript, ApproximateWordsRoundToTheNearestHundred) {
    // Below 100 the count is exact, and 1 takes the singular. From 100 up it is rounded to the
    // nearest hundred with halves going up (149 to 100, 150 to 200, 85,350 to 85,400) and
    // thousands are set off with commas.
    const std::pair<int, const char *> cases[] = {
        {0, "0 words"},          {1, "1 word"},           {99, "99 words"},
        {100, "about 100 words"}, {149, "about 100 words"}, {150, "about 200 words"},
        {85'349, "about 85,300 words"}, {85'350, "about 85,400 words"}, {1'234'567, "about 1,234,600 words"},
    };
    for (const auto &[words, text] : cases) EXPECT_EQ(approximateWords(words), text) << words;
}

TEST(Manuscript, RunningHeadTakesTheSurnameAndAShortTitleInCapitals) {
    struct Case {
        const char *name;
        QString title;
        QString expected;
    };
    // The surname is the name's last word after extra spaces are trimmed. The short title ends at
    // a colon or dash and is capped at 30 characters, cut back to a whole word where one fits: "A
    // VERY LONG TITLE THAT GOES ON" is exactly 30, and adding " AND" would pass the cap. A single
    // long word is cut hard at 30. A title that opens with its colon is kept whole, and an empty
    // name drops the surname and its separator.
    const Case cases[] = {
        {"Jane  van Doe ", "The Atlas of Tides", "Doe / THE ATLAS OF TIDES / "},
        {"Jane Doe", "Tides: A Novel of the Northern Coast", "Doe / TIDES / "},
        {"Jane Doe", "Tides — the book", "Doe / TIDES / "},
        {"Jane Doe", "A Very Long Title That Goes On and On Forever", "Doe / A VERY LONG TITLE THAT GOES ON / "},
        {"Jane Doe", "Averyveryveryverylongsinglewordtitle", "Doe / AVERYVERYVERYVERYLONGSINGLEWOR / "},
        {"Анна Петрова", "Маяк", "Петрова / МАЯК / "},
        {"", "Tides", "TIDES / "},
        {"Jane Doe", ": only a colon", "Doe / : ONLY A COLON / "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(runningHead({c.name, {}}, c.title), c.expected) << c.name << " / " << c.title.toStdString();
}

TEST(Manuscript, ContactLinesAreTrimmedAndBlankOnesDropped) {
    // Mixes "\n" and "\r\n" endings with a blank line and padded lines.
    const ManuscriptAuthor author{"Jane Doe", "  12 Harbour Road \n\n  Porthleven\r\n jane@example.org "};
    EXPECT_EQ(author.contactLines(), QStringList({"12 Harbour Road", "Porthleven", "jane@example.org"}));
    EXPECT_TRUE(ManuscriptAuthor{}.contactLines().isEmpty());
}

TEST(Manuscript, ChapterTakesItsPartOnlyWhenThePartHasATitle) {
    // Titles are trimmed. The leading spaces of the sheet text are read as a paragraph indent, not
    // as text.
    const ManuscriptChapter titled = manuscriptChapter(bound(" Arrival ", partItem("p", " Shore ")), {"     Text."}, 1);
    EXPECT_EQ(titled.partId, "p");
    EXPECT_EQ(titled.partTitle, "Shore");
    EXPECT_EQ(titled.title, "Arrival");
    EXPECT_EQ(titled.paragraphs, QList<TypescriptParagraph>({{"Text.", false}}));

    // A blank title falls back to "Chapter" plus the number passed in (4 here). A part whose title
    // is blank gives no part id, so the chapter counts as outside any part.
    const ManuscriptChapter untitled = manuscriptChapter(bound("  ", partItem("p", " ")), {}, 4);
    EXPECT_TRUE(untitled.partId.isEmpty());
    EXPECT_EQ(untitled.title, "Chapter 4");
    EXPECT_TRUE(untitled.paragraphs.isEmpty());
}

TEST(Manuscript, APartOpensAtItsFirstChapterOnly) {
    const QList<ManuscriptChapter> chapters = {inPart("A"), inPart("A"), inPart(""), inPart("B"), inPart("A")};
    QList<bool> opening;
    // A chapter opens its part when its part id differs from the previous chapter's. A chapter
    // with no part never opens one, and A opens again after B came between.
    for (qsizetype i = 0; i < chapters.size(); ++i) opening.append(opensPart(chapters, i));
    EXPECT_EQ(opening, QList<bool>({true, false, false, true, true}));
}

TEST(Manuscript, WordsCountTheTextNotTheSceneBreaks) {
    QList<ManuscriptChapter> chapters(2);
    // The hyphen break joins "won-" and "derful" into one word, and the "#" line is a scene break.
    // Counted: "It was wonderful." is 3, "Then nothing." is 2 and "One" is 1, which makes 6. The
    // empty paragraph adds nothing.
    chapters[0].paragraphs = typescriptParagraphs({"          It was won-\n          derful.\n          #\n"
                                                   "               Then   nothing."});
    chapters[1].paragraphs = {{"", false}, {"One", false}};
    EXPECT_EQ(manuscriptWords(chapters), 6);
    EXPECT_EQ(manuscriptWords({}), 0);
}

TEST(Manuscript, LanguageFollowsTheMoreCommonScript) {
    Manuscript manuscript;
    manuscript.title = "Маяк";
    // Here the Cyrillic letters of the title and the paragraph outnumber the six Latin letters of
    // "ok, fine".
    manuscript.chapters = {{{}, {}, "Глава", {{"Он сказал: ok, fine.", false}}}};
    EXPECT_EQ(manuscriptLanguage(manuscript), "ru");
    manuscript.chapters[0].paragraphs.append({"And then a long English paragraph followed.", false});
    EXPECT_EQ(manuscriptLanguage(manuscript), "en");
    // A manuscript with no letters at all gets "en".
    EXPECT_EQ(manuscriptLanguage(Manuscript{}), "en");
}

TEST(Manuscript, LanguageCountsOnlyLatinAndCyrillicLetters) {
    struct Case {
        const char *text;
        const char *language;
    };
    // Only Latin and Cyrillic letters are counted, and the larger count picks the language.
    // Digits, punctuation, other scripts and letter-like numerals add to neither count.
    const Case cases[] = {
        {"Ёёё ab", "ru"},          // Ё and ё stand outside the alphabet's block
        {"Їїґі abc", "ru"},        // Ukrainian letters are Cyrillic too
        {"Żółćß абвг", "en"},      // accented Latin letters are Latin
        {"№12345 «аб»", "ru"},     // digits and marks are neither
        {"ΑΒΓΔΕ שלום аб", "ru"},   // other scripts are neither
        {"ⅯⅯⅯⅯ аб", "ru"},         // Roman numerals are Latin, but no letters
    };
    for (const Case &c : cases) {
        Manuscript manuscript;
        // Each case is a single untitled chapter holding one paragraph.
        manuscript.chapters = {{{}, {}, {}, {{QString::fromUtf8(c.text), false}}}};
        EXPECT_EQ(manuscriptLanguage(manuscript), c.language) << c.text;
    }
}
