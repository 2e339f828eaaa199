/*
 * Tests the integrity layer over FileAccess. checkedWrite stores a file, records its SHA-256 in
 * the book's checksum index and appends one JSON line to the history file, optionally through a
 * ChecksumMemo that keeps the index between writes. Further tests cover revisions, the
 * pending-save marker with checkUnfinishedSave, trash names and moveToTrash. The fixture's helpers
 * parse the index and split the history into one Json per non-empty line, so assertions can look
 * at single fields.
 */
#include "storage/integrity.h"

#include "storage/checksum.h"
#include "storage/persist_error.h"
#include "storage/record_json.h"
#include "storage/workspace_paths.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/await_task.h"
#include "support/qt_print.h"

namespace qf {
namespace {

using test::awaitTask;

class IntegrityTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    StorageWorker worker;
    FileAccess fs{dir.path(), worker};
    const QString book = QStringLiteral("Роман");

    QString read(const QString &path) { return awaitTask(fs.read(path)); }
    bool exists(const QString &path) { return awaitTask(fs.exists(path)); }
    Json checksums() { return parseJson(read(twRel(book, checksumsFile)).toUtf8()); }
    QList<Json> history() {
        QList<Json> lines;
        // Skipping empty parts drops the empty piece after the final newline, so a history of n
        // lines yields n entries.
        for (const QString &line : read(twRel(book, historyFolder, historyFile)).split(u'\n', Qt::SkipEmptyParts))
            lines.append(parseJson(line.toUtf8()));
        return lines;
    }
    static QString kindOf(const Json &line) { return textOf(line["kind"]); }
};

TEST(ChecksumTest, Sha256OfTheUtf8Text) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Hashing is over UTF-8: a literal and the same character built from its UTF-8 bytes must give
    // the same digest.
    EXPECT_EQ(sha256Hex("Ё"), sha256Hex(QString::fromUtf8("\xd0\x81")));
    // The short hash is the first 16 hex digits of the full digest above.
    EXPECT_EQ(shortHash("abc"), "ba7816bf8f01cfea");
}

TEST_F(IntegrityTest, CheckedWriteRecordsTheChecksumAndOneHistoryLine) {
    const QString project = twRel(book, bookRecordFile);
    const QString text = QStringLiteral("{\n  \"title\": \"Роман\"\n}");
    awaitTask(checkedWrite(fs, book, project, text, HistoryKind::Json));
    awaitTask(checkedWrite(fs, book, twRel(book, outlineFile), "[]", HistoryKind::Json));

    EXPECT_EQ(read(project), text);
    const Json index = checksums();
    // The index maps each workspace-relative path under "files" to the hex digest of the text
    // written there.
    EXPECT_EQ(textOf(index["files"][project.toStdString()]), sha256Hex(text));
    EXPECT_EQ(index["files"].size(), 2u);
    EXPECT_GT(index["updatedAt"].get<qint64>(), 0);

    const QList<Json> lines = history();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(kindOf(lines[0]), "json");
    EXPECT_EQ(textOf(lines[0]["path"]), project);
    EXPECT_EQ(textOf(lines[0]["sha256"]), sha256Hex(text));
    // Each history line is expected to open with its "at" key, and this check relies on Json
    // keeping key order as read.
    EXPECT_EQ(lines[0].begin().key(), "at");
}

TEST_F(IntegrityTest, CheckedWritesIssuedTogetherKeepEveryChecksum) {
    std::vector<QCoro::Task<void>> pending;
    for (int i = 0; i < 8; ++i)
        pending.push_back(checkedWrite(fs, book, recordFile(book, sheetsFolder, QString::number(i)), QString::number(i),
                                       HistoryKind::Sheet));
    // All eight writes start before any is awaited. Eight index entries mean no write replaced the
    // index with a copy that lacked another write's entry.
    for (auto &task : pending) awaitTask(std::move(task));
    EXPECT_EQ(checksums()["files"].size(), 8u);
    EXPECT_EQ(history().size(), 8);
}

TEST_F(IntegrityTest, CheckedWritesIssuedTogetherWithAKeptIndexKeepEveryChecksum) {
    ChecksumMemo memo;
    std::vector<QCoro::Task<void>> pending;
    for (int i = 0; i < 8; ++i)
        pending.push_back(checkedWrite(fs, book, recordFile(book, sheetsFolder, QString::number(i)), QString::number(i),
                                       HistoryKind::Sheet, &memo));
    for (auto &task : pending) awaitTask(std::move(task));
    // A later write through the same memo still finds all eight entries, so the memo stayed in
    // step with every concurrent update.
    awaitTask(checkedWrite(fs, book, twRel(book, outlineFile), "[]", HistoryKind::Json, &memo));
    EXPECT_EQ(checksums()["files"].size(), 9u);
}

// The kept index stands for the file only while the file is the one it wrote.
TEST_F(IntegrityTest, AKeptIndexGivesWayToAnIndexChangedOutside) {
    ChecksumMemo memo;
    const QString outline = twRel(book, outlineFile);
    const QString desk = twRel(book, deskFile);
    awaitTask(checkedWrite(fs, book, outline, "[]", HistoryKind::Json, &memo));
    const QString index = twRel(book, checksumsFile);
    QString changed = read(index);
    // Swapping one digest for another keeps the file's length unchanged, so noticing the outside
    // edit cannot rest on size alone.
    changed.replace(sha256Hex("[]"), sha256Hex("[1]")); // the same size
    awaitTask(fs.write(index, changed));

    // This write must take the edited index from disk: the outline keeps the digest set outside,
    // and the desk entry is added beside it.
    awaitTask(checkedWrite(fs, book, desk, "{}", HistoryKind::Json, &memo));
    EXPECT_EQ(textOf(checksums()["files"][outline.toStdString()]), sha256Hex("[1]"));
    EXPECT_EQ(textOf(checksums()["files"][desk.toStdString()]), sha256Hex("{}"));
    // Rewriting the outline's old text now sets its checksum again, where the kept index would have left it.
    awaitTask(checkedWrite(fs, book, outline, "[]", HistoryKind::Json, &memo));
    EXPECT_EQ(textOf(checksums()["files"][outline.toStdString()]), sha256Hex("[]"));
}

TEST_F(IntegrityTest, RewritingTheSameTextLeavesTheChecksumFileAsItWasButStillNotesTheWrite) {
    const QString outline = twRel(book, outlineFile);
    awaitTask(checkedWrite(fs, book, outline, "[]", HistoryKind::Json));
    const QString first = read(twRel(book, checksumsFile));
    awaitTask(checkedWrite(fs, book, outline, "[]", HistoryKind::Json));
    // The same text leaves the index bytes unchanged, updatedAt included, yet the history still
    // grows by one line per write.
    EXPECT_EQ(read(twRel(book, checksumsFile)), first);
    EXPECT_EQ(history().size(), 2);

    awaitTask(checkedWrite(fs, book, outline, "[1]", HistoryKind::Json));
    EXPECT_EQ(textOf(checksums()["files"][outline.toStdString()]), sha256Hex("[1]"));
}

TEST_F(IntegrityTest, AFailedWriteRecordsNothing) {
    // The escaping path is refused before any bookkeeping, so neither the index nor the history
    // folder comes into being.
    EXPECT_THROW(awaitTask(checkedWrite(fs, book, "../outside.json", "{}", HistoryKind::Json)), StorageError);
    EXPECT_FALSE(exists(twRel(book, checksumsFile)));
    EXPECT_FALSE(exists(twRel(book, historyFolder)));
}

TEST_F(IntegrityTest, ADamagedChecksumFileStopsTheWriteAndIsNotRepaired) {
    awaitTask(fs.write(twRel(book, checksumsFile), "{ damaged"));
    EXPECT_THROW(awaitTask(checkedWrite(fs, book, twRel(book, deskFile), "{}", HistoryKind::Json)), StorageError);
    // The damaged index is neither overwritten nor rebuilt, and no history line is written.
    EXPECT_EQ(read(twRel(book, checksumsFile)), "{ damaged");
    EXPECT_FALSE(exists(twRel(book, historyFolder)));
}

TEST_F(IntegrityTest, ASheetSaveWithChangedTextLeavesRevisionThenSheetLines) {
    SheetRecord stored = newSheetRecord(82, 70, 1000, [] { return QStringLiteral("sheet-1"); });
    stored.sheet.imprint(0, 0, Strike{"a"});
    // The stored record is kept under revisions/<sheet id>/<revision id>.json, with both ids taken
    // from the record and the generator.
    const QString revisionPath = awaitTask(writeRevision(fs, book, stored, [] { return QStringLiteral("rev-1"); }));
    const QString sheetPath = recordFile(book, sheetsFolder, stored.id);
    awaitTask(checkedWrite(fs, book, sheetPath, "{}", HistoryKind::Sheet));

    EXPECT_EQ(revisionPath, twRel(book, revisionsFolder, u"sheet-1", u"rev-1.json"));
    const Json revision = parseJson(read(revisionPath).toUtf8());
    EXPECT_EQ(textOf(revision["id"]), "rev-1");
    EXPECT_EQ(textOf(revision["sheetId"]), "sheet-1");
    EXPECT_EQ(textOf(revision["variantOf"]), "sheet-1"); // the record's own id while it has no variantOf
    EXPECT_EQ(revision["sheet"], sheetRecordToJson(stored));

    const QList<Json> lines = history();
    ASSERT_EQ(lines.size(), 2);
    // The revision line comes first and carries no sha256, and the sheet's checked write follows
    // it.
    EXPECT_EQ(kindOf(lines[0]), "revision");
    EXPECT_EQ(textOf(lines[0]["path"]), revisionPath);
    EXPECT_FALSE(lines[0].contains("sha256"));
    EXPECT_EQ(kindOf(lines[1]), "sheet");
    EXPECT_EQ(textOf(lines[1]["path"]), sheetPath);
}

TEST_F(IntegrityTest, UnfinishedSaveIsFoundOnlyForAFileChangedAfterItsChecksum) {
    const QString project = twRel(book, bookRecordFile);
    const struct {
        const char *name;
        bool recordChecksum;
        const char *laterText; // null: the file is not there when the book is opened
        bool unfinished;
    } cases[] = {
        {"matching checksum", true, "{}", false},
        {"changed after its checksum", true, "{\"changed\":1}", true},
        {"no recorded checksum", false, "{\"changed\":1}", false},
        {"missing file", true, nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty book, so a previous case's index, file or marker cannot
        // leak in.
        QDir(dir.path() + u'/' + book).removeRecursively(); // a fresh book each time
        if (c.recordChecksum) awaitTask(checkedWrite(fs, book, project, "{}", HistoryKind::Json));
        // fs.write bypasses the index, so a changed text here differs from the recorded digest.
        if (c.laterText) awaitTask(fs.write(project, c.laterText));
        else if (exists(project)) awaitTask(fs.remove(project));
        awaitTask(writePendingMarker(fs, book, {project}));

        // Of these cases, only a file that exists, has a recorded digest and no longer matches it
        // counts as unfinished. The marker is kept in that case and removed in the others.
        EXPECT_EQ(awaitTask(checkUnfinishedSave(fs, book)), c.unfinished);
        EXPECT_EQ(exists(twRel(book, pendingFile)), c.unfinished);
        EXPECT_EQ(awaitTask(checkUnfinishedSave(fs, book)), c.unfinished); // repeats until a save succeeds
    }
}

TEST_F(IntegrityTest, PendingMarkerIsWrittenAndCleared) {
    EXPECT_FALSE(awaitTask(checkUnfinishedSave(fs, book)));
    awaitTask(writePendingMarker(fs, book, {twRel(book, bookRecordFile)}));
    const Json marker = parseJson(read(twRel(book, pendingFile)).toUtf8());
    // The marker lists the paths of the save under a "paths" array.
    EXPECT_EQ(marker["paths"], Json::array({twRel(book, bookRecordFile).toStdString()}));
    awaitTask(clearPendingMarker(fs, book));
    // Clearing a marker that is already gone must not fail.
    awaitTask(clearPendingMarker(fs, book));
    EXPECT_FALSE(exists(twRel(book, pendingFile)));
}

TEST(TrashNameTest, TimeDashAndTheFormerPathFlattened) {
    EXPECT_EQ(trashName("Роман/.typewriter/cut/1a2b.json", 1700000000123),
              "1700000000123-Роман_.typewriter_cut_1a2b.json");
    // Backslashes are flattened too, so "Роман\\Рукопись/a.md" at 5 becomes
    // "5-Роман_Рукопись_a.md".
    EXPECT_EQ(trashName("Роман\\Рукопись/a.md", 5), "5-Роман_Рукопись_a.md");
}

TEST_F(IntegrityTest, MoveToTrashKeepsTheTextAndNotesIt) {
    const QString cut = recordFile(book, cutFolder, u"1a2b");
    awaitTask(fs.write(cut, "{\"id\":\"1a2b\"}"));
    awaitTask(moveToTrash(fs, book, cut));
    awaitTask(moveToTrash(fs, book, cut)); // already gone: nothing more happens

    EXPECT_FALSE(exists(cut));
    const QList<ListEntry> trashed = awaitTask(fs.list(bookRel(book, trashFolder)));
    // There is one entry here and, below, one history line, so the second call left no trace.
    ASSERT_EQ(trashed.size(), 1);
    EXPECT_TRUE(trashed[0].name.endsWith("-Роман_.typewriter_cut_1a2b.json")) << trashed[0].name.toStdString();
    EXPECT_EQ(read(bookRel(book, trashFolder, trashed[0].name)), "{\"id\":\"1a2b\"}");

    const QList<Json> lines = history();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(kindOf(lines[0]), "trash");
    EXPECT_EQ(textOf(lines[0]["path"]), cut);
    // The trash name's time is the history line's "at", so the moved file and its note share one
    // timestamp.
    EXPECT_EQ(trashed[0].name, trashName(cut, lines[0]["at"].get<qint64>()));
}

} // namespace
} // namespace qf
