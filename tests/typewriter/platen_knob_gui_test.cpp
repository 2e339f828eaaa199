/*
 * Checks the platen knob widget: first its pure shading and motion functions, then a shown knob on
 * a hand-set clock whose lineTurned signals are collected in `turns`. The fixture sends synthetic
 * mouse, wheel and key events at points inside the grip, which it computes from frameRect and
 * knobSize scaled per 100 units. Angles are read through settledAngle, which moves the clock a
 * second ahead so any turn animation has ended.
 */
#include "typewriter/platen_knob.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace qf;

TEST(KnobShade, LightsTheFrontDimlyAndTheUpperFaceBrightly) {
    EXPECT_EQ(knobShade(0, 0, 1), QColor(24, 23, 21));
    EXPECT_EQ(knobShade(0.5, 0, 1), QColor(182, 170, 151));
}

// At a detent, detentShape returns the angle unchanged; 9° is the midpoint where it crosses from 0
// to 18. turnEase starts at 0, overshoots to 1.06 at 0.6 and ends at 1.
TEST(KnobMotion, DetentShapeClingsToDetentsAndTurnEaseOvershoots) {
    EXPECT_DOUBLE_EQ(detentShape(36), 36);
    // 4° past the 36° detent gives 36 + (8/18)^2.2 / 2 × 18, about 37.5.
    EXPECT_NEAR(detentShape(40), 36 + std::pow(2 * 4.0 / 18, 2.2) / 2 * 18, 1e-9);
    EXPECT_LT(detentShape(8.9), 9);  // still clinging to 0
    EXPECT_GT(detentShape(9.1), 9);  // snapped over to 18
    EXPECT_DOUBLE_EQ(turnEase(0), 0);
    EXPECT_NEAR(turnEase(0.6), 1.06, 1e-12);
    EXPECT_DOUBLE_EQ(turnEase(1), 1);
}

class KnobTest : public ::testing::Test {
protected:
    KnobTest() : knob(PlatenKnob::Options{}) {
        knob.setClock([this] { return now; });
        QObject::connect(&knob, &PlatenKnob::lineTurned,
                         [this](double lines, TurnSource source) { turns.emplace_back(lines, source); });
        knob.show();
    }

    QPointF upper() const { return {grip().center().x(), grip().top() + grip().height() * 0.25}; }
    QPointF lower() const { return {grip().center().x(), grip().top() + grip().height() * 0.75}; }
    QRectF grip() const {
        const QRectF f = knob.frameRect();
        const double s = knob.knobSize() / 100;
        // The grip sits at (94, 16) and measures 70 × 200 in per-100 units, so at a knob size of
        // 100 those are pixels.
        return {f.left() + 94 * s, f.top() + 16 * s, 70 * s, 200 * s};
    }

    void mouse(QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers = {}) {
        // Presses and moves hold the left button; a release holds none.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, knob.mapToGlobal(at), Qt::LeftButton, held, modifiers);
        QApplication::sendEvent(&knob, &event);
    }
    void click(QPointF at, Qt::KeyboardModifiers modifiers = {}) {
        mouse(QEvent::MouseButtonPress, at, modifiers);
        mouse(QEvent::MouseButtonRelease, at, modifiers);
    }
    void wheel(double pixelsDown) {
        const QPointF at = upper();
        // pixelsDown = 10 makes a pixel delta of -10 and an angle delta of -12, which is a
        // downward scroll.
        QWheelEvent event(at, knob.mapToGlobal(at), QPoint(0, int(-pixelsDown)), QPoint(0, int(-pixelsDown * 1.2)),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&knob, &event);
    }
    double settledAngle() {
        now += 1000;
        return knob.angle();
    }

    qint64 now = 1000;
    PlatenKnob knob;
    std::vector<std::pair<double, TurnSource>> turns;
};

// The upper half turns +1 line and the lower half -1, Alt halves either, and each line settles 18°
// back: +1 ends at -18 and -0.5 at 9.
TEST_F(KnobTest, ClicksTurnByTheHalfTheyStartOn) {
    struct Case {
        bool upperHalf;
        Qt::KeyboardModifiers modifiers;
        double lines;
    };
    for (const Case &c : {Case{true, {}, 1}, Case{true, Qt::AltModifier, 0.5}, Case{false, {}, -1},
                          Case{false, Qt::AltModifier, -0.5}}) {
        // The angle and the record are reset so each case starts from 0.
        knob.setAngle(0);
        turns.clear();
        click(c.upperHalf ? upper() : lower(), c.modifiers);
        ASSERT_EQ(turns.size(), 1u);
        EXPECT_EQ(turns[0], std::make_pair(c.lines, TurnSource::Click));
        EXPECT_DOUBLE_EQ(settledAngle(), -18 * c.lines);
    }
}

// Alt held only at release is enough to make the half turn.
TEST_F(KnobTest, AltAtReleaseAlsoMakesAHalfTurn) {
    mouse(QEvent::MouseButtonPress, upper());
    mouse(QEvent::MouseButtonRelease, upper(), Qt::AltModifier);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0].first, 0.5);
}

// The second click lands mid-turn, yet the knob ends two detents away at -36 rather than one past
// wherever it had reached.
TEST_F(KnobTest, TwoQuickClicksEndTwoDetentsAway) {
    click(upper());
    now += 60;
    EXPECT_NE(knob.angle(), -18); // still turning
    click(upper());
    now += 60;
    EXPECT_NE(knob.angle(), -36);
    EXPECT_DOUBLE_EQ(settledAngle(), -36);
}

// Moving 2 px between press and release still counts as a click, and in the lower half that is -1
// line.
TEST_F(KnobTest, ATwoPixelDragIsAClick) {
    mouse(QEvent::MouseButtonPress, lower());
    mouse(QEvent::MouseMove, lower() + QPointF(0, 2));
    mouse(QEvent::MouseButtonRelease, lower() + QPointF(0, 2));
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0], std::make_pair(-1.0, TurnSource::Click));
}

// The drag maps knobSize pixels to one radian. At a knob size of 100, 60 px is -34.38°, and
// -34.38/18 + 0.5 floors to -2, so two detents each feed +1 line.
TEST_F(KnobTest, ASlowDragDownwardFeedsOneLinePerDetentAndSettlesOnIt) {
    const double pxPerRadian = knob.knobSize();
    const QPointF start = upper();
    mouse(QEvent::MouseButtonPress, start);
    const int distance = 60;
    for (int dy = 1; dy <= distance; ++dy) mouse(QEvent::MouseMove, start + QPointF(0, dy));
    const double freeAngle = -distance / pxPerRadian * 180 / M_PI;
    const double detents = -std::floor(freeAngle / 18 + 0.5);
    ASSERT_EQ(turns.size(), size_t(detents));
    for (const auto &turn : turns) EXPECT_EQ(turn, std::make_pair(1.0, TurnSource::Drag));
    // While the button is held, the angle is the free drag angle passed through detentShape.
    EXPECT_DOUBLE_EQ(knob.angle(), detentShape(freeAngle));

    mouse(QEvent::MouseButtonRelease, start + QPointF(0, distance));
    EXPECT_EQ(turns.size(), size_t(detents)); // the release itself reports nothing
    EXPECT_DOUBLE_EQ(settledAngle(), -18 * detents);
}

// Wheel events of 10 px arrive 20 ms apart. The first steps at once, then one step follows every 4
// events (40 px), at events 1, 5 and 9, each -1 line downward.
TEST_F(KnobTest, WheelStepsAtOnceAfterAPauseThenEveryFortyUnits) {
    std::vector<int> stepsAt;
    for (int i = 1; i <= 9; ++i) {
        const size_t before = turns.size();
        wheel(10);
        if (turns.size() > before) stepsAt.push_back(i);
        now += 20;
    }
    EXPECT_EQ(stepsAt, (std::vector<int>{1, 5, 9}));
    for (const auto &turn : turns) EXPECT_EQ(turn, std::make_pair(-1.0, TurnSource::Wheel));

    now += 200; // a pause: the next small turn up steps at once, forward
    // After a 200 ms pause, a 3 px upward scroll steps +1 straight away.
    wheel(-3);
    EXPECT_EQ(turns.back(), std::make_pair(1.0, TurnSource::Wheel));
}

// Up turns +1 line and Alt+Down -0.5, so the knob settles at -18 + 9 = -9.
TEST_F(KnobTest, ArrowKeysTurnWhileFocused) {
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
    QApplication::sendEvent(&knob, &up);
    QApplication::sendEvent(&knob, &altDown);
    EXPECT_EQ(turns, (std::vector<std::pair<double, TurnSource>>{{1, TurnSource::Key}, {-0.5, TurnSource::Key}}));
    EXPECT_DOUBLE_EQ(settledAngle(), -9);
}

TEST_F(KnobTest, GivesUpTheFocusAfterARelease) {
    QApplication::setActiveWindow(&knob);
    knob.setFocus();
    ASSERT_TRUE(knob.hasFocus());
    click(upper());
    EXPECT_FALSE(knob.hasFocus());
}

TEST_F(KnobTest, PressesOutsideTheGripAreLeftToTheScreen) {
    // In per-100 units x = 70 lies left of the grip's 94, so a click here misses the grip.
    const QPointF onCollar = knob.frameRect().topLeft() + QPointF(70, 116) * knob.knobSize() / 100;
    click(onCollar);
    EXPECT_TRUE(turns.empty());
}

// Focus given for another reason leaves the picture unchanged; Tab focus changes it.
TEST_F(KnobTest, IsOutlinedOnlyWhenTheKeyboardBroughtTheFocus) {
    QApplication::setActiveWindow(&knob);
    const QImage unfocused = knob.grab().toImage();
    knob.setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(knob.hasFocus());
    EXPECT_TRUE(knob.grab().toImage() == unfocused);
    knob.clearFocus();
    knob.setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(knob.grab().toImage() == unfocused);
}
