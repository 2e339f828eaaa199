#include "shell/builtin_fonts.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QtDebug>

namespace qf {

namespace {

QList<std::pair<QString, QByteArray>> readFontFiles() {
    QList<std::pair<QString, QByteArray>> files;
    QDirIterator fonts(QStringLiteral(":/assets/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                       QDir::Files);
    while (fonts.hasNext()) {
        QFile file(fonts.next());
        files.append({file.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()});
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
