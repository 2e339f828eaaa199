/*
 * Checks that the accessibility guard reports an accessibility event raised from a thread other
 * than the interface thread, naming the widget that raised it, and stays quiet for events on the
 * interface thread. A `Reports` object swaps in a collecting reporter for one test and restores
 * the failing test-wide guard when it is destroyed, so each test declares it after the widgets it
 * watches.
 */
#include "shell/accessibility_guard.h"

#include <QAccessible>
#include <QLabel>
#include <QMutex>

#include <gtest/gtest.h>

#include <thread>

#include "support/qt_print.h"
#include "support/test_accessibility.h"

namespace qf {
namespace {

// Collects what the guard reports, from whichever thread, for the length of one test; the test-wide
// guard, which fails the test, is back afterwards.
class Reports {
public:
    Reports() {
        // The reporter may be called from the worker thread, so every access to the list goes
        // through the mutex.
        guardAccessibilityThread([this](const QString &what) {
            const QMutexLocker lock(&m_mutex);
            m_reports << what;
        });
    }
    ~Reports() { test::guardTestAccessibility(); }

    // Returns a copy taken under the lock, so the caller can read it while other threads go on
    // reporting.
    QStringList taken() {
        const QMutexLocker lock(&m_mutex);
        return m_reports;
    }

private:
    QMutex m_mutex;
    QStringList m_reports;
};

TEST(AccessibilityGuard, ReportsAnEventRaisedOffTheInterfaceThreadWithItsSource) {
    QLabel progress;
    progress.setObjectName("progress");
    Reports reports;

    // Joining before reading makes sure the worker's report has been made.
    std::thread([&progress] { progress.setAccessibleName("Importing sheet 1 of 3…"); }).join();

    const QStringList taken = reports.taken();
    ASSERT_EQ(taken.size(), 1);
    // The report names the class and the objectName of the widget, so the source can be found.
    EXPECT_TRUE(taken[0].contains("QLabel \"progress\"")) << taken[0].toStdString();
    EXPECT_TRUE(taken[0].contains("not the interface thread")) << taken[0].toStdString();
}

TEST(AccessibilityGuard, LetsEventsOnTheInterfaceThreadPass) {
    QLabel progress;
    Reports reports;
    progress.setAccessibleName("Importing sheet 1 of 3…");
    progress.setText("Imported sheets: 3. Saved.");
    QAccessibleEvent shown(&progress, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    // Accessibility being active shows that the events above really went through the guarded path,
    // rather than being skipped.
    EXPECT_TRUE(QAccessible::isActive());
    EXPECT_EQ(reports.taken(), QStringList());
}

} // namespace
} // namespace qf
