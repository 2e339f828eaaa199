/*
 * These tests run the typing loop over a real machine with a 43-row page, whose paper and sound
 * targets write each call into one shared log with the loop's own notifications. Each test drains
 * the log with `fresh()` and compares exact sequences, so the order of sound, glyph, carriage
 * placement, end mark, chrome and "changed" is itself what is checked. The tests also cover bell,
 * bottom-of-page, paper-change and hidden-screen behaviour, and key events that reach the loop
 * through `attachKeyboard` with their time stamps.
 */
#include "typewriter/typing_loop.h"

#include "model/machine/machine.h"
#include "support/qt_print.h"
#include "typewriter/keyboard.h"
#include "typewriter/typing_targets.h"

#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

using namespace qf;

namespace {

// Stand-ins for the paper view and the sound engine that write every call into one shared log.
class PaperLog : public PaperTarget {
public:
    explicit PaperLog(QStringList &log) : m_log(log) {}
    // This is the row count `pageRows()` reports; tests change it before `relayout()` to resize
    // the sheet.
    int rows = 43;

    void addStrike(double row, int col, const Strike &s) override {
        m_log.append(QString("glyph %1 %2 %3").arg(row).arg(col).arg(s.ch));
    }
    void applyTransform(const Machine &m, bool animate, bool paperMove) override {
        // The tags show the kind of move: " step" for an animated carriage step and " feed" for a
        // paper feed, as in "place step 0 11" or "place feed 0.5 10".
        const QString motion = QString(animate ? " step" : "") + (paperMove ? " feed" : "");
        m_log.append(QString("place%1 %2 %3").arg(motion).arg(m.row()).arg(m.col()));
    }
    void carriageReturn(const Machine &m) override { m_log.append(QString("return motion %1").arg(m.row())); }
    void setBellLit(bool on) override { m_log.append(on ? "bell lit" : "bell dark"); }
    void rebuild(const Machine &m) override { m_log.append(m.hasPaper() ? "rebuild" : "rebuild bare"); }
    void endMarkToggle(bool loose) override { m_log.append(loose ? "loose" : "firm"); }
    void layoutChrome(const Machine &) override { m_log.append("chrome"); }
    void layoutPaper() override { m_log.append("layout"); }
    int pageRows() const override { return rows; }

private:
    QStringList &m_log;
};

class SoundLog : public SoundTarget {
public:
    explicit SoundLog(QStringList &log) : m_log(log) {}

    void playStrike(const QString &ch) override { m_log.append("sound strike " + ch); }
    void playSpace() override { m_log.append("sound space"); }
    void playBackspace() override { m_log.append("sound backspace"); }
    void playReturn() override { m_log.append("sound return"); }
    void playBell() override { m_log.append("sound bell"); }
    void playLocked() override { m_log.append("sound locked"); }
    void playPlaten(int direction, bool half) override {
        m_log.append(QString("sound platen %1%2").arg(direction).arg(half ? " half" : ""));
    }
    void playShift(bool down) override { m_log.append(down ? "sound shift down" : "sound shift up"); }
    void playEject() override { m_log.append("sound eject"); }
    void playNoPaper() override { m_log.append("sound no paper"); }

private:
    QStringList &m_log;
};

// The loop on a 43-line page with a fresh sheet, shown, notifications logged.
class TypingLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The page height must match `PaperLog::rows` (43), or a relayout would resize the sheet.
        machine.setPageRows(43);
        machine.insertPaper();
        loop.onTyped = [this] { log.append("typed"); };
        loop.onSheetChanged = [this](const MachineEvents &) { log.append("changed"); };
        loop.onPastBottom = [this] { log.append("past bottom"); };
        // `words` keeps the last reported count; -1 means none has been reported yet.
        loop.onWordCount = [this](int n) { words = n; };
        // A hidden loop ignores every input (see the hidden-screen test), so the screen is marked
        // shown first.
        loop.setScreenShown(true);
    }

    void type(const QString &text) {
        for (const QChar ch : text) loop.typeCharacter(ch, 0);
    }

    // Only what happened from here on.
    QStringList fresh() {
        QStringList taken = log;
        log.clear();
        return taken;
    }

    QStringList log;
    int words = -1;
    // The declaration order is needed: `log` before the two targets that hold a reference to it,
    // and the machine and both targets before the loop that takes them.
    Machine machine;
    PaperLog paper{log};
    SoundLog sound{log};
    TypingLoop loop{machine, paper, sound};
};

} // namespace

TEST_F(TypingLoopTest, AStrikeSoundsDrawsAndStepsTheCarriage) {
    loop.typeCharacter("a", 1000);
    // A strike sounds before anything is drawn. The glyph lands at column 10, the carriage steps
    // to column 11, and the end mark, chrome and "changed" follow.
    EXPECT_EQ(fresh(), (QStringList{"sound strike a", "typed", "glyph 0 10 a", "place step 0 11", "firm", "chrome",
                                    "changed"}));
    EXPECT_EQ(machine.sheet().get(0, 10).first().ch, "a");
}

TEST_F(TypingLoopTest, TheCounterCountsTheWholeSheet) {
    type("two words");
    EXPECT_EQ(words, 2);

    MachineSnapshot stored = machine.snapshot();
    Sheet sheet(82, 70);
    sheet.imprint(1, 0, Strike{.ch = "x"});
    sheet.imprint(65, 0, Strike{.ch = "y"}); // below the 43-line page
    stored.sheet = sheet;
    // The restored sheet holds "x" on the page and "y" at row 65, below it. The relayout recount
    // finds 2 words from the whole sheet, and "z" makes 3.
    machine.restore(stored);
    loop.relayout();
    EXPECT_EQ(words, 2);
    type("z");
    EXPECT_EQ(words, 3);
}

TEST_F(TypingLoopTest, ASpaceSoundsOnlyWhenTheCarriageMoves) {
    loop.typeCharacter(" ", 0);
    // A space sounds only after the carriage has moved, whereas a strike sounds first.
    EXPECT_EQ(fresh(), (QStringList{"place step 0 11", "firm", "chrome", "changed", "sound space"}));

    // 1 + 64 spaces carry the carriage from column 10 to 75, where it stops. The next space gives
    // "sound locked" and no placement.
    for (int n = 0; n < 64; ++n) loop.typeCharacter(" ", 0);
    ASSERT_EQ(machine.col(), 75);
    fresh();
    loop.typeCharacter(" ", 0);
    EXPECT_EQ(fresh(), (QStringList{"sound locked", "firm", "chrome", "changed"}));
}

TEST_F(TypingLoopTest, TheBellLightsTheZoneAndAReturnDarkensIt) {
    // After 56 spaces the carriage is at column 66. "k" strikes there and steps to 67, where the
    // bell rings after the step and lights the zone; entries 3 to 5 follow "sound strike k",
    // "typed" and the glyph.
    for (int n = 0; n < 56; ++n) loop.typeCharacter(" ", 0);
    fresh();
    loop.typeCharacter("k", 0);
    const QStringList bell = fresh();
    EXPECT_EQ(bell.mid(3, 3), (QStringList{"place step 0 67", "sound bell", "bell lit"}));

    loop.pressEnter();
    EXPECT_EQ(fresh(), (QStringList{"sound return", "bell dark", "return motion 1", "firm", "chrome", "changed"}))
        << "the line feed rides on the return motion: the paper moves once";
}

TEST_F(TypingLoopTest, EnterOnTheLastLineGoesPastTheBottomOnce) {
    // 42 returns reach row 42, the last of 43.
    for (int n = 0; n < 42; ++n) loop.pressEnter();
    for (int n = 0; n < 60; ++n) loop.typeCharacter(" ", 0);
    ASSERT_EQ(machine.row(), 42);
    fresh();
    loop.pressEnter();
    // This return moves to row 43, marks the end loose and reports past bottom. Any later strike
    // gives the locked sound and reports past bottom again.
    EXPECT_EQ(fresh(), (QStringList{"sound return", "bell dark", "return motion 43", "loose", "chrome", "changed",
                                    "past bottom"}));

    loop.typeCharacter("a", 0);
    EXPECT_EQ(fresh(), (QStringList{"sound locked", "past bottom", "loose", "chrome", "changed"}));
}

TEST_F(TypingLoopTest, PlatenTurnsMoveThePaperAndForwardPastTheBottomEjects) {
    // A half turn feeds the paper half a row, to 0.5, with the carriage column unchanged.
    loop.turnPlaten(+1, true);
    EXPECT_EQ(fresh(), (QStringList{"sound platen 1 half", "place feed 0.5 10", "firm", "chrome", "changed"}));
    loop.turnPlaten(-1, true);
    EXPECT_EQ(fresh().first(), "sound platen -1 half");
    for (int n = 0; n < 42; ++n) loop.turnPlaten(+1, false);
    EXPECT_EQ(fresh().filter("loose").size(), 3) << "rows 40 to 42";
    loop.turnPlaten(+1, false);
    // One more full turn from row 42 goes past the bottom, while turning back reports nothing.
    EXPECT_EQ(fresh().last(), "past bottom");
    loop.turnPlaten(-1, false);
    EXPECT_FALSE(fresh().contains("past bottom"));
}

TEST_F(TypingLoopTest, PaperChangesRebuildTheView) {
    auto ejected = machine.ejectPaper();
    ASSERT_TRUE(ejected);
    // The loop takes the eject events from the machine. It plays the eject sound and rebuilds a
    // bare view; typing then only gives the no-paper sound, and inserting rebuilds with paper.
    loop.routeEvents(ejected->events);
    EXPECT_EQ(fresh(), (QStringList{"sound eject", "rebuild bare", "firm", "chrome", "changed"}));

    loop.typeCharacter("a", 0);
    EXPECT_EQ(fresh(), (QStringList{"sound no paper", "firm", "chrome", "changed"}));

    loop.routeEvents(machine.insertPaper());
    EXPECT_EQ(fresh(), (QStringList{"rebuild", "firm", "chrome", "changed"}));
}

TEST_F(TypingLoopTest, BackspaceAndMarginRelease) {
    loop.pressBackspace();
    // Backspace steps the carriage from column 10 to 9. Releasing the margin moves nothing, so
    // only the end mark, chrome and "changed" follow.
    EXPECT_EQ(fresh(), (QStringList{"sound backspace", "place step 0 9", "firm", "chrome", "changed"}));
    loop.releaseMargin();
    EXPECT_EQ(fresh(), (QStringList{"firm", "chrome", "changed"}));
    EXPECT_TRUE(machine.marginReleased());
}

TEST_F(TypingLoopTest, ShiftOnlySounds) {
    // The whole machine state is compared as JSON, so a shift that changed anything would show.
    const Json before = machine.snapshot().toJSON();
    loop.pressShift(true);
    loop.pressShift(false);
    EXPECT_EQ(fresh(), (QStringList{"sound shift down", "sound shift up"}));
    EXPECT_EQ(machine.snapshot().toJSON(), before);
}

TEST_F(TypingLoopTest, NothingActsWhileTheScreenIsHidden) {
    loop.setScreenShown(false);
    const Json before = machine.snapshot().toJSON();
    loop.typeCharacter("a", 0);
    loop.typeCharacter(" ", 0);
    loop.pressEnter();
    loop.pressBackspace();
    loop.releaseMargin();
    loop.pressShift(true);
    loop.turnPlaten(+1, false);
    EXPECT_EQ(fresh(), QStringList{});
    EXPECT_EQ(machine.snapshot().toJSON(), before);
}

TEST_F(TypingLoopTest, RelayoutAdaptsTheMachineToThePage) {
    paper.rows = 40;
    loop.relayout();
    // The sheet takes the page's row count. The view is rebuilt and then placed without a step.
    EXPECT_EQ(machine.sheet().rows(), 40);
    EXPECT_EQ(fresh(), (QStringList{"layout", "rebuild", "place 0 10"}));

    loop.setScreenShown(false);
    paper.rows = 43;
    // While hidden, the relayout still resizes the sheet to 43 rows but logs only "layout".
    loop.relayout();
    EXPECT_EQ(machine.sheet().rows(), 43);
    EXPECT_EQ(fresh(), QStringList{"layout"});
}

TEST_F(TypingLoopTest, KeysReachTheMachineWithTheirTimeStamps) {
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Key events sent to a shown window reach the loop through these handlers until `detach()`.
    const auto detach = attachKeyboard(loop.keyboardHandlers());
    auto send = [&](Qt::Key key, const QString &text, quint64 time) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        event.setTimestamp(time);
        QCoreApplication::sendEvent(window.windowHandle(), &event);
    };
    send(Qt::Key_A, "a", 1000);
    send(Qt::Key_B, "b", 1050);
    send(Qt::Key_Return, "\r", 1100);
    detach();

    // The strike at t = 1000 ms is recorded with weight 0.78, and the one 50 ms later with 0.42;
    // Return then moves to row 1.
    EXPECT_EQ(machine.sheet().get(0, 10).first().weight, 0.78);
    EXPECT_EQ(machine.sheet().get(0, 11).first().weight, 0.42);
    EXPECT_EQ(machine.row(), 1);
}
