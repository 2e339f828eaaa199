/*
 * GUI tests of the title page. The heading and Working field fall back from working title to title
 * to spark. Edits of the working title, publication date and promise are stored on the book and
 * marked dirty. The statistics card shows its figures on ruled lines, and the journal preview
 * shows the two newest entries and leads to the journal. Fields and labels are looked up by the
 * names passed to the fixture's find.
 */
#include "book/book_fixture.h"

#include "book/objects/note_edit.h"
#include "book/title/book_dates.h"
#include "book/title/journal_preview.h"
#include "book/title/statistics_card.h"
#include "book/title/title_block.h"

#include "theme/stamp.h"

#include <QDateTime>
#include <QFontMetricsF>

#include <cmath>

namespace qf::test {
namespace {

class TitlePageTest : public BookFixture {
protected:
    QLineEdit *field(const QString &name) const { return find<QLineEdit>(name); }
    QString heading() const { return find<QLabel>("Working title")->text(); }
    QString figure(const QString &term) const { return find<QLabel>(term)->text(); }
};

TEST_F(TitlePageTest, WorkingTitleFallsBackToTitleThenSpark) {
    struct Case {
        std::optional<QString> working;
        QString title, spark, heading, field;
    };
    // Ninety characters of spark, of which the heading and the field show only the first 80.
    const QString longSpark = QString(90, u's');
    const Case cases[] = {
        {" Tides ", "Atlas", "spark", "Tides", "Tides"},
        {"   ", " Atlas ", "spark", "Atlas", "Atlas"},
        {std::nullopt, "", longSpark, longSpark.left(80), longSpark.left(80)},
        {std::nullopt, "", "", "untitled", ""},
    };
    for (const Case &c : cases) {
        openBook("Book", [&](OpenBook &open) {
            open.book.workingTitle = c.working;
            open.book.title = c.title;
            open.book.spark.text = c.spark;
        });
        EXPECT_EQ(heading(), c.heading);
        EXPECT_EQ(field("Working")->text(), c.field);
        // Closed after each case so the next one opens a fresh book.
        session.close();
    }
}

TEST_F(TitlePageTest, WorkingEditStoresTheTitleAndMovesTheStartedDate) {
    openBook("Keeper", [](OpenBook &open) {
        open.book.title.clear();
        open.book.workingNamedAt.reset();
        open.book.spark.text = "A keeper of ships";
        // A spark written on 2 March 2024 shows as "Started 3/2/2024" in the short US form.
        open.book.spark.writtenAt = QDateTime(QDate(2024, 3, 2), QTime(12, 0)).toMSecsSinceEpoch();
    });
    EXPECT_TRUE(labelTexts().contains("Started 3/2/2024"));
    // Taken before typing, so the new naming time must be no earlier than this.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    typeInto(field("Working"), "Tides");
    EXPECT_EQ(book().workingTitle, "Tides");
    ASSERT_TRUE(book().workingNamedAt);
    EXPECT_GE(*book().workingNamedAt, before);
    EXPECT_TRUE(store->isDirty());
    EXPECT_EQ(heading(), "A keeper of ships"); // no redraw: shown as typed until the next one
    session.redraw();
    settle();
    EXPECT_EQ(heading(), "Tides");
    EXPECT_TRUE(labelTexts().contains("Started " + shortUsDate(*book().workingNamedAt)));
}

TEST_F(TitlePageTest, PublicationDateIsParsedAndShownAgain) {
    openBook("Atlas");
    EXPECT_EQ(field("Publication date")->text(), "");
    typeInto(field("Publication date"), "15.07.2025");
    ASSERT_TRUE(book().pubDate);
    // The date is stored as UTC midnight of the typed day.
    EXPECT_EQ(*book().pubDate, QDateTime(QDate(2025, 7, 15), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch());
    EXPECT_TRUE(store->isDirty());

    // Changing the publication title keeps the date standing in its field.
    typeInto(field("For publication"), "The Atlas of Tides");
    EXPECT_EQ(book().pubTitle, "The Atlas of Tides");
    // Editing another field leaves the stored date as it was.
    EXPECT_EQ(*book().pubDate, parsePublicationDate("15.07.2025"));
    session.redraw();
    settle();
    EXPECT_EQ(field("Publication date")->text(), "15.07.2025");
    EXPECT_EQ(field("For publication")->text(), "The Atlas of Tides");

    typeInto(field("Publication date"), "5.7.2025");
    ASSERT_TRUE(book().pubDate);
    // The outer optional is set and the inner one empty: text that does not parse is stored as an
    // explicit null, and the field redraws blank.
    EXPECT_EQ(*book().pubDate, std::nullopt); // stored as null
    session.redraw();
    settle();
    EXPECT_EQ(field("Publication date")->text(), "");
}

TEST_F(TitlePageTest, PromiseIsCommittedWhenLeft) {
    openBook("Atlas");
    auto *promise = find<NoteEdit>("Private promise");
    ASSERT_TRUE(promise);
    promise->setFocus();
    QTest::keyClicks(promise, "To finish it.");
    // Nothing is stored while typing; the promise is committed only when focus leaves it.
    EXPECT_EQ(book().promise, "");
    field("Working")->setFocus();
    settle();
    EXPECT_EQ(book().promise, "To finish it.");
}

TEST_F(TitlePageTest, StatisticsCardShowsTheFigures) {
    openBook("Atlas", [](OpenBook &open) {
        open.book.manuscriptChars = 1234567;
        open.order.unsorted = {"a", "b"};
        // Two unsorted sheets plus three in one scene make the five sheets behind Pages "5" and
        // the 5 passed to bookStatistics.
        open.order.byScene = {{"c1", {"c", "d", "e"}}};
    });
    EXPECT_EQ(figure("Pages"), "5");
    EXPECT_TRUE(figure("Size").startsWith("1,234,567 chars, ")) << figure("Size").toStdString();
    EXPECT_TRUE(figure("Size").endsWith(" shts"));
    const BookStatistics expected = bookStatistics(book(), session.openBook()->entry.lastOpened, 5);
    EXPECT_EQ(figure("Author pages"), formatNumber(expected.authorPages, 2));
    EXPECT_EQ(figure("Last session"), longDateTime(session.openBook()->entry.lastOpened));
    EXPECT_EQ(find<theme::Stamp>("Status")->text(), expected.statusLabel);
    session.close();

    openBook("Empty", [](OpenBook &open) { open.book.manuscriptChars = 0; });
    // With zero characters, the figures still show two decimals: "0.00".
    EXPECT_EQ(figure("Author pages"), "0.00");
    EXPECT_EQ(figure("Size"), "0 chars, 0.00 shts");
    EXPECT_EQ(figure("Pages"), "0");
}

// Each figure is written on a line of the card, just above its rule.
TEST_F(TitlePageTest, TheStatisticsSitOnTheCardsRuledLines) {
    openBook("Atlas");
    StatisticsCard *card = all<StatisticsCard>().value(0);
    ASSERT_NE(card, nullptr);
    int lines = 0;
    for (QLabel *label : card->findChildren<QLabel *>()) {
        if (label->text().isEmpty()) continue;
        // The baseline is the label's top in card coordinates, plus its top contents margin, plus
        // the font's ascent.
        const double baseline = label->mapTo(card, QPoint(0, label->contentsMargins().top())).y() +
                                QFontMetricsF(label->font()).ascent();
        const double rule = baseline + 2; // the rule lies 2 px below it
        // Distance from the first rule, which lies at headerHeight + lineStep - 1. std::remainder
        // near zero within 1 px, on either side, means the figure sits on some rule of the card.
        const double fromFirstRule = rule - (IndexCard::headerHeight + IndexCard::lineStep - 1);
        EXPECT_NEAR(std::remainder(fromFirstRule, IndexCard::lineStep), 0, 1) << label->text().toStdString();
        ++lines;
    }
    // At least ten labels with text were checked.
    EXPECT_GE(lines, 10);
}

TEST_F(TitlePageTest, JournalPreviewShowsTheTwoNewestAndLeadsToTheJournal) {
    openBook("Atlas");
    EXPECT_TRUE(labelTexts().contains("No entries yet."));
    QTest::mouseClick(all<JournalPreview>().value(0), Qt::LeftButton);
    settle();
    EXPECT_EQ(session.state().space, "journal");
    session.close();

    openBook("Tides", [](OpenBook &open) {
        // The entries are out of time order; the preview shows c (3000) and b (2000) and leaves
        // out a (1000).
        open.journal = {{"b", 2000, "second"}, {"c", 3000, "<b>third</b>\nline two"}, {"a", 1000, "first"}};
    }, {}, spaceTitlePage);
    // The markup comes through as literal text.
    EXPECT_TRUE(labelTexts().contains("<b>third</b>\nline two")); // plain text, line break kept
    EXPECT_TRUE(labelTexts().contains("second"));
    EXPECT_FALSE(labelTexts().contains("first"));
    JournalPreview *preview = all<JournalPreview>().value(0);
    preview->setFocus();
    // Return on the focused preview leads to the journal as a click does.
    QTest::keyClick(preview, Qt::Key_Return);
    settle();
    EXPECT_EQ(session.state().space, "journal");
}

TEST_F(TitlePageTest, Picture) {
    openBook("Atlas", [](OpenBook &open) {
        open.book.workingTitle = "The Atlas of Tides";
        open.book.promise = "Because the sea keeps no records.";
        open.book.manuscriptChars = 48210;
        open.order.unsorted = {"a", "b", "c"};
        open.journal = {{"b", 1736089629000, "Chapter two stands.\nThe harbour scene is too long."},
                        {"a", 1735000000000, "Started the map of the coast."}};
    });
    grab("title_page");
}

} // namespace
} // namespace qf::test
