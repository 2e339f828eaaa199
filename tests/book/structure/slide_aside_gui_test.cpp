/*
 * Checks SlideAside against a real QVBoxLayout. SlidingColumn stacks three 100×40 boxes with no
 * margins or spacing, so they rest at y 0, 40 and 80. firstToLast hands SlideAside the boxes and a
 * lambda that reorders the layout. The tests then compare where each box is drawn (pos()) with
 * where it rests (restingBoxIn) and the gap between the two (offsetOf), both during a slide and
 * after it ends.
 */
#include "book/structure/slide_aside.h"

#include "support/qt_print.h"

#include <QBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace qf::test {
namespace {

// Three boxes of 40 px in a column, the first moved to the end by each change.
struct SlidingColumn {
    QWidget canvas;
    QVBoxLayout *column = new QVBoxLayout(&canvas);
    QList<QWidget *> boxes;

    SlidingColumn() {
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (int i = 0; i < 3; ++i) {
            auto *box = new QWidget;
            box->setFixedSize(100, 40);
            column->addWidget(box);
            boxes.append(box);
        }
        // The stretch takes the canvas's spare 80 px below the boxes, so the boxes stay packed at
        // the top.
        column->addStretch();
        canvas.resize(100, 200);
        canvas.show();
        // Lays the boxes out now, so their starting positions are known before the first relayout
        // reads them.
        column->activate();
    }

    void firstToLast(SlideAside &slides, QWidget *first) {
        slides.relayout(boxes, [&] {
            column->removeWidget(first);
            // After the removal only two boxes remain, so index 2 puts the moved box last.
            column->insertWidget(2, first);
            column->activate();
        });
    }
};

TEST(SlideAside, WidgetsSetOffFromWhereTheyAreDrawnAndComeToRestWhereLaidOut) {
    SlidingColumn flow;
    SlideAside slides(flow.canvas);
    QWidget *a = flow.boxes[0], *b = flow.boxes[1], *c = flow.boxes[2];
    flow.firstToLast(slides, a);
    EXPECT_TRUE(slides.isSliding());
    EXPECT_EQ(b->pos(), QPoint(0, 40));
    EXPECT_EQ(a->pos(), QPoint(0, 0));
    // Hit tests read where they rest.
    EXPECT_EQ(slides.restingBoxIn(b, &flow.canvas), QRect(0, 0, 100, 40));
    EXPECT_EQ(slides.restingBoxIn(a, &flow.canvas), QRect(0, 80, 100, 40));
    // Offset is drawn minus resting: b is drawn at y 40 but rests at 0, which gives (0, 40); c is
    // drawn at 80 and rests at 40, which also gives 40.
    EXPECT_EQ(slides.offsetOf(b), QPoint(0, 40));
    EXPECT_EQ(slides.offsetOf(c), QPoint(0, 40));

    // A second change on the way sets off from where each is drawn then.
    flow.firstToLast(slides, b);
    // No time has passed, so c is still drawn at 80 even though it now rests at 0.
    EXPECT_EQ(c->pos(), QPoint(0, 80));
    EXPECT_EQ(slides.restingBoxIn(c, &flow.canvas), QRect(0, 0, 100, 40));
    // Waits for every slide to end, after which drawn and resting positions agree and the offsets
    // are zero.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !slides.isSliding(); }));
    EXPECT_EQ(c->pos(), QPoint(0, 0));
    EXPECT_EQ(a->pos(), QPoint(0, 40));
    EXPECT_EQ(b->pos(), QPoint(0, 80));
    EXPECT_EQ(slides.offsetOf(b), QPoint());
}

TEST(SlideAside, NothingSlidesWhenNothingMoves) {
    SlidingColumn flow;
    SlideAside slides(flow.canvas);
    // An empty lambda leaves the layout as it was, so no box has an offset to slide.
    slides.relayout(flow.boxes, [] {});
    EXPECT_FALSE(slides.isSliding());
    EXPECT_EQ(flow.boxes[1]->pos(), QPoint(0, 40));
}

} // namespace
} // namespace qf::test
