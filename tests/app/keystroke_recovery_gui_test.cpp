// A run that stops between two saves loses no keystroke: the next opening of the book replays it.
#include "frame_harness.h"

#include "app/book_flows.h"
#include "app/typewriter_screen_view.h"
#include "book/book_spaces.h"
#include "storage/keystroke_journal.h"
#include "typewriter/machine_panel_top.h"
#include "typewriter/typewriter_screen.h"
#include "typewriter/typing_loop.h"
#include "typewriter/visit_flows.h"

#include <gtest/gtest.h>

namespace qf::test {
namespace {

// Reaches the typing screen through a static cast of the frame's typewriter view, so it relies on
// that view being a TypewriterScreenView.
TypewriterScreen &typewriterOf(FrameHarness &app) {
    return static_cast<TypewriterScreenView &>(app.frame->typewriter()).screen();
}

// Loads the sheet straight from the store and returns its text trimmed. An empty string stands
// both for a sheet with no record yet and for a blank one, which is what the check that no save
// came in between relies on.
QString sheetTextIn(FrameHarness &app, const QString &folder, const QString &sheetId) {
    const std::optional<SheetRecord> record = awaitTask(app.store()->loadSheet(folder, sheetId));
    return record ? sheetText(record->sheet).trimmed() : QString();
}

// Runs once for each opening target given at the instantiation below; GetParam() picks where the
// recovered book opens.
class KeystrokeRecovery : public testing::TestWithParam<BookTarget> {};

// The frame goes without a save, as at a kill: what the journal holds is all that is left of the typing.
// The writer is told on the screen the book opens on, and the next save's "Saved" leaves the message up.
TEST_P(KeystrokeRecovery, TypingARunLeftUnsavedIsOnTheSheetAtTheNextOpeningAndTheWriterIsTold) {
    // Held in a unique_ptr so reset() can end this run midway. Its folders are told not to remove
    // themselves, so the workspace and data home survive that end; they are removed by hand at the
    // close.
    auto stopped = std::make_unique<FrameHarness>(programParts());
    stopped->workspace.setAutoRemove(false);
    stopped->dataHome.setAutoRemove(false);
    const QString dataHome = stopped->dataHome.path();
    stopped->startOnRememberedWorkspace();
    const QString root = stopped->root();
    const QString journalFolder = appDataFolder() + QStringLiteral("/journal");
    const Book book = awaitTask(stopped->store()->createBook(QStringLiteral("Dusk")));
    ASSERT_TRUE(awaitTask(stopped->frame->books().openBook(book.id, BookTarget::atTypewriter())));
    const QString live = typewriterOf(*stopped).visits().session()->liveSheetId;
    for (const QChar c : QStringLiteral("Night fell")) typewriterOf(*stopped).typingLoop().typeCharacter(QString(c), 1000);
    ASSERT_EQ(sheetTextIn(*stopped, book.folderName, live), QString()) << "no save came in between";
    // Once the harness is gone, the journal is moved beside the workspace root. It is then moved
    // into the folder that appDataFolder() names once the next harness exists, so the second run
    // finds what the first journaled.
    const QString keptJournal = root + QStringLiteral("-journal");
    stopped.reset();
    ASSERT_TRUE(QDir().rename(journalFolder, keptJournal));

    FrameHarness next(programParts());
    QDir().mkpath(appDataFolder());
    ASSERT_TRUE(QDir().rename(keptJournal, appDataFolder() + QStringLiteral("/journal")));
    next.rememberWorkspace(root);
    next.start();
    QStringList told;
    // Collects every status message from before the opening, so the recovery notice is caught
    // whichever screen posts it.
    QObject::connect(&next.frame->status(), &StatusLine::posted, [&told](const QString &text) { told << text; });
    ASSERT_TRUE(awaitTask(next.frame->books().openBook(book.id, GetParam())));

    EXPECT_EQ(sheetTextIn(next, book.folderName, live), QStringLiteral("Night fell"));
    const QString recovered = QStringLiteral("Recovered 9 characters typed before the program stopped.");
    // Exactly one recovery message is expected, not one per screen or per replay.
    EXPECT_EQ(told.filter(QStringLiteral("Recovered")), QStringList{recovered});
    // A later save notice must leave the recovery text in place on the status line and, at the
    // machine, on its top panel.
    next.frame->noteSaved();
    EXPECT_EQ(next.frame->status().text(), recovered);
    if (GetParam().typewriter) EXPECT_EQ(typewriterOf(next).topPanel().status(), recovered);
    // Once the replay is saved, the journal entry for that sheet must be gone.
    EXPECT_FALSE(QFile::exists(appDataFolder() + QStringLiteral("/journal/") + book.id + u'/' + live));
    QDir(root).removeRecursively();
    QDir(dataHome).removeRecursively();
}

// Names the two cases from the target's typewriter flag, giving OnTheTitlePage and
// AtTheTypewriter.
INSTANTIATE_TEST_SUITE_P(Opening, KeystrokeRecovery,
                         testing::Values(BookTarget::inSpace(spaceTitlePage), BookTarget::atTypewriter()),
                         [](const auto &info) { return info.param.typewriter ? "AtTheTypewriter" : "OnTheTitlePage"; });

} // namespace
} // namespace qf::test
