/*
 * Checks the paper view while a typing loop drives it from a machine, with every animation running
 * on a hand-set clock: tests add to `now` instead of waiting, so motion can be sampled at exact
 * moments. TypingRig connects a machine, the view and a silent sound engine through a TypingLoop,
 * lays them out and inserts paper. PaperViewTest builds on that rig with helpers for the paper's
 * resting place and for grabbing a picture once motion has ended. The tests cover the margin
 * chrome, how glyphs are set, carriage and feed motion, resizing, pictures built strike by strike
 * against full rebuilds, and the accessible text.
 */
#include "typewriter/paper_view.h"

#include "../app/keep_look.h"
#include "model/machine/machine.h"
#include "support/builtin_fonts_environment.h"
#include "typewriter/sound_engine.h"
#include "typewriter/typing_loop.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

using namespace qf;

namespace {

// A machine and its paper view on one clock; `paintEachStep` paints the view after every key and turn, as
// the screen's frames do, so whatever it keeps between paints is in play.
struct TypingRig {
    // Members are constructed in declaration order, not initializer order, so machine, view and
    // sound already exist when `loop` is built from them.
    explicit TypingRig(bool paintEachStep) : paintEach(paintEachStep), loop(machine, view, sound) {
        // The view reads time only from `now`, so nothing moves between the test's own clock
        // steps.
        view.setClock([this] { return now; });
        view.resize(1280, 800);
        loop.setScreenShown(true);
        view.measure();
        loop.relayout();
        // insertPaper's events go through the loop, so the view learns of the paper the same way
        // it would from a user.
        loop.routeEvents(machine.insertPaper());
        // A hidden widget skips repaint, so the view is shown only when per-step painting is
        // wanted.
        if (paintEach) view.show();
    }

    // Keys at `msPerKey`: '\n' returns, '\b' backspaces, arrows turn the platen a line back and on.
    void type(const QString &keys, qint64 msPerKey = 200) {
        for (const QChar key : keys) {
            // The clock moves before each key, so the first key lands at 1000 + msPerKey, for
            // example 1200 at the default.
            now += msPerKey;
            if (key == '\n')
                loop.pressEnter();
            else if (key == '\b')
                loop.pressBackspace();
            else if (key == u'↑' || key == u'↓')
                loop.turnPlaten(key == u'↓' ? 1 : -1, false);
            else
                loop.typeCharacter(QString(key), now);
            // Repainting forces a synchronous paint after each key, so any state the view caches
            // between paints affects what the next paint shows.
            if (paintEach) view.repaint();
        }
    }

    bool paintEach;
    qint64 now = 1000;
    PaperView view;
    Machine machine;
    SoundEngine sound; // silent: never initialised
    // Declared last because its constructor takes the three members above.
    TypingLoop loop;
};

// One stage of a scripted session; runOn can be replayed from the start on a fresh rig to rebuild
// every earlier stage.
struct TypingStep {
    const char *name;
    QString keys;
    qint64 msPerKey;
    qint64 waitMs; // after the last key: short waits catch the paper still travelling
    Ribbon ribbon = Ribbon::Black;
    double zoom = 0; // when set, the view zooms after the keys

    // The ribbon is set before the keys, the zoom after them, and the wait last. For
    // "paper-zooming" that means no keys, a zoom to 1.25, then 100 ms.
    void runOn(TypingRig &rig) const {
        rig.machine.setRibbonColor(ribbon);
        rig.type(keys, msPerKey);
        if (zoom > 0) rig.view.setZoom(zoom);
        // The wait only moves the clock. Nothing paints here, so a later grab shows the view at
        // that moment of travel.
        rig.now += waitMs;
    }
};

// Uses the rig without per-step painting; the rig's members are reached directly.
class PaperViewTest : public ::testing::Test, protected TypingRig {
protected:
    PaperViewTest() : TypingRig(false) {}

    // Types spaces until the carriage reaches `col`; it does nothing if the carriage is already
    // there or past it.
    void moveTo(int col) {
        while (machine.col() < col) loop.typeCharacter(" ", now);
    }
    // Where the machine's state puts the paper's top-left corner.
    QPointF restingPlace() const {
        // The paper is shifted left by col × charWidth and up by row × lineHeight plus 20. At col
        // 3 with an 11.6 cell width, its left edge sits 34.8 left of the print point.
        return view.printPoint() +
               QPointF(-machine.col() * view.charWidth(), -machine.row() * view.lineHeight() - 20);
    }
    QImage picture() {
        // Five seconds on lets any feed or carriage travel finish before the grab.
        now += 5000;
        return view.grab().toImage();
    }
};

} // namespace

// Measuring publishes the cell width (11.6) and sets 43 page rows, and the machine's sheet also
// has 43 rows.
TEST_F(PaperViewTest, MeasuresTheCellAndPublishesIt) {
    double published = 0;
    QObject::connect(&view, &PaperView::cellSizePublished, [&](double cw, double) { published = cw; });
    view.measure();
    EXPECT_DOUBLE_EQ(published, 11.6);
    EXPECT_EQ(view.pageRows(), 43);
    EXPECT_EQ(machine.sheet().rows(), 43);
}

// A 7 at column 68 puts the stop at 75, so the count runs 7…1 from 68 to 74, column 75 shows
// "stop", and nothing shows before 68.
TEST_F(PaperViewTest, BellCalloutCountsDownToTheStopAndHidesPastIt) {
    const struct {
        int col;
        QString text;
    } counting[] = {{67, ""}, {68, "ding · 7 to margin"}, {74, "ding · 1 to margin"},
                    {75, "stop"}};
    for (const auto &c : counting) {
        moveTo(c.col);
        // The chrome is laid out explicitly before each read here; after the margin release it is
        // read straight after moveTo.
        view.layoutChrome(machine);
        EXPECT_EQ(view.chrome().callout, c.text) << c.col;
    }
    EXPECT_TRUE(view.chrome().stopHit);
    EXPECT_TRUE(view.chrome().holderHit);

    // With the margin released the carriage passes 75, and through column 80 there is no callout
    // and no holder hit.
    loop.releaseMargin();
    for (int col = 76; col <= 80; ++col) {
        moveTo(col);
        EXPECT_EQ(view.chrome().callout, "") << col;
        EXPECT_TRUE(view.chrome().marginReleased);
        EXPECT_FALSE(view.chrome().holderHit);
    }
}

TEST_F(PaperViewTest, WithoutPaperNothingShowsAHitOrLight) {
    moveTo(75);
    ASSERT_TRUE(view.chrome().stopHit);
    // A point 30 px right and 120 px below the print point lies on the paper while it is loaded.
    const QPointF belowPlaten = view.printPoint() + QPointF(30, 120);
    EXPECT_GT(qRed(picture().pixel(belowPlaten.toPoint())), 150); // paper

    // ejectPaper returns a result whose events are routed the same way as insertion's.
    loop.routeEvents(machine.ejectPaper()->events);
    EXPECT_FALSE(view.paperShown());
    EXPECT_FALSE(view.chrome().zoneLit);
    EXPECT_FALSE(view.chrome().stopHit);
    EXPECT_FALSE(view.chrome().holderHit);
    EXPECT_EQ(view.chrome().callout, "");
    EXPECT_LT(qRed(picture().pixel(belowPlaten.toPoint())), 90); // the desk shows through
}

// The shown opacity has a floor: 0.28 and 0.1 both show at 0.9, 0.64 shows at 0.95, and 1 stays 1.
TEST(PaperGlyph, ScreenInkKeepsEveryStrikeReadable) {
    const struct {
        double opacity, shown;
    } cases[] = {{0.28, 0.9}, {0.64, 0.95}, {1, 1}, {0.1, 0.9}};
    GlyphSetter setter;
    for (const auto &c : cases) {
        Strike strike;
        strike.ch = "a";
        strike.opacity = c.opacity;
        EXPECT_NEAR(setter.make(0, 0, strike).opacity, c.shown, 1e-12) << c.opacity;
    }
}

// The ink colour depends on both strike weight and ribbon; the Correction ribbon's ink is a light
// paper-like colour.
TEST(PaperGlyph, HeavyStrikesAndRibbonsHaveTheirInk) {
    const struct {
        double weight;
        Ribbon ribbon;
        QColor ink;
    } cases[] = {{1, Ribbon::Black, QColor(0x26, 0x22, 0x1e)},
                 {0.78, Ribbon::Black, QColor(0x3a, 0x32, 0x28)},
                 {0.42, Ribbon::Red, QColor(0x8b, 0x1e, 0x1e)},
                 {0.72, Ribbon::Correction, QColor(0xf2, 0xea, 0xd8)}};
    GlyphSetter setter;
    for (const auto &c : cases) {
        Strike strike;
        strike.ch = "a";
        strike.weight = c.weight;
        strike.color = c.ribbon;
        EXPECT_EQ(setter.make(0, 0, strike).ink, c.ink) << c.weight;
    }
}

// With an 11.6 × 31 cell, row 2 and column 10 put the centre x at 116 + 5.8 = 121.8 and the centre
// y at 62 + 1.45 × 15 / 2 = 72.875. The baseline starts between the cell's left edge and its
// centre, dx comes through as the shift, and rotation does not.
TEST(PaperGlyph, SitsCentredInItsCellAndTurnsAboutItsMiddle) {
    GlyphSetter setter(11.6, 31);
    Strike strike;
    strike.ch = "m";
    strike.dx = 0.3;
    strike.rot = 0.5;
    const Glyph glyph = setter.make(2, 10, strike);
    EXPECT_DOUBLE_EQ(glyph.centre.x(), 10 * 11.6 + 5.8);
    EXPECT_DOUBLE_EQ(glyph.centre.y(), 2 * 31 + 1.45 * 15 / 2);
    EXPECT_GT(glyph.baseline.x(), 10 * 11.6);
    EXPECT_LT(glyph.baseline.x(), 10 * 11.6 + 5.8);
    EXPECT_EQ(glyph.shift, QPointF(0.3, 0));
}

// At 20 ms per key the paper is still moving. A platen turn and a return with keys typed during it
// then interrupt that travel, yet after a further second the paper and carriage are both at rest.
TEST_F(PaperViewTest, KeysFasterThanACarriageStepLeaveThePaperAtRest) {
    type("The quick brown fox", 20);
    EXPECT_NE(view.paperTopLeft(), restingPlace()); // still travelling
    now += 10;
    loop.turnPlaten(+1, false); // a feed taking over a step
    now += 10;
    type("\nju", 30);           // keys during a return
    now += 1000;
    EXPECT_EQ(view.paperTopLeft(), restingPlace());
    EXPECT_EQ(view.carriageX(), restingPlace().x());
}

// A return moves in two phases. After 140 ms the feed has reached the new line's height with x
// unchanged. At 280 ms the carriage is part-way back, and by 420 ms the paper rests.
TEST_F(PaperViewTest, AReturnFeedsFirstThenSweepsToTheMargin) {
    type("Some words");
    now += 1000;
    const QPointF before = view.paperTopLeft();
    loop.pressEnter();
    now += 140;
    EXPECT_DOUBLE_EQ(view.paperTopLeft().x(), before.x()); // the feed leaves the carriage where it was
    EXPECT_DOUBLE_EQ(view.paperTopLeft().y(), restingPlace().y());
    now += 140;
    EXPECT_GT(view.paperTopLeft().x(), before.x());
    EXPECT_LT(view.paperTopLeft().x(), restingPlace().x());
    now += 140;
    EXPECT_EQ(view.paperTopLeft(), restingPlace());
}

// At 1000 × 640 the print point is (0.5 × 1000, 0.55 × 640) = (500, 352), and the resting paper
// follows it.
TEST_F(PaperViewTest, ResizingKeepsThePrintPointAtHalfWidthAndFiftyFivePercentHeight) {
    type("abc");
    now += 1000;
    view.resize(1000, 640);
    EXPECT_EQ(view.printPoint(), QPointF(500, 352));
    EXPECT_EQ(view.paperTopLeft(), restingPlace());
}

TEST_F(PaperViewTest, StrikesAddedOneByOneLookAsTheWholeSheetDrawnAgain) {
    view.show();
    // Grabbing first makes the view hold a sheet picture, so the strikes below are added to it one
    // at a time instead of drawn fresh.
    picture(); // the sheet's picture exists before the strikes are added to it
    type("Once upon a time\n");
    machine.setRibbonColor(Ribbon::Red);
    type("in red ");
    machine.setRibbonColor(Ribbon::Correction);
    // A backspace then an "x" on the Correction ribbon overstrikes the last red character.
    loop.pressBackspace();
    type("x");
    const QImage added = picture();

    // Rebuilding redraws the whole sheet from the machine; it should match the picture built up
    // strike by strike.
    view.rebuild(machine);
    EXPECT_TRUE(added == picture());

    // Same machine state with an empty sheet, so the comparison proves the strikes appear in the
    // picture at all.
    MachineSnapshot unwritten = machine.snapshot();
    unwritten.sheet = Sheet(pageCols, view.pageRows());
    Machine blank;
    blank.restore(unwritten);
    // Page rows are set after restore so the blank machine matches the view's page height.
    blank.setPageRows(view.pageRows());
    view.rebuild(blank);
    EXPECT_FALSE(added == picture()); // the strikes do show
}

// After each step, a rig that has painted after every key and turn must look identical to a fresh
// rig that replays steps 0…i without painting, which exposes anything kept between paints.
TEST(PaperViewPainting, AViewPaintedKeyByKeyLooksAsOneDrawnOnlyAtTheEnd) {
    const TypingStep steps[] = {
        {"paper-typed-moving", "The rain had not stopped for three days;", 45, 0},
        {"paper-typed-rest", "\nthe machine stood waiting.", 90, 2000},
        {"paper-overstruck", "\b\b\b\b\b\b\b\b--------", 60, 0},
        {"paper-red", " and a red word", 70, 1000, Ribbon::Red},
        {"paper-corrected", "\b\b\b\bwrod", 70, 1000, Ribbon::Correction},
        {"paper-returning", "\n", 0, 90},
        {"paper-feeding", "Down the pier.\n\n\n↓↓↓↑", 50, 60},
        {"paper-knob-rest", "↑↑↓", 200, 2000},
        {"paper-zooming", "", 0, 100, Ribbon::Black, 1.25},
        {"paper-zoomed", "Closer", 60, 2000},
        {"paper-loose", QString(36, '\n') + "The end of the page", 40, 20},
    };
    // This rig persists across all steps; only the comparison rig is rebuilt each time.
    TypingRig painted(true);
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].runOn(painted);
        TypingRig drawnOnce(false);
        // Replays every step up to and including the current one, so the work grows with the
        // square of the step count.
        for (size_t j = 0; j <= i; ++j) steps[j].runOn(drawnOnce);
        EXPECT_TRUE(painted.view.grab().toImage() == drawnOnce.view.grab().toImage()) << steps[i].name;
        test::keepLook(painted.view, steps[i].name);
    }
    // The last step's 36 returns leave the machine loose.
    EXPECT_TRUE(painted.machine.isLoose());
}

// Each line is read with its 10-space left margin. "Dusk\nfell" gives 10 + 4 + 1 + 10 + 4 = 29
// characters, and the caret, which follows the carriage, sits at 29.
TEST_F(PaperViewTest, ScreenReadersHearTheTypedLinesWithTheCarriageAsTheCaret) {
    type("Dusk\nfell");
    QAccessibleInterface *sheet = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(sheet, nullptr);
    QAccessibleTextInterface *text = sheet->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(sheet->text(QAccessible::Name), QStringLiteral("Sheet in the machine"));
    const QString margin(10, u' ');
    const QString typed = margin + "Dusk\n" + margin + "fell";
    EXPECT_EQ(text->text(0, text->characterCount()), typed);
    EXPECT_EQ(text->cursorPosition(), typed.size()); // after the last letter, on the second line
    int lineStart = -1, lineEnd = -1;
    // One character before the caret is still on the second line, so that whole line comes back.
    EXPECT_EQ(text->textAtOffset(text->cursorPosition() - 1, QAccessible::LineBoundary, &lineStart, &lineEnd),
              margin + "fell");

    // A return puts the caret at the left margin of a new, blank line.
    type("\n");
    EXPECT_EQ(text->text(0, text->characterCount()), typed + "\n" + margin);
    // After the return the caret is at 29 + 1 newline + 10 margin = 40.
    EXPECT_EQ(text->cursorPosition(), typed.size() + 1 + 10);
    // The caret has a non-empty rectangle even on a line with nothing typed.
    EXPECT_FALSE(text->characterRect(text->cursorPosition()).isEmpty());
}
