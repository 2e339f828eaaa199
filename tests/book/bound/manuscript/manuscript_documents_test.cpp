// The DOCX, ODT and EPUB writers, read back by tools nobody here wrote: python-docx, odfpy, odt2txt,
// and Python's own zipfile and XML parser.
#include "book/bound/manuscript/manuscript_fixture.h"

#include "book/bound/manuscript/docx_writer.h"
#include "book/bound/manuscript/epub_writer.h"
#include "book/bound/manuscript/odt_writer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <functional>

namespace qf::test {
namespace {

const QString python = QStringLiteral("/usr/bin/python3"); // Debian's, beside its python3-docx and python3-odf

// Runs a reader script and parses its printed JSON. A parse error fails the expectation with the
// raw output shown, yet still returns the (then empty) object so the test can go on.
QJsonObject readBack(const QString &script, const QString &path) {
    const QString printed = runTool(python, {readerScript(script), path});
    QJsonParseError error;
    const QJsonDocument read = QJsonDocument::fromJson(printed.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << printed.toStdString();
    return read.object();
}

// The body's paragraphs in the fixture's order, as "STYLE | text", a chapter's or part's heading with
// " | new page"; `styles` names the styles for the title page lines, title, byline, part and chapter
// headings, text, scene break and end.
QStringList expectedBody(const std::array<QString, 9> &styles) {
    // The nine styles are unpacked in this fixed order. `titleLine` serves all three address
    // lines.
    const auto &[firstLine, titleLine, title, byline, part, chapter, body, sceneBreak, end] = styles;
    QStringList lines = {firstLine + " | Jane van Doe\tabout 200 words",
                         titleLine + " | 12 Harbour Road",
                         titleLine + " | Porthleven TR13 9JA",
                         titleLine + " | jane@example.org",
                         title + " | The Atlas of Tides: A Novel",
                         byline + " | by Jane van Doe"};
    // A part heading is expected only where opensPart says the chapter opens one, and always
    // before that chapter's heading. Both carry " | new page".
    const Manuscript sample = sampleManuscript();
    for (qsizetype i = 0; i < sample.chapters.size(); ++i) {
        const ManuscriptChapter &one = sample.chapters.at(i);
        if (opensPart(sample.chapters, i)) lines.append(part + " | " + one.partTitle + " | new page");
        lines.append(chapter + " | " + one.title + " | new page");
        for (const TypescriptParagraph &paragraph : one.paragraphs)
            lines.append(paragraph.sceneBreak ? sceneBreak + " | #" : body + " | " + QString(paragraph.text).remove(u'\u0001'));
    }
    lines.append(end + " | END");
    return lines;
}

TEST(ManuscriptDocx, ReadsBackAsAStandardManuscript) {
    QTemporaryDir dir;
    const QString path = fileIn(dir, "book.docx", manuscriptDocx(sampleManuscript(), manuscriptFace("courier-times", false)));
    const QJsonObject read = readBack("read_docx.py", path);

    QStringList body;
    // The per-paragraph page break is appended as " | new page" so that expectedBody checks which
    // paragraphs start a page.
    for (const QJsonValue paragraph : read["paragraphs"].toArray()) {
        const QJsonObject p = paragraph.toObject();
        body.append(p["style"].toString() + " | " + p["text"].toString() +
                    (p["pageBreakBefore"].toBool() ? " | new page" : ""));
    }
    EXPECT_EQ(body, expectedBody({"Title Page Line", "Title Page Line", "Title", "Byline", "Heading 1", "Heading 2",
                                  "Body Text", "Scene Break", "End"}));

    const QJsonObject styles = read["styles"].toObject();
    const QJsonObject text = styles["Body Text"].toObject();
    // 36 pt is a half-inch indent. 24 pt is double spacing for the 12 pt face checked below.
    EXPECT_EQ(text["firstLineIndentPt"].toDouble(), 36);
    EXPECT_EQ(text["lineSpacingPt"].toDouble(), 24);
    EXPECT_EQ(styles["Normal"].toObject()["spaceAfterPt"].toDouble(), 0);
    for (const char *heading : {"Heading 1", "Heading 2"}) {
        const QJsonObject look = styles[heading].toObject();
        EXPECT_EQ(look["alignment"].toString(), "CENTER") << heading;
        EXPECT_TRUE(look["pageBreakBefore"].toBool()) << heading;
        // 216 pt is three inches at 72 pt per inch.
        EXPECT_EQ(look["spaceBeforePt"].toDouble(), 216) << heading << ": a third of the way down";
    }
    for (const char *centred : {"Title", "Scene Break", "End"})
        EXPECT_EQ(styles[centred].toObject()["alignment"].toString(), "CENTER") << centred;
    EXPECT_EQ(read["font"].toString(), "Courier Prime");
    EXPECT_EQ(read["sizePt"].toDouble(), 12);
    EXPECT_EQ(read["language"].toString(), "en-US");

    const QJsonObject page = read["page"].toObject();
    // A4 in millimetres, with one-inch margins on every side.
    EXPECT_EQ(page["widthMm"].toDouble(), 210);
    EXPECT_EQ(page["heightMm"].toDouble(), 297);
    EXPECT_EQ(page["marginsIn"].toArray(), QJsonArray({1.0, 1.0, 1.0, 1.0}));
    // Together with the empty first-page header below, the title page carries no running head.
    EXPECT_TRUE(page["differentFirstPage"].toBool());
    // In this sample the running head is the last word of the author's name, then the title up to
    // its colon in capitals, then a PAGE field.
    EXPECT_EQ(read["header"].toArray(), QJsonArray({"Doe / THE ATLAS OF TIDES / "}));
    EXPECT_EQ(read["headerFields"].toArray(), QJsonArray({" PAGE "}));
    EXPECT_EQ(read["headerAlignment"].toString(), "RIGHT");
    EXPECT_EQ(read["firstPageHeader"].toArray(), QJsonArray({""}));
    EXPECT_EQ(read["title"].toString(), "The Atlas of Tides: A Novel");
    EXPECT_EQ(read["author"].toString(), "Jane van Doe");
}

TEST(ManuscriptDocx, WithoutAnAuthorTheTitlePageKeepsTheLengthAndLeavesTheByline) {
    QTemporaryDir dir;
    Manuscript manuscript = sampleManuscript();
    // Clearing both the author and the chapters leaves only the title page and the end marker.
    manuscript.author = {};
    manuscript.chapters.clear();
    const QJsonObject read = readBack("read_docx.py", fileIn(dir, "book.docx", manuscriptDocx(manuscript, manuscriptFace("pt-mono", false))));
    QStringList body;
    for (const QJsonValue paragraph : read["paragraphs"].toArray())
        body.append(paragraph.toObject()["style"].toString() + " | " + paragraph.toObject()["text"].toString());
    // The first title line keeps its tab before an empty name and counts 0 words. No address lines
    // and no byline are written.
    EXPECT_EQ(body, QStringList({"Title Page Line | \t0 words", "Title | The Atlas of Tides: A Novel", "End | END"}));
    // Without an author, the name and its slash drop out of the running head.
    EXPECT_EQ(read["header"].toArray(), QJsonArray({"THE ATLAS OF TIDES / "}));
    EXPECT_EQ(read["font"].toString(), "PT Mono");
    EXPECT_TRUE(read["author"].toString().isEmpty());
}

// Uses the same expected body as DOCX, but written with the style names ODF stores, where a space
// is encoded as "_20_".
TEST(ManuscriptOdt, ReadsBackAsAStandardManuscript) {
    QTemporaryDir dir;
    const QString path = fileIn(dir, "book.odt", manuscriptOdt(sampleManuscript(), manuscriptFace("courier-times", false)));
    const QJsonObject read = readBack("read_odt.py", path);
    EXPECT_EQ(read["mimetype"].toString(), "application/vnd.oasis.opendocument.text");

    const QJsonObject styles = read["styles"].toObject();
    QStringList body;
    for (const QJsonValue paragraph : read["body"].toArray()) {
        const QJsonObject p = paragraph.toObject();
        // The page break is read from the paragraph's style ("break-before"), not from the
        // paragraph itself.
        const QJsonObject look = styles[p["style"].toString()].toObject();
        const bool newPage = look["paragraph"].toObject()["break-before"].toString() == "page";
        body.append(p["style"].toString() + " | " + p["text"].toString() + (newPage ? " | new page" : ""));
        if (p["element"].toString() == "h") {
            // A heading's outline level must match its style's digit: Heading_20_2 gives "2".
            EXPECT_EQ(p["outlineLevel"].toString(), p["style"].toString().right(1)) << p["text"].toString().toStdString();
        }
    }
    EXPECT_EQ(body, expectedBody({"TitlePageFirstLine", "Title_20_Page_20_Line", "TitleDropped", "Byline", "Heading_20_1",
                                  "Heading_20_2", "Text_20_body", "Scene_20_Break", "End"}));

    const QJsonObject text = styles["Text_20_body"].toObject()["paragraph"].toObject();
    EXPECT_EQ(text["text-indent"].toString(), "36pt");
    EXPECT_EQ(text["line-height"].toString(), "24pt");
    EXPECT_EQ(text["margin-bottom"].toString(), "0pt");
    // The stored name and the name shown to users differ only by the space encoding.
    EXPECT_EQ(styles["Text_20_body"].toObject()["displayName"].toString(), "Text body");
    for (const char *heading : {"Heading_20_1", "Heading_20_2"}) {
        const QJsonObject look = styles[heading].toObject()["paragraph"].toObject();
        EXPECT_EQ(look["text-align"].toString(), "center") << heading;
        EXPECT_EQ(look["margin-top"].toString(), "216pt") << heading << ": a third of the way down";
    }
    // The first title line switches to the title page master. That master's `next` of Standard
    // puts every later page on the running-head master.
    EXPECT_EQ(styles["TitlePageFirstLine"].toObject()["masterPage"].toString(), "Title_20_Page");
    const QJsonObject typed = read["defaultText"].toObject();
    EXPECT_EQ(typed["font-name"].toString(), "Courier Prime");
    EXPECT_EQ(typed["font-size"].toString(), "12pt");
    // Language and country are stored apart and joined here to compare with DOCX's "en-US".
    EXPECT_EQ(typed["language"].toString() + "-" + typed["country"].toString(), "en-US");

    // The title page has no header; every page after it has the running head with its number.
    const QJsonObject masters = read["masters"].toObject();
    const QJsonObject titlePage = masters["Title_20_Page"].toObject();
    EXPECT_TRUE(titlePage["header"].isNull());
    EXPECT_EQ(titlePage["next"].toString(), "Standard");
    const QJsonObject standard = masters["Standard"].toObject();
    // The header text ends in 2 where the page-number field stands.
    EXPECT_EQ(standard["header"].toString(), "Doe / THE ATLAS OF TIDES / 2");
    EXPECT_TRUE(standard["headerHasPageNumber"].toBool());
    const QJsonObject layouts = read["layouts"].toObject();
    // 595.28 × 841.89 pt is A4: 210 mm / 25.4 × 72 ≈ 595.28. A 72 pt margin is one inch.
    for (const QJsonValue master : masters) {
        const QJsonObject page = layouts[master.toObject()["layout"].toString()].toObject()["page"].toObject();
        EXPECT_EQ(page["page-width"].toString(), "595.28pt");
        EXPECT_EQ(page["page-height"].toString(), "841.89pt");
        EXPECT_EQ(page["margin-left"].toString(), "72pt");
        EXPECT_EQ(page["margin-bottom"].toString(), "72pt");
    }
    const QJsonObject meta = read["meta"].toObject();
    EXPECT_EQ(meta["title"].toString(), "The Atlas of Tides: A Novel");
    EXPECT_EQ(meta["creator"].toString(), "Jane van Doe");
    EXPECT_EQ(meta["language"].toString(), "en-US");

    // --subst=none keeps odt2txt from replacing characters, so the Cyrillic and the markup
    // characters <, & and " can be matched as written.
    const QString plain = runTool("odt2txt", {"--encoding=UTF-8", "--width=-1", "--subst=none", path});
    for (const char *shown : {"Jane van Doe", "about 200 words", "The Atlas of Tides: A Novel", "<Rain> & \"rain\" had not",
                              "Шторм4 had not stopped", "Calm2 had not stopped for three days and nights, then.", "END"})
        EXPECT_TRUE(plain.contains(QString::fromUtf8(shown))) << shown << "\n" << plain.toStdString();
}

TEST(ManuscriptEpub, ReadsBackAsAnEpubForReaders) {
    QTemporaryDir dir;
    const QByteArray bytes = manuscriptEpub(sampleManuscript(), manuscriptFace("courier-times", true));
    const QJsonObject read = readBack("read_epub.py", fileIn(dir, "book.epub", bytes));

    // The media type first, stored, with no extra field: its text stands at byte 38.
    const QJsonObject first = read["entries"].toArray().first().toObject();
    EXPECT_EQ(first["name"].toString(), "mimetype");
    EXPECT_TRUE(first["stored"].toBool());
    EXPECT_EQ(first["extra"].toInt(), 0);
    EXPECT_EQ(bytes.mid(30, 28), "mimetypeapplication/epub+zip");

    EXPECT_EQ(read["version"].toString(), "3.0");
    EXPECT_EQ(read["identifier"].toString(), "urn:uuid:3f2a6c1e-8b4d-4e7a-9c21-5d0e7b8a9f10");
    // The package's unique-identifier must point at this identifier, and the NCX uid must repeat
    // it.
    EXPECT_TRUE(read["uniqueIdentifierMatches"].toBool());
    EXPECT_EQ(read["ncxUid"].toString(), read["identifier"].toString());
    EXPECT_EQ(read["title"].toString(), "The Atlas of Tides: A Novel");
    // EPUB carries only the language, where DOCX and ODT carry "en-US".
    EXPECT_EQ(read["language"].toString(), "en");
    EXPECT_EQ(read["creator"].toString(), "Jane van Doe");
    EXPECT_EQ(read["modified"].toString(), "2025-01-05T15:07:09Z");
    // Each part page comes directly before its chapters. Chapter numbers run across parts (001 to
    // 004) while parts count on their own.
    EXPECT_EQ(read["spine"].toArray(),
              QJsonArray({"cover.xhtml", "nav.xhtml", "part-01.xhtml", "chapter-001.xhtml", "chapter-002.xhtml",
                          "part-02.xhtml", "chapter-003.xhtml", "chapter-004.xhtml", "typefaces.xhtml"}));

    // The contents from the outline: the parts with their chapters, then the chapter outside them.
    const auto outline = [](const QJsonArray &entries, const char *labelKey, const char *fileKey) {
        QStringList lines;
        std::function<void(const QJsonArray &, const QString &)> walk = [&](const QJsonArray &level, const QString &indent) {
            for (const QJsonValue entry : level) {
                lines.append(indent + entry[labelKey].toString() + " -> " + entry[fileKey].toString());
                walk(entry["children"].toArray(), indent + "  ");
            }
        };
        walk(entries, {});
        return lines;
    };
    const QStringList expected = {"The Atlas of Tides: A Novel -> cover.xhtml", "Shore -> part-01.xhtml",
                                  "  Arrival -> chapter-001.xhtml", "  Harbour -> chapter-002.xhtml",
                                  "Sea -> part-02.xhtml", "  Storm -> chapter-003.xhtml",
                                  "Interlude -> chapter-004.xhtml"};
    // The nav contents and the NCX points must give the same tree; only the key naming the file
    // differs.
    EXPECT_EQ(outline(read["toc"].toArray(), "label", "href"), expected);
    EXPECT_EQ(outline(read["ncxPoints"].toArray(), "label", "src"), expected);
    // Bodymatter starts at the first part page, not at a chapter.
    EXPECT_EQ(read["landmarks"].toArray(), QJsonArray({"cover cover.xhtml", "toc nav.xhtml", "bodymatter part-01.xhtml"}));

    const QJsonObject pages = read["pages"].toObject();
    // Renders each block as "tag.class text", leaving out ".class" when the reader gives none.
    const auto blocks = [&](const char *file) {
        QStringList shown;
        for (const QJsonValue block : pages[file]["blocks"].toArray())
            shown.append(block["tag"].toString() + (block["class"].isNull() ? "" : "." + block["class"].toString()) +
                         " " + block["text"].toString());
        return shown;
    };
    EXPECT_EQ(blocks("cover.xhtml"),
              QStringList({"h1.title The Atlas of Tides: A Novel", "p.promise For the sea, & for Anna.", "p.author Jane van Doe"}));
    EXPECT_EQ(blocks("part-02.xhtml"), QStringList({"h1.part Sea"}));
    const QStringList arrival = blocks("chapter-001.xhtml");
    // The heading plus nine blocks. In EPUB the scene break reads "* * *", where DOCX and ODT use
    // "#".
    ASSERT_EQ(arrival.size(), 10);
    EXPECT_EQ(arrival[0], "h2 Arrival");
    EXPECT_EQ(arrival[1], "p " + tenWords("Rain1"));
    EXPECT_EQ(arrival[5], "p.scene-break * * *");
    EXPECT_EQ(arrival[6], "p " + tenWords("<Rain> & \"rain\""));
    EXPECT_EQ(pages["chapter-003.xhtml"]["type"].toString(), "chapter");
    EXPECT_EQ(pages["chapter-003.xhtml"]["lang"].toString(), "en");
    EXPECT_EQ(pages["chapter-003.xhtml"]["stylesheets"].toArray(), QJsonArray({"style.css"}));
    EXPECT_TRUE(blocks("typefaces.xhtml").contains("h3 SIL Open Font License 1.1"));

    // The pica face and, for the Cyrillic text, the serif face, byte for byte, named by the style sheet.
    const QJsonObject fonts = read["fonts"].toObject();
    // Two faces are embedded for this sample; each is compared by size with the bundled resource
    // under ":/assets/" and must be referenced by url() in the style sheet.
    EXPECT_EQ(fonts.keys(), QStringList({"fonts/CourierPrime-Regular.ttf", "fonts/Tinos-Regular.ttf"}));
    for (const QString &font : fonts.keys()) {
        QFile builtIn(":/assets/" + font);
        ASSERT_TRUE(builtIn.open(QIODevice::ReadOnly));
        EXPECT_EQ(fonts[font].toInt(), builtIn.size()) << font.toStdString();
        EXPECT_TRUE(read["css"].toString().contains("url(\"" + font + "\")")) << font.toStdString();
    }
    EXPECT_TRUE(read["css"].toString().contains("font-family: \"Courier Prime\", \"Tinos\", monospace"));
}

TEST(ManuscriptEpub, ABookWithoutChaptersStillHasItsCoverAndContents) {
    QTemporaryDir dir;
    Manuscript manuscript = sampleManuscript();
    // No chapters, author or promise, a book id that is not a UUID, and a title in Cyrillic.
    manuscript.chapters.clear();
    manuscript.author = {};
    manuscript.promise.clear();
    manuscript.bookId = "not a uuid";
    manuscript.title = "Маяк";
    const QJsonObject read = readBack("read_epub.py", fileIn(dir, "book.epub", manuscriptEpub(manuscript, manuscriptFace("pt-mono", false))));
    // Only the cover, nav and typeface pages remain, and the contents hold a single entry.
    EXPECT_EQ(read["spine"].toArray(), QJsonArray({"cover.xhtml", "nav.xhtml", "typefaces.xhtml"}));
    EXPECT_EQ(read["toc"].toArray().size(), 1);
    EXPECT_EQ(read["language"].toString(), "ru");
    // Without an author, no creator is written at all rather than an empty one.
    EXPECT_TRUE(read["creator"].isNull());
    // A book id that is not a UUID still yields a urn:uuid identifier.
    EXPECT_TRUE(read["identifier"].toString().startsWith("urn:uuid:"));
    EXPECT_EQ(read["fonts"].toObject().keys(), QStringList({"fonts/PTMono-Regular.ttf"}));
    // The typeface page carries the PT Mono licence heading, a block with no class.
    EXPECT_TRUE(read["pages"]["typefaces.xhtml"]["blocks"].toArray().contains(
        QJsonObject({{"tag", "h3"}, {"class", QJsonValue()}, {"text", "ParaType Free Font License"}})));
    // The same book is named the same way in every export of it.
    const QJsonObject again = readBack("read_epub.py", fileIn(dir, "again.epub", manuscriptEpub(manuscript, manuscriptFace("pt-mono", false))));
    // Two exports of the same manuscript give the same identifier, so it does not change from one
    // export to the next.
    EXPECT_EQ(again["identifier"], read["identifier"]);
}

} // namespace
} // namespace qf::test
