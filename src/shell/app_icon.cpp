/*
 * Builds the program's icon from a scalable drawing plus fixed bitmaps, and sets it on the
 * application only after a window's next paint.
 */
#include "shell/app_icon.h"

#include "shell/after_paint.h"

#include <QApplication>

namespace qf {

QIcon appIcon() {
    QIcon icon(QStringLiteral(":/assets/images/icon.svg"));
    for (int size : {32, 48, 256})
        icon.addFile(QStringLiteral(":/assets/images/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}

void wearIconAfterNextPaint(QWidget &window) {
    afterNextPaint(window, [] { QApplication::setWindowIcon(appIcon()); });
}

} // namespace qf
