// The program killed while a writer types, again and again: every file stays whole, no filed sheet
// leaves the order, and every key typed more than half a second before the kill is on its sheet. And
// killed while it imports a long text: no sheet it wrote is left in no list.
#include "program_path.h"
#include "shell/platform/json.h"
#include "storage/file_access.h"
#include "storage/integrity.h"
#include "storage/storage_worker.h"
#include "storage/workspace_paths.h"
#include "storage/json_read.h"
#include "storage/record_json.h"
#include "storage/workspace_store.h"
#include "support/await_task.h"
#include "support/qt_print.h"

#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace qf::test {
namespace {

// Keys typed within this many milliseconds before a kill need not be on their sheet. A strike 400
// ms before a kill is skipped; one 600 ms before it must be there.
constexpr qint64 unsavedAllowanceMs = 500;
// The typing test keeps starting and killing typist runs until this much wall time has passed.
constexpr qint64 killRunMs = 60000;

// One key as the typist logged it: when, on which sheet, at which row and column, and the
// character.
struct LoggedStrike {
    qint64 at;
    QString sheetId;
    double row;
    int col;
    QString ch;
};

// Reads the log of every run so far. A log that can't be opened gives an empty list, and the empty
// piece after the final newline is dropped along with the short lines.
QList<LoggedStrike> readStrikeLog(const QString &path) {
    QFile file(path);
    QList<LoggedStrike> strikes;
    if (!file.open(QIODevice::ReadOnly)) return strikes;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 5) continue; // the line the kill cut short
        strikes.append({fields[0].toLongLong(), QString::fromUtf8(fields[1]), fields[2].toDouble(), fields[3].toInt(),
                        QString::fromUtf8(fields[4])});
    }
    return strikes;
}

class KillTest : public ::testing::Test {
protected:
    // Each test starts from a workspace holding one book; the store is closed again before any
    // typist process starts.
    void SetUp() override {
        store = awaitTask(WorkspaceStore::open(workspace.path(), worker, [](const StorageError &) {}));
        const Book book = awaitTask(store->createBook(QStringLiteral("Killed")));
        bookId = book.id;
        folder = book.folderName;
        store->close();
        store.reset();
    }

    // Starts the typist program built for the tests and forwards its error output to the test's.
    // The caller owns the returned process.
    QProcess *typist(const QStringList &args) {
        auto *process = new QProcess;
        process->setProgram(QStringLiteral(QUIREFOLD_TYPIST));
        process->setArguments(args);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start();
        return process;
    }

    // Opens the book in a run of its own, which replays what the killed run journaled and saves.
    void recoverInAnotherRun() {
        std::unique_ptr<QProcess> run(
            typist({QStringLiteral("recover"), workspace.path(), dataHome.path(), bookId}));
        // A fatal failure here ends only this helper; the loops check HasFailure() at their end to
        // stop.
        ASSERT_TRUE(run->waitForFinished(60000));
        ASSERT_EQ(run->exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(run->exitCode(), 0);
    }

    // Every JSON file anywhere under the workspace must parse, so a write the kill cut short would
    // show here.
    void expectEveryJsonFileWhole() {
        QDirIterator files(workspace.path(), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_NO_THROW(parseJson(file.readAll())) << qPrintable(file.fileName());
        }
    }

    // Files under the book folder must pass their integrity check, except history and revision
    // copies, and except a file whose relative path appears in the pending marker's text. The
    // marker is read only when it exists; otherwise nothing is excused.
    void expectChecksumsHold(FileAccess &fs) {
        const QString pending = twRel(folder, pendingFile);
        const QString marker = awaitTask(fs.exists(pending)) ? awaitTask(fs.read(pending)) : QString();
        QDirIterator files(workspace.path() + u'/' + folder, {QStringLiteral("*.json")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = QDir(workspace.path()).relativeFilePath(files.next());
            if (path.contains(u"/history/") || path.contains(u"/revisions/")) continue;
            EXPECT_TRUE(awaitTask(isIntact(fs, folder, path)) || marker.contains(path)) << qPrintable(path);
        }
    }

    QTemporaryDir workspace;
    QTemporaryDir dataHome;
    QTemporaryDir logs;
    StorageWorker worker;
    std::shared_ptr<WorkspaceStore> store;
    QString bookId;
    QString folder;
};

TEST_F(KillTest, KilledWhileTypingTheProgramKeepsEveryFileAndEveryKeyButTheLastHalfSecond) {
    // A fixed seed makes the run seeds and wait times the same on every test run.
    QRandomGenerator random(1947);
    const QString log = logs.filePath(QStringLiteral("strikes.log"));
    QElapsedTimer running;
    running.start();
    QList<qint64> killedAt; // the keys of the last half second before each kill may be lost
    // The kill that ended the run a key was typed in.
    const auto killAfter = [&killedAt](qint64 at) {
        return *std::lower_bound(killedAt.begin(), killedAt.end(), at);
    };
    int kills = 0;
    while (running.elapsed() < killRunMs) {
        // Every run appends to the same strike log and gets a fresh seed, so each round's checks
        // cover the keys of all earlier runs too.
        std::unique_ptr<QProcess> run(typist({QStringLiteral("type"), workspace.path(), dataHome.path(), bookId, log,
                                              QString::number(random.generate())}));
        ASSERT_TRUE(run->waitForStarted(30000));
        // Lets the typist work between 1500 and 4999 ms before the kill, then checks that it was
        // still running.
        QTest::qWait(1500 + random.bounded(3500));
        ASSERT_EQ(run->state(), QProcess::Running) << "the typist stopped by itself";
        // The time is taken just before the signal, in the epoch milliseconds that the log's first
        // field is compared with.
        killedAt.append(QDateTime::currentMSecsSinceEpoch());
        ::kill(pid_t(run->processId()), SIGKILL);
        ASSERT_TRUE(run->waitForFinished(30000));
        ++kills;

        // Recovery runs in a separate process before any check, so the checks see the files as the
        // next opening leaves them.
        recoverInAnotherRun();
        expectEveryJsonFileWhole();
        FileAccess fs(workspace.path(), worker);
        expectChecksumsHold(fs);

        store = awaitTask(WorkspaceStore::open(workspace.path(), worker, [](const StorageError &) {}));
        const std::optional<OpenBook> book = awaitTask(store->loadBook(bookId));
        ASSERT_TRUE(book);
        // Each sheet id is loaded once. A missing sheet is kept as an empty optional, so it only
        // counts as an error once a strike outside the allowance points at it.
        QHash<QString, std::optional<SheetRecord>> sheets;
        for (const LoggedStrike &strike : readStrikeLog(log)) {
            if (!sheets.contains(strike.sheetId))
                sheets.insert(strike.sheetId, awaitTask(store->loadSheet(folder, strike.sheetId)));
            const std::optional<SheetRecord> &sheet = sheets[strike.sheetId];
            const qint64 killed = killAfter(strike.at);
            if (strike.at > killed - unsavedAllowanceMs) continue;
            ASSERT_TRUE(sheet) << "a sheet typed on is gone: " << qPrintable(strike.sheetId);
            // A cell may hold several strikes; the key only has to be among them.
            const QList<Strike> cell = sheet->sheet.get(strike.row, strike.col);
            EXPECT_TRUE(std::any_of(cell.begin(), cell.end(), [&](const Strike &s) { return s.ch == strike.ch; }))
                << "kill " << kills << ": '" << qPrintable(strike.ch) << "' at " << strike.row << "," << strike.col
                << " of " << qPrintable(strike.sheetId) << ", typed " << killed - strike.at << " ms before its kill";
        }
        // Every sheet with a completion time must still be placed in the book's order.
        for (auto sheet = sheets.begin(); sheet != sheets.end(); ++sheet) {
            if (sheet.value() && sheet.value()->completedAt) {
                EXPECT_TRUE(isPlaced(book->order, sheet.key())) << "filed sheet left out: " << qPrintable(sheet.key());
            }
        }
        store->close();
        store.reset();
        // After a failed round the loop stops rather than kill again over broken files.
        if (HasFailure()) break;
    }
    // The minute must have held at least five kill-and-recovery rounds.
    EXPECT_GE(kills, 5);
    std::printf("kills: %d, strikes typed: %lld\n", kills, qint64(readStrikeLog(log).size()));
}

// The first line number of a sheet of the imported text ("Line 12: …"), or -1.
int firstLineNumber(const SheetRecord &sheet) {
    // Compiled once; captures the number of the first "Line N:" in the sheet's text.
    static const QRegularExpression line(QStringLiteral("Line (\\d+):"));
    const QRegularExpressionMatch found = line.match(sheetText(sheet.sheet));
    return found.hasMatch() ? found.captured(1).toInt() : -1;
}

TEST_F(KillTest, KilledWhileImportingTheProgramLeavesNoSheetInNoList) {
    store = awaitTask(WorkspaceStore::open(workspace.path(), worker, [](const StorageError &) {}));
    const QString chapter = QStringLiteral("chapter-1");
    // The book gets one structure entry with the id chapter-1, which each import is told to fill.
    awaitTask(store->saveStructure(folder, {{chapter, QStringLiteral("scene"), QStringLiteral("One"), {}, {},
                                             std::nullopt, 0}}));
    store->close();
    store.reset();
    // About 2 MB, as the novel that showed the fault.
    QStringList lines;
    // Each line carries its number, so the order of the sheets can be checked against the text.
    for (int i = 1; i <= 30000; ++i)
        lines << QStringLiteral("Line %1: the night fell over a quiet harbour and the lamps burned low.").arg(i);
    const QString text = logs.filePath(QStringLiteral("novel.txt"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.join(u'\n').toUtf8());
    }
    const QDir sheetsDir(workspace.path() + u'/' + twRel(folder, sheetsFolder));
    // Sheet ids as the sheet files on disk stand, found by dropping the five characters of
    // ".json".
    const auto sheetFiles = [&sheetsDir] {
        QStringList ids;
        for (const QString &name : sheetsDir.entryList({QStringLiteral("*.json")}, QDir::Files)) ids << name.chopped(5);
        return ids;
    };

    // Four imports run in a row and each is killed; sheets of earlier runs count as there before.
    QRandomGenerator random(1813);
    for (int kill = 1; kill <= 4; ++kill) {
        SCOPED_TRACE(kill);
        const QStringList before = sheetFiles();
        std::unique_ptr<QProcess> run(typist({QStringLiteral("import"), workspace.path(), dataHome.path(), bookId, text,
                                              chapter}));
        ASSERT_TRUE(run->waitForStarted(30000));
        // Killed once it writes sheets, at a moment of its own.
        QElapsedTimer waited;
        waited.start();
        while (sheetFiles().size() <= before.size() && waited.elapsed() < 60000) QTest::qWait(20);
        ASSERT_GT(sheetFiles().size(), before.size()) << "no sheet written in a minute";
        QTest::qWait(random.bounded(2000));
        ASSERT_EQ(run->state(), QProcess::Running) << "the import ended before its kill";
        ::kill(pid_t(run->processId()), SIGKILL);
        ASSERT_TRUE(run->waitForFinished(30000));
        expectEveryJsonFileWhole();

        // As the files stand: every sheet file is named by the order, or was there before.
        FileAccess fs(workspace.path(), worker);
        // The order is read from its file directly, not through a store, so it is checked as the
        // kill left it.
        const Placement order = placementFromJson(awaitTask(readJson(fs, twRel(folder, placementFile), Json())));
        QStringList unlisted;
        for (const QString &id : sheetFiles())
            if (!isPlaced(order, id)) unlisted << id;
        EXPECT_EQ(unlisted, QStringList());

        // The run's sheets stand in the chapter in the sequence of the text.
        store = awaitTask(WorkspaceStore::open(workspace.path(), worker, [](const StorageError &) {}));
        // Line numbers must rise strictly along the chapter's list; a sheet with no "Line N:"
        // gives -1 and fails.
        int lastLine = 0;
        int written = 0;
        for (const QString &id : order.sheetsOf(chapter)) {
            if (before.contains(id)) continue;
            const std::optional<SheetRecord> sheet = awaitTask(store->loadSheet(folder, id));
            if (!sheet) continue; // placed, then killed before it was written
            ++written;
            const int line = firstLineNumber(*sheet);
            EXPECT_GT(line, lastLine);
            lastLine = line;
        }
        // Each new sheet file must be one of those found in the chapter's list.
        EXPECT_EQ(written, sheetFiles().size() - before.size());
        store->close();
        store.reset();
        if (HasFailure()) break;
    }
}

} // namespace
} // namespace qf::test
