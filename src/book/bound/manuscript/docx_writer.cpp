/*
 * Builds the manuscript's Word document as a zip of XML parts. These are the body with the title
 * page, headings, paragraphs and section settings, the styles that carry the layout, two headers,
 * settings, a font table, package properties, content types, and the relationships that tie the
 * parts together. Each part is written by its own function into an XmlPart and answered as bytes,
 * and manuscriptDocx packs them. Ids and part names must agree across parts: the header ids in the
 * section settings, the relationship targets and the content-type names all refer to the same
 * files.
 */
#include "book/bound/manuscript/docx_writer.h"

#include "book/bound/manuscript/manuscript_page.h"
#include "book/bound/manuscript/xml_part.h"
#include "book/bound/manuscript/zip_writer.h"

#include <optional>

namespace qf {

// A namespace of its own: the writers share one unity translation unit.
namespace {
namespace docx {

namespace page = manuscript_page;

const QString wordNs = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString relationNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString packageRelationNs = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString officeRelation = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

// Lengths in the document are in twentieths of a point, rounded to whole units: 12 pt gives 240,
// and 0.5 pt gives 10.
QString twips(double points) { return QString::number(qRound(points * 20)); }

QString alignment(page::Align align) {
    switch (align) {
    case page::Align::Left: return QStringLiteral("left");
    case page::Align::Centre: return QStringLiteral("center");
    case page::Align::Right: return QStringLiteral("right");
    }
    // Not reached for the three enumerators; any other value gets an empty string.
    return {};
}

void attribute(QXmlStreamWriter &xml, const QString &name, const QString &value) { xml.writeAttribute(name, value); }

// <w:NAME w:val="VALUE"/>
void valueElement(QXmlStreamWriter &xml, const QString &name, const QString &value) {
    xml.writeEmptyElement(name);
    attribute(xml, QStringLiteral("w:val"), value);
}

void wordRoot(QXmlStreamWriter &xml, const QString &name) {
    xml.writeStartElement(name);
    attribute(xml, QStringLiteral("xmlns:w"), wordNs);
    attribute(xml, QStringLiteral("xmlns:r"), relationNs);
}

// One run of text. The preserve attribute keeps leading, trailing and repeated spaces that a
// reader could otherwise collapse.
void run(QXmlStreamWriter &xml, const QString &text) {
    xml.writeStartElement(QStringLiteral("w:r"));
    xml.writeStartElement(QStringLiteral("w:t"));
    attribute(xml, QStringLiteral("xml:space"), QStringLiteral("preserve"));
    xml.writeCharacters(xmlText(text));
    xml.writeEndElement();
    xml.writeEndElement();
}

// A run holding only a tab, which jumps to the next tab stop; on the title page's first line that
// is the stop at the right margin.
void tabRun(QXmlStreamWriter &xml) {
    xml.writeStartElement(QStringLiteral("w:r"));
    xml.writeEmptyElement(QStringLiteral("w:tab"));
    xml.writeEndElement();
}

// Opens a paragraph of one style; `before` sets its own space above, `rightTab` a tab stop at the right
// margin.
void startParagraph(QXmlStreamWriter &xml, const QString &style, std::optional<double> before = std::nullopt,
                    bool rightTab = false) {
    xml.writeStartElement(QStringLiteral("w:p"));
    xml.writeStartElement(QStringLiteral("w:pPr"));
    valueElement(xml, QStringLiteral("w:pStyle"), style);
    if (rightTab) {
        xml.writeStartElement(QStringLiteral("w:tabs"));
        xml.writeEmptyElement(QStringLiteral("w:tab"));
        attribute(xml, QStringLiteral("w:val"), QStringLiteral("right"));
        // The stop sits at the full text width, so text after the tab ends flush with the right
        // margin.
        attribute(xml, QStringLiteral("w:pos"), twips(page::textWidthPt));
        xml.writeEndElement();
    }
    if (before) {
        xml.writeEmptyElement(QStringLiteral("w:spacing"));
        attribute(xml, QStringLiteral("w:before"), twips(*before));
    }
    // This closes only the paragraph properties. The w:p stays open for runs, and the caller must
    // end it.
    xml.writeEndElement();
}

void paragraph(QXmlStreamWriter &xml, const QString &style, const QString &text,
               std::optional<double> before = std::nullopt) {
    startParagraph(xml, style, before);
    // Empty text writes a paragraph with no run, which still takes up its line.
    if (!text.isEmpty()) run(xml, text);
    xml.writeEndElement();
}

void titlePage(QXmlStreamWriter &xml, const Manuscript &manuscript, int words) {
    // A blank or whitespace-only name drops the name run and the byline but keeps the tab and the
    // word count.
    const QString name = manuscript.author.name.trimmed();
    const QStringList contact = manuscript.author.contactLines();
    // The name at the left, the length at the right of the first line.
    startParagraph(xml, QStringLiteral("TitlePageLine"), std::nullopt, true);
    if (!name.isEmpty()) run(xml, name);
    tabRun(xml);
    run(xml, approximateWords(words));
    xml.writeEndElement();
    for (const QString &line : contact) paragraph(xml, QStringLiteral("TitlePageLine"), line);

    // The space above the title is worked out from how many single-spaced lines already stand
    // above it: the first line plus each contact line.
    paragraph(xml, QStringLiteral("Title"), manuscript.title, page::titleDropPt(1 + contact.size()));
    if (!name.isEmpty()) paragraph(xml, QStringLiteral("Byline"), QStringLiteral("by ") + name);
}

QByteArray documentXml(const Manuscript &manuscript, int words) {
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    wordRoot(xml, QStringLiteral("w:document"));
    xml.writeStartElement(QStringLiteral("w:body"));
    titlePage(xml, manuscript, words);
    for (qsizetype i = 0; i < manuscript.chapters.size(); ++i) {
        const ManuscriptChapter &chapter = manuscript.chapters.at(i);
        // A part heading is written only where opensPart says this chapter begins a part. Both
        // heading styles break the page, so the part title stands on a page of its own before its
        // first chapter.
        if (opensPart(manuscript.chapters, i)) paragraph(xml, QStringLiteral("Heading1"), chapter.partTitle);
        paragraph(xml, QStringLiteral("Heading2"), chapter.title);
        for (const TypescriptParagraph &text : chapter.paragraphs) {
            // A scene break takes the place of the paragraph's text; its text is not written.
            if (text.sceneBreak) paragraph(xml, QStringLiteral("SceneBreak"), QStringLiteral("#"));
            else paragraph(xml, QStringLiteral("BodyText"), text.text);
        }
    }
    paragraph(xml, QStringLiteral("End"), QStringLiteral("END"));

    // The section properties end the body and set up every page: both headers, the page size, the
    // four margins and the header distance.
    xml.writeStartElement(QStringLiteral("w:sectPr"));
    // These ids must match the ones given to header1.xml and header2.xml in the document's
    // relationships.
    for (const auto &[type, id] : {std::pair{"default", "rIdHeader"}, std::pair{"first", "rIdFirstHeader"}}) {
        xml.writeEmptyElement(QStringLiteral("w:headerReference"));
        attribute(xml, QStringLiteral("w:type"), QString::fromLatin1(type));
        attribute(xml, QStringLiteral("r:id"), QString::fromLatin1(id));
    }
    xml.writeEmptyElement(QStringLiteral("w:pgSz"));
    attribute(xml, QStringLiteral("w:w"), twips(page::widthPt));
    attribute(xml, QStringLiteral("w:h"), twips(page::heightPt));
    xml.writeEmptyElement(QStringLiteral("w:pgMar"));
    for (const char *side : {"w:top", "w:right", "w:bottom", "w:left"})
        attribute(xml, QString::fromLatin1(side), twips(page::marginPt));
    // The header and the footer both sit headerTopPt from the paper's edge.
    attribute(xml, QStringLiteral("w:header"), twips(page::headerTopPt));
    attribute(xml, QStringLiteral("w:footer"), twips(page::headerTopPt));
    attribute(xml, QStringLiteral("w:gutter"), QStringLiteral("0"));
    // titlePg makes the first page use the "first" header, which is the empty one, so the title
    // page shows no running head.
    xml.writeEmptyElement(QStringLiteral("w:titlePg"));
    return part.finish();
}

// The header of every page but the title page: the running head and the page number, at the right.
QByteArray headerXml(const Manuscript &manuscript) {
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    wordRoot(xml, QStringLiteral("w:hdr"));
    xml.writeStartElement(QStringLiteral("w:p"));
    xml.writeStartElement(QStringLiteral("w:pPr"));
    valueElement(xml, QStringLiteral("w:pStyle"), QStringLiteral("Header"));
    xml.writeEndElement();
    // The running head is followed by a PAGE field. The run inside the field is the value shown
    // until the field is updated, and 2 is the first page this header appears on.
    run(xml, runningHead(manuscript.author, manuscript.title));
    xml.writeStartElement(QStringLiteral("w:fldSimple"));
    attribute(xml, QStringLiteral("w:instr"), QStringLiteral(" PAGE "));
    run(xml, QStringLiteral("2"));
    return part.finish();
}

// The first-page header: a single empty paragraph in the Header style.
QByteArray emptyHeaderXml() {
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    wordRoot(xml, QStringLiteral("w:hdr"));
    paragraph(xml, QStringLiteral("Header"), {});
    return part.finish();
}

// The paragraph settings one style writes. Left unset, they give left-aligned text at the
// manuscript line spacing with no space, indent or page break; an outline level below zero writes
// none.
struct StyleLook {
    page::Align align = page::Align::Left;
    bool pageBreak = false;
    double before = 0;
    double after = 0;
    double firstLine = 0;
    double line = page::linePt;
    bool keepNext = false;
    int outlineLevel = -1;
};

void style(QXmlStreamWriter &xml, const QString &id, const QString &name, const StyleLook &look,
           const QString &next = {}) {
    xml.writeStartElement(QStringLiteral("w:style"));
    attribute(xml, QStringLiteral("w:type"), QStringLiteral("paragraph"));
    // Normal is the default style and every other style is based on it, so any setting a style
    // leaves out falls back to Normal's.
    if (id == u"Normal") attribute(xml, QStringLiteral("w:default"), QStringLiteral("1"));
    attribute(xml, QStringLiteral("w:styleId"), id);
    valueElement(xml, QStringLiteral("w:name"), name);
    if (id != u"Normal") valueElement(xml, QStringLiteral("w:basedOn"), QStringLiteral("Normal"));
    // next names the style a reader switches to after a paragraph ends; headings and scene breaks
    // lead into Body Text.
    if (!next.isEmpty()) valueElement(xml, QStringLiteral("w:next"), next);
    xml.writeEmptyElement(QStringLiteral("w:qFormat"));
    xml.writeStartElement(QStringLiteral("w:pPr"));
    if (look.keepNext) xml.writeEmptyElement(QStringLiteral("w:keepNext"));
    if (look.pageBreak) xml.writeEmptyElement(QStringLiteral("w:pageBreakBefore"));
    xml.writeEmptyElement(QStringLiteral("w:spacing"));
    attribute(xml, QStringLiteral("w:before"), twips(look.before));
    attribute(xml, QStringLiteral("w:after"), twips(look.after));
    attribute(xml, QStringLiteral("w:line"), twips(look.line));
    // The exact rule fixes every line at look.line points, whatever the font's own height.
    attribute(xml, QStringLiteral("w:lineRule"), QStringLiteral("exact"));
    xml.writeEmptyElement(QStringLiteral("w:ind"));
    attribute(xml, QStringLiteral("w:firstLine"), twips(look.firstLine));
    valueElement(xml, QStringLiteral("w:jc"), alignment(look.align));
    if (look.outlineLevel >= 0) valueElement(xml, QStringLiteral("w:outlineLvl"), QString::number(look.outlineLevel));
    xml.writeEndElement();
    xml.writeEndElement();
}

QByteArray stylesXml(const ManuscriptFace &face, const DocumentLanguage &language) {
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    wordRoot(xml, QStringLiteral("w:styles"));
    xml.writeStartElement(QStringLiteral("w:docDefaults"));
    xml.writeStartElement(QStringLiteral("w:rPrDefault"));
    xml.writeStartElement(QStringLiteral("w:rPr"));
    xml.writeEmptyElement(QStringLiteral("w:rFonts"));
    // The same family is set for all four script ranges, so text in any script stays in the
    // manuscript face.
    for (const char *script : {"w:ascii", "w:hAnsi", "w:eastAsia", "w:cs"})
        attribute(xml, QString::fromLatin1(script), face.family);
    // Sizes are given in half-points: 12 pt type writes 24.
    const QString size = QString::number(qRound(page::typePt * 2));
    valueElement(xml, QStringLiteral("w:sz"), size);
    valueElement(xml, QStringLiteral("w:szCs"), size);
    valueElement(xml, QStringLiteral("w:lang"), language.tag());
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("w:pPrDefault"));
    xml.writeStartElement(QStringLiteral("w:pPr"));
    // Widow control is on by default for every paragraph.
    xml.writeEmptyElement(QStringLiteral("w:widowControl"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();

    // Parts and chapters share one look: centred, on a new page, dropped by headingDropPt, with a
    // line below and kept with the next paragraph. Only their outline levels differ, 0 for parts
    // and 1 for chapters, so chapters nest under parts in a reader's outline.
    const StyleLook heading{.align = page::Align::Centre, .pageBreak = true, .before = page::headingDropPt,
                            .after = page::linePt, .keepNext = true};
    style(xml, QStringLiteral("Normal"), QStringLiteral("Normal"), {});
    style(xml, QStringLiteral("BodyText"), QStringLiteral("Body Text"), {.firstLine = page::indentPt});
    StyleLook partHeading = heading;
    partHeading.outlineLevel = 0;
    style(xml, QStringLiteral("Heading1"), QStringLiteral("heading 1"), partHeading, QStringLiteral("BodyText"));
    StyleLook chapterHeading = heading;
    chapterHeading.outlineLevel = 1;
    style(xml, QStringLiteral("Heading2"), QStringLiteral("heading 2"), chapterHeading, QStringLiteral("BodyText"));
    // Title-page lines are single-spaced rather than at the body's line spacing.
    style(xml, QStringLiteral("TitlePageLine"), QStringLiteral("Title Page Line"), {.line = page::singleLinePt});
    style(xml, QStringLiteral("Title"), QStringLiteral("Title"), {.align = page::Align::Centre, .keepNext = true});
    style(xml, QStringLiteral("Byline"), QStringLiteral("Byline"), {.align = page::Align::Centre, .before = page::linePt});
    style(xml, QStringLiteral("SceneBreak"), QStringLiteral("Scene Break"), {.align = page::Align::Centre}, QStringLiteral("BodyText"));
    style(xml, QStringLiteral("End"), QStringLiteral("End"), {.align = page::Align::Centre, .before = page::linePt});
    style(xml, QStringLiteral("Header"), QStringLiteral("header"), {.align = page::Align::Right, .line = page::singleLinePt});
    return part.finish();
}

QByteArray fontTableXml(const ManuscriptFace &face) {
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    wordRoot(xml, QStringLiteral("w:fonts"));
    xml.writeStartElement(QStringLiteral("w:font"));
    attribute(xml, QStringLiteral("w:name"), face.family);
    // A reader without the face gets the nearest typewriter face Word has.
    valueElement(xml, QStringLiteral("w:altName"), QStringLiteral("Courier New"));
    // The fixed-pitch modern family also guides the choice of a substitute when the face is
    // missing.
    valueElement(xml, QStringLiteral("w:family"), QStringLiteral("modern"));
    valueElement(xml, QStringLiteral("w:pitch"), QStringLiteral("fixed"));
    return part.finish();
}

QByteArray settingsXml() {
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    wordRoot(xml, QStringLiteral("w:settings"));
    // Tabs typed in the text step by the first-line indent.
    valueElement(xml, QStringLiteral("w:defaultTabStop"), twips(page::indentPt));
    xml.writeStartElement(QStringLiteral("w:compat"));
    xml.writeEmptyElement(QStringLiteral("w:compatSetting"));
    attribute(xml, QStringLiteral("w:name"), QStringLiteral("compatibilityMode"));
    attribute(xml, QStringLiteral("w:uri"), QStringLiteral("http://schemas.microsoft.com/office/word"));
    attribute(xml, QStringLiteral("w:val"), QStringLiteral("15"));
    return part.finish();
}

QByteArray coreXml(const Manuscript &manuscript, const DocumentLanguage &language) {
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    xml.writeStartElement(QStringLiteral("cp:coreProperties"));
    attribute(xml, QStringLiteral("xmlns:cp"),
              QStringLiteral("http://schemas.openxmlformats.org/package/2006/metadata/core-properties"));
    attribute(xml, QStringLiteral("xmlns:dc"), QStringLiteral("http://purl.org/dc/elements/1.1/"));
    attribute(xml, QStringLiteral("xmlns:dcterms"), QStringLiteral("http://purl.org/dc/terms/"));
    attribute(xml, QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    writeTextElement(xml, QStringLiteral("dc:title"), manuscript.title);
    // dc:creator is left out for a blank name.
    if (!manuscript.author.name.trimmed().isEmpty())
        writeTextElement(xml, QStringLiteral("dc:creator"), manuscript.author.name.trimmed());
    writeTextElement(xml, QStringLiteral("dc:language"), language.tag());
    xml.writeStartElement(QStringLiteral("dcterms:created"));
    attribute(xml, QStringLiteral("xsi:type"), QStringLiteral("dcterms:W3CDTF"));
    xml.writeCharacters(packageTime(manuscript.madeAt));
    return part.finish();
}

QByteArray appXml(int words) {
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    xml.writeStartElement(QStringLiteral("Properties"));
    attribute(xml, QStringLiteral("xmlns"),
              QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"));
    // The word count here is the same one shown on the title page.
    xml.writeTextElement(QStringLiteral("Application"), QStringLiteral("quirefold"));
    xml.writeTextElement(QStringLiteral("Words"), QString::number(words));
    return part.finish();
}

QByteArray contentTypesXml() {
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    xml.writeStartElement(QStringLiteral("Types"));
    attribute(xml, QStringLiteral("xmlns"), QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
    // The defaults cover every .rels and .xml part. The overrides below then name the exact type
    // of each part, and their paths must match the names the zip entries get in manuscriptDocx.
    for (const auto &[extension, type] :
         {std::pair{"rels", "application/vnd.openxmlformats-package.relationships+xml"},
          std::pair{"xml", "application/xml"}}) {
        xml.writeEmptyElement(QStringLiteral("Default"));
        attribute(xml, QStringLiteral("Extension"), QString::fromLatin1(extension));
        attribute(xml, QStringLiteral("ContentType"), QString::fromLatin1(type));
    }
    const QString word = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.");
    const std::pair<QString, QString> overrides[] = {
        {"/word/document.xml", word + "document.main+xml"},
        {"/word/styles.xml", word + "styles+xml"},
        {"/word/settings.xml", word + "settings+xml"},
        {"/word/fontTable.xml", word + "fontTable+xml"},
        {"/word/header1.xml", word + "header+xml"},
        {"/word/header2.xml", word + "header+xml"},
        {"/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml"},
        {"/docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml"},
    };
    for (const auto &[name, type] : overrides) {
        xml.writeEmptyElement(QStringLiteral("Override"));
        attribute(xml, QStringLiteral("PartName"), name);
        attribute(xml, QStringLiteral("ContentType"), type);
    }
    return part.finish();
}

// The two lists run in parallel: the i-th type goes with the i-th id and target, so types needs at
// least as many entries as idAndTarget.
QByteArray relationshipsXml(const QList<std::pair<QString, QString>> &idAndTarget,
                            const QList<QString> &types) {
    XmlPart part;
    QXmlStreamWriter &xml = part.xml();
    xml.writeStartElement(QStringLiteral("Relationships"));
    attribute(xml, QStringLiteral("xmlns"), packageRelationNs);
    for (qsizetype i = 0; i < idAndTarget.size(); ++i) {
        xml.writeEmptyElement(QStringLiteral("Relationship"));
        attribute(xml, QStringLiteral("Id"), idAndTarget.at(i).first);
        attribute(xml, QStringLiteral("Type"), types.at(i));
        attribute(xml, QStringLiteral("Target"), idAndTarget.at(i).second);
    }
    return part.finish();
}

} // namespace docx
} // namespace

// The words are counted once, for both the title page and the extended properties.
QByteArray manuscriptDocx(const Manuscript &manuscript, const ManuscriptFace &face) {
    using namespace docx;
    const int words = manuscriptWords(manuscript.chapters);
    const DocumentLanguage language = documentLanguage(manuscriptLanguage(manuscript));
    ZipWriter zip(manuscript.madeAt);
    zip.addDeflated(QStringLiteral("[Content_Types].xml"), contentTypesXml());
    // The package relationships point at the body and the two property parts. The body's own
    // relationships, with targets relative to word/, provide the ids that documentXml uses for its
    // headers.
    zip.addDeflated(QStringLiteral("_rels/.rels"),
                    relationshipsXml({{"rId1", "word/document.xml"}, {"rId2", "docProps/core.xml"}, {"rId3", "docProps/app.xml"}},
                                     {officeRelation + "officeDocument",
                                      "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                                      officeRelation + "extended-properties"}));
    zip.addDeflated(QStringLiteral("word/_rels/document.xml.rels"),
                    relationshipsXml({{"rIdStyles", "styles.xml"},
                                      {"rIdSettings", "settings.xml"},
                                      {"rIdFonts", "fontTable.xml"},
                                      {"rIdHeader", "header1.xml"},
                                      {"rIdFirstHeader", "header2.xml"}},
                                     {officeRelation + "styles", officeRelation + "settings", officeRelation + "fontTable",
                                      officeRelation + "header", officeRelation + "header"}));
    zip.addDeflated(QStringLiteral("word/document.xml"), documentXml(manuscript, words));
    zip.addDeflated(QStringLiteral("word/styles.xml"), stylesXml(face, language));
    zip.addDeflated(QStringLiteral("word/settings.xml"), settingsXml());
    zip.addDeflated(QStringLiteral("word/fontTable.xml"), fontTableXml(face));
    zip.addDeflated(QStringLiteral("word/header1.xml"), headerXml(manuscript));
    zip.addDeflated(QStringLiteral("word/header2.xml"), emptyHeaderXml());
    zip.addDeflated(QStringLiteral("docProps/core.xml"), coreXml(manuscript, language));
    zip.addDeflated(QStringLiteral("docProps/app.xml"), appXml(words));
    return zip.finish();
}

} // namespace qf
