// The search overlay driven as the writer drives it: Ctrl+K, typing, clicking a hit.
#include "app/frame_harness.h"
#include "app/keep_look.h"

#include "app/book_flows.h"
#include "app/overlay_layer.h"
#include "app/search/search_overlay.h"
#include "app/search/search_row.h"

#include <QLineEdit>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace qf::test {
namespace {

using Screen = AppFrame::Screen;

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.startOnRememberedWorkspace();
        ASSERT_EQ(app.frame->screen(), Screen::Library);
    }

    Book makeBook(const QString &title) { return awaitTask(app.store()->createBook(title)); }

    SearchBox *openSearch() {
        app.key(Qt::Key_K, Qt::ControlModifier);
        EXPECT_TRUE(waitUntil([&] { return qobject_cast<SearchBox *>(app.frame->overlay().content()); }));
        auto *box = qobject_cast<SearchBox *>(app.frame->overlay().content());
        EXPECT_TRUE(box && waitUntil([&] { return box->field()->hasFocus(); }));
        return box;
    }

    // Types into the field and waits for the list to hold `rows` rows.
    static bool search(SearchBox *box, const QString &text, int rows) {
        box->field()->clear();
        QTest::keyClicks(box->field(), text);
        // The rows of a shorter text typed on the way may stand until the answer to the whole text comes.
        return waitUntil([&] { return box->answeredQuery() == text && box->rowCount() == rows; });
    }

    // The rows shown: an earlier answer's rows are hidden at once and deleted later.
    static QList<SearchRow *> rows(SearchBox *box) {
        QList<SearchRow *> shown = box->findChildren<SearchRow *>();
        shown.removeIf([](SearchRow *row) { return row->isHidden(); });
        return shown;
    }

    FrameHarness app;
};

TEST_F(SearchTest, EachKindOfHitShowsItsLabelAndOpensItsSpace) {
    Book book = makeBook(QStringLiteral("Salt"));
    book.spark.text = QStringLiteral("An ember in the snow");
    awaitTask(app.store()->saveBook(book));
    Desk desk;
    desk.items << DeskItem{QStringLiteral("n1"), kindSticker, 0, 0, 0, {}, QStringLiteral("Ember colours"), {}, {}, {}, {}, 0};
    awaitTask(app.store()->saveDesk(book.folderName, desk));
    const Outline outline{{QStringLiteral("p1"), kindPart, QStringLiteral("Part of embers"), {}, {}, {}, 1}};
    awaitTask(app.store()->saveStructure(book.folderName, outline));
    awaitTask(app.store()->importPlainText(book.folderName, QStringLiteral("t.txt"), QStringLiteral("Embers glow"), {}));

    SearchBox *box = openSearch();
    ASSERT_TRUE(search(box, QStringLiteral("EMBER"), 4));
    const std::pair<const char *, const char *> wanted[] = {
        {"Title page", "spark"}, {"Desk", "spark"}, {"Part", "structure"}, {"Sheet", "bound"}};
    const QList<SearchRow *> shown = rows(box);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shown[i]->hit().label, QLatin1String(wanted[i].first));
        EXPECT_EQ(spaceForHit(shown[i]->hit()), QLatin1String(wanted[i].second)) << wanted[i].first;
    }
    EXPECT_EQ(shown[1]->line(), QStringLiteral("Desk · Ember colours"));
    EXPECT_EQ(shown[3]->line(), QStringLiteral("Sheet · Embers glow"));
    keepLook(app.window, QStringLiteral("search-hits"));

    // The desk note's row opens the book on its title page.
    QTest::mouseClick(shown[1], Qt::LeftButton, {}, shown[1]->rect().center());
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Book; }));
    ASSERT_NE(app.frame->bookView().openBook(), nullptr);
    EXPECT_EQ(app.frame->bookView().openBook()->book.id, book.id);
    EXPECT_FALSE(app.frame->overlay().isVisible());
    EXPECT_EQ(app.frame->overlay().content(), nullptr);
}

TEST_F(SearchTest, BlanksEmptyTheListAndEscapeInTheFieldEmptiesIt) {
    const Book book = makeBook(QStringLiteral("Lantern"));
    awaitTask(app.store()->importPlainText(book.folderName, QStringLiteral("t.txt"), QStringLiteral("lantern"), {}));
    SearchBox *box = openSearch();
    ASSERT_TRUE(search(box, QStringLiteral("lantern"), 1));
    ASSERT_TRUE(search(box, QStringLiteral("   "), 0));

    ASSERT_TRUE(search(box, QStringLiteral("lantern"), 1));
    app.key(Qt::Key_Escape);
    EXPECT_TRUE(box->field()->text().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return box->rowCount() == 0; }));
    EXPECT_TRUE(app.frame->overlay().isVisible());

    // A click beside the box closes the search, and the next one starts empty.
    QTest::mouseClick(&app.frame->overlay(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(app.frame->overlay().isVisible());
    SearchBox *again = openSearch();
    EXPECT_NE(again, nullptr);
    EXPECT_TRUE(again->field()->text().isEmpty());
    EXPECT_EQ(again->rowCount(), 0);
}

TEST_F(SearchTest, FiftyMatchingSheetsListForty) {
    const Book book = makeBook(QStringLiteral("Many"));
    // 64 lines fill a sheet: fifty sheets, each with the word.
    awaitTask(app.store()->importPlainText(book.folderName, QStringLiteral("t.txt"),
                                           QStringLiteral("moth\n").repeated(64 * 50), {}));
    SearchBox *box = openSearch();
    ASSERT_TRUE(search(box, QStringLiteral("moth"), 40));
    QTest::qWait(50);
    EXPECT_EQ(box->rowCount(), 40);
}

TEST_F(SearchTest, OnlyTheAnswerForTheFieldsTextIsShown) {
    const Book book = makeBook(QStringLiteral("Dusk"));
    awaitTask(app.store()->importPlainText(book.folderName, QStringLiteral("t.txt"), QStringLiteral("owl"), {}));
    SearchBox *box = openSearch();
    ASSERT_TRUE(search(box, QStringLiteral("owl"), 1));
    const SearchHit other{book.id, QStringLiteral("Dusk"), QStringLiteral("sheet"), QStringLiteral("Sheet"),
                          QStringLiteral("o"), std::nullopt};
    box->showHits(QStringLiteral("ow"), {other, other, other}); // a slower answer for an earlier text
    EXPECT_EQ(box->rowCount(), 1);
    box->showHits(QStringLiteral("owl"), {other, other});
    EXPECT_EQ(box->rowCount(), 2);
}

TEST_F(SearchTest, TitlesShowAsTyped) {
    const QString title = QStringLiteral("<b>Fish</b> & chips");
    Book book = makeBook(title);
    book.spark.text = QStringLiteral("vinegar <i>");
    awaitTask(app.store()->saveBook(book));
    SearchBox *box = openSearch();
    ASSERT_TRUE(search(box, QStringLiteral("vinegar"), 1));
    EXPECT_TRUE(hasLabel(box, title));
    // The line under it marks the match; what it shows reads as typed.
    const QString line = QStringLiteral("Title page · vinegar <i>");
    QLabel *shown = nullptr;
    for (QLabel *label : box->findChildren<QLabel *>())
        if (label->accessibleName() == line) shown = label;
    ASSERT_NE(shown, nullptr);
    QTextDocument rendered;
    rendered.setHtml(shown->text());
    EXPECT_EQ(rendered.toPlainText(), line);
}

TEST_F(SearchTest, ASheetHitShowsTheWordsAroundTheMatchWithTheMatchMarked) {
    const Book book = makeBook(QStringLiteral("Keeper"));
    const QString opening = QStringLiteral("The keeper came down the stairs and wrote in the log as he did every "
                                           "morning, the weather, the ships, the oil. ");
    awaitTask(app.store()->importPlainText(book.folderName, QStringLiteral("t.txt"),
                                           opening.repeated(3) + QStringLiteral("Then he saw the gull."), {}));
    SearchBox *box = openSearch();
    // The whole word at once: what is asked here is the snippet, not the answers to the letters on the way.
    box->field()->setText(QStringLiteral("GULL"));
    ASSERT_TRUE(waitUntil([&] { return box->answeredQuery() == QStringLiteral("GULL") && box->rowCount() == 1; }));
    const SearchRow *row = rows(box).first();
    EXPECT_TRUE(row->line().endsWith(QStringLiteral("Then he saw the gull."))) << row->line().toStdString();
    EXPECT_TRUE(row->line().startsWith(QStringLiteral("Sheet · …")));
    EXPECT_EQ(row->hit().snippet.mid(row->hit().markAt, row->hit().markLength), QStringLiteral("gull"));
    EXPECT_TRUE(SearchRow::markedLine(row->hit()).contains(QStringLiteral(">gull</span>")));
    keepLook(app.window, QStringLiteral("search-hit-in-context"));
}

} // namespace
} // namespace qf::test
