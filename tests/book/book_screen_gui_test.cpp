#include "book_fixture.h"

#include "book/book_top_bar.h"
#include "book/space_rail.h"
#include "book/title/journal_space.h"
#include "book/title/title_page.h"
#include "book/unsorted/unsorted_desk.h"

#include "theme/back_link.h"
#include "theme/theme_button.h"

#include <QAccessible>
#include <QPointer>

namespace qf::test {
namespace {

class BookScreenTest : public BookFixture {
protected:
    RailItem *railItem(const QString &label) const { return find<RailItem>(label); }

    QString activeItem() const {
        QStringList active;
        for (RailItem *item : all<RailItem>())
            if (item->isActive()) active.append(item->text());
        return active.join(u',');
    }

    QLineEdit *titleField() const { return find<QLineEdit>(QStringLiteral("Manuscript title")); }

    bool hasButton(const QString &text) const {
        for (theme::ThemeButton *button : all<theme::ThemeButton>())
            if (button->text() == text && button->isVisibleTo(&screen)) return true;
        return false;
    }
};

TEST_F(BookScreenTest, RailListsTheSpacesAndSwitchesBetweenThem) {
    openBook("Atlas");
    QStringList labels;
    for (RailItem *item : all<RailItem>()) labels.append(item->text());
    EXPECT_EQ(labels, QStringList({"Desk", "Journal", "Title page", "Unsorted", "Structure", "Bound", "Cut"}));
    EXPECT_EQ(activeItem(), "Title page");
    EXPECT_EQ(railItem("Unsorted")->toolTip(), "Sheets before structure");
    EXPECT_EQ(all<TitlePage>().size(), 1);

    QTest::mouseClick(railItem("Journal"), Qt::LeftButton);
    settle();
    EXPECT_EQ(session.state().space, "journal");
    EXPECT_EQ(activeItem(), "Journal");
    EXPECT_EQ(all<JournalSpace>().size(), 1);
    EXPECT_EQ(all<TitlePage>().size(), 0);

    QTest::mouseClick(railItem("Unsorted"), Qt::LeftButton);
    settle();
    EXPECT_EQ(session.state().space, "manuscript");
    EXPECT_EQ(session.state().leaf, "unsorted");
    EXPECT_EQ(activeItem(), "Unsorted");
    // Crumbs "Manuscript · Sheets before structure", and the unsorted sheets in the main area.
    EXPECT_TRUE(labelTexts().contains("Manuscript"));
    EXPECT_TRUE(labelTexts().contains("Sheets before structure"));
    EXPECT_EQ(all<UnsortedDesk>().size(), 1);

    // The space survives leaving the book and opening another.
    session.close();
    openBook("Second");
    EXPECT_EQ(activeItem(), "Unsorted");
    session.close();
    openBook("Third", {}, {}, QStringLiteral("bound"));
    EXPECT_EQ(activeItem(), "Bound");
}

TEST_F(BookScreenTest, DeskSettingsShowOnlyOnTheDesk) {
    openBook("Atlas");
    for (const BookSpace &space : bookSpaces()) {
        session.showSpace(space.key);
        settle();
        EXPECT_EQ(hasButton("Desk settings"), space.key == spaceDesk) << space.key.toStdString();
        EXPECT_TRUE(hasButton("To the typewriter"));
    }
}

TEST_F(BookScreenTest, CutItemCountsCutRecords) {
    openBook("Atlas");
    EXPECT_TRUE(railItem("Cut"));
    CutRecord cut{"c1", QString(originDesk), 1, DeskItem{}};
    session.close();
    openBook("Second", {}, {cut, cut});
    EXPECT_TRUE(railItem("Cut (2)"));
    EXPECT_FALSE(railItem("Cut"));
}

TEST_F(BookScreenTest, TitleFieldShowsTitleSparkOrUntitled) {
    EXPECT_EQ(shownBookTitle("", ""), "Untitled");
    EXPECT_EQ(shownBookTitle("Atlas", "spark"), "Atlas");
    EXPECT_EQ(shownBookTitle("", QString(50, u'x')), QString(40, u'x'));
}

TEST_F(BookScreenTest, TitleEditReachesTheBookMarksDirtyAndRedraws) {
    openBook("Atlas", [](OpenBook &open) { open.book.spark.text = "A lighthouse keeper who counts ships at night"; });
    ASSERT_TRUE(titleField());
    EXPECT_EQ(titleField()->text(), "Atlas");
    EXPECT_FALSE(store->isDirty());

    typeInto(titleField(), "  Atlas of Tides ");
    EXPECT_EQ(book().title, "  Atlas of Tides "); // as typed
    EXPECT_TRUE(store->isDirty());
    EXPECT_EQ(titleField()->text(), "  Atlas of Tides ");
    EXPECT_EQ(book().folderName, "Atlas"); // the folder keeps its name

    typeInto(titleField(), "");
    EXPECT_EQ(book().title, "");
    EXPECT_EQ(titleField()->text(), "A lighthouse keeper who counts ships at "); // its first 40 characters
}

// A screen reader holds on to the interfaces of what it has seen and asks about them while the screen
// is redrawn; a redraw that tore down the bar and the rail left it asking about deleted widgets.
TEST_F(BookScreenTest, RedrawsKeepTheBarAndRailThatAScreenReaderHolds) {
    openBook("Atlas");
    QList<std::pair<QAccessible::Id, QPointer<QWidget>>> held;
    for (QWidget *widget : all<QWidget>()) {
        if (widget == screen.drawing() || screen.drawing()->isAncestorOf(widget)) continue;
        held.append({QAccessible::uniqueId(QAccessible::queryAccessibleInterface(widget)), widget});
    }
    ASSERT_GE(held.size(), 10);
    const QPointer<QWidget> firstArea = screen.drawing();

    for (int i = 0; i < 40; ++i) {
        session.showSpace(i % 2 ? spaceJournal : spaceTitlePage);
        if (i == 0) EXPECT_TRUE(firstArea) << "the replaced area is deleted later, not during the redraw";
        for (const auto &[id, widget] : held) {
            ASSERT_TRUE(widget) << "redraw " << i << " deleted a widget of the bar or the rail";
            QAccessibleInterface *interface = QAccessible::accessibleInterface(id);
            ASSERT_TRUE(interface && interface->isValid());
            EXPECT_EQ(interface->object(), widget.data());
            interface->text(QAccessible::Name); // what a screen reader asks
        }
        QCoreApplication::processEvents();
    }
    settle();
    EXPECT_FALSE(firstArea);
    EXPECT_EQ(activeItem(), "Journal");
}

TEST_F(BookScreenTest, EscapeLeavesTheBookUnlessTypingInAField) {
    openBook("Atlas");
    titleField()->setFocus();
    QTest::keyClick(titleField(), Qt::Key_Escape);
    EXPECT_EQ(backs, 0);

    railItem("Journal")->setFocus();
    QTest::keyClick(railItem("Journal"), Qt::Key_Escape);
    EXPECT_EQ(backs, 1);

    QTest::mouseClick(all<theme::BackLink>().value(0), Qt::LeftButton);
    EXPECT_EQ(backs, 2);
}

TEST_F(BookScreenTest, LeavingASpaceCommitsTheFieldBeingTyped) {
    openBook("Atlas");
    QLineEdit *working = find<QLineEdit>("Working");
    ASSERT_TRUE(working);
    working->setFocus();
    working->selectAll();
    QTest::keyClicks(working, "Tides");
    QTest::mouseClick(railItem("Journal"), Qt::LeftButton);
    settle();
    EXPECT_EQ(book().workingTitle, "Tides");
    EXPECT_EQ(session.state().space, "journal");
}

} // namespace
} // namespace qf::test
