#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace qf {

// A font file the reader's book carries, with the licence it travels under.
struct EmbeddedFont {
    QString family;
    QString fileName;
    QByteArray data;
    QString licenceName;
    QString licenceText; // with the copyright lines
};

// The typeface a manuscript is set in: the family the DOCX and ODT name (the reader's machine supplies
// it, or its fallback), and the fonts the EPUB embeds.
struct ManuscriptFace {
    QString family;
    QList<EmbeddedFont> fonts;
};

// The machine's typeface as the manuscript sets it: the composite pica face is Courier Prime, with Tinos
// embedded beside it for Cyrillic text. A font is embedded only when its licence is known to allow it and
// the font file itself does not forbid it.
ManuscriptFace manuscriptFace(const QString &typefaceKey, bool cyrillicText);

// False when the font's OS/2 table restricts embedding (licensed embedding only, or bitmaps only), or
// when the data is no TrueType or OpenType font.
bool allowsEmbedding(const QByteArray &font);

} // namespace qf
