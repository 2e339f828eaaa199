#include "shell/builtin_fonts.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QtDebug>

namespace qf {

void registerBuiltinFonts() {
    QDirIterator fonts(QStringLiteral(":/assets/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                       QDir::Files);
    while (fonts.hasNext()) {
        const QString path = fonts.next();
        if (QFontDatabase::addApplicationFont(path) < 0) qWarning() << "cannot load the built-in font" << path;
    }
}

} // namespace qf
