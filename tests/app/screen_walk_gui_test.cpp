// Every screen a writer reaches, at the smallest window and at a large one: no text is cut off and no
// two texts lie over each other.
#include "frame_harness.h"
#include "keep_look.h"

#include "app/book_flows.h"
#include "app/dialogs/title_dialog.h"
#include "app/library/library_flows.h"
#include "app/overlay_layer.h"
#include "app/search/search_overlay.h"
#include "app/typewriter_screen_view.h"
#include "book/book_screen.h"
#include "book/space_rail.h"
#include "model/desk/desk_items.h"
#include "storage/sheet_record.h"
#include "storage/text_import_pages.h"
#include "typewriter/machine_panels.h"
#include "typewriter/machine_panel_top.h"
#include "typewriter/typewriter_screen.h"
#include "typewriter/typing_loop.h"

#include <gtest/gtest.h>

namespace qf::test {
namespace {

using Screen = AppFrame::Screen;

const QString storyTitle = QStringLiteral("The Lighthouse Keeper's Daughter");

// Runs once per window size. SetUp resizes the window before the workspace starts and waits until
// the window reports that size.
class ScreenWalkTest : public ::testing::TestWithParam<QSize> {
protected:
    void SetUp() override {
        app.window.resize(GetParam());
        app.startOnRememberedWorkspace();
        ASSERT_EQ(app.frame->screen(), Screen::Library);
        makeStory();
        awaitTask(app.frame->showLibrary());
        ASSERT_TRUE(waitUntil([&] { return app.window.size() == GetParam(); }));
    }

    // A story over two sheets in a chapter, a sheet not yet sorted, a card and a paper on the desk.
    void makeStory() {
        std::shared_ptr<WorkspaceStore> store = app.store();
        Book book = awaitTask(store->createBook(storyTitle));
        // The loaded book is only checked for being there.
        std::optional<OpenBook> open = awaitTask(store->loadBook(book.id));
        ASSERT_TRUE(open);
        const QString folder = book.folderName;
        // Saves a new sheet holding the text and returns its id.
        const auto sheet = [&](const QString &text) {
            SheetRecord record = newSheetRecord();
            record.sheet = textToSheet(text).sheet;
            return awaitTask(store->saveSheet(folder, record)).id;
        };
        StructureItem part{QStringLiteral("part"), QString(kindPart), QStringLiteral("The Shore"), {}, {}, {}, 0};
        StructureItem chapter{QStringLiteral("chapter"), QString(kindScene), QStringLiteral("Arrival in October"), {}, {},
                              QStringLiteral("part"), 1};
        awaitTask(store->saveStructure(folder, {part, chapter}));
        Placement order;
        order.listOf(QStringLiteral("chapter")) = {
            sheet(QStringLiteral("The keeper came down the stairs in October. The lamp was cold, and the note he "
                                 "had left on the table was gone.\n\nShe read it twice.")),
            sheet(QStringLiteral("The boat did not come that week, nor the next."))};
        order.unsorted = {sheet(QStringLiteral("A line about the gulls, not sorted yet."))};
        awaitTask(store->saveOrder(folder, order));
        Desk desk;
        DeskItem card = newSticker({22, 23});
        card.text = QStringLiteral("Who lit the lamp?");
        // The paper refers to the unsorted sheet by its id.
        desk.items = {card, newPaper({312, 25}, order.unsorted.first())};
        awaitTask(store->saveDesk(folder, desk));
        bookId = book.id;
    }

    // What is cut off or lies over other text on the window now, each line naming the place.
    void look(const QString &place) {
        // Waits and processes events so layout settles before measuring. Each problem starts with
        // size and place, for example "900x600 library: cut off: ".
        QTest::qWait(50);
        QCoreApplication::processEvents();
        const QString where = QStringLiteral("%1x%2 %3: ").arg(GetParam().width()).arg(GetParam().height()).arg(place);
        for (const QString &text : clippedTexts(&app.window)) problems << where + QStringLiteral("cut off: ") + text;
        for (const QString &pair : overlappingTexts(&app.window)) problems << where + QStringLiteral("overlap: ") + pair;
        keepLook(app.window, QStringLiteral("walk-%1x%2-%3").arg(GetParam().width()).arg(GetParam().height()).arg(place));
    }

    BookScreen *bookScreen() const { return static_cast<BookScreen *>(app.frame->bookView().widget()); }

    // The first rail item whose text starts with the label, or null.
    RailItem *railItem(const QString &label) const {
        for (RailItem *item : bookScreen()->findChildren<RailItem *>())
            if (item->text().startsWith(label)) return item;
        return nullptr;
    }

    TypewriterScreen &typewriter() const {
        return static_cast<TypewriterScreenView &>(app.frame->typewriter()).screen();
    }

    FrameHarness app{programParts()};
    QString bookId;
    QStringList problems;
};

// Gathers problems from every screen and fails once at the end with all of them listed, instead of
// stopping at the first.
TEST_P(ScreenWalkTest, NoTextIsCutOffOrCoveredOnAnyScreen) {
    look(QStringLiteral("library"));

    app.key(Qt::Key_N, Qt::ControlModifier);
    TitleDialog *newBook = nullptr;
    // The assignment inside the lambda keeps the dialog for the steps after.
    ASSERT_TRUE(waitUntil([&] { return (newBook = qobject_cast<TitleDialog *>(app.frame->overlay().content())); }));
    look(QStringLiteral("new-book"));
    app.button(newBook, QStringLiteral("Cancel"))->click();
    ASSERT_TRUE(waitUntil([&] { return !app.frame->overlay().isVisible(); }));

    ASSERT_TRUE(awaitTask(app.frame->books().openBook(bookId, BookTarget::inSpace(spaceTitlePage))));
    for (const QString &label : {QStringLiteral("Title page"), QStringLiteral("Desk"), QStringLiteral("Journal"),
                                 QStringLiteral("Unsorted"), QStringLiteral("Structure"), QStringLiteral("Bound"),
                                 QStringLiteral("Cut")}) {
        RailItem *item = railItem(label);
        ASSERT_NE(item, nullptr) << label.toStdString();
        QTest::mouseClick(item, Qt::LeftButton);
        QTest::qWait(300); // previews and pages arrive
        // A label such as "Title page" becomes the place "title-page".
        look(label.toLower().replace(u' ', u'-'));
    }

    awaitTask(app.frame->books().typeAtLastPlace());
    ASSERT_EQ(app.frame->screen(), Screen::Typewriter);
    for (const QChar c : QStringLiteral("Seven words are typed on this sheet."))
        typewriter().typingLoop().typeCharacter(QString(c), 1000);
    typewriter().panels().openTopPanel();
    ASSERT_TRUE(waitUntil([&] { return typewriter().topPanel().isShown(); }));
    // Waits for the panel's fade-in to finish before measuring.
    QTest::qWait(FadingPanel::showMs + 100);
    look(QStringLiteral("typewriter"));

    app.frame->openSearch();
    SearchBox *search = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (search = qobject_cast<SearchBox *>(app.frame->overlay().content())); }));
    QTest::keyClicks(search->field(), QStringLiteral("the"));
    ASSERT_TRUE(waitUntil([&] { return search->rowCount() > 0; }));
    look(QStringLiteral("search"));

    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// Names the two runs "900x600" and "1920x1080".
INSTANTIATE_TEST_SUITE_P(SmallestAndLargeWindow, ScreenWalkTest, ::testing::Values(QSize(900, 600), QSize(1920, 1080)),
                         [](const auto &info) {
                             return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString();
                         });

} // namespace
} // namespace qf::test
