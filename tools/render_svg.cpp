// Renders an SVG drawing to a PNG of the given size, with the program's own fonts loaded first so that
// text in the drawing is set in the same faces as in the running program.
//   render_svg INPUT.svg OUTPUT.png WIDTH HEIGHT [FONT.ttf ...]
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: render_svg INPUT.svg OUTPUT.png WIDTH HEIGHT [FONT.ttf ...]\n");
        return 2;
    }
    for (const QString &font : args.mid(5)) {
        if (QFontDatabase::addApplicationFont(font) < 0) {
            std::fprintf(stderr, "render_svg: cannot load font %s\n", qPrintable(font));
            return 1;
        }
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "render_svg: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QImage image(args[3].toInt(), args[4].toInt(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    svg.render(&painter);
    painter.end();
    if (!image.save(args[2], "PNG")) {
        std::fprintf(stderr, "render_svg: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
