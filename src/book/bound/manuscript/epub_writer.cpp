/*
 * Builds an EPUB 3 book in memory from the manuscript. It first works out the reading order of
 * XHTML pages and the nested contents, and keeps both, with the manuscript, face, language and
 * identifier, in one EpubBook. Every part of the package is then written from that record. The
 * package document lists every page, the style sheet and the fonts, and its spine follows the
 * reading order; the navigation page and the NCX both walk the same NavEntry tree. The file names
 * fixed in the reading order are the ones used by the zip, the manifest and every link, all under
 * the EPUB/ folder.
 */
#include "book/bound/manuscript/epub_writer.h"

#include "book/bound/manuscript/xml_part.h"
#include "book/bound/manuscript/zip_writer.h"

#include <QUuid>

#include <algorithm>

namespace qf {

// A namespace of its own: the writers share one unity translation unit.
namespace {
namespace epub {

const QString folder = QStringLiteral("EPUB/");
const QString xhtmlType = QStringLiteral("application/xhtml+xml");

// One XHTML file of the reading order.
struct Page {
    enum class Kind { Cover, Contents, Part, Chapter, Typefaces };
    Kind kind;
    QString id;
    QString file;
    QString label;
    qsizetype chapter = -1; // of a part's or chapter's page
};

// An entry of the contents, with the chapters of a part below it.
struct NavEntry {
    QString label;
    QString file;
    QList<NavEntry> children;
};

// Shared by every writer below. It holds references, so the manuscript and face must outlive it,
// and pages must be filled before contents, which is built from them.
struct EpubBook {
    const Manuscript &manuscript;
    const ManuscriptFace &face;
    QString language;
    QString identifier;
    QList<Page> pages;
    QList<NavEntry> contents;
};

void attribute(QXmlStreamWriter &xml, const QString &name, const QString &value) { xml.writeAttribute(name, value); }

QString identifierOf(const QString &bookId) {
    QUuid uuid = QUuid::fromString(bookId);
    // A book id that is no UUID still names the book the same way every time.
    if (uuid.isNull()) uuid = QUuid::createUuidV5(QUuid(), bookId);
    // A string that parses to the nil UUID is also derived from its text, like any other id that
    // is not a UUID.
    return QStringLiteral("urn:uuid:") + uuid.toString(QUuid::WithoutBraces);
}

QList<Page> readingOrder(const Manuscript &manuscript, const ManuscriptFace &face) {
    // The cover and the contents page always open the order, whatever the manuscript holds.
    QList<Page> pages = {{Page::Kind::Cover, "cover", "cover.xhtml", manuscript.title},
                         {Page::Kind::Contents, "nav", "nav.xhtml", QStringLiteral("Contents")}};
    int parts = 0;
    for (qsizetype i = 0; i < manuscript.chapters.size(); ++i) {
        const ManuscriptChapter &chapter = manuscript.chapters.at(i);
        if (opensPart(manuscript.chapters, i)) {
            // Parts are numbered by their own count, padded to two digits: the first part is
            // part-01 and the second part-02.
            const QString name = QStringLiteral("part-%1").arg(++parts, 2, 10, QChar(u'0'));
            // The part page carries the index of the chapter that opens it.
            pages.append({Page::Kind::Part, name, name + ".xhtml", chapter.partTitle, i});
        }
        // Chapters are numbered by their place in the manuscript, padded to three digits, so the
        // chapter at index 0 is chapter-001. The padding is a minimum width, so a thousandth
        // chapter still gets a name of its own.
        const QString name = QStringLiteral("chapter-%1").arg(i + 1, 3, 10, QChar(u'0'));
        pages.append({Page::Kind::Chapter, name, name + ".xhtml", chapter.title, i});
    }
    // A typeface page is added only when fonts are embedded, because it shows their licences.
    if (!face.fonts.isEmpty())
        pages.append({Page::Kind::Typefaces, "typefaces", "typefaces.xhtml", QStringLiteral("Typeface")});
    return pages;
}

// The cover, then each part with its chapters below it, and the chapters outside parts.
QList<NavEntry> contentsOf(const Manuscript &manuscript, const QList<Page> &pages) {
    QList<NavEntry> entries;
    // inPart says whether the last top-level entry is a part that chapters may still join.
    // entries.last() is that part, because nested chapters are never appended at the top level.
    bool inPart = false;
    for (const Page &page : pages) {
        NavEntry entry{page.label, page.file, {}};
        switch (page.kind) {
        case Page::Kind::Cover: entries.append(entry); break;
        case Page::Kind::Part:
            entries.append(entry);
            inPart = true;
            break;
        case Page::Kind::Chapter:
            // A chapter without a part id ends the part's run: it and every chapter after it go to
            // the top level until the next part page.
            inPart = inPart && !manuscript.chapters.at(page.chapter).partId.isEmpty();
            (inPart ? entries.last().children : entries).append(entry);
            break;
        case Page::Kind::Contents:
        // The contents page and the typeface page are not listed.
        case Page::Kind::Typefaces: break;
        }
    }
    return entries;
}

void startXhtml(QXmlStreamWriter &xml, const EpubBook &book, const QString &title) {
    // Leaves html and body open for the page's content.
    xml.writeDTD(QStringLiteral("<!DOCTYPE html>"));
    xml.writeStartElement(QStringLiteral("html"));
    attribute(xml, QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/1999/xhtml"));
    attribute(xml, QStringLiteral("xmlns:epub"), QStringLiteral("http://www.idpf.org/2007/ops"));
    attribute(xml, QStringLiteral("xml:lang"), book.language);
    // The language is given both as xml:lang and as lang, for readers that parse the page as XML
    // and those that parse it as HTML.
    attribute(xml, QStringLiteral("lang"), book.language);
    xml.writeStartElement(QStringLiteral("head"));
    // Said again for readers that parse the pages as HTML, which does not read the XML declaration.
    xml.writeEmptyElement(QStringLiteral("meta"));
    attribute(xml, QStringLiteral("charset"), QStringLiteral("utf-8"));
    writeTextElement(xml, QStringLiteral("title"), title);
    xml.writeEmptyElement(QStringLiteral("link"));
    attribute(xml, QStringLiteral("rel"), QStringLiteral("stylesheet"));
    attribute(xml, QStringLiteral("type"), QStringLiteral("text/css"));
    attribute(xml, QStringLiteral("href"), QStringLiteral("style.css"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("body"));
}

void textElement(QXmlStreamWriter &xml, const QString &name, const QString &className, const QString &text) {
    xml.writeStartElement(name);
    if (!className.isEmpty()) attribute(xml, QStringLiteral("class"), className);
    xml.writeCharacters(xmlText(text));
    xml.writeEndElement();
}

void startSection(QXmlStreamWriter &xml, const QString &type) {
    xml.writeStartElement(QStringLiteral("section"));
    attribute(xml, QStringLiteral("epub:type"), type);
}

QByteArray coverPage(const EpubBook &book) {
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    startXhtml(xml, book, book.manuscript.title);
    startSection(xml, QStringLiteral("titlepage"));
    // The class goes on the section, so the style sheet's cover rules apply to its title and
    // lines.
    attribute(xml, QStringLiteral("class"), QStringLiteral("cover"));
    textElement(xml, QStringLiteral("h1"), QStringLiteral("title"), book.manuscript.title);
    // The promise line and the author line are left out when they are empty or blank.
    if (!book.manuscript.promise.isEmpty())
        textElement(xml, QStringLiteral("p"), QStringLiteral("promise"), book.manuscript.promise);
    if (const QString name = book.manuscript.author.name.trimmed(); !name.isEmpty())
        textElement(xml, QStringLiteral("p"), QStringLiteral("author"), name);
    return part.finish();
}

void navList(QXmlStreamWriter &xml, const QList<NavEntry> &entries) {
    xml.writeStartElement(QStringLiteral("ol"));
    for (const NavEntry &entry : entries) {
        xml.writeStartElement(QStringLiteral("li"));
        xml.writeStartElement(QStringLiteral("a"));
        attribute(xml, QStringLiteral("href"), entry.file);
        xml.writeCharacters(xmlText(entry.label));
        xml.writeEndElement();
        // A part's chapters get a nested list inside the part's item.
        if (!entry.children.isEmpty()) navList(xml, entry.children);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

QByteArray navigationPage(const EpubBook &book) {
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    startXhtml(xml, book, QStringLiteral("Contents"));
    xml.writeStartElement(QStringLiteral("nav"));
    attribute(xml, QStringLiteral("epub:type"), QStringLiteral("toc"));
    attribute(xml, QStringLiteral("id"), QStringLiteral("toc"));
    textElement(xml, QStringLiteral("h1"), QStringLiteral("contents"), QStringLiteral("Contents"));
    navList(xml, book.contents);
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("nav"));
    attribute(xml, QStringLiteral("epub:type"), QStringLiteral("landmarks"));
    // The landmarks are hidden: a reader uses them to navigate, and they are not shown on the
    // page.
    attribute(xml, QStringLiteral("hidden"), QStringLiteral("hidden"));
    xml.writeStartElement(QStringLiteral("ol"));
    QList<std::pair<QString, QString>> landmarks = {{"cover", "cover.xhtml"}, {"toc", "nav.xhtml"}};
    // Only the first part or chapter page is marked as the start of the body, so a book without
    // chapters has only cover and contents landmarks.
    for (const Page &page : book.pages) {
        if (page.kind != Page::Kind::Part && page.kind != Page::Kind::Chapter) continue;
        landmarks.append({"bodymatter", page.file});
        break;
    }
    for (const auto &[type, file] : landmarks) {
        xml.writeStartElement(QStringLiteral("li"));
        xml.writeStartElement(QStringLiteral("a"));
        attribute(xml, QStringLiteral("epub:type"), type);
        attribute(xml, QStringLiteral("href"), file);
        xml.writeCharacters(type == u"cover" ? QStringLiteral("Cover")
                            : type == u"toc"  ? QStringLiteral("Contents")
                                              : QStringLiteral("Beginning"));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    return part.finish();
}

QByteArray partPage(const EpubBook &book, const Page &page) {
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    startXhtml(xml, book, page.label);
    startSection(xml, QStringLiteral("part"));
    textElement(xml, QStringLiteral("h1"), QStringLiteral("part"), page.label);
    return part.finish();
}

QByteArray chapterPage(const EpubBook &book, const Page &page) {
    const ManuscriptChapter &chapter = book.manuscript.chapters.at(page.chapter);
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    startXhtml(xml, book, chapter.title);
    startSection(xml, QStringLiteral("chapter"));
    textElement(xml, QStringLiteral("h2"), {}, chapter.title);
    for (const TypescriptParagraph &paragraph : chapter.paragraphs) {
        // Scene breaks are written as a centred "* * *", where the Word file uses "#".
        if (paragraph.sceneBreak) textElement(xml, QStringLiteral("p"), QStringLiteral("scene-break"), QStringLiteral("* * *"));
        else textElement(xml, QStringLiteral("p"), {}, paragraph.text);
    }
    return part.finish();
}

// The licences the embedded fonts travel under, each once.
QByteArray typefacesPage(const EpubBook &book) {
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    startXhtml(xml, book, QStringLiteral("Typeface"));
    startSection(xml, QStringLiteral("colophon"));
    textElement(xml, QStringLiteral("h2"), {}, QStringLiteral("Typeface"));
    // Every font's family is named, repeats included. The licences below are given once per
    // licence name, and the first text met for a name is the one shown.
    QStringList families;
    for (const EmbeddedFont &font : book.face.fonts) families.append(font.family);
    textElement(xml, QStringLiteral("p"), QStringLiteral("plain"),
                QStringLiteral("Set in %1. The fonts are embedded under their licences:").arg(families.join(" and ")));
    QStringList shown;
    for (const EmbeddedFont &font : book.face.fonts) {
        if (shown.contains(font.licenceName)) continue;
        shown.append(font.licenceName);
        textElement(xml, QStringLiteral("h3"), {}, font.licenceName);
        textElement(xml, QStringLiteral("pre"), {}, font.licenceText);
    }
    return part.finish();
}

QByteArray styleSheet(const ManuscriptFace &face) {
    QString css;
    QStringList families;
    for (const EmbeddedFont &font : face.fonts) {
        // Each embedded font gets an @font-face pointing into fonts/ next to the style sheet,
        // where manuscriptEpub stores the font files.
        css += QStringLiteral("@font-face {\n  font-family: \"%1\";\n  font-style: normal;\n  font-weight: normal;\n"
                              "  src: url(\"fonts/%2\");\n}\n")
                   .arg(font.family, font.fileName);
        families.append(u'"' + font.family + u'"');
    }
    // Without embedded fonts, the face's family is still requested, with any monospace face as the
    // fallback.
    if (families.isEmpty()) families.append(u'"' + face.family + u'"');
    css += QStringLiteral("body {\n  font-family: %1, monospace;\n}\n").arg(families.join(QStringLiteral(", ")));
    // The first paragraph after a chapter heading or a scene break, and the typeface page's plain
    // text, are not indented. The cover title is exempt from the forced page break that other h1
    // and h2 headings take.
    css += QStringLiteral(
        "p {\n  margin: 0;\n  text-indent: 2em;\n  line-height: 1.5;\n  text-align: left;\n}\n"
        "h1, h2 {\n  font-weight: normal;\n  text-align: center;\n  page-break-before: always;\n}\n"
        "h1.part {\n  margin-top: 30%;\n  font-size: 1.6em;\n}\n"
        "h2 {\n  margin: 3em 0 2em;\n  font-size: 1.3em;\n}\n"
        "h2 + p, p.scene-break + p, p.plain {\n  text-indent: 0;\n}\n"
        "p.scene-break {\n  text-indent: 0;\n  text-align: center;\n  margin: 1em 0;\n}\n"
        ".cover {\n  text-align: center;\n  margin-top: 25%;\n}\n"
        ".cover h1 {\n  font-size: 2em;\n  page-break-before: auto;\n}\n"
        ".cover p {\n  text-indent: 0;\n  text-align: center;\n  margin-top: 2em;\n}\n"
        "h1.contents {\n  font-size: 1.3em;\n}\n"
        "nav ol {\n  list-style-type: none;\n}\n"
        "pre {\n  white-space: pre-wrap;\n  font-size: 0.7em;\n}\n");
    return css.toUtf8();
}

// order is shared through the recursion, so playOrder counts every entry depth-first in reading
// order: with the cover at 1, a part is 2 and its first chapter 3.
void navPoints(QXmlStreamWriter &xml, const QList<NavEntry> &entries, int &order) {
    for (const NavEntry &entry : entries) {
        ++order;
        xml.writeStartElement(QStringLiteral("navPoint"));
        attribute(xml, QStringLiteral("id"), QStringLiteral("point-%1").arg(order));
        attribute(xml, QStringLiteral("playOrder"), QString::number(order));
        xml.writeStartElement(QStringLiteral("navLabel"));
        writeTextElement(xml, QStringLiteral("text"), entry.label);
        xml.writeEndElement();
        xml.writeEmptyElement(QStringLiteral("content"));
        attribute(xml, QStringLiteral("src"), entry.file);
        // Children are written inside the parent's navPoint, before it closes.
        navPoints(xml, entry.children, order);
        xml.writeEndElement();
    }
}

QByteArray ncx(const EpubBook &book) {
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    xml.writeStartElement(QStringLiteral("ncx"));
    attribute(xml, QStringLiteral("xmlns"), QStringLiteral("http://www.daisy.org/z3986/2005/ncx/"));
    attribute(xml, QStringLiteral("version"), QStringLiteral("2005-1"));
    attribute(xml, QStringLiteral("xml:lang"), book.language);
    xml.writeStartElement(QStringLiteral("head"));
    // The depth is 2 only when some part holds chapters.
    const bool hasParts = std::any_of(book.contents.begin(), book.contents.end(),
                                      [](const NavEntry &entry) { return !entry.children.isEmpty(); });
    // The NCX uid repeats the identifier given to the package's dc:identifier.
    const std::pair<QString, QString> metas[] = {{"dtb:uid", book.identifier},
                                                 {"dtb:depth", hasParts ? "2" : "1"},
                                                 {"dtb:totalPageCount", "0"},
                                                 {"dtb:maxPageNumber", "0"}};
    for (const auto &[name, content] : metas) {
        xml.writeEmptyElement(QStringLiteral("meta"));
        attribute(xml, QStringLiteral("name"), name);
        attribute(xml, QStringLiteral("content"), content);
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("docTitle"));
    writeTextElement(xml, QStringLiteral("text"), book.manuscript.title);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("navMap"));
    int order = 0;
    navPoints(xml, book.contents, order);
    return part.finish();
}

void manifestItem(QXmlStreamWriter &xml, const QString &id, const QString &href, const QString &type,
                  const QString &properties = {}) {
    xml.writeEmptyElement(QStringLiteral("item"));
    attribute(xml, QStringLiteral("id"), id);
    attribute(xml, QStringLiteral("href"), href);
    attribute(xml, QStringLiteral("media-type"), type);
    if (!properties.isEmpty()) attribute(xml, QStringLiteral("properties"), properties);
}

QByteArray packageDocument(const EpubBook &book) {
    const Manuscript &manuscript = book.manuscript;
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    xml.writeStartElement(QStringLiteral("package"));
    attribute(xml, QStringLiteral("xmlns"), QStringLiteral("http://www.idpf.org/2007/opf"));
    attribute(xml, QStringLiteral("version"), QStringLiteral("3.0"));
    // unique-identifier names the id given to dc:identifier below.
    attribute(xml, QStringLiteral("unique-identifier"), QStringLiteral("book-id"));
    attribute(xml, QStringLiteral("xml:lang"), book.language);

    xml.writeStartElement(QStringLiteral("metadata"));
    attribute(xml, QStringLiteral("xmlns:dc"), QStringLiteral("http://purl.org/dc/elements/1.1/"));
    xml.writeStartElement(QStringLiteral("dc:identifier"));
    attribute(xml, QStringLiteral("id"), QStringLiteral("book-id"));
    xml.writeCharacters(book.identifier);
    xml.writeEndElement();
    writeTextElement(xml, QStringLiteral("dc:title"), manuscript.title);
    xml.writeTextElement(QStringLiteral("dc:language"), book.language);
    if (const QString name = manuscript.author.name.trimmed(); !name.isEmpty())
        writeTextElement(xml, QStringLiteral("dc:creator"), name);
    xml.writeStartElement(QStringLiteral("meta"));
    attribute(xml, QStringLiteral("property"), QStringLiteral("dcterms:modified"));
    xml.writeCharacters(packageTime(manuscript.madeAt));
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("manifest"));
    for (const Page &page : book.pages)
        manifestItem(xml, page.id, page.file, xhtmlType, page.kind == Page::Kind::Contents ? QStringLiteral("nav") : QString());
    manifestItem(xml, QStringLiteral("ncx"), QStringLiteral("toc.ncx"), QStringLiteral("application/x-dtbncx+xml"));
    manifestItem(xml, QStringLiteral("css"), QStringLiteral("style.css"), QStringLiteral("text/css"));
    // Fonts are numbered font-1, font-2 and so on in face order, at the same paths the zip gives
    // them.
    for (qsizetype i = 0; i < book.face.fonts.size(); ++i)
        manifestItem(xml, QStringLiteral("font-%1").arg(i + 1), QStringLiteral("fonts/") + book.face.fonts.at(i).fileName,
                     QStringLiteral("font/ttf"));
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("spine"));
    // The spine follows the reading order exactly and points at the NCX for older readers.
    attribute(xml, QStringLiteral("toc"), QStringLiteral("ncx"));
    for (const Page &page : book.pages) {
        xml.writeEmptyElement(QStringLiteral("itemref"));
        attribute(xml, QStringLiteral("idref"), page.id);
    }
    return part.finish();
}

QByteArray containerXml() {
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    xml.writeStartElement(QStringLiteral("container"));
    attribute(xml, QStringLiteral("version"), QStringLiteral("1.0"));
    attribute(xml, QStringLiteral("xmlns"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:container"));
    xml.writeStartElement(QStringLiteral("rootfiles"));
    xml.writeEmptyElement(QStringLiteral("rootfile"));
    // The container points readers at package.opf inside the EPUB/ folder.
    attribute(xml, QStringLiteral("full-path"), folder + QStringLiteral("package.opf"));
    attribute(xml, QStringLiteral("media-type"), QStringLiteral("application/oebps-package+xml"));
    return part.finish();
}

QByteArray pageBytes(const EpubBook &book, const Page &page) {
    switch (page.kind) {
    case Page::Kind::Cover: return coverPage(book);
    case Page::Kind::Contents: return navigationPage(book);
    case Page::Kind::Part: return partPage(book, page);
    case Page::Kind::Chapter: return chapterPage(book, page);
    case Page::Kind::Typefaces: return typefacesPage(book);
    }
    return {};
}

} // namespace epub
} // namespace

QByteArray manuscriptEpub(const Manuscript &manuscript, const ManuscriptFace &face) {
    using namespace epub;
    // The pages must be worked out before the contents, which are built from them.
    EpubBook book{manuscript, face, manuscriptLanguage(manuscript), identifierOf(manuscript.bookId), {}, {}};
    book.pages = readingOrder(manuscript, face);
    book.contents = contentsOf(manuscript, book.pages);

    ZipWriter zip(manuscript.madeAt);
    // The mimetype entry goes first and uncompressed, as the EPUB container format requires.
    zip.addStored(QStringLiteral("mimetype"), "application/epub+zip");
    zip.addDeflated(QStringLiteral("META-INF/container.xml"), containerXml());
    zip.addDeflated(folder + QStringLiteral("package.opf"), packageDocument(book));
    zip.addDeflated(folder + QStringLiteral("toc.ncx"), ncx(book));
    zip.addDeflated(folder + QStringLiteral("style.css"), styleSheet(face));
    for (const Page &page : book.pages) zip.addDeflated(folder + page.file, pageBytes(book, page));
    for (const EmbeddedFont &font : face.fonts) zip.addDeflated(folder + QStringLiteral("fonts/") + font.fileName, font.data);
    return zip.finish();
}

} // namespace qf
