/*
 * Drives the program's frame through its real window: first start and setup, the folder chooser,
 * keyboard shortcuts and Escape, and how a failed save is reported, retried and guarded at quit.
 * Each test builds a FrameHarness with a temporary data folder and workspace, acts by clicks, keys
 * and direct store calls, and waits on the event loop for flows that finish later. A save is made
 * to fail by renaming the workspace folder away, and the folder is renamed back before the retry,
 * so the next flush finds it again.
 */
#include "frame_harness.h"
#include "keep_look.h"

#include "app/book_flows.h"
#include "app/dialogs/error_panel.h"
#include "app/dialogs/quit_confirmation.h"
#include "app/dialogs/title_dialog.h"
#include "app/library/library_screen.h"
#include "app/overlay_layer.h"
#include "app/setup/setup_screen.h"
#include "model/machine/machine_settings.h"
#include "model/machine/typefaces.h"
#include "support/qt_print.h"
#include "theme/faces.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace qf::test {
namespace {

using Screen = AppFrame::Screen;

// Each test gets its own harness, with a fresh data folder and workspace, so nothing remembered or
// stored leaks from one test into the next.
class FrameTest : public ::testing::Test {
protected:
    // A workspace remembered from an earlier run, with the library on it.
    void startOnLibrary() {
        // An ASSERT in a helper returns from the helper only; the calling test goes on, marked as
        // failed.
        app.startOnRememberedWorkspace();
        ASSERT_EQ(app.frame->screen(), Screen::Library);
    }

    // A book made and opened, as the library's new-book dialog does.
    void openNewBook(const QString &title) {
        const Book book = awaitTask(app.store()->createBook(title));
        // The book is opened in the "material" space, so the frame stands on the book screen
        // afterwards, as the Escape and save tests expect.
        ASSERT_TRUE(awaitTask(app.frame->books().openBook(book.id, BookTarget::inSpace(QStringLiteral("material")))));
    }

    // Reads the title back from storage, not from memory, so it shows what a save wrote; a book
    // must be open, and a missing record gives an empty string.
    QString savedTitle() {
        const OpenBook *open = app.frame->bookView().openBook();
        const auto stored = awaitTask(app.store()->loadBookMeta(open->book.id));
        return stored ? stored->title : QString();
    }

    // The workspace folder moves away under the open book, whose next save then fails; answers where it went.
    QString failASaveWithTheFolderMoved(WorkspaceStore &store) {
        // A sibling path beside the workspace; the caller must rename it back to app.root() before
        // any save can succeed again.
        const QString away = app.root() + QStringLiteral("-away");
        EXPECT_TRUE(QDir().rename(app.root(), away));
        app.frame->bookView().openBook()->book.title = QStringLiteral("Dawn");
        // The title is changed in memory only; marking the store dirty gives the flush something
        // to write, and the flush must then throw StorageError, since its folder is gone.
        store.markDirty();
        EXPECT_THROW(awaitTask(store.flush()), StorageError);
        return away;
    }

    FrameHarness app;
};

// With nothing remembered, the frame opens on setup with no folder chosen, Continue disabled, no
// overlay, and no text cut off on the setup screen.
TEST_F(FrameTest, FirstStartAsksForTheFolder) {
    app.start();
    EXPECT_EQ(app.frame->screen(), Screen::Setup);
    EXPECT_TRUE(app.frame->setupScreen().isVisible());
    EXPECT_EQ(app.frame->setupScreen().pathText(), QStringLiteral("No folder selected"));
    EXPECT_FALSE(app.frame->setupScreen().continueButton()->isEnabled());
    EXPECT_FALSE(app.frame->overlay().isVisible());
    EXPECT_EQ(clippedTexts(&app.frame->setupScreen()), QStringList());
}

// A remembered folder that no longer exists leads to setup with no store opened, yet its path
// stays in the stored settings rather than being erased.
TEST_F(FrameTest, AVanishedFolderLeadsToSetupAndStaysInTheSettings) {
    const QString gone = app.root() + QStringLiteral("/gone");
    app.rememberWorkspace(gone);
    app.start();
    EXPECT_EQ(app.frame->screen(), Screen::Setup);
    EXPECT_EQ(app.frame->setupScreen().pathText(), QStringLiteral("No folder selected"));
    EXPECT_FALSE(app.frame->setupScreen().continueButton()->isEnabled());
    EXPECT_TRUE(app.frame->storeKeeper().root().isEmpty());
    EXPECT_TRUE(app.storedSettings().contains(gone));
}

TEST_F(FrameTest, ChoosingAFolderAndContinuingShowsTheEmptyLibrary) {
    app.start();
    SetupScreen &setup = app.frame->setupScreen();

    // The chooser has no prepared answers, so it returns an empty list, which the frame takes as a
    // cancel and reports in the status line.
    setup.chooseButton()->click(); // cancelled
    // The report may come after the click returns, so the status line is waited for rather than
    // read at once.
    ASSERT_TRUE(waitUntil([&] { return !app.frame->status().text().isEmpty(); }));
    EXPECT_EQ(app.frame->status().text(),
              QStringLiteral("No folder selected (cancelled, or the browser cannot access disk)."));
    EXPECT_FALSE(setup.continueButton()->isEnabled());

    // One prepared answer: the next chooser request returns the workspace folder.
    app.chooser.answers = {{app.root()}};
    setup.chooseButton()->click();
    ASSERT_TRUE(waitUntil([&] { return setup.continueButton()->isEnabled(); }));
    EXPECT_EQ(setup.pathText(), app.root());
    EXPECT_EQ(app.chooser.requests.last().title, QStringLiteral("Where should your books live?"));
    EXPECT_TRUE(app.chooser.requests.last().directory);

    setup.continueButton()->click();
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Library; }));
    // Continuing writes library.json into the chosen folder and stores its path under rootPath in
    // the settings file.
    EXPECT_TRUE(QFile::exists(app.root() + QStringLiteral("/library.json")));
    EXPECT_TRUE(app.storedSettings().contains(QStringLiteral("\"rootPath\":\"%1\"").arg(app.root())));
    EXPECT_EQ(app.frame->storeKeeper().root(), app.root());
}

TEST_F(FrameTest, ContinueOnAFolderThatCannotBeOpenedShowsTheError) {
    app.start();
    const QString file = app.root() + QStringLiteral("/not-a-folder");
    // The QFile is a temporary: it opens, creates an empty file and closes at the end of this
    // statement, so the chosen path is a plain file, not a folder.
    QFile(file).open(QIODevice::WriteOnly);
    app.chooser.answers = {{file}};
    app.frame->setupScreen().chooseButton()->click();
    ASSERT_TRUE(waitUntil([&] { return app.frame->setupScreen().continueButton()->isEnabled(); }));
    app.frame->setupScreen().continueButton()->click();
    // Continue accepts the path but cannot open it as a workspace: an error panel shows and the
    // frame stays on setup.
    ASSERT_TRUE(waitUntil([&] { return app.frame->overlay().isVisible(); }));
    EXPECT_NE(qobject_cast<ErrorPanel *>(app.frame->overlay().content()), nullptr);
    EXPECT_EQ(app.frame->screen(), Screen::Setup);
}

TEST_F(FrameTest, TypedLookingTextIsInTheChosenTypefaceBeforeTheTypewriterIsBuilt) {
    // The typeface is stored in the frame's local store, where the next run reads it.
    MachineSettings chosen = loadSettings(app.frame->localStore());
    chosen.typeface = QStringLiteral("pt-mono");
    saveSettings(app.frame->localStore(), chosen);
    // The program's next run, on the same data folder.
    const AppFrame next({app.chooser, appDataFolder()});
    EXPECT_EQ(theme::faceFamilies(theme::Face::Paper), paperFont(QStringLiteral("pt-mono")));
    EXPECT_EQ(next.typewriterView(), nullptr);
    // The paper families are process-wide, so they are put back to the default for the tests that
    // follow.
    theme::setPaperFamilies(paperFont(defaultTypeface));
}

TEST(FrameKeys, ShortcutsGoByTheKeysValueAndNeverFromTextFields) {
    int searches = 0;
    // Placeholder parts, with only the search opener replaced by a counter, so the test sees each
    // time Ctrl+K opens search.
    FrameParts parts = placeholderParts();
    parts.openSearch = [&](AppFrame &) { ++searches; };
    FrameHarness withSearch(std::move(parts));
    // The harness remembers its own workspace, so start goes to the library, not to setup.
    withSearch.rememberWorkspace(withSearch.root());
    withSearch.start();

    // Ctrl+K by its key value opens search once.
    withSearch.key(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(searches, 1);
    // The same physical key on a Cyrillic layout gives another value.
    withSearch.key(static_cast<Qt::Key>(0x041B), Qt::ControlModifier); // Л
    EXPECT_EQ(searches, 1);

    // Ctrl+Shift+N opens the title dialog; once its field has focus, Ctrl+K must go to the field
    // and leave the count at 1.
    withSearch.key(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    auto *dialog = qobject_cast<TitleDialog *>(withSearch.frame->overlay().content());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dialog->field()->hasFocus(); }));
    withSearch.key(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(searches, 1);
}

// Escape typed into the dialog's field stays with the field and the overlay stays up; with the
// Cancel button focused, Escape hides the overlay but keeps the dialog as its content.
TEST_F(FrameTest, EscapeHidesTheOverlayButNotFromATextField) {
    startOnLibrary();
    app.key(Qt::Key_N, Qt::ControlModifier);
    auto *dialog = qobject_cast<TitleDialog *>(app.frame->overlay().content());
    ASSERT_NE(dialog, nullptr);
    // Focus reaches the field after the dialog shows, so it is waited for before keys are sent.
    ASSERT_TRUE(waitUntil([&] { return dialog->field()->hasFocus(); }));

    app.key(Qt::Key_Escape);
    EXPECT_TRUE(app.frame->overlay().isVisible());

    app.button(dialog, QStringLiteral("Cancel"))->setFocus();
    app.key(Qt::Key_Escape);
    EXPECT_FALSE(app.frame->overlay().isVisible());
    EXPECT_EQ(app.frame->overlay().content(), dialog); // kept until the next dialog
    EXPECT_EQ(app.frame->screen(), Screen::Library);
}

TEST_F(FrameTest, CtrlNActsOnlyOnTheLibraryAndEscapeLeavesTheBook) {
    startOnLibrary();
    openNewBook(QStringLiteral("Dusk"));
    ASSERT_EQ(app.frame->screen(), Screen::Book);
    // On the book screen Ctrl+N opens no dialog; it acts only on the library.
    app.key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_FALSE(app.frame->overlay().isVisible());

    // The promise is changed in memory without marking the store dirty; leaving the book must
    // still write it, as the stored meta checked below proves.
    app.frame->bookView().openBook()->book.promise = QStringLiteral("kept");
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Library; }));
    EXPECT_EQ(app.frame->bookView().openBook(), nullptr);
    // Leaving writes the book and posts "Saved"; afterwards the library holds exactly one book,
    // the one made here.
    EXPECT_EQ(app.frame->status().text(), QStringLiteral("Saved"));
    const auto index = app.store()->index();
    ASSERT_EQ(index.books.size(), 1);
    EXPECT_EQ(awaitTask(app.store()->loadBookMeta(index.books[0].id))->promise, QStringLiteral("kept"));
}

// A failed save shows the error panel on top, keeps the store dirty and posts a status; once the
// folder is back and the panel dismissed, the next flush writes the changed title.
TEST_F(FrameTest, AFailedSaveIsReportedAndRepeatedLater) {
    startOnLibrary();
    openNewBook(QStringLiteral("Dusk"));
    const std::shared_ptr<WorkspaceStore> store = app.store();
    const QString away = failASaveWithTheFolderMoved(*store);

    auto *panel = qobject_cast<ErrorPanel *>(app.frame->overlay().content());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(app.frame->overlay().isVisible());
    EXPECT_EQ(app.frame->overlay().look(), OverlayLayer::Look::Top);
    EXPECT_TRUE(hasLabel(panel, QStringLiteral("Could not save or read")));
    EXPECT_FALSE(app.frame->status().text().isEmpty());
    // Still dirty after the failure, so the later flush repeats the write rather than finding
    // nothing to do.
    EXPECT_TRUE(store->isDirty());

    ASSERT_TRUE(QDir().rename(away, app.root()));
    app.button(panel, QStringLiteral("OK"))->click();
    EXPECT_FALSE(app.frame->overlay().isVisible());
    awaitTask(store->flush());
    EXPECT_EQ(savedTitle(), QStringLiteral("Dawn"));
    EXPECT_EQ(app.frame->status().text(), QStringLiteral("Saved"));
}

// A later save that succeeds takes the error panel down without OK being pressed.
TEST_F(FrameTest, TheErrorPanelGoesWhenALaterSaveSucceeds) {
    startOnLibrary();
    openNewBook(QStringLiteral("Dusk"));
    const std::shared_ptr<WorkspaceStore> store = app.store();
    const QString away = failASaveWithTheFolderMoved(*store);
    auto *panel = qobject_cast<ErrorPanel *>(app.frame->overlay().content());
    ASSERT_NE(panel, nullptr);
    // The moved folder is named as such, with its remedy at hand.
    EXPECT_TRUE(hasLabel(panel, QStringLiteral("The workspace folder cannot be reached: it may have been moved, "
                                               "renamed or disconnected. Choose the folder again.")));
    EXPECT_NE(app.button(panel, QStringLiteral("Choose folder again…")), nullptr);

    ASSERT_TRUE(QDir().rename(away, app.root()));
    // Marked dirty again, so this flush has something to write and its success can clear the
    // panel.
    store->markDirty();
    awaitTask(store->flush());
    EXPECT_FALSE(app.frame->overlay().isVisible());
    EXPECT_EQ(app.frame->status().text(), QStringLiteral("Saved"));
}

// Closing the window writes what is marked; when the folder cannot take it, the writer is asked first.
TEST_F(FrameTest, ClosingWhileChangesCannotBeWrittenAsksBeforeQuitting) {
    startOnLibrary();
    openNewBook(QStringLiteral("Dusk"));
    const QString away = app.root() + QStringLiteral("-away");
    // The folder is moved away before closing, so the save on close cannot be written.
    ASSERT_TRUE(QDir().rename(app.root(), away));
    app.frame->bookView().openBook()->book.title = QStringLiteral("Dawn");
    app.store()->markDirty();

    // Closing starts the save; when it fails, the frame asks instead of quitting, and the window
    // stays open.
    app.window.close();
    QuitConfirmation *question = nullptr;
    // The assignment inside the condition keeps the confirmation found, for the Cancel click
    // below.
    ASSERT_TRUE(waitUntil([&] { return (question = qobject_cast<QuitConfirmation *>(app.frame->overlay().content())); }));
    EXPECT_TRUE(app.window.isVisible());
    EXPECT_TRUE(app.frame->overlay().isVisible());
    keepLook(app.window, QStringLiteral("close-confirmation"));

    // Cancel keeps the window open, hides the question, and leaves the changes marked for a later
    // save.
    app.button(question, QStringLiteral("Cancel"))->click();
    EXPECT_TRUE(app.window.isVisible());
    EXPECT_FALSE(app.frame->overlay().isVisible());
    EXPECT_TRUE(app.store()->isDirty());

    // With the folder back, closing saves and quits without a question.
    ASSERT_TRUE(QDir().rename(away, app.root()));
    // Closing again with the folder back saves and closes without a question; the stored title
    // proves the write.
    app.window.close();
    ASSERT_TRUE(waitUntil([&] { return !app.window.isVisible(); }));
    EXPECT_EQ(savedTitle(), QStringLiteral("Dawn"));
}

// Quit without saving closes the window at once, even though the changes could not be written.
TEST_F(FrameTest, QuittingWithoutSavingClosesTheWindow) {
    startOnLibrary();
    openNewBook(QStringLiteral("Dusk"));
    ASSERT_TRUE(QDir().rename(app.root(), app.root() + QStringLiteral("-away")));
    app.store()->markDirty();
    app.window.close();
    QuitConfirmation *question = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (question = qobject_cast<QuitConfirmation *>(app.frame->overlay().content())); }));
    app.button(question, QStringLiteral("Quit without saving"))->click();
    EXPECT_FALSE(app.window.isVisible());
    // The folder is put back at its own path, where its QTemporaryDir removes it when the harness
    // goes.
    ASSERT_TRUE(QDir().rename(app.root() + QStringLiteral("-away"), app.root()));
}

TEST_F(FrameTest, ChoosingTheFolderAgainRetriesTheSave) {
    startOnLibrary();
    openNewBook(QStringLiteral("Dusk"));
    const std::shared_ptr<WorkspaceStore> before = app.store();
    // The title is changed in memory only; the retried save below must write it.
    app.frame->bookView().openBook()->book.title = QStringLiteral("Dawn");

    // Not a storage error of its own, yet the browser's refusal names its remedy.
    app.frame->showError(errorReport(QStringLiteral("NotAllowedError: the folder refused")));
    auto *panel = qobject_cast<ErrorPanel *>(app.frame->overlay().content());
    ASSERT_NE(panel, nullptr);
    QAbstractButton *again = app.button(panel, QStringLiteral("Choose folder again…"));
    ASSERT_NE(again, nullptr);
    // The chooser has no answers, so the click counts as a cancel and the frame reopens the same
    // root.
    again->click(); // the chooser is cancelled: the same folder again
    ASSERT_TRUE(waitUntil([&] { return app.frame->status().text() == QStringLiteral("Access restored, save retried."); }));
    EXPECT_FALSE(app.frame->overlay().isVisible());
    // Reopening closes the old store and opens a new one on the same root, and the retried save
    // writes "Dawn".
    EXPECT_TRUE(before->isClosed());
    EXPECT_EQ(app.frame->storeKeeper().root(), app.root());
    EXPECT_EQ(savedTitle(), QStringLiteral("Dawn"));
}

TEST_F(FrameTest, ErrorTextsShowAsTypedAndOfferTheFolderOnlyWhenItHelps) {
    app.start();
    // The path and message carry markup and quotes: label and status must show them exactly as
    // given, and a plain PersistError offers no folder button.
    app.frame->showError(errorReport(PersistError(QStringLiteral("Book/<b>x</b>"), QStringLiteral("a & \"b\""))));
    auto *panel = qobject_cast<ErrorPanel *>(app.frame->overlay().content());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(hasLabel(panel, QStringLiteral("Book/<b>x</b>: a & \"b\"")));
    EXPECT_EQ(app.button(panel, QStringLiteral("Choose folder again…")), nullptr);
    EXPECT_EQ(app.frame->status().text(), QStringLiteral("Book/<b>x</b>: a & \"b\""));

    // A PersistError built with true as its fourth argument does make the panel offer the folder
    // again.
    app.frame->showError(errorReport(PersistError(QStringLiteral("x"), QStringLiteral("gone"), {}, true)));
    EXPECT_NE(app.button(app.frame->overlay().content(), QStringLiteral("Choose folder again…")), nullptr);
}

// A flow that changes a record and writes it while a timed save is under way (a sheet restored from the
// cut pile, say) is never followed by the save's older copy of that record.
TEST_F(FrameTest, ASaveUnderWayNeverWritesAnOlderSheetOrderOverTheNewOne) {
    startOnLibrary();
    openNewBook(QStringLiteral("Dusk"));
    const std::shared_ptr<WorkspaceStore> store = app.store();
    OpenBook *open = app.frame->bookView().openBook();
    const QString folder = open->book.folderName;
    // A sheet record stored on its own, standing for one restored from the cut pile.
    const SheetRecord restored = awaitTask(store->saveSheet(folder, newSheetRecord()));

    // Held, not awaited, so the order change below is made while the save is in flight; awaiting
    // it at the end lets the save write whatever it holds.
    QCoro::Task<void> save = app.frame->books().persist(); // under way, waiting on its first write
    open->order.unsorted.append(restored.id);
    const Placement newer = open->order;
    // The newer order goes straight to the store, then the save finishes; the reread order must
    // still hold the restored sheet, so the save's older copy did not land after it.
    awaitTask(store->saveOrder(folder, newer));
    awaitTask(std::move(save));

    const std::optional<OpenBook> reread = awaitTask(store->loadBook(open->book.id));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->order.unsorted, QStringList{restored.id});
}

} // namespace
} // namespace qf::test
