// Writes the manuscript exports that `make check-exports` hands to LibreOffice, epubcheck and a page
// renderer: the small sample the tests read back, and a novel of typed pages long enough to fill some
// eighty manuscript pages, whose paragraphs are rebuilt from its typed lines as the program does.
#include "book/bound/manuscript/manuscript_file.h"
#include "book/bound/manuscript/manuscript_sample.h"
#include "model/machine/typefaces.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <random>

namespace {

using namespace qf;

// A chapter's sheets as the machine leaves them: lines at the margin (column 10), a paragraph's first
// line five spaces in, the first typed row 6, 43 rows to a sheet, a scene break half way.
QStringList typedSheets(std::mt19937 &random, const QStringList &words, int paragraphs) {
    std::uniform_int_distribution<int> length(40, 140), pick(0, int(words.size()) - 1);
    QStringList lines;
    for (int p = 0; p < paragraphs; ++p) {
        if (p == paragraphs / 2) lines << QString() << QString(36, u' ') + u'#' << QString();
        QString line = QString(15, u' ');
        for (int w = length(random); w > 0; --w) {
            const QString word = words[pick(random)];
            if (line.size() + 1 + word.size() > 75) {
                lines << line;
                line = QString(10, u' ');
            } else if (!line.trimmed().isEmpty()) {
                line += u' ';
            }
            line += word;
        }
        lines << line + u'.';
    }
    QStringList sheets;
    for (qsizetype first = 0; first < lines.size(); first += 37)
        sheets << QStringList(6, QString()).join(u'\n') + u'\n' + lines.mid(first, 37).join(u'\n');
    return sheets;
}

Manuscript novel() {
    const QStringList english = QStringLiteral(
        "the rain had not stopped for three days and machine stood waiting on desk under lamp a sheet "
        "rolled in margin set where it had always been she typed first line twice over harbour boats "
        "tide came back with light across water long before morning").split(u' ');
    const QStringList russian =
        QStringLiteral("дом ночь улица фонарь аптека свет окно дождь письмо дорога поезд сад вечер город река мост")
            .split(u' ');
    std::mt19937 random(1947);
    Manuscript manuscript = test::sampleManuscript();
    manuscript.title = QStringLiteral("The Atlas of Tides");
    manuscript.chapters.clear();
    const auto add = [&](const QString &partId, const QString &partTitle, const QString &title, const QStringList &words) {
        const StructureItem part{partId, QString(kindPart), partTitle, {}, {}, std::nullopt, 0};
        const BoundChapter bound{partId.isEmpty() ? std::nullopt : std::optional(part), false,
                                 {title, QString(kindScene), title, {}, {}, std::nullopt, 1}, {}};
        manuscript.chapters.append(manuscriptChapter(bound, typedSheets(random, words, 24), int(manuscript.chapters.size()) + 1));
    };
    for (int i = 1; i <= 5; ++i) add("shore", "Shore", QStringLiteral("Chapter %1").arg(i), english);
    for (int i = 6; i <= 9; ++i) add("sea", "Sea", QStringLiteral("Chapter %1").arg(i), english);
    add("sea", "Sea", QStringLiteral("Глава десятая"), russian);
    add({}, {}, QStringLiteral("Epilogue"), english);
    return manuscript;
}

bool write(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: manuscript_samples FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const std::pair<const char *, Manuscript> books[] = {{"sample", test::sampleManuscript()}, {"novel", novel()}};
    for (const auto &[name, manuscript] : books) {
        for (const ManuscriptFormat format : {ManuscriptFormat::Docx, ManuscriptFormat::Odt, ManuscriptFormat::Epub}) {
            const QString path = folder + u'/' + QString::fromLatin1(name) + u'.' + extensionOf(format);
            if (!write(path, manuscriptFile(manuscript, format, defaultTypeface))) return 1;
            std::printf("%s\n", qPrintable(path));
        }
    }
    return 0;
}
