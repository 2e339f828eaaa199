/*
 * Checks the Markdown text helpers the mirror relies on: safe file names, YAML value quoting,
 * stripping a leading front matter block, pulling the id and body out of a sheet file, a
 * whole-text three-way merge, and UTC time stamps. Most tests are tables of inputs and expected
 * outputs. The YAML cases are also parsed back, to prove each quoted value reads as the original
 * text.
 */
#include "storage/markdown_text.h"

#include <gtest/gtest.h>

#include "storage/yaml_front_matter.h"
#include "support/qt_print.h"

using namespace qf;

TEST(SafeName, ReplacesReservedCharactersCutsAndTrims) {
    const struct {
        QString text;
        QString name;
    } cases[] = {
        {"Chapter: One?", "Chapter_ One_"},
        {"<>:\"/\\|?*", "_________"},
        {"", "untitled"},
        {"   ", "untitled"},
        {"  Rain  ", "Rain"},
        {QString(59, u'x') + "  tail", QString(59, u'x')}, // cut to 60, then trimmed
        {"Глава первая", "Глава первая"},
    };
    // For the long case, 59 x's plus two spaces are cut to 60 characters, which ends in one space,
    // and trimming then removes that space.
    for (const auto &c : cases) EXPECT_EQ(safeName(c.text), c.name) << c.text.toStdString();
}

TEST(SafeName, NeverSplitsASurrogatePair) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\x9A");
    // The character takes two UTF-16 units, at places 60 and 61, so a cut at 60 would keep a lone
    // half; instead it is dropped whole, leaving the 59 x's.
    EXPECT_EQ(safeName(QString(59, u'x') + emoji), QString(59, u'x'));
}

TEST(YamlValue, QuotesOnlyWhatYamlWouldNotReadBackAsTheSameText) {
    const struct {
        QString text;
        QString value;
    } cases[] = {
        {"The Road", "The Road"},
        {"Глава", "Глава"},
        {"Book 1: Dawn", R"("Book 1: Dawn")"},
        {"", R"("")"},
        {" padded", R"(" padded")"},
        {"No #1", R"("No #1")"},
        {"Say \"hi\"", R"("Say \"hi\"")"},
        {"two\nlines", R"("two\nlines")"},
        {"[draft] start", R"("[draft] start")"},
        {"- dash", R"("- dash")"},
        {"'quoted", R"("'quoted")"},
        {"*star", R"("*star")"},
        {"tab\there", R"("tab\there")"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(yamlValue(c.text), c.value) << c.text.toStdString();
        // Each value goes into a one-key front matter that is then parsed, so a quoted form that
        // looks right but reads back differently fails here.
        const auto parsed = test::yamlFrontMatter("---\ntitle: " + yamlValue(c.text) + "\n---\n");
        ASSERT_TRUE(parsed) << c.text.toStdString();
        EXPECT_EQ(parsed->value("title"), c.text);
    }
}

TEST(StripFrontMatter, RemovesTheLeadingBlockAndTheBlankLinesAfterIt) {
    const struct {
        QString text;
        QString stripped;
    } cases[] = {
        {"---\na: 1\n---\n\n\nBody\n", "Body\n"},
        {"\xEF\xBB\xBF---\r\na: 1\r\n---\r\nBody", "Body"},
        {"---\na: 1\n---\n\n    indented", "    indented"},
        {"No front matter\n---\n", "No front matter\n---\n"},
        {"---\nnever closed\n", "---\nnever closed\n"},
        {"---\n---\nright away", "right away"},
    };
    // A byte order mark and CRLF line ends are accepted; an unclosed block, or text that does not
    // start with "---", comes back unchanged; the body keeps its own indentation.
    for (const auto &c : cases) EXPECT_EQ(stripFrontMatter(c.text), c.stripped) << c.text.toStdString();
}

TEST(ParseSheetMarkdown, TakesTheIdFromTheMarkerThenTheFrontMatter) {
    const QString file = "---\ntypewriter_id: front-id\ntype: sheet\n---\n\n"
                         "<!-- typewriter:sheet id=\"marker-id\" -->\n\n      Text of the sheet\n  second line\n";
    const SheetMarkdown parsed = parseSheetMarkdown(file);
    // The marker comment wins over the typewriter_id in the front matter.
    EXPECT_EQ(parsed.id, "marker-id");
    // The body is trimmed at its ends, so the first line loses its indentation while the second
    // keeps its two spaces.
    EXPECT_EQ(parsed.body, "Text of the sheet\n  second line");

    EXPECT_EQ(parseSheetMarkdown("---\ntypewriter_id:   front-id\n---\n\nbody").id, "front-id");
    // Without front matter, a typewriter_id line anywhere in the text still gives the id.
    EXPECT_EQ(parseSheetMarkdown("plain\ntypewriter_id: in-text").id, "in-text");
    EXPECT_EQ(parseSheetMarkdown("just words").id, std::nullopt);
    EXPECT_EQ(parseSheetMarkdown("just words").body, "just words");
}

TEST(ParseSheetMarkdown, DropsASecondLeadingBlockAndEveryComment) {
    const SheetMarkdown parsed =
        parseSheetMarkdown("---\nx: 1\n---\n---\nold: block\n---\n<!-- a -->\nOne <!-- b -->\nTwo\n");
    // Both leading blocks are dropped, along with every HTML comment, including one in the middle
    // of a line.
    EXPECT_EQ(parsed.body, "One Two");
}

TEST(MergeText, WhicheverSideChangedWins) {
    EXPECT_EQ(mergeText("base", "base", "theirs"), "theirs");
    EXPECT_EQ(mergeText("base", "ours", "base"), "ours");
    EXPECT_EQ(mergeText("base", "same", "same"), "same");
    // When both sides changed to different texts there is no result, because the merge works only
    // on whole texts.
    EXPECT_EQ(mergeText("base", "ours", "theirs"), std::nullopt);
}

// Milliseconds since the epoch are printed with three fractional digits and a Z suffix, here
// ".123".
TEST(IsoUtc, WritesMillisecondsAndZ) { EXPECT_EQ(isoUtc(1709648530123), "2024-03-05T14:22:10.123Z"); }
