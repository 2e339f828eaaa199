/*
 * Checks which typeface the manuscript exports get for a typeface name and Cyrillic setting, and
 * whether a font's own OS/2 flags let it be embedded. The first test maps each name and flag to a
 * family and an ordered font list. It also compares each font's bytes with the built-in resource
 * of the same file name. The second test patches the fsType field of a built-in font through
 * withEmbedding and feeds it to allowsEmbedding, along with inputs that are not fonts at all.
 */
#include "book/bound/manuscript/manuscript_face.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include "support/qt_print.h"

namespace qf {
namespace {

// Reads a font from the Qt resource folder; a missing resource gives an empty array, which the
// embedding test stops on with ASSERT_FALSE.
QByteArray builtIn(const QString &file) {
    QFile font(":/assets/fonts/" + file);
    return font.open(QIODevice::ReadOnly) ? font.readAll() : QByteArray();
}

// The font with its OS/2 embedding flags set to `fsType`.
QByteArray withEmbedding(QByteArray font, quint16 fsType) {
    // The sfnt header keeps the table count as a big-endian 16-bit value at offset 4.
    const int tables = qFromBigEndian<quint16>(font.constData() + 4);
    for (int i = 0; i < tables; ++i) {
        // Table records start after the 12-byte header, 16 bytes each: the tag comes first and the
        // table's offset sits at byte 8 of the record.
        const qsizetype record = 12 + qsizetype(i) * 16;
        if (font.mid(record, 4) != "OS/2") continue;
        const quint32 table = qFromBigEndian<quint32>(font.constData() + record + 8);
        // fsType sits 8 bytes into the OS/2 table; `font` is taken by value, so each case patches
        // its own copy and the caller's bytes stay as read.
        qToBigEndian(fsType, font.data() + table + 8);
        return font;
    }
    // No record carried the OS/2 tag, so the test is marked failed but still gets the font back
    // unpatched.
    ADD_FAILURE() << "no OS/2 table";
    return font;
}

// Flattens each embedded font to "family: file, licence" so a whole face compares as one ordered
// list.
QStringList files(const ManuscriptFace &face) {
    QStringList named;
    for (const EmbeddedFont &font : face.fonts) named.append(font.family + ": " + font.fileName + ", " + font.licenceName);
    return named;
}

TEST(ManuscriptFace, TheMachinesTypefaceWithTheFontsItsLicenceLetsTravel) {
    struct Case {
        const char *typeface;
        bool cyrillic;
        QString family;
        QStringList fonts;
    };
    // Courier Times with Cyrillic adds Tinos after Courier Prime, while an unknown name falls back
    // to Courier Prime alone.
    const Case cases[] = {
        {"courier-times", false, "Courier Prime", {"Courier Prime: CourierPrime-Regular.ttf, SIL Open Font License 1.1"}},
        {"courier-times", true, "Courier Prime",
         {"Courier Prime: CourierPrime-Regular.ttf, SIL Open Font License 1.1",
          "Tinos: Tinos-Regular.ttf, SIL Open Font License 1.1"}},
        {"courier-prime", true, "Courier Prime", {"Courier Prime: CourierPrime-Regular.ttf, SIL Open Font License 1.1"}},
        {"anonymous-pro", false, "Anonymous Pro", {"Anonymous Pro: AnonymousPro-Regular.ttf, SIL Open Font License 1.1"}},
        {"pt-mono", true, "PT Mono", {"PT Mono: PTMono-Regular.ttf, ParaType Free Font License"}},
        {"no-such-face", false, "Courier Prime", {"Courier Prime: CourierPrime-Regular.ttf, SIL Open Font License 1.1"}},
    };
    for (const Case &c : cases) {
        const ManuscriptFace face = manuscriptFace(c.typeface, c.cyrillic);
        EXPECT_EQ(face.family, c.family) << c.typeface;
        EXPECT_EQ(files(face), c.fonts) << c.typeface;
        for (const EmbeddedFont &font : face.fonts) {
            EXPECT_EQ(font.data, builtIn(font.fileName)) << font.fileName.toStdString();
            EXPECT_TRUE(font.licenceText.contains("Copyright")) << font.fileName.toStdString();
        }
    }
}

TEST(ManuscriptFace, EmbeddingFollowsTheFontsOwnFlags) {
    const QByteArray font = builtIn("CourierPrime-Regular.ttf");
    ASSERT_FALSE(font.isEmpty());
    // The cases show 0x0002 refusing embedding, and 0x0100 or 0x0200 still refusing even when
    // combined with another bit.
    const std::pair<quint16, bool> cases[] = {
        {0x0000, true},  // installable
        {0x0002, false}, // licensed embedding only
        {0x0004, true},  // preview and print
        {0x0008, true},  // editable
        {0x0102, false}, // licensed only, without subsetting
        {0x0204, false}, // bitmaps only
    };
    for (const auto &[fsType, allowed] : cases)
        EXPECT_EQ(allowsEmbedding(withEmbedding(font, fsType)), allowed) << std::hex << fsType;
    // Empty data, text that is not a font and a font cut to 40 bytes must all refuse, so a
    // directory that cannot be read never counts as allowed.
    EXPECT_FALSE(allowsEmbedding({}));
    EXPECT_FALSE(allowsEmbedding("<html>not a font</html>"));
    EXPECT_FALSE(allowsEmbedding(font.left(40))) << "a table directory cut short";
}

} // namespace
} // namespace qf
