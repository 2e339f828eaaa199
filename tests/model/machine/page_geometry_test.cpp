/*
 * Checks how many rows a page gets for a given cell size, never fewer than 12, and the page size
 * that pageGeometry builds from a published cell or from its defaults.
 */
#include "model/machine/page_geometry.h"

#include <gtest/gtest.h>

using namespace qf;

TEST(PageGeometry, RowsForCellSizes) {
    EXPECT_EQ(pageRowsFor(11.6, 31), 43);
    EXPECT_EQ(pageRowsFor(12, 31), 44);
    EXPECT_EQ(pageRowsFor(3.3, 31), 12);
    EXPECT_EQ(pageRowsFor(3.1, 31), 12);
    EXPECT_EQ(pageRowsFor(0, 31), 12);
    EXPECT_EQ(pageRowsFor(11.6, 0), 12); // an unusable line height never gives a giant page
}

TEST(PageGeometry, UsesThePublishedCellOrTheDefaults) {
    const PageGeometry unpublished = pageGeometry();
    // The defaults are 82 columns of width 12 and 44 rows of height 31, the same 44 that
    // pageRowsFor(12, 31) gives.
    EXPECT_DOUBLE_EQ(unpublished.w, 984);
    EXPECT_DOUBLE_EQ(unpublished.h, 1364);

    const PageGeometry published = pageGeometry(11.6, 31);
    EXPECT_DOUBLE_EQ(published.w, 11.6 * 82);
    EXPECT_DOUBLE_EQ(published.h, 43 * 31);

    for (double bad : {0.0, -4.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_DOUBLE_EQ(pageGeometry(bad).charWidth, 12) << bad;
}
