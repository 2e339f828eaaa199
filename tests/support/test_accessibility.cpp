#include "support/test_accessibility.h"

#include "shell/accessibility_guard.h"

#include <QtGui/private/qguiapplication_p.h>
#include <gtest/gtest.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace qf::test {

void guardTestAccessibility() {
    // Qt asks the update handler only while a screen reader is there; the offscreen platform has none.
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    guardAccessibilityThread([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
}

} // namespace qf::test
