/*
 * Exercises the typewriter screen's panels through a fixture that opens a typewriter scene before
 * each test. Covered are the first-use hint and its visit count kept in local storage, the top and
 * bottom panels shown by pointer position, hover, Escape and keystrokes and hidden by timers, and
 * the layout of the panels' texts and group labels. Timers are never waited on: expirePendingTimer
 * fires whichever one is pending, and pendingTimer reports its kind. Other tests click controls
 * found by accessible name or text (settings dialog, sound switch, ribbon swatches, line-spacing
 * levers, zoom buttons, export menu) and check both the screen's state and what was saved.
 */
#include "typewriter_fixture.h"

#include "theme/enter_activates.h"
#include "theme/paper_menu.h"
#include "support/qt_print.h"
#include "typewriter/machine_panel_bottom.h"
#include "typewriter/machine_panel_controls.h"
#include "typewriter/machine_panel_layout.h"
#include "typewriter/machine_panel_top.h"
#include "typewriter/machine_panels.h"
#include "typewriter/paper_view.h"
#include "typewriter/settings_dialog.h"
#include "typewriter/typing_loop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

using namespace qf;
using qf::test::awaitTask;
using Timer = MachinePanels::Timer;

namespace {

class MachinePanelsTest : public qf::test::TypewriterFixture {
protected:
    void SetUp() override {
        TypewriterFixture::SetUp();
        ASSERT_TRUE(awaitTask(screen->openTypewriter(std::nullopt, QStringLiteral("scene"))));
    }

    MachinePanels &panels() { return screen->panels(); }
    bool topShown() { return screen->topPanel().isShown(); }
    bool bottomShown() { return screen->bottomPanel().isShown(); }

    // Searches every child of the given button type, matching either the accessible name or the
    // visible text. No match throws, which fails the test as an uncaught exception.
    template <class Button = QAbstractButton>
    Button &control(const QString &accessibleName) {
        for (Button *button : screen->findChildren<Button *>())
            if (button->accessibleName() == accessibleName || button->text() == accessibleName) return *button;
        throw std::runtime_error("no control " + accessibleName.toStdString());
    }

    // The top edge of the bottom zone as the bottom panel widens it.
    int bottomZoneTop() { return screen->bottomPanel().restGeometry().top() - int(MachinePanels::bottomReach); }
};

TEST_F(MachinePanelsTest, TheFirstUseHintShowsOnTheFirstThreeVisitsAlsoAcrossRestarts) {
    EXPECT_FALSE(screen->firstUseHint().isHidden()); // the fixture's visit was the first
    screen->hide();
    ASSERT_TRUE(awaitTask(screen->openTypewriter(std::nullopt, QStringLiteral("scene"))));
    EXPECT_FALSE(screen->firstUseHint().isHidden());

    screen = makeScreen(); // a restart reads the count kept so far
    // Two visits so far: the fixture's and the one just above.
    EXPECT_EQ(screen->panels().visitCount(), 2);
    ASSERT_TRUE(awaitTask(screen->openTypewriter(std::nullopt, QStringLiteral("scene"))));
    EXPECT_FALSE(screen->firstUseHint().isHidden());
    screen->hide();
    ASSERT_TRUE(awaitTask(screen->openTypewriter(std::nullopt, QStringLiteral("scene"))));
    // This fourth opening comes after the first three, so the hint stays hidden, and the stored
    // count reads 4.
    EXPECT_TRUE(screen->firstUseHint().isHidden());
    EXPECT_EQ(local.value(hudSessionsKey), "4");
}

// The open top panel shows the same "Esc panel" note: the hint never shows twice.
TEST_F(MachinePanelsTest, TheFirstUseHintStepsAsideWhileTheTopPanelIsOpen) {
    ASSERT_FALSE(screen->firstUseHint().isHidden());
    panels().toggleTopPanel();
    ASSERT_TRUE(topShown());
    EXPECT_TRUE(screen->firstUseHint().isHidden());
    panels().toggleTopPanel();
    EXPECT_FALSE(screen->firstUseHint().isHidden());
    // A pointer near the top also opens the top panel, which hides the hint just as the toggle
    // did. hidePanels brings it back.
    panels().pointerMoved({600, 20});
    EXPECT_TRUE(screen->firstUseHint().isHidden());
    panels().hidePanels();
    EXPECT_FALSE(screen->firstUseHint().isHidden());
}

TEST_F(MachinePanelsTest, APointerRestingNearTheTopKeepsTheTopPanelOpenAndAMoveElsewhereLetsBothFade) {
    panels().pointerMoved({600, 20});
    EXPECT_TRUE(topShown());
    EXPECT_FALSE(bottomShown());
    // Firing the pending timer while the pointer rests near the top leaves the top panel open.
    panels().expirePendingTimer();
    EXPECT_TRUE(topShown());

    panels().pointerMoved({600, 780});
    EXPECT_TRUE(bottomShown());
    panels().pointerMoved({600, 300}); // far from both edges, moved more than 6 px
    // A large move away from both edges arms the idle timer, and firing it hides both panels.
    EXPECT_EQ(panels().pendingTimer(), Timer::Idle);
    panels().expirePendingTimer();
    EXPECT_FALSE(topShown());
    EXPECT_FALSE(bottomShown());
}

TEST_F(MachinePanelsTest, LeavingTheBottomZoneInSmallStepsHidesTheBottomPanelAfterTheShortTimer) {
    const int zoneTop = bottomZoneTop();
    // Two pixels inside the zone shows the bottom panel. Three pixels above it is a small step
    // out, which arms the short timer instead of hiding the panel at once.
    panels().pointerMoved({600, double(zoneTop + 2)});
    EXPECT_TRUE(bottomShown());
    panels().pointerMoved({600, double(zoneTop - 3)});
    EXPECT_EQ(panels().pendingTimer(), Timer::Short);
    EXPECT_TRUE(bottomShown());
    panels().expirePendingTimer();
    EXPECT_FALSE(bottomShown());
}

TEST_F(MachinePanelsTest, HoveringTheBottomPanelKeepsItAndAStrikeHidesBoth) {
    panels().pointerMoved({600, 790});
    QEvent enter(QEvent::Enter);
    // Entering the panel cancels any pending timer, and leaving it arms the short one.
    QCoreApplication::sendEvent(&screen->bottomPanel(), &enter);
    EXPECT_EQ(panels().pendingTimer(), Timer::None);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&screen->bottomPanel(), &leave);
    EXPECT_EQ(panels().pendingTimer(), Timer::Short);

    panels().openTopPanel();
    type("x");
    EXPECT_FALSE(topShown());
    EXPECT_FALSE(bottomShown());
    // A strike hides both panels and leaves no timer pending, even when the top panel was opened
    // explicitly.
    EXPECT_EQ(panels().pendingTimer(), Timer::None);
}

TEST_F(MachinePanelsTest, EscapeTogglesTheTopPanel) {
    screen->toggleTopPanel();
    EXPECT_TRUE(topShown());
    screen->toggleTopPanel();
    EXPECT_FALSE(topShown());
}

// Escape opens the top panel with the way out in the keyboard's reach: Enter there leaves, a strike
// gives the keyboard back to the machine.
TEST_F(MachinePanelsTest, EscapeLeavesTheWayOutToTheKeyboard) {
    theme::letEnterActivateButtons(*qApp); // as the program's look does
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    screen->toggleTopPanel();
    ASSERT_TRUE(topShown());
    // Opening the panel by toggle hands the keyboard to the top panel.
    EXPECT_TRUE(screen->topPanel().holdsKeyboard());
    // It stays while the keyboard is in it, where the idle timer would fade a panel opened by the pointer.
    panels().expirePendingTimer();
    EXPECT_TRUE(topShown());

    type("a");
    EXPECT_FALSE(topShown());
    EXPECT_FALSE(screen->topPanel().holdsKeyboard());
    EXPECT_TRUE(screen->paperView().hasFocus());

    screen->toggleTopPanel();
    ASSERT_TRUE(screen->topPanel().holdsKeyboard());
    bool left = false;
    QObject::connect(&screen->topPanel(), &TopPanel::leaveRequested, [&] { left = true; });
    // The row is noted so the Return below can be shown not to have moved the machine to another
    // line.
    const double row = screen->machine().row();
    QTest::keyClick(screen->windowHandle(), Qt::Key_Return); // as the keyboard sends it: through the window
    EXPECT_TRUE(left);
    EXPECT_EQ(screen->machine().row(), row) << "the Enter reached the way out, not the machine";
}

// In the smallest window the book's name and place give way before they meet the texts beside them.
TEST_F(MachinePanelsTest, TheTopPanelsTextsNeverOverlapInTheSmallestWindow) {
    // 900 × 600 is the window size this test treats as smallest. The long title, place, status
    // text and typed words crowd the panel.
    screen->resize(900, 600);
    screen->show();
    TopPanel &top = screen->topPanel();
    top.setTitle(QStringLiteral("The Lighthouse Keeper's Daughter and Other Stories of the Northern Coast"),
                 QStringLiteral("· The Shore · Arrival in October"));
    screen->setStatusText(QStringLiteral("Eject — the sheet goes to Unsorted. Set aside — the same."));
    type("Seven words are typed on this sheet.");
    panels().openTopPanel();
    // Waits past the show animation and flushes pending layout requests, so the geometries read
    // below are final.
    QTest::qWait(FadingPanel::showMs + 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QList<QWidget *> texts;
    for (QWidget *child : top.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) texts.append(child);
    // At least five visible direct children are compared pairwise, each pair once, because j
    // starts after i.
    ASSERT_GE(texts.size(), 5);
    for (qsizetype i = 0; i < texts.size(); ++i)
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(texts[i]->geometry().intersects(texts[j]->geometry()))
                << texts[i]->metaObject()->className() << " over " << texts[j]->metaObject()->className();
    // The title still says something, and every text lies inside the panel.
    EXPECT_GT(top.title().width(), 100);
    for (QWidget *text : texts) EXPECT_TRUE(top.rect().contains(text->geometry())) << text->metaObject()->className();
}

// A group given more height than it needs keeps its label on the line of the other groups' labels.
TEST_F(MachinePanelsTest, TheGroupLabelsOfTheBottomPanelStandOnOneLine) {
    screen->resize(1280, 800);
    panels().openBottomPanel();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QMap<int, QList<int>> captionsByRow; // the group's top: its caption's baseline
    for (PanelGroup *group : screen->bottomPanel().findChildren<PanelGroup *>()) {
        const QLabel *caption = group->findChild<QLabel *>();
        ASSERT_NE(caption, nullptr);
        const QRect text = caption->contentsRect();
        // Each caption's text top is mapped into the panel's coordinates, so captions of different
        // groups compare in one frame, keyed by their group's top.
        captionsByRow[group->y()].append(caption->mapTo(&screen->bottomPanel(), text.topLeft()).y());
    }
    ASSERT_FALSE(captionsByRow.isEmpty());
    for (const QList<int> &row : captionsByRow) {
        // A row needs at least two groups, or the equality check would hold trivially.
        EXPECT_GE(row.size(), 2);
        for (const int y : row) EXPECT_EQ(y, row.first());
    }
}

TEST(MachineZoomTest, EightStepsBackFromTheClosestViewReachTheFarthestAndAreSaved) {
    QTemporaryDir appData;
    LocalStore local(appData.filePath("local.json"));
    MachineSettings closest;
    // The closest view is 1.42, so Lean in starts disabled. Eight Lean back clicks reach 0.78, a
    // span of 0.64, or 0.08 per step.
    closest.machineZoom = 1.42;
    saveSettings(local, closest);
    SoundEngine sound;
    qf::test::KeptDownloads downloads;
    // The screen is built after the settings are saved, so it starts from the stored closest zoom.
    TypewriterScreen screen(local, sound, downloads, {});
    QAbstractButton *leanBack = nullptr;
    QAbstractButton *leanIn = nullptr;
    for (ZoomButton *button : screen.findChildren<ZoomButton *>())
        (button->accessibleName() == "Lean back" ? leanBack : leanIn) = button;
    ASSERT_TRUE(leanBack && leanIn);
    EXPECT_FALSE(leanIn->isEnabled());

    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(leanBack->isEnabled()) << i;
        leanBack->click();
    }
    EXPECT_DOUBLE_EQ(screen.settings().machineZoom, 0.78);
    EXPECT_FALSE(leanBack->isEnabled());
    EXPECT_TRUE(leanIn->isEnabled());
    // The value at the limit is also what loadSettings reads back from the store.
    EXPECT_DOUBLE_EQ(loadSettings(local).machineZoom, 0.78);
    leanBack->click(); // at the limit nothing changes
    EXPECT_DOUBLE_EQ(screen.settings().machineZoom, 0.78);
}

TEST_F(MachinePanelsTest, EscapeInTheSettingsDialogChangesNothingAndCloseAppliesEverything) {
    const MachineSettings before = screen->settings();
    const QString storedBefore = local.value(settingsKey);
    screen->openSettings();
    SettingsDialog *dialog = screen->settingsDialog();
    ASSERT_TRUE(dialog);
    dialog->seed().setText("7");
    dialog->leftMargin().setText("20");
    // Escape in a field discards both edits: the screen's settings, the machine and the stored
    // text all stay as they were.
    QTest::keyClick(&dialog->seed(), Qt::Key_Escape);
    EXPECT_FALSE(screen->settingsDialog());
    EXPECT_EQ(screen->settings().seed, before.seed);
    EXPECT_EQ(screen->settings().leftMargin, before.leftMargin);
    EXPECT_EQ(screen->machine().leftMargin(), before.leftMargin);
    EXPECT_EQ(local.value(settingsKey), storedBefore);

    screen->openSettings();
    dialog = screen->settingsDialog();
    dialog->typeface().setCurrentIndex(dialog->typeface().findData("pt-mono"));
    // The volume control works in percent, so 30 is saved as 0.3. The empty left margin below is
    // saved as 0.
    dialog->volume().setValue(30);
    dialog->seed().setText("7");
    dialog->leftMargin().setText("");
    dialog->rightMargin().setText("60");
    QTest::keyClick(&dialog->rightMargin(), Qt::Key_Return); // Enter in a field closes as "Close" does
    EXPECT_FALSE(screen->settingsDialog());
    const MachineSettings saved = loadSettings(local);
    EXPECT_EQ(saved.typeface, "pt-mono");
    EXPECT_DOUBLE_EQ(saved.volume, 0.3);
    EXPECT_EQ(saved.seed, 7);
    EXPECT_EQ(saved.leftMargin, 0);
    EXPECT_EQ(saved.rightMargin, 60);
    EXPECT_EQ(screen->machine().machineSeed(), 7);
    EXPECT_EQ(screen->machine().rightMargin(), 60);
}

TEST_F(MachinePanelsTest, TheSoundSwitchOffWinsOverTheVolumeChosenInTheSettings) {
    auto &soundSwitch = control<SoundSwitch>("Sound");
    // With the switch off, a volume of 90 accepted in the settings still leaves the sound off and
    // the master gain at zero.
    soundSwitch.click();
    EXPECT_EQ(soundSwitch.text(), "off");
    EXPECT_FALSE(sound.isSoundOn());
    screen->openSettings();
    screen->settingsDialog()->volume().setValue(90);
    screen->settingsDialog()->accept();
    EXPECT_FALSE(sound.isSoundOn());
    EXPECT_EQ(sound.mixer().masterGain(), 0.0f);
    soundSwitch.click();
    EXPECT_EQ(soundSwitch.text(), "on");
    EXPECT_TRUE(sound.isSoundOn());
}

TEST_F(MachinePanelsTest, ChoosingRedMarksTheRedSwatchAndTheNextStrikeIsRed) {
    auto &red = control<RibbonSwatch>("Ribbon red");
    red.click();
    // Checking red unchecks black. The column is noted before typing because the strike moves it.
    EXPECT_TRUE(red.isChecked());
    EXPECT_FALSE(control<RibbonSwatch>("Ribbon black").isChecked());
    EXPECT_EQ(screen->machine().ribbonColor(), Ribbon::Red);
    const int col = screen->machine().col();
    type("a");
    // The first mark in the struck cell carries the red ribbon.
    EXPECT_EQ(screen->machine().sheet().get(screen->machine().row(), col).value(0).color, Ribbon::Red);

    // The line-spacing levers behave the same way: choosing 2 unchecks 1.
    control<LeverOption>("Line spacing 2").click();
    EXPECT_EQ(screen->machine().lineSpacing(), 2);
    EXPECT_TRUE(control<LeverOption>("Line spacing 2").isChecked());
    EXPECT_FALSE(control<LeverOption>("Line spacing 1").isChecked());
}

TEST_F(MachinePanelsTest, TheExportMenuOpensAndClosesOnlyByItsButtonOrAChoice) {
    panels().openBottomPanel();
    auto &exportButton = control("PNG · TXT");
    theme::PaperMenu &menu = screen->bottomPanel().exportMenu();
    exportButton.click();
    EXPECT_TRUE(menu.isVisible());
    type("words"); // the keys stay with the machine; the panel hides and the menu with it, still open
    EXPECT_TRUE(screen->bottomPanel().exportMenuOpen());
    panels().openBottomPanel();
    EXPECT_TRUE(menu.isVisible());

    // The menu's second action exports text: downloads then records sheet.txt holding the typed
    // words.
    menu.actions().at(1)->trigger();
    EXPECT_FALSE(screen->bottomPanel().exportMenuOpen());
    EXPECT_FALSE(menu.isVisible());
    ASSERT_EQ(downloads.names, QStringList{"sheet.txt"});
    EXPECT_TRUE(downloads.files.value(0).contains("words"));
}

} // namespace
