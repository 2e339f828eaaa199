/*
 * Pins which font families the paper and export paths choose for each typeface name and character,
 * and the Cyrillic range used to route characters between faces.
 */
#include "model/machine/typefaces.h"

#include <gtest/gtest.h>

using namespace qf;

// The composite typeface takes Latin letters from its first face, and Cyrillic, the numero sign
// and arrows from its second. An unknown typeface name falls back to the composite one.
TEST(Typefaces, CompositeFaceServesEachRangeFromItsFile) {
    EXPECT_EQ(paperFamiliesFor("courier-times", u'a').first(), "Courier Prime");
    EXPECT_EQ(paperFamiliesFor("courier-times", QChar(0x0416)).first(), "Tinos"); // Ж
    EXPECT_EQ(paperFamiliesFor("courier-times", QChar(0x2116)).first(), "Tinos"); // №
    EXPECT_EQ(paperFamiliesFor("courier-times", QChar(0x2192)).first(), "Tinos"); // →
    EXPECT_EQ(paperFamiliesFor("pt-mono", QChar(0x0416)).first(), "PT Mono");
    EXPECT_EQ(paperFont("nonsense"), paperFont("courier-times"));
    EXPECT_EQ(paperFont("anonymous-pro"), QStringList{"Anonymous Pro"});
}

// Export does not follow the screen: the numero sign stays in the Latin face, and Cyrillic uses a
// different serif family.
TEST(Typefaces, ExportFontFollowsTheTypefaceAndTheCharacter) {
    EXPECT_EQ(exportFont("courier-times", QChar(0x0416)).families.first(), "Times New Roman");
    EXPECT_EQ(exportFont("courier-times", QChar(0x2116)).families.first(), "Courier Prime"); // unlike the screen
    EXPECT_EQ(exportFont("courier-times", u'a').families.first(), "Courier Prime");
    EXPECT_EQ(exportFont("anonymous-pro", QChar(0x0416)).families.first(), "Anonymous Pro");
    EXPECT_EQ(exportFont("pt-mono", u'a').pixelSize, 20);
}

// Probes both edges: 0x0400 and 0x052F are inside the range, while the code points just beyond
// them are not.
TEST(Typefaces, CyrillicRange) {
    EXPECT_FALSE(isCyrillicChar(QChar(0x03FF)));
    EXPECT_TRUE(isCyrillicChar(QChar(0x0400)));
    EXPECT_TRUE(isCyrillicChar(QChar(0x052F)));
    EXPECT_FALSE(isCyrillicChar(QChar(0x0530)));
}
