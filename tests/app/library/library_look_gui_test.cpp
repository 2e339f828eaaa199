// The library and the frame's panels as drawn. Set QUIREFOLD_LOOKS_DIR to keep the drawings as PNG files.
#include "app/frame_harness.h"

#include "app/library/folder_button.h"
#include "app/library/folder_card_view.h"
#include "app/library/folder_drawing.h"
#include "app/library/library_flows.h"
#include "app/library/library_screen.h"
#include "app/overlay_layer.h"
#include "theme/palette.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace qf::test {
namespace {

// Writes the drawing as a PNG named after the case only when QUIREFOLD_LOOKS_DIR is set and
// non-empty, creating that folder first; otherwise nothing is written and the test runs the same.
void keep(const QImage &image, const QString &name) {
    const QString folder = qEnvironmentVariable("QUIREFOLD_LOOKS_DIR");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    image.save(folder + u'/' + name + QStringLiteral(".png"));
}

// Draws one folder on a desk-coloured image grown by folderReach on every side, so whatever the
// painting spills past the folder's own width and height still lands on the image; the folder's
// origin sits at the reach's left and top.
QImage drawnFolder(const FolderLook &look) {
    const QMarginsF reach = folderReach();
    QImage image(QSize(int(folderWidth + reach.left() + reach.right()), int(folderHeight + reach.top() + reach.bottom())),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(theme::color(theme::Token::Desk));
    QPainter painter(&image);
    paintFolder(painter, {reach.left(), reach.top()}, look);
    return image;
}

// The front's colour low on the folder, clear of the label, the tie and the number.
QColor frontColour(const QImage &image) {
    const QMarginsF reach = folderReach();
    // With reach.left and reach.top as the folder's origin, this reads the pixel half the folder
    // width across and 40 above the folder's bottom edge.
    return image.pixelColor(int(reach.left() + folderWidth / 2), int(reach.top() + folderHeight - 40));
}

// Draws each of the four colours with the same title, number and flag, and checks every channel of
// the front against that colour's palette token.
TEST(FolderLook, EachColourShowsOnTheFront) {
    const std::pair<FolderColour, theme::Token> colours[] = {{FolderColour::Manila, theme::Token::FolderManila},
                                                             {FolderColour::Kraft, theme::Token::FolderKraft},
                                                             {FolderColour::Red, theme::Token::FolderRed},
                                                             {FolderColour::Green, theme::Token::FolderGreen}};
    for (const auto &[colour, token] : colours) {
        const QImage image = drawnFolder({colour, QStringLiteral("Dusk"), QStringLiteral("№ 1"), false});
        // The colour is streamed into each failure below, so a miss names the colour that drew
        // wrong.
        const QColor front = frontColour(image), wanted = theme::color(token);
        // Fibre, grain and sheen vary it a little.
        EXPECT_NEAR(front.red(), wanted.red(), 36) << int(colour);
        EXPECT_NEAR(front.green(), wanted.green(), 36) << int(colour);
        EXPECT_NEAR(front.blue(), wanted.blue(), 36) << int(colour);
    }
}

class LooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every case here begins on the remembered workspace, which the library test then fills
        // with its own books.
        app.startOnRememberedWorkspace();
    }

    FrameHarness app;
};

// Grabs the window at each step, checks that a shelved folder draws paler than a home folder of
// the same colour, then opens the folder menu, the new-book dialog and an error overlay so each
// can be kept as a drawing.
TEST_F(LooksTest, LibraryWithShelfMenuAndPanels) {
    // Taken before any book is created, so this drawing is the library with nothing in it.
    keep(app.window.grab().toImage(), QStringLiteral("library-empty"));
    const std::shared_ptr<WorkspaceStore> store = app.store();
    for (const QString &title : {QStringLiteral("The Salt Road"), QStringLiteral("Winter Letters"),
                                 QStringLiteral("Notes on a Very Long Title That Will Not Fit"), QStringLiteral("Dusk")})
        awaitTask(store->createBook(title));
    // A fifth book is created apart so its id can be shelved; the other four stay home, which the
    // counts below rely on.
    const QString shelved = awaitTask(store->createBook(QStringLiteral("Old Drafts"))).id;
    awaitTask(store->setShelved(shelved, true));
    awaitTask(app.frame->library().show());
    QTest::qWait(200); // the lift of the book in progress settles
    const QImage library = app.window.grab().toImage();
    keep(library, QStringLiteral("library-full"));
    // Scrolled to its maximum so the lower part of the library, where the shelf drawing expects
    // the shelf, is in view.
    app.frame->libraryScreen().verticalScrollBar()->setValue(app.frame->libraryScreen().verticalScrollBar()->maximum());
    keep(app.window.grab().toImage(), QStringLiteral("library-shelf"));

    // Shelved folders are paler than the home folders.
    QList<FolderCardView *> home, shelf;
    for (FolderCardView *card : app.frame->libraryScreen().widget()->findChildren<FolderCardView *>())
        (card->isShelved() ? shelf : home) << card;
    ASSERT_EQ(home.size(), 4);
    ASSERT_EQ(shelf.size(), 1);
    // Measures saturation on the card's own grab, at the folder rect's centre column and 30 above
    // its bottom, a spot on the front like the one frontColour reads.
    const auto saturationOf = [](FolderCardView *card) {
        const QImage drawn = card->folder()->grab().toImage();
        const QRectF folder = card->folder()->folderRect();
        return drawn.pixelColor(int(folder.center().x()), int(folder.bottom() - 30)).hsvSaturationF();
    };
    // Only home folders sharing the shelved folder's colour are compared, since the colours differ
    // in saturation by themselves; if none shares it, no comparison runs.
    for (FolderCardView *card : home)
        if (folderColour(card->bookId()) == folderColour(shelf[0]->bookId()))
            EXPECT_LT(saturationOf(shelf[0]), saturationOf(card));

    FolderButton *button = home[0]->folder();
    const QPoint at = button->folderRect().center().toPoint();
    // A mouse-reason context menu at the folder's centre, sent straight to the button so it is
    // handled before sendEvent returns and the menu can be asserted at once.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, button->mapToGlobal(at));
    QCoreApplication::sendEvent(button, &event);
    ASSERT_NE(app.frame->library().folderMenu(), nullptr);
    // A short wait lets the menu show before it is grabbed.
    QTest::qWait(50);
    keep(app.frame->library().folderMenu()->grab().toImage(), QStringLiteral("folder-menu"));
    app.frame->library().folderMenu()->close();

    app.frame->library().openNewBookDialog();
    keep(app.window.grab().toImage(), QStringLiteral("new-book-dialog"));
    // The error is shown while the new-book dialog is still open; the grab that follows is kept as
    // the error overlay.
    app.frame->showError(errorReport(PersistError(QStringLiteral("Dusk/.typewriter/project.json"),
                                                  QStringLiteral("No space left on device (os error 28)"), {}, true)));
    QTest::qWait(50);
    keep(app.window.grab().toImage(), QStringLiteral("error-overlay"));
}

// Uses its own harness started with start() rather than on the remembered workspace, so the frame
// comes up on the setup screen, as the last check asserts.
TEST(SetupLook, TheQuestionCard) {
    FrameHarness app;
    // Sized before start so the kept setup drawing is always 1280 by 800.
    app.window.resize(1280, 800);
    app.start();
    keep(app.window.grab().toImage(), QStringLiteral("setup"));
    EXPECT_EQ(app.frame->screen(), AppFrame::Screen::Setup);
}

} // namespace
} // namespace qf::test
