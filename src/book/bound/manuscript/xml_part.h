#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

namespace qf {

// One XML file of a document package, written as UTF-8 into memory. The writer fills a string that is
// encoded once at the end: a book's text written through a device is encoded piece by piece.
class XmlPart {
public:
    XmlPart();

    QXmlStreamWriter &xml() { return m_xml; }
    // Closes every element still open and answers the bytes.
    QByteArray finish();

private:
    QString m_text;
    QXmlStreamWriter m_xml;
};

// The text without the characters XML cannot carry (control characters, lone surrogates, U+FFFE and
// U+FFFF), which a sheet edited outside the program may hold.
QString xmlText(const QString &text);

// Writes an element holding only text.
void writeTextElement(QXmlStreamWriter &xml, const QString &name, const QString &text);

// A time as the packages' metadata write it: 2025-03-05T14:22:10Z.
QString packageTime(qint64 ms);

// The language and country the documents' text properties name: "en" gives en and US.
struct DocumentLanguage {
    QString language;
    QString country;
    QString tag() const { return language + u'-' + country; }
};
DocumentLanguage documentLanguage(const QString &language);

} // namespace qf
