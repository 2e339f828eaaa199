/*
 * Runs the GUI tests inside one QApplication on the offscreen platform, unless QT_QPA_PLATFORM
 * names another, with the program's accessibility hooks installed first.
 */
#include "shell/scroll_area_accessible.h"
#include "support/test_accessibility.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    qf::installScrollAreaAccessible(); // as the program does
    qf::test::guardTestAccessibility();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
