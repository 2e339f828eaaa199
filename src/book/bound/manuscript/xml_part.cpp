#include "book/bound/manuscript/xml_part.h"

#include <QDateTime>

namespace qf {

QString xmlText(const QString &text) {
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept += ch;
            kept += text.at(++i);
            continue;
        }
        const char16_t unit = ch.unicode();
        const bool allowed = unit == u'\t' || unit == u'\n' || unit == u'\r' ||
                             (unit >= 0x20 && !ch.isSurrogate() && unit != 0xFFFE && unit != 0xFFFF);
        if (allowed) kept += ch;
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
