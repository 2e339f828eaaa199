/*
 * Checks the main window's start size, its minimum size, full-screen toggling with F11, and coming
 * forward from a minimized state. Each test makes its own window and drives it through show,
 * resize and key events.
 */
#include "shell/main_window.h"

#include "shell/app_icon.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(MainWindow, OpensAtItsStartSizeAndNeverShrinksBelowTheMinimum) {
    qf::MainWindow window;
    // The icon is expected only after the window has painted, so the check at the end waits for it
    // rather than reading it at once.
    qf::wearIconAfterNextPaint(window);
    window.show();
    EXPECT_EQ(window.windowTitle(), "quirefold");
    EXPECT_EQ(window.size(), QSize(1280, 800));
    window.resize(640, 400);
    // A resize below 900×600 is held at that minimum, while a larger one such as 1600×1000 goes
    // through unchanged.
    EXPECT_EQ(window.size(), QSize(900, 600));
    window.resize(1600, 1000);
    EXPECT_EQ(window.size(), QSize(1600, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.windowIcon().isNull(); }));
}

TEST(MainWindow, F11TogglesFullScreenWhereverTheFocusIsAndReturnsToTheStateBefore) {
    for (const bool maximized : {false, true}) {
        SCOPED_TRACE(maximized ? "from maximised" : "from a normal window");
        qf::MainWindow window;
        auto *field = new QLineEdit(&window); // a text field keeps the key from the window's own keys
        window.setCentralWidget(field);
        if (maximized) window.showMaximized();
        else window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();

        QTest::keyClick(field, Qt::Key_F11);
        EXPECT_TRUE(window.isFullScreen());
        // The field stays empty, so F11 reached the window's toggle and was not typed into the
        // field.
        EXPECT_TRUE(field->text().isEmpty());
        QTest::keyClick(field, Qt::Key_F11);
        EXPECT_FALSE(window.isFullScreen());
        // Leaving full screen puts back whichever state came before, maximized or normal.
        EXPECT_EQ(window.isMaximized(), maximized);
    }
}

TEST(MainWindow, ComesForwardFromTheTaskBar) {
    qf::MainWindow window;
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    // Un-minimizes the window and leaves it visible.
    window.comeForward();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}
