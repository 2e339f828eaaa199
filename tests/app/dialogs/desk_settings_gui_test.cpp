// The desk settings, the about box and the maker's badge, driven through the frame.
#include "app/frame_harness.h"
#include "app/keep_look.h"

#include "app/book_flows.h"
#include "app/dialogs/about_box.h"
#include "app/dialogs/desk_settings.h"
#include "app/dialogs/path_line.h"
#include "app/library/library_screen.h"
#include "app/library/maker_badge.h"
#include "app/overlay_layer.h"

#include "model/machine/sheet.h"
#include "storage/sheet_record.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QDesktopServices>
#include <QUrl>
#include <gtest/gtest.h>

namespace qf::test {
namespace {

using Screen = AppFrame::Screen;

// Drives the desk settings through a whole frame; each test chooses whether workspace settings are
// remembered before it starts.
class DeskSettingsTest : public ::testing::Test {
protected:
    // One fixed window size, so that every test and kept look draws at that size.
    void SetUp() override { app.window.resize(1280, 800); }

    // Remembers the root before starting, so the frame opens straight on the library.
    void startOn(const QString &root) {
        app.rememberWorkspace(root);
        app.start();
        ASSERT_EQ(app.frame->screen(), Screen::Library);
    }

    // Null when the overlay holds anything other than a settings box.
    DeskSettingsBox *openSettings() {
        app.frame->openDeskSettings();
        return qobject_cast<DeskSettingsBox *>(app.frame->overlay().content());
    }

    void openNewBook(const QString &title) {
        const Book book = awaitTask(app.store()->createBook(title));
        // The book opens in the material space, so each test starts with an open book.
        ASSERT_TRUE(awaitTask(app.frame->books().openBook(book.id, BookTarget::inSpace(QStringLiteral("material")))));
    }

    FrameHarness app;
};

TEST_F(DeskSettingsTest, FromTheLibraryTheArchiveIsOffAndThePathShowsAsTyped) {
    // A folder name with an ampersand and markup, so the path line must show the text as typed and
    // not render it.
    const QString root = app.root() + QStringLiteral("/Fish & <b>chips</b>");
    ASSERT_TRUE(QDir().mkpath(root));
    startOn(root);
    DeskSettingsBox *box = openSettings();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->pathLine()->text(), root);
    // No book is open, so there is nothing to archive and no hint of a copy.
    EXPECT_FALSE(box->archiveButton()->isEnabled());
    EXPECT_TRUE(box->archiveHint()->isHidden());
    EXPECT_FALSE(box->exportBox()->isChecked());
    keepLook(app.window, QStringLiteral("desk-settings"));

    app.button(box, QStringLiteral("Close"))->click();
    EXPECT_FALSE(app.frame->overlay().isVisible());
}

// No answer is queued in the chooser, so the one request finds none and the change is dropped;
// store, book, settings and box must stay as they were.
TEST_F(DeskSettingsTest, ChangeCancelledLeavesEverythingAsItWas) {
    startOn(app.root());
    openNewBook(QStringLiteral("Dawn"));
    const std::shared_ptr<WorkspaceStore> store = app.frame->storeKeeper().current();
    const QString settings = app.storedSettings();
    DeskSettingsBox *box = openSettings();
    app.button(box, QStringLiteral("Change…"))->click();
    ASSERT_TRUE(waitUntil([&] { return app.chooser.requests.size() == 1; }));
    // A short wait, so that a switch arriving late would show up before the checks.
    QTest::qWait(50);
    EXPECT_EQ(app.frame->storeKeeper().root(), app.root());
    EXPECT_EQ(app.frame->storeKeeper().current(), store);
    ASSERT_NE(app.frame->bookView().openBook(), nullptr);
    EXPECT_EQ(app.frame->bookView().openBook()->book.title, QStringLiteral("Dawn"));
    EXPECT_EQ(app.storedSettings(), settings);
    EXPECT_EQ(app.frame->overlay().content(), box);
}

TEST_F(DeskSettingsTest, ChangeToANewFolderKeepsTheOtherSettingsAndShowsItsLibrary) {
    // Settings are written by hand with the export flag and a theme, so the test can see that both
    // outlive the change of root.
    QDir().mkpath(appDataFolder());
    QFile stored(appDataFolder() + QStringLiteral("/workspace.json"));
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    stored.write(QStringLiteral(R"({"rootPath":"%1","gitMarkdownExport":true,"theme":"dusk"})").arg(app.root()).toUtf8());
    stored.close();
    app.start();
    openNewBook(QStringLiteral("Dawn"));
    const QString bookId = app.frame->bookView().openBook()->book.id;
    // Changed in memory only; the later read from disk shows that the switch wrote the open book
    // before letting the old store go.
    app.frame->bookView().openBook()->book.promise = QStringLiteral("kept");
    const std::shared_ptr<WorkspaceStore> before = app.frame->storeKeeper().current();

    QTemporaryDir other;
    // The chooser's queued answer is the other folder, so the change goes through.
    app.chooser.answers << QStringList{other.path()};
    app.button(openSettings(), QStringLiteral("Change…"))->click();
    // Root, screen and store change separately, so the wait holds until all three have changed.
    ASSERT_TRUE(waitUntil([&] {
        return app.frame->storeKeeper().root() == other.path() && app.frame->screen() == Screen::Library &&
               app.frame->storeKeeper().current();
    }));
    EXPECT_NE(app.frame->storeKeeper().current(), before);
    EXPECT_EQ(app.frame->bookView().openBook(), nullptr);
    EXPECT_FALSE(app.frame->overlay().isVisible());
    // The new folder becomes a workspace with its own library file.
    EXPECT_TRUE(QFile::exists(other.path() + QStringLiteral("/library.json")));
    const QString settings = app.storedSettings();
    EXPECT_TRUE(settings.contains(QStringLiteral("\"rootPath\":\"%1\"").arg(other.path()))) << settings.toStdString();
    EXPECT_TRUE(settings.contains(QStringLiteral("\"gitMarkdownExport\":true"))) << settings.toStdString();
    EXPECT_TRUE(settings.contains(QStringLiteral("\"theme\":\"dusk\""))) << settings.toStdString();

    // What was typed into the book since the last timed save went to disk before the store was let go.
    const auto reopened = awaitTask(WorkspaceStore::open(app.root(), app.frame->worker(), [](const StorageError &) {}));
    const std::optional<Book> saved = awaitTask(reopened->loadBookMeta(bookId));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->promise, QStringLiteral("kept"));
    // Closed, so the temporary folder can be removed.
    reopened->close();
}

// With nothing remembered, the root is set on the store keeper alone; the flag reaches the store,
// but no settings file is written even after a wait.
TEST_F(DeskSettingsTest, TheSwitchWithoutStoredSettingsSetsOnlyTheStore) {
    app.start(); // nothing remembered: the setup screen
    app.frame->storeKeeper().setRoot(app.root());
    const std::shared_ptr<WorkspaceStore> store = app.store();
    DeskSettingsBox *box = openSettings();
    box->exportBox()->click();
    EXPECT_TRUE(store->gitMarkdownExport());
    QTest::qWait(100);
    EXPECT_TRUE(app.storedSettings().isEmpty());
}

// Each click flips the flag on the store at once, and the saved settings follow, keeping the root
// alongside it.
TEST_F(DeskSettingsTest, TheSwitchWithStoredSettingsSavesTheFlagAndKeepsTheRoot) {
    startOn(app.root());
    DeskSettingsBox *box = openSettings();
    box->exportBox()->click();
    EXPECT_TRUE(app.frame->storeKeeper().current()->gitMarkdownExport());
    ASSERT_TRUE(waitUntil([&] { return app.storedSettings().contains(QStringLiteral("\"gitMarkdownExport\":true")); }));
    EXPECT_TRUE(app.storedSettings().contains(app.root()));
    box->exportBox()->click();
    EXPECT_FALSE(app.frame->storeKeeper().current()->gitMarkdownExport());
    EXPECT_TRUE(waitUntil([&] { return app.storedSettings().contains(QStringLiteral("\"gitMarkdownExport\":false")); }));
}

TEST_F(DeskSettingsTest, ArchivingShowsWhereTheCopyIs) {
    startOn(app.root());
    openNewBook(QStringLiteral("Dawn"));
    DeskSettingsBox *box = openSettings();
    ASSERT_TRUE(box->archiveButton()->isEnabled());
    box->archiveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !box->archiveHint()->isHidden(); }));
    const QString hint = box->archiveHint()->text();
    ASSERT_TRUE(hint.startsWith(QStringLiteral("Copy: "))) << hint.toStdString();
    // Drops the six characters of "Copy: ", leaving the copy's path, which may be relative to the
    // root; both forms are tried.
    const QString copy = hint.mid(6);
    EXPECT_TRUE(QFileInfo::exists(QDir::isAbsolutePath(copy) ? copy : app.root() + u'/' + copy)) << copy.toStdString();
}

TEST_F(DeskSettingsTest, TheAuthorIsShownOnceReadAndKeptWhenTheFieldsAreLeft) {
    QDir().mkpath(appDataFolder());
    QFile stored(appDataFolder() + QStringLiteral("/workspace.json"));
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    // Author fields written by hand, so the box must read them when it opens.
    stored.write(QStringLiteral(R"({"rootPath":"%1","authorName":"Jane Doe","authorContact":"1 Quay Street"})")
                     .arg(app.root())
                     .toUtf8());
    stored.close();
    app.start();
    DeskSettingsBox *box = openSettings();
    // The fields stay disabled until the settings have been read.
    ASSERT_TRUE(waitUntil([&] { return box->authorName()->isEnabled(); }));
    EXPECT_EQ(box->authorName()->text(), QStringLiteral("Jane Doe"));
    EXPECT_EQ(box->authorContact()->toPlainText(), QStringLiteral("1 Quay Street"));
    keepLook(app.window, QStringLiteral("desk-settings-author"));

    // The name is kept once its field is left; the contact when the box goes.
    box->authorName()->setText(QStringLiteral("  Jane van Doe "));
    // Emitted by hand, since no focus change happens here to end the edit.
    emit box->authorName()->editingFinished();
    ASSERT_TRUE(waitUntil([&] { return app.storedSettings().contains(QStringLiteral("\"authorName\":\"Jane van Doe\"")); }));
    box->authorContact()->setPlainText(QStringLiteral("1 Quay Street\nPorthleven"));
    // The contact is saved when the box closes, with its line break escaped as \n in the JSON.
    app.button(box, QStringLiteral("Close"))->click();
    ASSERT_TRUE(waitUntil([&] {
        return app.storedSettings().contains(QStringLiteral("\"authorContact\":\"1 Quay Street\\nPorthleven\""));
    })) << app.storedSettings().toStdString();
    EXPECT_TRUE(app.storedSettings().contains(app.root()));

    // A second box reads both fields back from the saved settings.
    DeskSettingsBox *again = openSettings();
    ASSERT_TRUE(waitUntil([&] { return again->authorName()->isEnabled(); }));
    EXPECT_EQ(again->authorName()->text(), QStringLiteral("Jane van Doe"));
    EXPECT_EQ(again->authorContact()->toPlainText(), QStringLiteral("1 Quay Street\nPorthleven"));
}

TEST_F(DeskSettingsTest, ANameLeftForTheSwitchStaysBesideTheSwitch) {
    startOn(app.root());
    DeskSettingsBox *box = openSettings();
    ASSERT_TRUE(waitUntil([&] { return box->authorName()->isEnabled(); }));
    box->authorName()->setText(QStringLiteral("Anna"));
    emit box->authorName()->editingFinished();
    // The switch is clicked while the name is still being written; both values must end up saved,
    // with neither write dropping the other.
    box->exportBox()->click(); // before the name's write has ended
    ASSERT_TRUE(waitUntil([&] {
        const QString settings = app.storedSettings();
        return settings.contains(QStringLiteral("\"gitMarkdownExport\":true")) &&
               settings.contains(QStringLiteral("\"authorName\":\"Anna\""));
    })) << app.storedSettings().toStdString();
}

// Catches the addresses the desktop would open.
class AddressCatcher : public QObject {
    Q_OBJECT
public:
    // Every address handed to the catcher, in order of arrival.
    QList<QUrl> opened;
public slots:
    // Named "open" because setUrlHandler finds the slot by that name.
    void open(const QUrl &url) { opened << url; }
};

TEST_F(DeskSettingsTest, AboutBoxAndLibraryBadgeOpenTheMakersSite) {
    AddressCatcher catcher;
    // Addresses using https go to the catcher instead of the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    startOn(app.root());
    app.frame->openAboutBox();
    auto *about = qobject_cast<AboutBox *>(app.frame->overlay().content());
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(hasLabel(about, QStringLiteral("quirefold")));
    EXPECT_TRUE(hasLabel(about, QStringLiteral("A typewriter for the novel.")));
    keepLook(app.window, QStringLiteral("about-box"));

    // Two badges on one screen: the about box's and the library's.
    const QList<MakerBadge *> badges = app.window.findChildren<MakerBadge *>();
    // The about box lies over the library, so both badges exist at once.
    ASSERT_EQ(badges.size(), 2);
    for (MakerBadge *badge : badges) {
        const QImage drawn = badge->grab().toImage();
        // Each badge must draw at exactly the height it asks for.
        EXPECT_EQ(drawn.height(), badge->sizeHint().height());
        QTest::mouseClick(badge, Qt::LeftButton, {}, badge->rect().center());
    }
    // Unset before the checks, so that a failed assertion cannot leave the handler in place for
    // later tests.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.opened.size(), 2);
    // Both clicks must lead to the same host.
    for (const QUrl &url : catcher.opened) EXPECT_EQ(url.host(), QStringLiteral("tallowmere.com"));

    app.button(about, QStringLiteral("Close"))->click();
    EXPECT_FALSE(app.frame->overlay().isVisible());
}

// The whole road: the author from the desk settings on the title page of a DOCX offered through the save
// dialog under the book's title.
TEST(ManuscriptExportThroughTheFrame, NamesTheAuthorAndSavesUnderTheBooksTitle) {
    FrameHarness app{programParts()};
    app.window.resize(1280, 800);
    QDir().mkpath(appDataFolder());
    QFile stored(appDataFolder() + QStringLiteral("/workspace.json"));
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    // The author's name and contact are set in the settings so that they can be found on the title
    // page.
    stored.write(QStringLiteral(R"({"rootPath":"%1","authorName":"Jane van Doe","authorContact":"jane@example.org"})")
                     .arg(app.root())
                     .toUtf8());
    stored.close();
    app.start();
    const std::shared_ptr<WorkspaceStore> store = app.store();
    const Book book = awaitTask(store->createBook(QStringLiteral("Tides")));
    SheetRecord sheet = newSheetRecord();
    const QString line = QStringLiteral("     The tide came in.");
    // Row 6 from column 10 on; spaces are skipped, so the five leading blanks leave "The" starting
    // at column 15 with nothing imprinted before it.
    for (int col = 0; col < line.size(); ++col)
        if (line[col] != u' ') sheet.sheet.imprint(6, 10 + col, {line.mid(col, 1), 0.7, 0, 0, 0, 0.9});
    awaitTask(store->saveSheet(book.folderName, sheet));
    // One scene, c1, for the sheet to be placed in.
    awaitTask(store->saveStructure(book.folderName, {{"c1", QString(kindScene), "Arrival", {}, {}, std::nullopt, 0}}));
    Placement order;
    // The sheet placed in c1, so the export finds it in the book's order.
    order.listOf("c1").append(sheet.id);
    awaitTask(store->saveOrder(book.folderName, order));
    // The bound space is where the export button lives.
    ASSERT_TRUE(awaitTask(app.frame->books().openBook(book.id, BookTarget::inSpace(spaceBound))));

    QAbstractButton *exportDocx = app.button(&app.window, QStringLiteral("Export DOCX"));
    ASSERT_NE(exportDocx, nullptr);
    exportDocx->click();
    QFileDialog *dialog = nullptr;
    // Up to 30 seconds for the save dialog to appear.
    ASSERT_TRUE(waitUntil([&] { return (dialog = app.frame->findChild<QFileDialog *>()) != nullptr; }, 30000));
    // The proposed file name is the book's title with a .docx extension.
    EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(QStringLiteral("/Tides.docx")))
        << dialog->selectedFiles().value(0).toStdString();
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("Tides.docx"));
    // The export follows the dialog's fileSelected signal, so emitting it with a temporary path
    // saves the file there; rejecting only closes the dialog.
    emit dialog->fileSelected(path);
    dialog->reject();

    QProcess python;
    // Python's zipfile reads word/document.xml out of the DOCX and prints it, so the test needs
    // python3 at that path.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).read('word/document.xml').decode())"),
                  path});
    ASSERT_TRUE(python.waitForFinished(60000));
    const QString document = QString::fromUtf8(python.readAllStandardOutput());
    // Each text is matched between > and < as the whole content of an element; the line's leading
    // blanks do not appear in it.
    for (const QString &shown : {QStringLiteral(">Jane van Doe<"), QStringLiteral(">jane@example.org<"),
                                 QStringLiteral(">by Jane van Doe<"), QStringLiteral(">The tide came in.<")})
        EXPECT_TRUE(document.contains(shown)) << shown.toStdString();
}

} // namespace
} // namespace qf::test

#include "desk_settings_gui_test.moc"
