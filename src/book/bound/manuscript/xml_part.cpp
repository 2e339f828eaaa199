#include "book/bound/manuscript/xml_part.h"

#include <QDateTime>

#include <algorithm>

namespace qf {

XmlPart::XmlPart()
    // A writer into a string leaves the encoding out of the declaration, which the bytes made of it carry.
    : m_text(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")), m_xml(&m_text) {}

QByteArray XmlPart::finish() {
    m_xml.writeEndDocument();
    return m_text.toUtf8();
}

namespace {

bool xmlCarries(char16_t unit) {
    return unit >= 0x20 ? unit < 0xD800 || (unit >= 0xE000 && unit < 0xFFFE) : unit == u'\t' || unit == u'\n' || unit == u'\r';
}

} // namespace

QString xmlText(const QString &text) {
    // Nearly every text can be written as it is, without a copy.
    const auto clean = std::find_if_not(text.begin(), text.end(), [](QChar ch) { return xmlCarries(ch.unicode()); });
    if (clean == text.end()) return text;
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept += ch;
            kept += text.at(++i);
            continue;
        }
        if (xmlCarries(ch.unicode())) kept += ch;
    }
    return kept;
}

void writeTextElement(QXmlStreamWriter &xml, const QString &name, const QString &text) {
    xml.writeTextElement(name, xmlText(text));
}

QString packageTime(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

DocumentLanguage documentLanguage(const QString &language) {
    if (language == u"ru") return {QStringLiteral("ru"), QStringLiteral("RU")};
    return {QStringLiteral("en"), QStringLiteral("US")};
}

} // namespace qf
