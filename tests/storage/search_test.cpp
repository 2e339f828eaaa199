/*
 * Tests for the search code. containsText is checked against QString::contains over many texts and
 * needles. snippetAround is checked against expected excerpts with the match marked, and
 * searchBook against one hit in a long sheet text.
 */
#include "storage/search.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// The fast scan answers as QString::contains does wherever the needle stands: at either end, across
// the scan's vector blocks, in the few units left after the last block, or nowhere.
TEST(SearchTest, ContainsTextAnswersAsQStringContains) {
    // Nine copies of a 13-unit line (117 units) come before "маяк", then 37 blanks, then an ending
    // whose emoji is two UTF-16 units. A needle that ends in the emoji therefore ends on the
    // page's last unit.
    const QString page = u"  дом у реки\n"_s.repeated(9) + u"маяк"_s + u" "_s.repeated(37) + u"конец 😀"_s;
    // Prefixes of the target, a one-letter needle, a longer near miss, an absent needle, needles
    // across line breaks and an empty QString, which each text must answer as QString::contains
    // does.
    QStringList needles{u"маяк"_s, u"ма"_s,     u"м"_s,   u"дом у"_s, u"конец 😀"_s, u"😀"_s,
                        u"мая"_s,  u"маяки"_s, u"кам"_s, u"\n  дом"_s, u"реки\n  дом у реки"_s, QString()};
    needles.append(page);
    // One unit longer than the page, so it can never be inside it.
    needles.append(page + u'!');
    // Slices of 3 to 9 units, as 3 + at % 7; at = 10 gives 6 units. Near the end, mid clamps a
    // slice to what remains.
    for (qsizetype at = 0; at + 3 <= page.size(); at += 5) needles.append(page.mid(at, 3 + at % 7));
    // Shorter texts and an empty one, so that needles longer than the text are tested too.
    for (const QString &text : {page, page.left(20), page.left(1), QString()})
        for (const QString &needle : needles)
            EXPECT_EQ(containsText(text, needle), text.contains(needle)) << text.toStdString() << " / " << needle.toStdString();
}

TEST(SearchTest, ANeedleWhoseEndsMatchButNotItsMiddleIsNotFound) {
    // Every five-unit block shares its first and last letter with the needle but not its middle. A
    // scan that compared only the ends would report a match in these 200 units.
    const QString text = u"мxxк "_s.repeated(40);
    EXPECT_FALSE(containsText(text, u"мяяк"));
    EXPECT_TRUE(containsText(text + u"мяяк"_s, u"мяяк"));
}

// The words around the match on one line, the match marked where it stands in them.
TEST(SearchTest, SnippetShowsTheMatchAmongTheWordsAroundIt) {
    // Each line starts with a ten-blank margin, which the snippet must not show.
    const QString margin(10, u' ');
    const QString page = u"\n\n"_s + margin + u"The keeper came down the stairs in October. The lamp was cold,\n"_s + margin +
                         u"and the note he had left on the table was gone. She read the harbour log twice\n\n"_s +
                         margin + u"and then she went out to the boats."_s;
    // The length is the snippet size asked for. "…" in the expected text marks where it was cut.
    const struct {
        const char *what;
        QString text;
        QString needle;
        qsizetype length;
        QString snippet;
    } cases[] = {
        {"short text: all of it", u"Embers glow"_s, u"glow"_s, 80, u"Embers glow"_s},
        {"at the start", page, u"keeper"_s, 40, u"The keeper came down the stairs in…"_s},
        {"deep in the page, cut at words", page, u"harbour"_s, 40, u"…She read the harbour log twice and…"_s},
        {"near the end", page, u"boats"_s, 30, u"…she went out to the boats."_s},
        {"line breaks and margins read as one blank", page, u"twice"_s, 24, u"…log twice and then…"_s},
        {"not there: the start", page, u"lighthouse"_s, 20, u"The keeper came down"_s},
    };
    for (const auto &c : cases) {
        const Snippet snippet = snippetAround(c.text, c.needle, c.length);
        EXPECT_EQ(snippet.text, c.snippet) << c.what;
        // The marked span, lowered, must be the needle where the text has it in any case; "keeper"
        // is marked inside "The keeper". Otherwise markAt is -1 and the snippet is the text's
        // start.
        if (c.text.contains(c.needle, Qt::CaseInsensitive)) {
            EXPECT_EQ(snippet.text.mid(snippet.markAt, snippet.markLength).toLower(), c.needle) << c.what;
        } else {
            EXPECT_EQ(snippet.markAt, -1) << c.what;
        }
    }
}

TEST(SearchTest, ASheetHitCarriesTheWordsAroundItsMatch) {
    SearchableBook book;
    book.book.id = u"b"_s;
    book.book.title = u"Log"_s;
    SheetSummary sheet;
    sheet.text = u"A long first line that says nothing of note, and then more of the same for a while. "_s
                     .repeated(3) + u"Here the lighthouse burns."_s;
    // searchText is set by hand to the lower-case text.
    sheet.searchText = sheet.text.toLower();
    book.sheets = {sheet};
    const QList<SearchHit> hits = searchBook(book, u"lighthouse"_s);
    ASSERT_EQ(hits.size(), 1);
    EXPECT_TRUE(hits[0].snippet.endsWith(u"Here the lighthouse burns."_s)) << hits[0].snippet.toStdString();
    // The snippet stays within 81 units although the sheet text is several hundred.
    EXPECT_LE(hits[0].snippet.size(), 81);
    // The mark lands on the match as the snippet spells it.
    EXPECT_EQ(hits[0].snippet.mid(hits[0].markAt, hits[0].markLength), u"lighthouse"_s);
}

} // namespace
} // namespace qf
