/*
 * GUI tests of CutSpace shown on its own inside a DeskSurface window. An empty pile shows
 * "Empty.", a sticker becomes a card and sheets cut together become one stacked SheetView.
 * Double-click, Enter and the menu's single Restore entry each ask onRestoreCuts for the whole
 * entry, and the fixture records each request in restored as ids joined by '+'. draw replaces the
 * space from a list of records, and dragging an object leaves its position unchanged.
 */
#include "book/objects/sheet_menu.h"
#include "book/objects/sheet_view.h"
#include "book/unsorted/cut_space.h"

#include "app/keep_look.h"
#include "shell/builtin_fonts.h"
#include "storage/text_import_pages.h"
#include "support/qt_print.h"
#include "theme/application_look.h"
#include "theme/desk_surface.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace qf::test {
namespace {

// The cut pile on its own, with the restores it asks for recorded.
class CutSpaceTest : public ::testing::Test {
protected:
    // Fonts and the application look are set once for the suite, before any drawing positions are
    // measured or pictures kept.
    static void SetUpTestSuite() {
        registerBuiltinFonts();
        theme::applyApplicationLook(*qApp);
    }

    theme::DeskSurface window;
    QStringList restored;
    CutSpace *space = nullptr;

    void SetUp() override {
        window.resize(900, 600);
        // The window owns this layout; each drawn space is added to it.
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        window.show();
        // Waits until the window is on screen before any test draws into it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override {
        // A sheet menu left open by a test is closed so it does not carry into the next.
        if (QMenu *menu = openedSheetMenu()) menu->close();
    }

    void draw(const QList<CutRecord> &records) {
        // Each draw replaces the previous space; the first call deletes null.
        delete space;
        BookCallbacks callbacks;
        callbacks.onRestoreCuts = [this](const QStringList &ids) { restored.append(ids.join('+')); };
        space = new CutSpace(records, callbacks);
        window.layout()->addWidget(space);
        QCoreApplication::processEvents();
    }

    static CutRecord sheetCut(const QString &id, qint64 at, const QString &text) {
        SheetRecord sheet = newSheetRecord();
        sheet.id = "sheet-" + id;
        // The sheet's content is built from the given text.
        sheet.sheet = textToSheet(text).sheet;
        return {id, QString(originStructure), at, sheet};
    }

    static CutRecord stickerCut(const QString &id, qint64 at, const QString &text) {
        DeskItem item;
        item.id = "item-" + id;
        item.kind = QString(kindSticker);
        item.text = text;
        return {id, QString(originDesk), at, item};
    }

    static QStringList menuEntries() {
        QStringList entries;
        // With no menu open the list is empty.
        if (QMenu *menu = openedSheetMenu())
            for (QAction *action : menu->actions()) entries.append(action->text());
        return entries;
    }
};

TEST_F(CutSpaceTest, NothingCutShowsEmpty) {
    draw({});
    EXPECT_TRUE(space->objects().isEmpty());
    QStringList texts;
    for (QLabel *label : space->findChildren<QLabel *>()) texts.append(label->text());
    EXPECT_EQ(texts, QStringList{"Empty."});
    keepLook(window, QStringLiteral("cut-empty"));
}

TEST_F(CutSpaceTest, StickersAreCardsAndSheetsCutTogetherAPileEachRestoredWhole) {
    draw({sheetCut("a", 5, "A quay at night.\nLamps."), sheetCut("b", 5, "The second."), sheetCut("c", 5, ""),
          stickerCut("s", 9, "Ask about the ferry\nand the fare"), sheetCut("lone", 1, "Alone.")});
    // The sticker at 9, the pile a+b+c at 5 and the lone sheet at 1 give three objects, newest
    // first.
    ASSERT_EQ(space->objects().size(), 3);
    auto *card = qobject_cast<CutCard *>(space->objects()[0]);
    auto *pile = qobject_cast<SheetView *>(space->objects()[1]);
    auto *lone = qobject_cast<SheetView *>(space->objects()[2]);
    ASSERT_TRUE(card && pile && lone);

    EXPECT_EQ(card->accessibleName(), "Card");
    // The card is described by the first line of the sticker's text.
    EXPECT_EQ(card->accessibleDescription(), "Ask about the ferry");
    EXPECT_EQ(pile->accessibleName(), "Stack of 3 sheets");
    EXPECT_EQ(pile->sheetIds(), QStringList({"sheet-a", "sheet-b", "sheet-c"}));
    EXPECT_EQ(pile->previewText(0), "A quay at night.\nLamps."); // the typed margin is left out
    // A sheet with empty text previews as "Blank sheet".
    EXPECT_EQ(pile->previewText(2), "Blank sheet");
    EXPECT_EQ(lone->accessibleName(), "Sheet");
    EXPECT_EQ(card->drawingPosition(), QPointF(22, 23));
    EXPECT_EQ(pile->drawingPosition(), QPointF(167, 24));
    keepLook(window, QStringLiteral("cut-pile-with-card"));

    // Double-click, Enter and the menu each restore the whole entry; the menu offers nothing else.
    QTest::mouseDClick(pile, Qt::LeftButton, {}, QPoint(TiltedObject::room + 40, TiltedObject::room + 60));
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card, Qt::Key_Return);
    // Shift+F10 opens the sheet menu for the lone sheet.
    QTest::keyClick(lone, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(menuEntries(), QStringList{"Restore"});
    openedSheetMenu()->actions().first()->trigger();
    // One restore for each action, in the order they were made, each naming its whole entry.
    EXPECT_EQ(restored, QStringList({"a+b+c", "s", "lone"}));
}

TEST_F(CutSpaceTest, NothingOnThePileMoves) {
    draw({sheetCut("a", 5, "Still.")});
    SheetView *sheet = qobject_cast<SheetView *>(space->objects().first());
    const QPointF before = sheet->drawingPosition();
    // A grip inside the drawing, past the tilted object's room.
    const QPoint grip(TiltedObject::room + 40, TiltedObject::room + 60);
    QTest::mousePress(sheet, Qt::LeftButton, {}, grip);
    QTest::mouseMove(sheet, grip + QPoint(80, 80));
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, grip + QPoint(80, 80));
    // After an 80 px drag the sheet sits where it was, and nothing was restored.
    EXPECT_EQ(sheet->drawingPosition(), before);
    EXPECT_TRUE(restored.isEmpty());
}

} // namespace
} // namespace qf::test
