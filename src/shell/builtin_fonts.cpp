#include "shell/builtin_fonts.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QResource>
#include <QtDebug>

namespace qf {

namespace {

QList<std::pair<QString, QByteArray>> readFontFiles() {
    QList<std::pair<QString, QByteArray>> files;
    QDirIterator fonts(QStringLiteral(":/assets/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                       QDir::Files);
    while (fonts.hasNext()) {
        const QString path = fonts.next();
        // Unpacked straight from the resource: reading it as a file would copy every font once more.
        files.append({path, QResource(path).uncompressedData()});
    }
    return files;
}

} // namespace

BuiltinFonts::BuiltinFonts() : m_files(std::async(std::launch::async, readFontFiles)) {}

void BuiltinFonts::registerAll() {
    for (const auto &[path, data] : m_files.get())
        if (QFontDatabase::addApplicationFontFromData(data) < 0) qWarning() << "cannot load the built-in font" << path;
}

void registerBuiltinFonts() { BuiltinFonts().registerAll(); }

} // namespace qf
