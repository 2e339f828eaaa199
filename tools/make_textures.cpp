// Makes the noise tiles the program draws with, each as its raw premultiplied ARGB pixels, so that the
// program reads them in place instead of computing them at start.
//   make_textures OUTPUT_FOLDER
#include "theme/texture_tiles.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_textures OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    for (const qf::theme::Texture texture : qf::theme::allTextures) {
        const QImage tile = qf::theme::makeTexture(texture);
        QFile file(folder + u'/' + qf::theme::tileName(texture) + QStringLiteral(".argb"));
        const qint64 size = tile.sizeInBytes();
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char *>(tile.constBits()), size) != size) {
            std::fprintf(stderr, "make_textures: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
