/*
 * Checks that a window's placement, kept in a local store file, comes back at the next start in
 * each window state, and that a first start with nothing kept opens MainWindow at its start size.
 */
#include "shell/main_window.h"
#include "shell/platform/local_store.h"
#include "shell/window_placement.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "support/qt_print.h"

namespace qf {
namespace {

// The local values file of a data folder of the test's own.
class WindowPlacementGuiTest : public ::testing::Test {
protected:
    QString localValues() const { return dir.path() + QStringLiteral("/local-store.json"); }

    QTemporaryDir dir;
};

// The offscreen screen is small, so these windows are too: the fit to the screens is tested apart.
TEST_F(WindowPlacementGuiTest, TheWindowComesBackAsItWasLeftAtTheNextStart) {
    // The normal geometry fits the small offscreen screen and stays above the minimum size.
    const QRect normal(40, 60, 300, 200);
    const struct {
        const char *state;
        Qt::WindowStates states;
    } cases[] = {
        {"normal", Qt::WindowNoState},
        {"maximised", Qt::WindowMaximized},
        {"full screen", Qt::WindowFullScreen},
        {"full screen over maximised", Qt::WindowMaximized | Qt::WindowFullScreen},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        {
            QWidget window;
            window.setMinimumSize(200, 150);
            window.setGeometry(normal);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            window.setWindowState(c.states);
            LocalStore local(localValues());
            keepPlacement(local, window);
        }
        const LocalStore local(localValues()); // as read at the next start
        QWidget window;
        window.setMinimumSize(200, 150);
        // A different size is set first, so a match below can only come from the restore.
        window.resize(250, 180);
        // Placement is restored before show.
        restorePlacement(local, window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The normal geometry comes back even for maximised and full-screen windows, so leaving
        // those states returns the window to it.
        EXPECT_EQ(window.normalGeometry(), normal);
        // Each flag is compared on its own, so the combined case must come back both maximised and
        // full screen.
        EXPECT_EQ(window.isMaximized(), c.states.testFlag(Qt::WindowMaximized));
        EXPECT_EQ(window.isFullScreen(), c.states.testFlag(Qt::WindowFullScreen));
    }
}

// With no file in the data folder, MainWindow opens at 1280 by 800, neither maximised nor full
// screen.
TEST_F(WindowPlacementGuiTest, TheFirstStartOpensAtTheStartSize) {
    const LocalStore local(localValues());
    MainWindow window;
    restorePlacement(local, window);
    window.show();
    EXPECT_EQ(window.size(), QSize(1280, 800));
    EXPECT_FALSE(window.isMaximized());
    EXPECT_FALSE(window.isFullScreen());
}

} // namespace
} // namespace qf
