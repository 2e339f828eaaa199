/*
 * Gives storage tests a fixture that opens a WorkspaceStore in SetUp on a fresh temporary folder.
 * The store runs with a StorageWorker and a ManualClock, and each StorageError message is appended
 * to reported. Helpers read, write and list files relative to the folder's root, wait on the Qt
 * event loop, and place sheet files without going through the store. The members are destroyed in
 * reverse order of declaration, so store is released before the clock, worker and folder it was
 * opened with.
 */
#pragma once

#include "storage/json_read.h"
#include "storage/record_json.h"
#include "storage/text_import_pages.h"
#include "storage/workspace_paths.h"
#include "storage/workspace_store.h"

#include "manual_clock.h"
#include "support/await_task.h"
#include "support/qt_print.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

// A workspace store on a real temporary folder, with its timers on a hand-moved clock and every
// report it makes collected.
namespace qf::test {

class StoreFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    StorageWorker worker;
    ManualClock clock;
    QStringList reported;
    std::shared_ptr<WorkspaceStore> store;

    void SetUp() override {
        // If the temporary folder could not be made, the test stops before any store is opened.
        ASSERT_TRUE(dir.isValid());
        store = openStore();
    }

    // Can be called again to reopen the same folder. awaitTask waits for the open to finish, and
    // timers come from the manual clock.
    std::shared_ptr<WorkspaceStore> openStore() {
        return awaitTask(WorkspaceStore::open(
            dir.path(), worker, [this](const StorageError &error) { reported.append(error.message()); },
            clock.factory()));
    }

    // Lets the event loop run until `done` holds, for ten seconds at most.
    template <class Done>
    static bool waitUntil(Done done) {
        // Each pass runs a nested event loop for 5 ms, so queued work and due timers get to run
        // between checks.
        const QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired()) {
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // Checked once more after the loop, so a condition met just as the deadline passes still
        // counts.
        return done();
    }

    QString absolute(const QString &path) const { return dir.filePath(path); }
    bool exists(const QString &path) const { return QFileInfo::exists(absolute(path)); }

    QString readFile(const QString &path) const {
        QFile file(absolute(path));
        // A missing or unreadable file reads as an empty string, the same as an empty file.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    void writeFile(const QString &path, const QString &text) const {
        // Parent folders are made first, so nested paths can be written into a fresh workspace.
        QDir().mkpath(QFileInfo(absolute(path)).path());
        QFile file(absolute(path));
        // A failed assertion here only returns from this helper; the calling test goes on but is
        // marked failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    // Every file and folder of the workspace, relative and sorted.
    QStringList tree() const {
        QStringList paths;
        // Hidden entries and the folders themselves are listed, not just files.
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) paths.append(QDir(dir.path()).relativeFilePath(it.next()));
        paths.sort();
        return paths;
    }

    QStringList historyKinds(const QString &folder) const {
        QStringList kinds;
        // The history file holds one JSON record per non-empty line; the kinds are collected in
        // file order.
        for (const QString &line : readFile(twRel(folder, historyFolder, historyFile)).split(u'\n', Qt::SkipEmptyParts))
            kinds.append(textOf(parseRecordJson(line.toUtf8())["kind"]));
        return kinds;
    }

    Book createBook(const QString &title) { return awaitTask(store->createBook(title)); }

    static SheetRecord sheetWithText(const QString &text) {
        SheetRecord record = newSheetRecord();
        // Only the grid is taken from the imported text; the rest of the record stays as
        // newSheetRecord made it.
        record.sheet = textToSheet(text).sheet;
        return record;
    }

    // A sheet file put in place the way another program would, bypassing the store.
    void placeSheetFile(const QString &folder, const SheetRecord &record) const {
        // Written straight to disk, so the store learns of the file only through its own reading
        // of the folder.
        writeFile(recordFile(folder, sheetsFolder, record.id), recordText(sheetRecordToJson(record)));
    }
};

} // namespace qf::test
