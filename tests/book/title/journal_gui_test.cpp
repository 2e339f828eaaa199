/*
 * GUI tests of the journal space in a book opened through BookFixture. The round + button adds an
 * entry, and its text is trimmed and committed when focus leaves the card. An entry left empty is
 * removed, and entries are listed newest first. Each check compares the editors drawn, the
 * session's in-memory journal and what the store loads back from disk. onDisk settles first, so
 * pending writes land before the journal is read.
 */
#include "book/book_fixture.h"

#include "book/objects/note_edit.h"
#include "book/objects/round_add_button.h"
#include "book/title/book_dates.h"
#include "book/title/journal_space.h"

#include "theme/stamp.h"

namespace qf::test {
namespace {

class JournalTest : public BookFixture {
protected:
    void openJournal(const QList<JournalEntry> &entries = {}) {
        // Opens the book straight into the journal space with the given entries.
        openBook("Atlas", [&](OpenBook &open) { open.journal = entries; }, {}, spaceJournal);
    }

    QList<NoteEdit *> editors() const { return all<NoteEdit>(); }
    QStringList shownTexts() const {
        QStringList texts;
        for (NoteEdit *editor : editors()) texts.append(editor->toPlainText());
        return texts;
    }
    QStringList storedTexts() {
        QStringList texts;
        // Reads the session's in-memory journal, not the store on disk.
        for (const JournalEntry &entry : session.openBook()->journal) texts.append(entry.text);
        return texts;
    }
    QList<JournalEntry> onDisk() {
        settle();
        // Reads the journal back from the store's folder for this book.
        return awaitTask(store->loadJournal(book().folderName));
    }
    void add() {
        QTest::mouseClick(all<RoundAddButton>().value(0), Qt::LeftButton);
        settle();
    }
    // Clicks elsewhere: the focus leaves the card.
    void leaveCard() {
        // Focus moves to the add button without clicking it, so no new entry is created.
        all<RoundAddButton>().value(0)->setFocus(Qt::MouseFocusReason);
        settle();
    }
};

TEST_F(JournalTest, NewEntryIsAnEmptyFocusedCardStampedNow) {
    openJournal();
    EXPECT_TRUE(labelTexts().contains("No entries yet. Press +."));
    EXPECT_EQ(all<RoundAddButton>().value(0)->accessibleName(), "New entry");
    grab("journal-empty");

    add();
    ASSERT_EQ(editors().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), editors()[0]);
    // The card's stamp shows the fixture's clock in journal time.
    EXPECT_EQ(all<theme::Stamp>().value(0)->text(), journalTime(clock));
    EXPECT_EQ(session.openBook()->journal.size(), 1);
    EXPECT_EQ(onDisk().size(), 1);
    EXPECT_FALSE(labelTexts().contains("No entries yet. Press +."));
}

TEST_F(JournalTest, AnEntryLeftEmptyDisappears) {
    openJournal();
    add();
    leaveCard();
    EXPECT_TRUE(session.openBook()->journal.isEmpty());
    EXPECT_TRUE(editors().isEmpty());
    EXPECT_TRUE(labelTexts().contains("No entries yet. Press +."));
    EXPECT_TRUE(onDisk().isEmpty());
}

TEST_F(JournalTest, EditIsTrimmedAndWrittenWithoutRedraw) {
    openJournal();
    add();
    NoteEdit *editor = editors().value(0);
    // The Returns before and after the text show that leading and trailing blank lines are
    // trimmed, as well as spaces.
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "  Harbour scene too long  ");
    QTest::keyClick(editor, Qt::Key_Return);
    leaveCard();
    EXPECT_EQ(storedTexts(), QStringList({"Harbour scene too long"}));
    // The same editor pointer means the card was not rebuilt after the commit.
    EXPECT_EQ(editors().value(0), editor); // the same drawing
    EXPECT_TRUE(store->isDirty());
    EXPECT_EQ(onDisk().value(0).text, "Harbour scene too long");

    // Cleared and left: the entry goes.
    editor->setFocus();
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    leaveCard();
    EXPECT_TRUE(storedTexts().isEmpty());
    EXPECT_TRUE(onDisk().isEmpty());
}

TEST_F(JournalTest, NewestEntriesComeFirst) {
    openJournal({{"old", 1000, "older note"}});
    // At 5000 the new entry is later than the stored one at 1000, so it sorts first and keeps
    // createdAt 5000.
    clock = 5000;
    add();
    QTest::keyClicks(editors().value(0), "newest");
    leaveCard();
    EXPECT_EQ(storedTexts(), QStringList({"newest", "older note"}));
    EXPECT_EQ(shownTexts(), QStringList({"newest", "older note"}));
    const QList<JournalEntry> stored = onDisk();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].createdAt, 5000);
    EXPECT_EQ(stored[1].id, "old");

    // The title page's preview shows the edit.
    session.showSpace(spaceTitlePage);
    settle();
    EXPECT_TRUE(labelTexts().contains("newest"));
}

TEST_F(JournalTest, Picture) {
    openJournal({{"b", 1736089629000, "Chapter two stands.\nThe harbour scene is too long."},
                 {"a", 1735000000000, "Started the map of the coast."}});
    grab("journal");
}

} // namespace
} // namespace qf::test
