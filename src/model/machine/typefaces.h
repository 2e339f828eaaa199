#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace qf {

struct Typeface {
    QString key;
    QString label;
    QString fontFile;
    QString fontFamily;
    QString note;
};

inline const QString defaultTypeface = QStringLiteral("courier-times");
// The composite face: Latin and punctuation from the pica face, Cyrillic, the numero sign and arrows
// from the serif face.
inline const QString compositeFamily = QStringLiteral("Typewriter Pica CYR");

const QList<Typeface> &typefaceTable();
bool isTypefaceKey(const QString &key);

// Families in order of preference for text meant to look typed; the composite face stays one name here.
QStringList paperFont(const QString &typefaceKey);

// The real families, in order, that set one character on the paper: the composite face is resolved
// by character range, and the system's monospace faces close the list.
QStringList paperFamiliesFor(const QString &typefaceKey, QChar ch);

struct FontChoice {
    QStringList families;
    int pixelSize = 20;
};

// The face the PNG export draws a character with.
FontChoice exportFont(const QString &typefaceKey, QChar ch);

// U+0400 to U+052F.
bool isCyrillicChar(QChar ch);

} // namespace qf
