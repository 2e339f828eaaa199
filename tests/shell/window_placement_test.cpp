/*
 * Tests the window placement helpers. placementText writes a placement as JSON, and
 * placementFromText reads it back as an optional that is empty for malformed text. fittedPlacement
 * takes that optional with the screen rectangles of this start, a start size and a minimum size,
 * and decides how much of the stored placement can be reused. PrintTo makes gtest show placements
 * readably when a comparison fails.
 */
#include "shell/window_placement.h"

#include <gtest/gtest.h>

#include "support/qt_print.h"

namespace qf {

// gtest finds this overload by argument-dependent lookup in qf, so a failed EXPECT_EQ prints e.g.
// "1280x800 at 64,32 maximized" instead of raw bytes.
void PrintTo(const WindowPlacement &p, std::ostream *out) {
    *out << p.size.width() << 'x' << p.size.height();
    // position is optional; a placement without one prints only its size and flags.
    if (p.position) *out << " at " << p.position->x() << ',' << p.position->y();
    if (p.maximized) *out << " maximized";
    if (p.fullScreen) *out << " full screen";
}

namespace {

// startSize is the fallback fittedPlacement answers; minimumSize is the floor, so a stored 600x400
// is below 900x600 and gives startSize.
constexpr QSize startSize{1280, 800};
constexpr QSize minimumSize{900, 600};

TEST(WindowPlacementText, ReadsBackWhatItWrote) {
    // Negative coordinates, both flags set and an absent position each have to survive the round
    // trip unchanged.
    const WindowPlacement placements[] = {
        {QSize(1280, 800), QPoint(64, 32), false, false},
        {QSize(1500, 900), QPoint(-1800, 120), true, false}, // on a screen left of the primary one
        {QSize(1000, 700), QPoint(0, 0), true, true},
        {QSize(1000, 700), std::nullopt, false, true},
    };
    for (const WindowPlacement &placement : placements) {
        // The trace shows the written text when the read-back differs.
        SCOPED_TRACE(placementText(placement).toStdString());
        EXPECT_EQ(placementFromText(placementText(placement)), placement);
    }
    // Pins the key order and spelling of the text, so any change to the written form shows up
    // here.
    EXPECT_EQ(placementText(placements[0]),
              R"({"width":1280,"height":800,"x":64,"y":32,"maximized":false,"fullScreen":false})");
}

TEST(WindowPlacementText, TextThatIsNoPlacementGivesNone) {
    // Each must give nullopt: empty, unterminated, wrong top-level kind, no width, width as a
    // string, fractional width.
    for (const char *text : {"", "{", "[]", "null", R"({"height":800})", R"({"width":"1280","height":800})",
                             R"({"width":1280.5,"height":800})"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(placementFromText(QString::fromUtf8(text)), std::nullopt);
    }
    // Flags that are no booleans, or half a position, count as absent.
    EXPECT_EQ(placementFromText(R"({"width":1000,"height":700,"x":5,"maximized":"yes","fullScreen":1})"),
              WindowPlacement{QSize(1000, 700)});
}

// As the cases expect, a position is kept only while the window lies within one screen: 1500x900
// at 600,100 reaches x 2100 on a 1920-wide screen, so only the size stays. A size above every
// screen, below the minimum or with no screens known falls back to startSize, while the maximised
// and full-screen flags survive either way.
TEST(WindowPlacementFit, TheStoredPlacementIsKeptWhereItFitsTheScreensOfThisStart) {
    const QRect laptop(0, 0, 1366, 740);        // usable area below a panel
    const QRect wide(0, 0, 1920, 1050);
    const QRect leftOfWide(-1920, 0, 1920, 1050);
    const struct {
        const char *what;
        std::optional<WindowPlacement> stored;
        QList<QRect> screens;
        WindowPlacement expected;
    } cases[] = {
        {"first start", std::nullopt, {wide}, {startSize}},
        {"fits where it stood", WindowPlacement{{1500, 900}, QPoint(200, 100)}, {wide},
         {{1500, 900}, QPoint(200, 100)}},
        {"on the second screen", WindowPlacement{{1500, 900}, QPoint(-1700, 50)}, {wide, leftOfWide},
         {{1500, 900}, QPoint(-1700, 50)}},
        {"second screen gone: size kept, the system places it", WindowPlacement{{1500, 900}, QPoint(-1700, 50)},
         {wide}, {{1500, 900}}},
        {"reaches past the screen's edge", WindowPlacement{{1500, 900}, QPoint(600, 100)}, {wide}, {{1500, 900}}},
        {"bigger than every screen now", WindowPlacement{{1500, 900}, QPoint(0, 0)}, {laptop}, {startSize}},
        {"smaller than the window may be", WindowPlacement{{600, 400}, QPoint(10, 10)}, {wide}, {startSize}},
        {"no screens known", WindowPlacement{{1500, 900}, QPoint(10, 10)}, {}, {startSize}},
        {"maximised and full screen stay whatever the size",
         WindowPlacement{{2500, 1400}, QPoint(0, 0), true, true}, {laptop}, {startSize, std::nullopt, true, true}},
        {"full screen with its normal place kept", WindowPlacement{{1000, 700}, QPoint(50, 20), false, true},
         {laptop}, {{1000, 700}, QPoint(50, 20), false, true}},
    };
    // Each case is named in the trace so a failure says which rule broke.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fittedPlacement(c.stored, c.screens, startSize, minimumSize), c.expected);
    }
}

} // namespace
} // namespace qf
