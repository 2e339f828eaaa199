#include "shell/app_icon.h"

namespace qf {

QIcon appIcon() {
    QIcon icon(QStringLiteral(":/assets/images/icon.svg"));
    for (int size : {32, 48, 256})
        icon.addFile(QStringLiteral(":/assets/images/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace qf
