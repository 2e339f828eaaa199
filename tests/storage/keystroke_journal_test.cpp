// The keystroke journal: every batch typed on a live sheet survives a crash, and replaying it onto the
// saved sheet adds exactly what the save did not hold.
#include "storage/keystroke_journal.h"
#include "storage/storage_worker.h"
#include "support/await_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qf::test {
namespace {

// Every field but the character and the ribbon is fixed, so strikes built in a test compare equal
// to those read back.
Strike ink(const QString &ch, Ribbon ribbon = Ribbon::Black) { return {ch, 0.8, 0.1, -0.2, 0.3, 0.9, ribbon}; }

// "Hi" at the start of line 6, one batch per key, the carriage after each.
QList<KeystrokeBatch> typedHi() {
    // Each batch is its sequence number, its strikes, and the carriage row and column after it.
    return {{1, {{6, 10, 0, ink("H")}}, 6, 11}, {2, {{6, 11, 0, ink("i")}}, 6, 12}};
}

QByteArray linesOf(const QList<KeystrokeBatch> &batches) {
    QByteArray text;
    for (const KeystrokeBatch &batch : batches) text += journalLine(batch);
    return text;
}

SheetRecord liveSheet() {
    SheetRecord record = newSheetRecord();
    // A live sheet carries a MachineSnapshot, and replay updates its column and its copy of the
    // sheet.
    record.machine = MachineSnapshot{};
    return record;
}

TEST(KeystrokeJournalLines, ReadBackWhatWasWrittenAndPassOverWhatACrashCutShort) {
    const QByteArray whole = linesOf(typedHi());
    struct Case {
        const char *name;
        QByteArray text;
        QList<KeystrokeBatch> expected;
    };
    // Cutting 20 bytes off the end breaks the second line, which is then passed over. Dropping
    // only the final newline still reads both lines, and unparseable lines between good ones are
    // skipped.
    const QList<Case> cases{
        {"whole", whole, typedHi()},
        {"last line cut", whole.left(whole.size() - 20), {typedHi().first()}},
        {"no final line feed", whole.chopped(1), typedHi()},
        {"garbage between", journalLine(typedHi()[0]) + "{\"seq\":x\n\xff\xfe\n" + journalLine(typedHi()[1]), typedHi()},
        {"empty", {}, {}},
    };
    for (const Case &c : cases) EXPECT_EQ(readJournal(c.text), c.expected) << c.name;
    EXPECT_EQ(lineSequence(journalLine(typedHi()[1])), 2u);
    // A line with no readable sequence number reports 0.
    EXPECT_EQ(lineSequence("not a line"), 0u);
}

TEST(KeystrokeJournalReplay, AddsOnlyWhatTheSavedSheetLacksAndMovesTheCarriage) {
    SheetRecord saved = liveSheet();
    saved.sheet.imprint(6, 10, ink("H")); // the timed save caught the first key only
    const QList<KeystrokeBatch> batches = typedHi() + QList<KeystrokeBatch>{
        {3, {{6, 12, 0, ink(" ")}}, 6, 13},
        {4, {{6, 13, 0, ink("x", Ribbon::Correction)}}, 6, 14},
        {5, {{6, 10, 1, ink("H")}}, 6, 11}, // struck over
    };

    // Batch 1's H is already on the saved sheet and is skipped. Batch 5's H differs from it in the
    // third field, so it is added as a second strike in the same cell.
    EXPECT_EQ(replayJournal(saved, batches), 2); // "i", "H"; a blank and a correction are no characters
    EXPECT_EQ(sheetText(saved.sheet).trimmed(), QStringLiteral("Hi"));
    EXPECT_EQ(saved.sheet.get(6, 10).size(), 2);
    EXPECT_EQ(saved.sheet.get(6, 11).size(), 1);
    // The carriage ends where the last batch left it, at column 11.
    EXPECT_EQ(saved.machine->col, 11);
    EXPECT_EQ(saved.machine->sheet, saved.sheet);

    const SheetRecord once = saved;
    EXPECT_EQ(replayJournal(saved, batches), 0) << "a second replay changes nothing";
    EXPECT_EQ(saved.sheet, once.sheet);
}

class KeystrokeJournalFiles : public ::testing::Test {
protected:
    QString sheetFile() const { return folder.path() + QStringLiteral("/book-1/sheet-1"); }
    QHash<QString, QList<KeystrokeBatch>> leftOver() {
        KeystrokeJournal nextRun(folder.path(), worker); // a journal's own files are not left over
        return awaitTask(nextRun.leftOver(QStringLiteral("book-1")));
    }

    QTemporaryDir folder;
    StorageWorker worker;
};

TEST_F(KeystrokeJournalFiles, ASaveCutsBackWhatItHoldsAndKeepsWhatCameAfter) {
    QList<KeystrokeBatch> sequenced;
    {
        KeystrokeJournal journal(folder.path(), worker);
        for (KeystrokeBatch batch : typedHi()) {
            // record hands back the sequence it assigned, which cutBack and leftOver compare
            // against.
            batch.sequence = journal.record(QStringLiteral("book-1"), QStringLiteral("sheet-1"), batch);
            sequenced.append(batch);
        }
        EXPECT_TRUE(awaitTask(journal.leftOver(QStringLiteral("book-1"))).isEmpty()) << "this run's own journal";
        // Cutting back to the first batch's number drops that batch and keeps the later one, as a
        // second instance sees on disk.
        awaitTask(journal.cutBack(QStringLiteral("book-1"), QStringLiteral("sheet-1"), sequenced[0].sequence));
        EXPECT_EQ(leftOver().value(QStringLiteral("sheet-1")), QList<KeystrokeBatch>{sequenced[1]});

        awaitTask(journal.cutBack(QStringLiteral("book-1"), QStringLiteral("sheet-1"), journal.lastSequence()));
        // Cutting back to the last number empties the journal, and its file is removed.
        EXPECT_FALSE(QFile::exists(sheetFile()));
        journal.record(QStringLiteral("book-1"), QStringLiteral("sheet-1"), typedHi()[0]);
    } // gone without a save, as at a crash: the last batch is on disk all the same
    const QList<KeystrokeBatch> left = leftOver().value(QStringLiteral("sheet-1"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].strikes, typedHi()[0].strikes);
    EXPECT_GT(left[0].sequence, sequenced[1].sequence) << "numbers keep growing";

    // discard removes what is left for the sheet, so a later run finds nothing.
    awaitTask(KeystrokeJournal(folder.path(), worker).discard(QStringLiteral("book-1"), QStringLiteral("sheet-1")));
    EXPECT_TRUE(leftOver().isEmpty());
}

TEST_F(KeystrokeJournalFiles, IdsThatAreNoPlainNamesWriteNothing) {
    {
        KeystrokeJournal journal(folder.path(), worker);
        // An escaping book id, an escaping sheet id and an empty sheet id are each refused without
        // writing.
        journal.record(QStringLiteral("../escape"), QStringLiteral("sheet-1"), typedHi()[0]);
        journal.record(QStringLiteral("book-1"), QStringLiteral("../../sheet"), typedHi()[0]);
        journal.record(QStringLiteral("book-1"), QString(), typedHi()[0]);
    }
    // Waits on an empty job on the same worker, so the writes the records queued have had their
    // turn before the folders are looked at.
    QFuture<void> barrier = worker.run([] {});
    barrier.waitForFinished();
    QDir parent(folder.path());
    // One level up is where "../escape" would have landed.
    parent.cdUp();
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(parent.filePath(QStringLiteral("escape"))));
}

} // namespace
} // namespace qf::test
