/*
 * Writes the manuscript as an OpenDocument text package in standard manuscript form. manuscriptOdt
 * counts the words once and derives the language, then zips four XML parts behind the mimetype
 * entry. These are the manifest listing them, content.xml with the title page, headings,
 * paragraphs and closing END, styles.xml with the named styles, page layouts and master pages
 * those paragraphs refer to, and meta.xml. Content and styles must agree on style names. The title
 * page's first paragraph switches to the title master page, which hands on to the headed Standard
 * page.
 */
#include "book/bound/manuscript/odt_writer.h"

#include "book/bound/manuscript/manuscript_page.h"
#include "book/bound/manuscript/xml_part.h"
#include "book/bound/manuscript/zip_writer.h"

#include <initializer_list>

namespace qf {

// A namespace of its own: the writers share one unity translation unit.
namespace {
namespace odt {

namespace page = manuscript_page;

// Written both as the office:version of each part's root and in the manifest.
const QString odfVersion = QStringLiteral("1.3");
// Stored uncompressed as the mimetype entry and repeated as the media type of the manifest's root
// entry.
const QByteArray textMediaType = "application/vnd.oasis.opendocument.text";

// Lengths go out as plain numbers in points, e.g. 595.28 becomes "595.28pt".
QString pt(double points) { return QString::number(points) + QStringLiteral("pt"); }

// Start and end follow the paragraph's writing direction rather than naming a fixed side.
QString alignment(page::Align align) {
    switch (align) {
    case page::Align::Left: return QStringLiteral("start");
    case page::Align::Centre: return QStringLiteral("center");
    case page::Align::Right: return QStringLiteral("end");
    }
    // Reached only for a value outside the enum.
    return {};
}

void attribute(QXmlStreamWriter &xml, const QString &name, const QString &value) { xml.writeAttribute(name, value); }

// Opens a part's root element and declares every prefix listed below on it, so each part stands on
// its own; the element is left open for the caller's children.
void officeRoot(QXmlStreamWriter &xml, const QString &name) {
    xml.writeStartElement(name);
    const std::pair<const char *, const char *> spaces[] = {
        {"office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
        {"style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
        {"text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
        {"fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
        {"svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
        {"meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
        {"dc", "http://purl.org/dc/elements/1.1/"},
    };
    for (const auto &[prefix, uri] : spaces)
        attribute(xml, QStringLiteral("xmlns:") + QString::fromLatin1(prefix), QString::fromLatin1(uri));
    attribute(xml, QStringLiteral("office:version"), odfVersion);
}

// Declares the face's single family by name, quoted so a spaced name such as Courier Prime stays
// one family. It is written into both content and styles, as each part declares the fonts it uses.
void fontFaces(QXmlStreamWriter &xml, const ManuscriptFace &face) {
    xml.writeStartElement(QStringLiteral("office:font-face-decls"));
    xml.writeEmptyElement(QStringLiteral("style:font-face"));
    attribute(xml, QStringLiteral("style:name"), face.family);
    attribute(xml, QStringLiteral("svg:font-family"), u'\'' + face.family + u'\'');
    attribute(xml, QStringLiteral("style:font-family-generic"), QStringLiteral("modern"));
    attribute(xml, QStringLiteral("style:font-pitch"), QStringLiteral("fixed"));
    xml.writeEndElement();
}

// A paragraph's look comes only from its named style; the text passes through xmlText before it is
// written.
void paragraph(QXmlStreamWriter &xml, const QString &style, const QString &text) {
    xml.writeStartElement(QStringLiteral("text:p"));
    attribute(xml, QStringLiteral("text:style-name"), style);
    xml.writeCharacters(xmlText(text));
    xml.writeEndElement();
}

// Level 1 is a part's heading and level 2 a chapter's; the style name is built from the level,
// e.g. 2 gives Heading_20_2, which stylesXml defines.
void heading(QXmlStreamWriter &xml, int level, const QString &text) {
    xml.writeStartElement(QStringLiteral("text:h"));
    attribute(xml, QStringLiteral("text:style-name"), QStringLiteral("Heading_20_%1").arg(level));
    attribute(xml, QStringLiteral("text:outline-level"), QString::number(level));
    xml.writeCharacters(xmlText(text));
    xml.writeEndElement();
}

// What a paragraph style looks like. The defaults are a left-aligned, double-spaced line with no
// spacing or indent, so each style states only where it differs.
struct StyleLook {
    page::Align align = page::Align::Left;
    bool pageBreak = false;
    double before = 0;
    double after = 0;
    double firstLine = 0;
    double line = page::linePt;
    bool keepNext = false;
    // Nonzero only for the heading styles, which then carry a default outline level.
    int outlineLevel = 0;
};

// Every property but the page break and keep-with-next is always written, so each style restates
// the default values instead of inheriting them from Standard.
void paragraphProperties(QXmlStreamWriter &xml, const StyleLook &look) {
    xml.writeEmptyElement(QStringLiteral("style:paragraph-properties"));
    attribute(xml, QStringLiteral("fo:margin-top"), pt(look.before));
    attribute(xml, QStringLiteral("fo:margin-bottom"), pt(look.after));
    attribute(xml, QStringLiteral("fo:line-height"), pt(look.line));
    attribute(xml, QStringLiteral("fo:text-indent"), pt(look.firstLine));
    attribute(xml, QStringLiteral("fo:text-align"), alignment(look.align));
    if (look.pageBreak) attribute(xml, QStringLiteral("fo:break-before"), QStringLiteral("page"));
    if (look.keepNext) attribute(xml, QStringLiteral("fo:keep-with-next"), QStringLiteral("always"));
}

// Writes one named paragraph style. The display name is written only when it differs from the
// internal name, which spells each space as _20_.
void style(QXmlStreamWriter &xml, const QString &name, const QString &displayName, const StyleLook &look,
           const QString &next = {}) {
    xml.writeStartElement(QStringLiteral("style:style"));
    attribute(xml, QStringLiteral("style:name"), name);
    if (displayName != name) attribute(xml, QStringLiteral("style:display-name"), displayName);
    attribute(xml, QStringLiteral("style:family"), QStringLiteral("paragraph"));
    // Standard is the root of the styles, so it alone names no parent.
    if (name != u"Standard") attribute(xml, QStringLiteral("style:parent-style-name"), QStringLiteral("Standard"));
    if (!next.isEmpty()) attribute(xml, QStringLiteral("style:next-style-name"), next);
    if (look.outlineLevel > 0)
        attribute(xml, QStringLiteral("style:default-outline-level"), QString::number(look.outlineLevel));
    paragraphProperties(xml, look);
    xml.writeEndElement();
}

// The right tab stop of the title page's first line, where the length stands.
void rightTab(QXmlStreamWriter &xml) {
    xml.writeStartElement(QStringLiteral("style:paragraph-properties"));
    xml.writeStartElement(QStringLiteral("style:tab-stops"));
    xml.writeEmptyElement(QStringLiteral("style:tab-stop"));
    // The stop lies at the full text width, 595.28 − 2 × 72 = 451.28 pt, so the word count
    // right-aligns against the right margin.
    attribute(xml, QStringLiteral("style:position"), pt(page::textWidthPt));
    attribute(xml, QStringLiteral("style:type"), QStringLiteral("right"));
    xml.writeEndElement();
    xml.writeEndElement();
}

// Builds the body in reading order: the title page, then each chapter with its part's heading
// before it when the chapter opens a part, then END. words is the count shown on the title page.
QByteArray contentXml(const Manuscript &manuscript, const ManuscriptFace &face, int words) {
    const QString name = manuscript.author.name.trimmed();
    const QStringList contact = manuscript.author.contactLines();
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    officeRoot(xml, QStringLiteral("office:document-content"));
    fontFaces(xml, face);

    // The title page's first paragraph starts its page style; its title stands half way down.
    xml.writeStartElement(QStringLiteral("office:automatic-styles"));
    xml.writeStartElement(QStringLiteral("style:style"));
    attribute(xml, QStringLiteral("style:name"), QStringLiteral("TitlePageFirstLine"));
    attribute(xml, QStringLiteral("style:family"), QStringLiteral("paragraph"));
    attribute(xml, QStringLiteral("style:parent-style-name"), QStringLiteral("Title_20_Page_20_Line"));
    // Naming a master page switches the page style from this paragraph on, so the title page gets
    // the headerless layout.
    attribute(xml, QStringLiteral("style:master-page-name"), QStringLiteral("Title_20_Page"));
    rightTab(xml);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("style:style"));
    attribute(xml, QStringLiteral("style:name"), QStringLiteral("TitleDropped"));
    attribute(xml, QStringLiteral("style:family"), QStringLiteral("paragraph"));
    attribute(xml, QStringLiteral("style:parent-style-name"), QStringLiteral("Title"));
    xml.writeEmptyElement(QStringLiteral("style:paragraph-properties"));
    // The drop counts the name line plus each contact line, e.g. three contact lines give 841.89 /
    // 2 − 72 − 4 × 12 = 300.945 pt.
    attribute(xml, QStringLiteral("fo:margin-top"), pt(page::titleDropPt(1 + contact.size())));
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("office:body"));
    xml.writeStartElement(QStringLiteral("office:text"));
    // The name stands at the left and, after a tab, the approximate word count at the right tab
    // stop.
    xml.writeStartElement(QStringLiteral("text:p"));
    attribute(xml, QStringLiteral("text:style-name"), QStringLiteral("TitlePageFirstLine"));
    xml.writeCharacters(xmlText(name));
    xml.writeEmptyElement(QStringLiteral("text:tab"));
    xml.writeCharacters(approximateWords(words));
    xml.writeEndElement();
    for (const QString &line : contact) paragraph(xml, QStringLiteral("Title_20_Page_20_Line"), line);
    // The title is written as it stands, even when empty. The byline is written only when the
    // trimmed name is not empty.
    paragraph(xml, QStringLiteral("TitleDropped"), manuscript.title);
    if (!name.isEmpty()) paragraph(xml, QStringLiteral("Byline"), QStringLiteral("by ") + name);

    for (qsizetype i = 0; i < manuscript.chapters.size(); ++i) {
        const ManuscriptChapter &chapter = manuscript.chapters.at(i);
        // A part's heading and its first chapter's heading both break the page, so the part title
        // stands alone on its own page.
        if (opensPart(manuscript.chapters, i)) heading(xml, 1, chapter.partTitle);
        heading(xml, 2, chapter.title);
        for (const TypescriptParagraph &text : chapter.paragraphs) {
            // A scene break becomes a centred #; its style hands the next paragraph back to body
            // text.
            if (text.sceneBreak) paragraph(xml, QStringLiteral("Scene_20_Break"), QStringLiteral("#"));
            else paragraph(xml, QStringLiteral("Text_20_body"), text.text);
        }
    }
    // END closes the text, centred a double line below the last paragraph.
    paragraph(xml, QStringLiteral("End"), QStringLiteral("END"));
    return part.finish();
}

// Both layouts are A4 with one-inch side and bottom margins; only the text layout has a header.
void pageLayout(QXmlStreamWriter &xml, const QString &name, bool withHeader) {
    xml.writeStartElement(QStringLiteral("style:page-layout"));
    attribute(xml, QStringLiteral("style:name"), name);
    xml.writeEmptyElement(QStringLiteral("style:page-layout-properties"));
    attribute(xml, QStringLiteral("fo:page-width"), pt(page::widthPt));
    attribute(xml, QStringLiteral("fo:page-height"), pt(page::heightPt));
    attribute(xml, QStringLiteral("style:print-orientation"), QStringLiteral("portrait"));
    // The header stands in the top margin: the page's margin ends where it begins.
    attribute(xml, QStringLiteral("fo:margin-top"), pt(withHeader ? page::headerTopPt : page::marginPt));
    for (const char *side : {"fo:margin-bottom", "fo:margin-left", "fo:margin-right"})
        attribute(xml, QString::fromLatin1(side), pt(page::marginPt));
    if (withHeader) {
        xml.writeStartElement(QStringLiteral("style:header-style"));
        xml.writeEmptyElement(QStringLiteral("style:header-footer-properties"));
        // The header's 36 pt of room is split into a 24 pt minimum height and 12 pt beneath it, so
        // the body still starts 36 + 24 + 12 = 72 pt from the top, as on the title page.
        const double room = page::marginPt - page::headerTopPt;
        attribute(xml, QStringLiteral("fo:min-height"), pt(room - page::singleLinePt));
        attribute(xml, QStringLiteral("fo:margin-bottom"), pt(page::singleLinePt));
        attribute(xml, QStringLiteral("style:dynamic-spacing"), QStringLiteral("false"));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// Declares everything content.xml refers to by name: the default paragraph look, the named styles,
// the two page layouts and the two master pages.
QByteArray stylesXml(const Manuscript &manuscript, const ManuscriptFace &face, const DocumentLanguage &language) {
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    officeRoot(xml, QStringLiteral("office:document-styles"));
    fontFaces(xml, face);
    xml.writeStartElement(QStringLiteral("office:styles"));
    xml.writeStartElement(QStringLiteral("style:default-style"));
    attribute(xml, QStringLiteral("style:family"), QStringLiteral("paragraph"));
    xml.writeEmptyElement(QStringLiteral("style:paragraph-properties"));
    // Keeps at least two lines of a paragraph together at a page's foot and at its head.
    attribute(xml, QStringLiteral("fo:orphans"), QStringLiteral("2"));
    attribute(xml, QStringLiteral("fo:widows"), QStringLiteral("2"));
    // Default tab stops every half inch, the same step as the first-line indent.
    attribute(xml, QStringLiteral("style:tab-stop-distance"), pt(page::indentPt));
    xml.writeEmptyElement(QStringLiteral("style:text-properties"));
    // The same family and size are set for Western, Asian and complex scripts, so any text falls
    // into the manuscript face.
    for (const char *font : {"style:font-name", "style:font-name-asian", "style:font-name-complex"})
        attribute(xml, QString::fromLatin1(font), face.family);
    for (const char *size : {"fo:font-size", "style:font-size-asian", "style:font-size-complex"})
        attribute(xml, QString::fromLatin1(size), pt(page::typePt));
    attribute(xml, QStringLiteral("fo:language"), language.language);
    attribute(xml, QStringLiteral("fo:country"), language.country);
    attribute(xml, QStringLiteral("fo:hyphenate"), QStringLiteral("false"));
    xml.writeEndElement();

    // Both heading levels share this look: a new page, dropped 9 × 24 = 216 pt, centred, a double
    // line after, and kept with the text that follows.
    const StyleLook heading{.align = page::Align::Centre, .pageBreak = true, .before = page::headingDropPt,
                            .after = page::linePt, .keepNext = true};
    style(xml, QStringLiteral("Standard"), QStringLiteral("Standard"), {});
    style(xml, QStringLiteral("Text_20_body"), QStringLiteral("Text body"), {.firstLine = page::indentPt});
    StyleLook partHeading = heading;
    partHeading.outlineLevel = 1;
    // After a heading, the next paragraph typed is body text.
    style(xml, QStringLiteral("Heading_20_1"), QStringLiteral("Heading 1"), partHeading, QStringLiteral("Text_20_body"));
    StyleLook chapterHeading = heading;
    chapterHeading.outlineLevel = 2;
    style(xml, QStringLiteral("Heading_20_2"), QStringLiteral("Heading 2"), chapterHeading,
          QStringLiteral("Text_20_body"));
    // Single-spaced, for the title page's first line and the contact lines.
    style(xml, QStringLiteral("Title_20_Page_20_Line"), QStringLiteral("Title Page Line"), {.line = page::singleLinePt});
    // Kept with the byline below it.
    style(xml, QStringLiteral("Title"), QStringLiteral("Title"), {.align = page::Align::Centre, .keepNext = true});
    style(xml, QStringLiteral("Byline"), QStringLiteral("Byline"), {.align = page::Align::Centre, .before = page::linePt});
    style(xml, QStringLiteral("Scene_20_Break"), QStringLiteral("Scene Break"), {.align = page::Align::Centre},
          QStringLiteral("Text_20_body"));
    style(xml, QStringLiteral("End"), QStringLiteral("End"), {.align = page::Align::Centre, .before = page::linePt});
    xml.writeStartElement(QStringLiteral("style:style"));
    attribute(xml, QStringLiteral("style:name"), QStringLiteral("Header"));
    attribute(xml, QStringLiteral("style:family"), QStringLiteral("paragraph"));
    attribute(xml, QStringLiteral("style:parent-style-name"), QStringLiteral("Standard"));
    // The running head's paragraph: right-aligned and single-spaced.
    paragraphProperties(xml, {.align = page::Align::Right, .line = page::singleLinePt});
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("office:automatic-styles"));
    pageLayout(xml, QStringLiteral("TitlePageLayout"), false);
    pageLayout(xml, QStringLiteral("TextPageLayout"), true);
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("office:master-styles"));
    xml.writeStartElement(QStringLiteral("style:master-page"));
    // Standard is the master page every page uses after the title page: the text layout with the
    // running head and page number.
    attribute(xml, QStringLiteral("style:name"), QStringLiteral("Standard"));
    attribute(xml, QStringLiteral("style:page-layout-name"), QStringLiteral("TextPageLayout"));
    xml.writeStartElement(QStringLiteral("style:header"));
    xml.writeStartElement(QStringLiteral("text:p"));
    attribute(xml, QStringLiteral("text:style-name"), QStringLiteral("Header"));
    xml.writeCharacters(xmlText(runningHead(manuscript.author, manuscript.title)));
    xml.writeStartElement(QStringLiteral("text:page-number"));
    attribute(xml, QStringLiteral("text:select-page"), QStringLiteral("current"));
    // Only the field's shown text; with the current page selected, the application displays each
    // page's own number.
    xml.writeCharacters(QStringLiteral("2"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    // The title page's master: the headerless layout, handing on to Standard for the page after
    // it.
    xml.writeEmptyElement(QStringLiteral("style:master-page"));
    attribute(xml, QStringLiteral("style:name"), QStringLiteral("Title_20_Page"));
    attribute(xml, QStringLiteral("style:display-name"), QStringLiteral("Title Page"));
    attribute(xml, QStringLiteral("style:page-layout-name"), QStringLiteral("TitlePageLayout"));
    attribute(xml, QStringLiteral("style:next-style-name"), QStringLiteral("Standard"));
    return part.finish();
}

// The document's properties: title, author when a trimmed name remains, language tag, creation
// time from madeAt, and the word count the title page shows.
QByteArray metaXml(const Manuscript &manuscript, const DocumentLanguage &language, int words) {
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    officeRoot(xml, QStringLiteral("office:document-meta"));
    xml.writeStartElement(QStringLiteral("office:meta"));
    xml.writeTextElement(QStringLiteral("meta:generator"), QStringLiteral("quirefold"));
    writeTextElement(xml, QStringLiteral("dc:title"), manuscript.title);
    if (!manuscript.author.name.trimmed().isEmpty())
        writeTextElement(xml, QStringLiteral("dc:creator"), manuscript.author.name.trimmed());
    xml.writeTextElement(QStringLiteral("dc:language"), language.tag());
    xml.writeTextElement(QStringLiteral("meta:creation-date"), packageTime(manuscript.madeAt));
    xml.writeEmptyElement(QStringLiteral("meta:document-statistic"));
    attribute(xml, QStringLiteral("meta:word-count"), QString::number(words));
    return part.finish();
}

// Lists the package root and the three XML parts. The root entry alone also carries the version
// and the document's media type, and the mimetype entry is not listed.
QByteArray manifestXml() {
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    xml.writeStartElement(QStringLiteral("manifest:manifest"));
    attribute(xml, QStringLiteral("xmlns:manifest"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"));
    attribute(xml, QStringLiteral("manifest:version"), odfVersion);
    const std::pair<QString, QString> files[] = {
        {"/", QString::fromLatin1(textMediaType)},
        {"content.xml", "text/xml"},
        {"styles.xml", "text/xml"},
        {"meta.xml", "text/xml"},
    };
    for (const auto &[path, type] : files) {
        xml.writeEmptyElement(QStringLiteral("manifest:file-entry"));
        attribute(xml, QStringLiteral("manifest:full-path"), path);
        if (path == u"/") attribute(xml, QStringLiteral("manifest:version"), odfVersion);
        attribute(xml, QStringLiteral("manifest:media-type"), type);
    }
    return part.finish();
}

} // namespace odt
} // namespace

// The word count is taken once, so the title page and the metadata show the same number; every
// entry after mimetype is compressed.
QByteArray manuscriptOdt(const Manuscript &manuscript, const ManuscriptFace &face) {
    using namespace odt;
    const int words = manuscriptWords(manuscript.chapters);
    // The one language derived here feeds both the default paragraph style and the metadata.
    const DocumentLanguage language = documentLanguage(manuscriptLanguage(manuscript));
    ZipWriter zip(manuscript.madeAt);
    // The media type first and stored, so the file names its own kind at a fixed place.
    zip.addStored(QStringLiteral("mimetype"), textMediaType);
    zip.addDeflated(QStringLiteral("META-INF/manifest.xml"), manifestXml());
    zip.addDeflated(QStringLiteral("content.xml"), contentXml(manuscript, face, words));
    zip.addDeflated(QStringLiteral("styles.xml"), stylesXml(manuscript, face, language));
    zip.addDeflated(QStringLiteral("meta.xml"), metaXml(manuscript, language, words));
    return zip.finish();
}

} // namespace qf
