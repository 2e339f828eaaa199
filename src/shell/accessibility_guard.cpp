/*
 * Installs a Qt accessibility update handler that checks which thread raised each event. Events on
 * the application's thread go on to the platform's accessibility backend. Any other event is
 * described and handed to the report stored by guardAccessibilityThread instead, and is never
 * passed on. The report sits in a function-local static so that the handler, a plain function
 * pointer, can reach it.
 */
#include "shell/accessibility_guard.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QThread>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace qf {
namespace {

OffThreadAccessibility &offThreadReport() {
    static OffThreadAccessibility report;
    return report;
}

// The text gives the event type as a number, the source's class name, its object name when it has
// one, and the raising thread's object name.
QString describe(const QAccessibleEvent &event) {
    QString source = QStringLiteral("no object");
    if (const QObject *object = event.object()) {
        source = QString::fromLatin1(object->metaObject()->className());
        if (!object->objectName().isEmpty()) source += QStringLiteral(" \"%1\"").arg(object->objectName());
    }
    return QStringLiteral("accessibility event %1 for %2 raised on the thread \"%3\", not the interface thread")
        .arg(int(event.type()))
        .arg(source, QThread::currentThread()->objectName());
}

// Qt hands an event to the platform only when no handler is installed; this does what it would have done.
void passOn(QAccessibleEvent *event) {
    if (QPlatformIntegration *platform = QGuiApplicationPrivate::platformIntegration())
        if (QPlatformAccessibility *accessibility = platform->accessibility())
            accessibility->notifyAccessibilityUpdate(event);
}

void checkThread(QAccessibleEvent *event) {
    const QCoreApplication *app = QCoreApplication::instance();
    // With no application instance there is no interface thread to compare against, so the event
    // passes on.
    if (app && QThread::currentThread() != app->thread()) {
        offThreadReport()(describe(*event));
        return;
    }
    passOn(event);
}

} // namespace

void guardAccessibilityThread(OffThreadAccessibility report) {
    // The report is stored before the handler is installed, so the first event checked already
    // finds it.
    offThreadReport() = std::move(report);
    QAccessible::installUpdateHandler(&checkThread);
}

// qFatal ends the program at once, which is why the function is declared noreturn.
void stopAtOffThreadAccessibility(const QString &what) { qFatal("%s", qUtf8Printable(what)); }

} // namespace qf
