#include "shell/builtin_fonts.h"

#include <QFontDatabase>
#include <QResource>
#include <QStringList>
#include <QtDebug>

namespace qf {

namespace {

// Every face the interface, the library and the paper may draw with, whichever typeface is chosen.
const QStringList firstFaces = {
    QStringLiteral("PT_Sans-Web-Regular.ttf"),        QStringLiteral("PT_Sans-Web-Bold.ttf"),
    QStringLiteral("PT_Sans-Narrow-Web-Regular.ttf"), QStringLiteral("PT_Sans-Narrow-Web-Bold.ttf"),
    QStringLiteral("OldStandard-Regular.ttf"),        QStringLiteral("OldStandard-Bold.ttf"),
    QStringLiteral("CourierPrime-Regular.ttf"),       QStringLiteral("CourierPrime-Bold.ttf"),
    QStringLiteral("Tinos-Regular.ttf"),              QStringLiteral("Tinos-Bold.ttf"),
    QStringLiteral("AnonymousPro-Regular.ttf"),       QStringLiteral("PTMono-Regular.ttf"),
};
const QStringList laterFaces = {QStringLiteral("PT_Sans-Web-Italic.ttf"), QStringLiteral("OldStandard-Italic.ttf")};

void load(const QStringList &faces) {
    for (const QString &face : faces) {
        // Straight from the resource, which the build carries uncompressed: the data stays in the program's
        // pages, where reading it as a file would copy it.
        const QByteArray data = QResource(QStringLiteral(":/assets/fonts/") + face).uncompressedData();
        if (QFontDatabase::addApplicationFontFromData(data) < 0) qWarning() << "cannot load the built-in font" << face;
    }
}

} // namespace

void registerFirstFonts() { load(firstFaces); }

void registerLaterFonts() { load(laterFaces); }

void registerBuiltinFonts() {
    registerFirstFonts();
    registerLaterFonts();
}

} // namespace qf
