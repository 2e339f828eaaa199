#include "shell/main_window.h"

#include <QApplication>
#include <gtest/gtest.h>

TEST(MainWindow, OpensAtItsStartSizeAndNeverShrinksBelowTheMinimum) {
    qf::MainWindow window;
    window.show();
    EXPECT_EQ(window.windowTitle(), "quirefold");
    EXPECT_EQ(window.size(), QSize(1280, 800));
    window.resize(640, 400);
    EXPECT_EQ(window.size(), QSize(900, 600));
    window.resize(1600, 1000);
    EXPECT_EQ(window.size(), QSize(1600, 1000));
    EXPECT_FALSE(window.windowIcon().isNull());
}
