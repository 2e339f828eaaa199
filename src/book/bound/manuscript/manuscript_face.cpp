/*
 * Chooses the face a manuscript is set in from the machine's typeface table and gathers the font
 * files that may travel with it. manuscriptFace resolves the key, maps the composite family to
 * Courier Prime and asks embed for each file. embed takes a file only when it appears in the
 * licence list and allowsEmbedding, which reads the font's own OS/2 table, passes its bytes. A
 * face can therefore name a family while carrying no fonts.
 */
#include "book/bound/manuscript/manuscript_face.h"

#include "model/machine/typefaces.h"

#include <QFile>
#include <QtEndian>

namespace qf {

namespace {

const QString fontFolder = QStringLiteral(":/assets/fonts/");

struct Licence {
    QString fontFile;
    QString name;
    QString textFile;
};

// The licences of the faces the program carries, as assets/fonts/README.md records them; all of them
// allow embedding in documents.
const QList<Licence> &licences() {
    static const QList<Licence> known = {
        {QStringLiteral("CourierPrime-Regular.ttf"), QStringLiteral("SIL Open Font License 1.1"), QStringLiteral("OFL.txt")},
        {QStringLiteral("Tinos-Regular.ttf"), QStringLiteral("SIL Open Font License 1.1"), QStringLiteral("OFL.txt")},
        {QStringLiteral("AnonymousPro-Regular.ttf"), QStringLiteral("SIL Open Font License 1.1"), QStringLiteral("OFL.txt")},
        {QStringLiteral("PTMono-Regular.ttf"), QStringLiteral("ParaType Free Font License"),
         QStringLiteral("ParaType-Free-Font-License.txt")},
    };
    return known;
}

// An unreadable resource yields an empty array, which allowsEmbedding then rejects as too short,
// so a missing font is simply left out.
QByteArray builtIn(const QString &file) {
    QFile resource(fontFolder + file);
    return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
}

// A file absent from the licence list is never embedded. The licence text is read from the same
// folder and is empty if that resource cannot be opened.
void embed(ManuscriptFace &face, const QString &family, const QString &file) {
    for (const Licence &licence : licences()) {
        if (licence.fontFile != file) continue;
        const QByteArray data = builtIn(file);
        if (!allowsEmbedding(data)) return;
        face.fonts.append({family, file, data, licence.name, QString::fromUtf8(builtIn(licence.textFile))});
        return;
    }
}

} // namespace

ManuscriptFace manuscriptFace(const QString &typefaceKey, bool cyrillicText) {
    // An unknown key falls back to the default; should no table row match, the default-constructed
    // Typeface leaves the family and file as they start.
    const QString key = isTypefaceKey(typefaceKey) ? typefaceKey : defaultTypeface;
    Typeface typeface;
    for (const Typeface &row : typefaceTable())
        if (row.key == key) typeface = row;
    const bool composite = typeface.fontFamily == compositeFamily;
    ManuscriptFace face;
    face.family = composite ? QStringLiteral("Courier Prime") : typeface.fontFamily;
    embed(face, face.family, typeface.fontFile);
    if (composite && cyrillicText) embed(face, QStringLiteral("Tinos"), QStringLiteral("Tinos-Regular.ttf"));
    return face;
}

bool allowsEmbedding(const QByteArray &font) {
    const auto u16 = [&](qsizetype at) { return qFromBigEndian<quint16>(font.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromBigEndian<quint32>(font.constData() + at); };
    // The 12-byte header holds the version tag and, at offset 4, the table count; each 16-byte
    // table record follows it, e.g. 10 tables need 12 + 160 = 172 bytes before any record is read.
    if (font.size() < 12) return false;
    const quint32 version = u32(0);
    if (version != 0x00010000 && version != 0x4F54544F /* OTTO */ && version != 0x74727565 /* true */) return false;
    const int tables = u16(4);
    if (font.size() < 12 + qsizetype(tables) * 16) return false;
    for (int i = 0; i < tables; ++i) {
        const qsizetype record = 12 + qsizetype(i) * 16;
        if (font.mid(record, 4) != "OS/2") continue;
        // Bytes 8 to 11 of a record give the table's offset; fsType sits at offset 8 within the
        // OS/2 table, so ten bytes from there must lie inside the data.
        const qsizetype table = u32(record + 8);
        if (table + 10 > font.size()) return false;
        const quint16 fsType = u16(table + 8);
        // A low nibble of 2 means restricted-licence embedding and bit 9 allows bitmaps only;
        // either refuses. Only the first OS/2 record is consulted.
        const bool restricted = (fsType & 0x000F) == 0x0002;
        const bool bitmapsOnly = fsType & 0x0200;
        return !restricted && !bitmapsOnly;
    }
    return true; // no OS/2 table: nothing in the font restricts it
}

} // namespace qf
