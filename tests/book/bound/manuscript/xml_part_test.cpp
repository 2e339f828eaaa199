/*
 * Checks xmlText, which drops characters XML cannot hold while keeping tab, line feed, carriage
 * return and whole surrogate pairs, and XmlPart, whose finish answers UTF-8 bytes behind a
 * declaration.
 */
#include "book/bound/manuscript/xml_part.h"

#include <gtest/gtest.h>

namespace qf::test {
namespace {

// xmlText keeps the markup characters; escaping them falls to the writer, as the second test shows
// with &amp; and &lt;.
TEST(XmlText, DropsOnlyWhatXmlCannotCarry) {
    struct Case {
        const char *name;
        QString text;
        QString kept;
    };
    const Case cases[] = {
        {"plain text, markup characters and Cyrillic stay", u"Rain <&> \"дождь\""_qs, u"Rain <&> \"дождь\""_qs},
        {"tab, line feed and carriage return stay", u"a\tb\nc\rd"_qs, u"a\tb\nc\rd"_qs},
        {"other control characters go", u"a\u0001b\u001Fc"_qs + QChar(0) + u"d"_qs, u"abcd"_qs},
        {"a surrogate pair stays, lone halves go",
         QString::fromUtf16(u"\U0001F30A x\xD800y\xDC00z"), QString::fromUtf16(u"\U0001F30A xyz")},
        {"U+FFFE and U+FFFF go, U+FFFD stays", QString::fromUtf16(u"a\xFFFE\xFFFF\xFFFD"), QString::fromUtf16(u"a\xFFFD")},
        {"nothing stays nothing", QString(), QString()},
    };
    for (const Case &c : cases) EXPECT_EQ(xmlText(c.text), c.kept) << c.name;
}

TEST(XmlPart, DeclaresUtf8AndWritesTheTextAsUtf8) {
    XmlPart part;
    part.xml().writeStartElement(QStringLiteral("p"));
    part.xml().writeCharacters(QStringLiteral("маяк & <sea>"));
    // Nothing separates the declaration from the root, and a single newline ends the document.
    EXPECT_EQ(part.finish(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><p>маяк &amp; &lt;sea&gt;</p>\n"));
}

} // namespace
} // namespace qf::test
