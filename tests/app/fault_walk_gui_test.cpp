// Every step of a save that can fail on a real disk, failed in turn: the writer is told, no file is
// left half written, nothing typed is lost, and the save after the fault writes everything.
#include "frame_harness.h"

#include "app/book_flows.h"
#include "app/book_screen_view.h"
#include "app/status_line.h"
#include "app/typewriter_screen_view.h"
#include "book/book_session.h"
#include "book/book_spaces.h"
#include "model/desk/desk_items.h"
#include "model/manuscript/placement.h"
#include "shell/platform/file_faults.h"
#include "storage/text_import_pages.h"
#include "typewriter/machine_panel_bottom.h"
#include "typewriter/typewriter_screen.h"
#include "typewriter/typing_loop.h"
#include "typewriter/visit_flows.h"

#include <QDirIterator>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

namespace qf::test {
namespace {

using Step = file_faults::Step;

// The steps walked in each test, in this order; each one fails at its 1st, 2nd, 3rd occurrence and
// so on until the armed fault no longer strikes, so a step reached n times by a flow is walked n
// times.
const QList<Step> steps{Step::Write, Step::Sync, Step::Rename, Step::MakeFolder};
// The error each fault gives, picked by occurrence as errors[nth % 3]: nth 1 gives EIO, 2 gives
// EACCES, 3 gives ENOSPC, 4 gives EIO again.
const QList<int> errors{ENOSPC, EIO, EACCES};

// Each test runs on its own harness with the program's real parts, in a new book named "Faults"
// open at the typewriter.
class FaultWalk : public ::testing::Test {
protected:
    // The workspace must be started before the store can make a book, and the book must exist
    // before it is opened; folder and bookId are kept for reading records back later.
    void SetUp() override {
        app.startOnRememberedWorkspace();
        const Book book = awaitTask(app.store()->createBook(QStringLiteral("Faults")));
        folder = book.folderName;
        bookId = book.id;
        ASSERT_TRUE(awaitTask(app.frame->books().openBook(book.id, BookTarget::atTypewriter())));
    }
    // A fault still armed when a test stopped early would strike the next test's saves.
    void TearDown() override { file_faults::disarm(); }

    TypewriterScreen &typewriter() const {
        // The frame hands out its typewriter as a view; the cast takes it to be a
        // TypewriterScreenView, which SetUp's opening at the typewriter relies on.
        return static_cast<TypewriterScreenView &>(app.frame->typewriter()).screen();
    }

    // The flow is started only inside the action, after the fault is armed; anything it throws
    // passes through awaitTask to failsDoing's catch.
    bool failsWith(Step step, int nth, const std::function<QCoro::Task<void>()> &task) {
        return failsDoing(step, nth, [&task] { awaitTask(task()); });
    }
    // Runs the action with the fault armed; answers whether the fault struck, and expects the writer to
    // be told then: by the action's failure, or by the error it or a timed save meanwhile reported.
    bool failsDoing(Step step, int nth, const std::function<void()> &action) {
        // Set by either kind of report: any status text other than "Saved" while connected, or an
        // exception out of the action.
        bool failed = false;
        const QMetaObject::Connection told =
            QObject::connect(&app.frame->status(), &StatusLine::posted, [&failed](const QString &text) {
                // Once true it stays true, so a "Saved" posted later by a timed save cannot wipe
                // out a report already seen.
                failed = failed || text != QStringLiteral("Saved");
            });
        // Arms the nth occurrence of the step; for example nth 5 with three errors picks
        // errors[2], EACCES.
        file_faults::arm(step, nth, errors[nth % errors.size()]);
        try {
            action();
        } catch (const std::exception &) {
            // Only std::exception is caught; anything else ends the test.
            failed = true;
        }
        // Work the action set going may strike after it returned (a slow machine, a sanitized build):
        // its report is waited for here, not taken for the next step's.
        if (file_faults::struck()) waitUntil([&failed] { return failed; }, 5000);
        // The handler holds a reference to failed, a local gone once this returns, so it is
        // disconnected first.
        QObject::disconnect(told);
        const bool struck = file_faults::struck();
        file_faults::disarm();
        // Checked both ways: a fault that struck unreported fails, and so does a report where no
        // fault struck.
        EXPECT_EQ(failed, struck) << "a fault is reported, and only a fault: step " << int(step) << ", " << nth
                                  << (struck ? " struck" : " did not strike");
        return struck;
    }

    // After a fault, no temporary file may be left and every .json file in the workspace must
    // still parse.
    void expectNoFileHalfWritten() {
        // A write under way on the worker may have its temporary file out: it finishes first.
        QFuture<void> barrier = app.frame->worker().run([] {});
        // Jobs run in order, so this empty job ends only after every job queued before it, which
        // covers a write the fault left under way.
        barrier.waitForFinished();
        // Scanned anew on each call, so the wait below sees temporaries go as their writes finish.
        const auto temporaries = [this] {
            QStringList found;
            QDirIterator files(app.root(), {QStringLiteral("*.tmp")}, QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) found << files.next();
            return found;
        };
        // A write of another flow may still be taking its name; one left behind stays.
        EXPECT_TRUE(waitUntil([&] { return temporaries().isEmpty(); }, 2000)) << qPrintable(temporaries().join(u' '));
        // Every .json file at any depth is parsed; a file cut short by a failed write or sync
        // would throw here.
        QDirIterator files(app.root(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (!path.endsWith(u".json")) continue;
            QFile file(path);
            // An ASSERT in this helper returns from the helper only; the test goes on, marked
            // failed.
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_NO_THROW(parseJson(file.readAll())) << qPrintable(path);
        }
    }

    // The letters of the sheet, without the blanks and line breaks around them.
    static QString lettersOf(const Sheet &sheet) {
        // With line breaks gone, a sheet where Enter was pressed after every 40 keys compares
        // equal to the plain string of keys.
        return sheetText(sheet).remove(u' ').remove(u'\n');
    }
    QString storedText(const QString &sheetId) {
        // Read from storage, not from the machine; a missing record gives an empty string, which
        // never equals text that was typed.
        const std::optional<SheetRecord> record = awaitTask(app.store()->loadSheet(folder, sheetId));
        return record ? lettersOf(record->sheet) : QString();
    }

    // folder and bookId are set by SetUp; the import test points folder at another book.
    FrameHarness app{programParts()};
    QString folder;
    QString bookId;
};

// Each round types one more key and saves with the fault armed; a strike must leave every key in
// the machine, no file half written, and an unarmed save that writes all typed. The first round
// the fault does not strike checks the stored text and ends the step.
TEST_F(FaultWalk, ATimedSaveFailedAtAnyStepLosesNothingAndTheNextSaveWritesAll) {
    QString typed;
    int walked = 0;
    for (const Step step : steps) {
        for (int nth = 1;; ++nth) {
            // Keys cycle through a..z by the strike count: walked 27 types 'b'. walked grows only
            // on strikes, so the clean round repeats the next letter.
            const QString key(QChar(u'a' + (walked % 26)));
            typewriter().typingLoop().typeCharacter(key, 1000);
            typed += key;
            // Enter after every 40th key (typed at 40, 80, ...) puts several lines on the sheet;
            // lettersOf drops the breaks.
            if (typed.size() % 40 == 0) typewriter().typingLoop().pressEnter();
            const bool struck = failsWith(step, nth, [this] { return app.frame->books().persist(); });
            const QString live = typewriter().visits().session()->liveSheetId;
            if (!struck) {
                // Taken on the round where nth is past the step's occurrences: the clean save must
                // hold every key, those typed during failed rounds included.
                EXPECT_EQ(storedText(live), typed);
                break;
            }
            ++walked;
            EXPECT_EQ(lettersOf(typewriter().machine().sheet()), typed) << "the machine keeps every key";
            expectNoFileHalfWritten();
            // The unarmed retry must write everything the failed save left out.
            awaitTask(app.frame->books().persist());
            EXPECT_EQ(storedText(live), typed) << "step " << int(step) << ", failure " << nth << ": "
                                               << qPrintable(storedText(live));
        }
    }
    // The loop alone would pass a walk where faults hardly strike; this floor makes the failure
    // points count.
    EXPECT_GT(walked, 8);
    std::printf("timed save: %d failure points walked\n", walked);
}

// Each round types "sheet" and the strike count (walked 3 gives "sheet3") and ejects with the
// fault armed. After a strike, a sheet kept in the machine is ejected again, and an empty machine
// is given new paper; then, struck or not, the text must be stored, placed, and replaced by a
// fresh sheet.
TEST_F(FaultWalk, AnEjectFailedAtAnyStepKeepsTheSheetInTheMachineOrFiledAndTheNextTryFilesIt) {
    BottomPanel &panel = typewriter().bottomPanel();
    // Emits the panel's signal as a press would and waits until the visit flow stops ejecting; the
    // ASSERT returns from this lambda only.
    const auto eject = [&] {
        emit panel.ejectPressed();
        ASSERT_TRUE(waitUntil([&] { return !typewriter().visits().isEjecting(); }));
    };
    int walked = 0;
    for (const Step step : steps) {
        for (int nth = 1;; ++nth) {
            // Read before typing and ejecting, so it names the sheet being ejected, not the fresh
            // one that follows.
            const QString live = typewriter().visits().session()->liveSheetId;
            const QString typed = QStringLiteral("sheet%1").arg(walked);
            for (const QChar c : typed) typewriter().typingLoop().typeCharacter(QString(c), 1000);
            const bool struck = failsDoing(step, nth, eject);
            if (struck) {
                ++walked;
                expectNoFileHalfWritten();
                // The sheet stays in the machine, or it is filed and the machine stands empty or
                // holds the fresh sheet already.
                if (typewriter().visits().session()->liveSheetId == live && typewriter().machine().hasPaper()) {
                    EXPECT_EQ(lettersOf(typewriter().machine().sheet()), typed) << "kept in the machine";
                    eject();
                } else if (!typewriter().machine().hasPaper()) {
                    emit panel.insertPressed();
                    ASSERT_TRUE(waitUntil([&] { return typewriter().machine().hasPaper(); }));
                }
            }
            // Held on clean rounds as well as struck ones; the clean round is checked before the
            // loop ends.
            EXPECT_EQ(storedText(live), typed) << "step " << int(step) << ", failure " << nth;
            EXPECT_TRUE(isPlaced(app.frame->bookView().openBook()->order, live));
            ASSERT_NE(typewriter().visits().session()->liveSheetId, live) << "a fresh sheet is in";
            if (!struck) break;
        }
    }
    EXPECT_GT(walked, 8);
    std::printf("eject: %d failure points walked\n", walked);
}

TEST_F(FaultWalk, AnImportFailedAtAnyStepLeavesTheBookReadableAndItsRetryPlacesEveryPage) {
    const QString text = QStringLiteral("The harbour slept.\n\nLamps burned low.\n");
    // A book not open in the frame, whose timed save would write its own order over the import's.
    const Book book = awaitTask(app.store()->createBook(QStringLiteral("Imports")));
    // storedText reads from folder, so it must name the imports book for the sheets checked below.
    folder = book.folderName;
    int walked = 0;
    for (const Step step : steps) {
        for (int nth = 1;; ++nth) {
            const auto import = [this, text]() -> QCoro::Task<void> {
                co_await app.store()->importPlainText(folder, QStringLiteral("harbour.txt"), text, std::nullopt);
            };
            // The same text is imported under the same file name each round.
            const bool struck = failsWith(step, nth, import);
            // A clean import ends the step, with nothing more checked for it.
            if (!struck) break;
            ++walked;
            expectNoFileHalfWritten();
            // After a failed import the book must still load.
            ASSERT_TRUE(awaitTask(app.store()->loadBook(book.id)));
            // The retry, unarmed, returns the ids of the sheets it made; each must be in the
            // book's order and have text of its own.
            const QStringList retried = awaitTask(app.store()->importPlainText(
                folder, QStringLiteral("harbour.txt"), text, std::nullopt));
            const Placement order = awaitTask(app.store()->loadBook(book.id))->order;
            for (const QString &sheetId : retried) {
                EXPECT_TRUE(isPlaced(order, sheetId));
                EXPECT_FALSE(storedText(sheetId).isEmpty());
            }
        }
    }
    // A lower floor than the other walks' 8.
    EXPECT_GT(walked, 4);
    std::printf("import: %d failure points walked\n", walked);
}

TEST_F(FaultWalk, AGlueFailedAtAnyStepKeepsEverySheetAndPaperAndItsRetryStacksThem) {
    // Reopened at the desk space, where papers are laid out and glued.
    ASSERT_TRUE(awaitTask(app.frame->books().openBook(bookId, BookTarget::inSpace(spaceDesk))));
    // The book view is cast to BookScreenView for its session, which adds desk sheets and glues
    // them.
    BookSession &session = static_cast<BookScreenView &>(app.frame->bookView()).session();
    const auto onDesk = [&session](const QString &sheetId) {
        // A sheet counts as on the desk when any desk item's papers hold it.
        for (const DeskItem &item : session.openBook()->desk.items)
            if (paperSheetIds(item).contains(sheetId)) return true;
        return false;
    };
    // A sheet with the text on a paper of its own on the desk.
    const auto paperSheet = [&](const QString &text) {
        // The paper just added is the desk's last item; its sheet id is read from it.
        awaitTask(session.addDeskSheet({0, 0}));
        const QString sheetId = *session.openBook()->desk.items.last().sheetId;
        // Loaded, given the text, and saved back, so the text is on disk before the glue is tried.
        SheetRecord record = *awaitTask(app.store()->loadSheet(folder, sheetId));
        record.sheet = textToSheet(text).sheet;
        awaitTask(app.store()->saveSheet(folder, record));
        return sheetId;
    };
    const auto stackOf = [this](const QString &sheetId) {
        return awaitTask(app.store()->loadSheet(folder, sheetId))->stackId;
    };
    int walked = 0;
    for (const Step step : steps) {
        for (int nth = 1;; ++nth) {
            const QString targetText = QStringLiteral("target%1").arg(walked);
            const QString draggedText = QStringLiteral("dragged%1").arg(walked);
            const QString target = paperSheet(targetText);
            const QString dragged = paperSheet(draggedText);
            // Both papers are saved with the book before the fault is armed, so a strike can only
            // concern the glue.
            awaitTask(app.frame->books().persist());
            // Glues the dragged sheet onto the target; called anew for the retry after a strike.
            const auto glue = [&]() { return session.glueSheets({dragged}, {target}); };
            const bool struck = failsWith(step, nth, glue);
            if (struck) {
                ++walked;
                expectNoFileHalfWritten();
                // A failed glue leaves both sheets on the desk.
                EXPECT_TRUE(onDesk(target) && onDesk(dragged)) << "step " << int(step) << ", failure " << nth;
                awaitTask(glue());
            }
            EXPECT_EQ(storedText(target), targetText) << "step " << int(step) << ", failure " << nth;
            EXPECT_EQ(storedText(dragged), draggedText) << "step " << int(step) << ", failure " << nth;
            // Struck or not, both sheets end with the same stack id, and that stack id is set.
            EXPECT_TRUE(stackOf(target).has_value());
            EXPECT_EQ(stackOf(target), stackOf(dragged)) << "step " << int(step) << ", failure " << nth;
            // Saved and reloaded, so the checks below read the desk and order from disk.
            awaitTask(app.frame->books().persist());
            const std::optional<OpenBook> stored = awaitTask(app.store()->loadBook(bookId));
            ASSERT_TRUE(stored);
            EXPECT_TRUE(isPlaced(stored->order, target) && isPlaced(stored->order, dragged));
            const auto heldTogether = std::any_of(stored->desk.items.begin(), stored->desk.items.end(),
                                                  [&](const DeskItem &item) {
                                                      // Exact list equality: a single desk item holds just
                                                      // these two, target first, then dragged.
                                                      return paperSheetIds(item) == QStringList{target, dragged};
                                                  });
            EXPECT_TRUE(heldTogether) << "step " << int(step) << ", failure " << nth;
            // The clean round, checked like the struck ones, ends the step.
            if (!struck) break;
        }
    }
    EXPECT_GT(walked, 8);
    std::printf("glue: %d failure points walked\n", walked);
}

} // namespace
} // namespace qf::test
