/*
 * Checks the theme's tokens against the numbers they promise: WCAG contrast between palette
 * colours, token names that map back to their tokens, hex colours with their opacity last, font
 * faces that resolve to the registered families, and the built procedural textures. The texture
 * table pairs each texture with its tile size and noise parameters. The periodic-noise test, the
 * repeatability test and the seam test all walk the same four rows. The Faces fixture registers
 * the built-in fonts once for the suite, before any of its tests asks for a family.
 */
#include "theme/faces.h"
#include "theme/fractal_noise.h"
#include "theme/muted_label.h"
#include "theme/palette.h"
#include "theme/textures.h"
#include "shell/builtin_fonts.h"
#include "support/qt_print.h"

#include <QFontInfo>
#include <QResource>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>

namespace qf::theme {
namespace {

TEST(Palette, ContrastIsMeasuredAsTheWcagDoes) {
    // Black on white is the top of the scale at 21, and a colour on itself is the bottom at 1, so
    // both ends of the measure are pinned.
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::white), 1, 1e-9);
    EXPECT_NEAR(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01); // the well-known 4.5 : 1 grey
    // A translucent text is blended onto its ground first: black at 0 % is the ground itself.
    EXPECT_NEAR(contrastRatio(QColor(0, 0, 0, 0), Qt::white), 1, 1e-9);
}

// Secondary text on paper (card lines, dialog lines, menu tags) reads at 4.5 : 1 on every paper; the
// desk's muted grey, meant for the dark desk, would not.
TEST(Palette, MutedTextOnPaperReadsOnEveryPaper) {
    for (const Token paper : {Token::Paper, Token::PaperAged, Token::Card, Token::Tape}) {
        SCOPED_TRACE(tokenName(paper).toStdString());
        EXPECT_GE(contrastRatio(mutedColor(Ground::Paper), color(paper)), 4.5);
        // Also where a paper surface's vignette darkens it most (#9678461a at its edge).
        QColor edge = color(paper);
        const QColor shade = hexColor(u"#967846");
        // The shade's alpha byte 1a is 26 of 255, about 0.1. Mixing 10 % of the shade into 90 % of
        // the paper, channel by channel, gives the colour at the vignette's darkest edge.
        edge = QColor::fromRgbF(edge.redF() * 0.9f + shade.redF() * 0.1f, edge.greenF() * 0.9f + shade.greenF() * 0.1f,
                                edge.blueF() * 0.9f + shade.blueF() * 0.1f);
        EXPECT_GE(contrastRatio(mutedColor(Ground::Paper), edge), 4.5);
        // This pins the other side: the desk's muted colour stays under 3 : 1 on each paper, so
        // text drawn with the wrong Ground fails this test.
        EXPECT_LT(contrastRatio(mutedColor(Ground::Desk), color(paper)), 3);
    }
}

TEST(Palette, EveryTokenHasAUniqueNameAndAParsableColour) {
    QSet<QString> names;
    for (Token token : allTokens()) {
        const QString name = tokenName(token);
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(color(token).isValid());
        // tokenNamed must give back the very token whose name it is handed, so the two functions
        // stay each other's inverse for every token.
        EXPECT_EQ(tokenNamed(name), token);
        names << name;
    }
    // Two tokens that shared a name would collapse into one entry, leaving the set smaller than
    // allTokens().
    EXPECT_EQ(names.size(), allTokens().size());
    EXPECT_EQ(color(Token::Desk), QColor(0x2a, 0x24, 0x1c));
    // The lamp colour carries an alpha byte, so this comparison also checks that the fourth
    // channel survives.
    EXPECT_EQ(color(Token::Lamp), QColor(0xf3, 0xd6, 0xa0, 0x1c));
    EXPECT_EQ(tokenNamed("f-tie"), Token::FolderTie);
    // A texture's name is not a colour token's name, so looking it up yields no token rather than
    // a near match.
    EXPECT_EQ(tokenNamed("desk-grain"), std::nullopt);
}

TEST(Palette, HexColoursCarryTheirOpacityLast) {
    // Per the rows below, eight and four digits put alpha after the colour, and three or four
    // digits double each nibble (#0006 gives alpha 0x66). A five-digit length, a missing '#', a
    // non-hex digit or empty text each give an invalid QColor.
    const struct {
        const char *text;
        QColor expected;
    } table[] = {
        {"#2a241c", QColor(0x2a, 0x24, 0x1c)},
        {"#0a08068c", QColor(0x0a, 0x08, 0x06, 0x8c)},
        {"#0006", QColor(0, 0, 0, 0x66)},
        {"#FFF", QColor(255, 255, 255)},
        {"#12345", QColor()},
        {"2a241c", QColor()},
        {"#gg0000", QColor()},
        {"", QColor()},
    };
    for (const auto &row : table) EXPECT_EQ(hexColor(QString::fromLatin1(row.text)), row.expected) << row.text;
}

class Faces : public ::testing::Test {
protected:
    // Registering once per suite is enough, but every Faces test depends on the families being
    // present before faceFont is called.
    static void SetUpTestSuite() { registerBuiltinFonts(); }
};

TEST_F(Faces, ResolveToTheBuiltInFamilies) {
    const struct {
        Face face;
        const char *family;
    } table[] = {{Face::Display, "Old Standard TT"},
                 {Face::Interface, "PT Sans"},
                 {Face::Label, "PT Sans Narrow"},
                 {Face::Paper, "Courier Prime"}};
    // QFontInfo reports the family that was actually matched, not the one requested, so a missing
    // registration would show up here as a fallback family.
    for (const auto &row : table) EXPECT_EQ(QFontInfo(faceFont(row.face, 15)).family(), row.family);
}

TEST_F(Faces, PaperFollowsTheAppliedTypefaceAndLetterSpacingIsInEm) {
    // The paper face takes the first listed family that resolves. In the second call the first
    // name does not resolve, so the second one is chosen. That call ends on the same family the
    // previous test expects for the paper face.
    setPaperFamilies({"PT Mono"});
    EXPECT_EQ(QFontInfo(faceFont(Face::Paper, 12)).family(), "PT Mono");
    setPaperFamilies({"Typewriter Pica CYR", "Courier Prime", "Tinos"});
    EXPECT_EQ(QFontInfo(faceFont(Face::Paper, 12)).family(), "Courier Prime");

    // The last argument is letter spacing in em: 0.16 × 15 px = 2.4 px, set as absolute spacing.
    // The tolerance of 1/64 allows for that rounding.
    const QFont spaced = faceFont(Face::Label, 15, QFont::Bold, 0.16);
    EXPECT_EQ(spaced.letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_NEAR(spaced.letterSpacing(), 2.4, 1.0 / 64); // kept in 64ths of a pixel
}

// ---- textures ----------------------------------------------------------------------------------------------------

const struct TextureRow {
    Texture texture;
    const char *name;
    int tile;
    // In every row, the first two noise parameters repeat the tile size.
    FractalNoise::Params noise;
} textureTable[] = {
    {Texture::Grain, "grain", 180, {180, 180, 0.85, 0.85, 3, 0}},
    {Texture::Fiber, "fiber", 240, {240, 240, 0.012, 0.35, 2, 4}},
    {Texture::DeskGrain, "desk-grain", 220, {220, 220, 0.7, 0.7, 2, 0}},
    {Texture::StampMask, "stamp-mask", 120, {120, 120, 0.55, 0.55, 3, 7}},
};

TEST(FractalNoise, JoinsItselfAcrossTheTileEdges) {
    for (const TextureRow &row : textureTable) {
        SCOPED_TRACE(row.name);
        const FractalNoise noise(row.noise);
        double spread = 0;
        for (int channel = 0; channel < 4; ++channel) {
            // Steps of 7.3 sample non-integer positions along each edge. A sample at coordinate
            // tile must match the one at 0, within 1e-6, on both axes and for all four channels.
            for (double t = 0; t < row.tile; t += 7.3) {
                EXPECT_NEAR(noise.sample(channel, row.tile, t), noise.sample(channel, 0, t), 1e-6);
                EXPECT_NEAR(noise.sample(channel, t, row.tile), noise.sample(channel, t, 0), 1e-6);
                // The largest magnitude seen along a slanted line is kept, so a flat noise (all
                // zeros, say) cannot pass the wrap checks trivially.
                spread = std::max(spread, std::abs(noise.sample(channel, t, t / 3)));
            }
        }
        EXPECT_GT(spread, 0.1) << "the noise is not flat";
    }
}

TEST(Textures, AreTheSameOnEveryRunAndDifferFromEachOther) {
    QList<QImage> tiles;
    for (const TextureRow &row : textureTable) {
        SCOPED_TRACE(row.name);
        const QImage tile = makeTexture(row.texture);
        EXPECT_EQ(tile.size(), QSize(row.tile, row.tile));
        // Two separate builds must compare equal, and the tile that texture() hands out must equal
        // them as well.
        EXPECT_EQ(tile, makeTexture(row.texture));
        EXPECT_EQ(tile, texture(row.texture));
        // The one drawn with is the build's, read in place, not made again at start.
        const QResource built(QStringLiteral(":/assets/textures/%1.argb").arg(tileName(row.texture)));
        // Equal pointers show that the image wraps the resource's compiled-in bytes instead of
        // holding a copy.
        EXPECT_EQ(texture(row.texture).constBits(), built.data());
        for (const QImage &other : tiles) EXPECT_NE(tile.cacheKey(), other.cacheKey());
        tiles << tile;
    }
    // A different seed is different noise.
    FractalNoise::Params reseeded = textureTable[0].noise;
    reseeded.seed = 5;
    EXPECT_NE(FractalNoise(reseeded).sample(3, 10, 10), FractalNoise(textureTable[0].noise).sample(3, 10, 10));
}

// The step from the last column to the first is no larger than a step between neighbours inside the tile.
double meanStep(const QImage &tile, int fromX, int toX) {
    // Averages, over every row, the absolute alpha difference between column fromX and column toX.
    // Only the alpha channel is compared.
    double sum = 0;
    for (int y = 0; y < tile.height(); ++y) sum += std::abs(qAlpha(tile.pixel(fromX, y)) - qAlpha(tile.pixel(toX, y)));
    return sum / tile.height();
}

TEST(Textures, TileWithoutASeamAndKeepTheirInk) {
    for (const TextureRow &row : textureTable) {
        SCOPED_TRACE(row.name);
        const QImage tile = makeTexture(row.texture).convertToFormat(QImage::Format_ARGB32);
        double inside = 0;
        // inside is the mean step across all width − 1 pairs of adjacent columns.
        for (int x = 0; x + 1 < tile.width(); ++x) inside += meanStep(tile, x, x + 1) / (tile.width() - 1);
        // The wrap step may exceed the inside mean by 60 % plus one alpha level. For example, with
        // an inside mean of 10 the seam may reach 17.
        EXPECT_LE(meanStep(tile, tile.width() - 1, 0), 1.6 * inside + 1);
        // A 90-degree turn makes rows into columns, so the same column-based meanStep checks the
        // vertical seam.
        const QImage turned = tile.transformed(QTransform().rotate(90));
        double insideDown = 0;
        for (int x = 0; x + 1 < turned.width(); ++x) insideDown += meanStep(turned, x, x + 1) / (turned.width() - 1);
        EXPECT_LE(meanStep(turned, turned.width() - 1, 0), 1.6 * insideDown + 1);
    }

    // Fixed colour, varying opacity: every visible grain pixel is the same brown.
    const QImage grain = makeTexture(Texture::Grain).convertToFormat(QImage::Format_ARGB32);
    int visible = 0;
    for (int y = 0; y < grain.height(); ++y)
        for (int x = 0; x < grain.width(); ++x) {
            const QRgb p = grain.pixel(x, y);
            // Only pixels with alpha 40 or more count as visible. Their red must lie within 4 of
            // 0.35 × 255 ≈ 89, and their blue within 4 of 0.18 × 255 ≈ 46.
            if (qAlpha(p) < 40) continue;
            ++visible;
            EXPECT_NEAR(qRed(p), 0.35 * 255, 4);
            EXPECT_NEAR(qBlue(p), 0.18 * 255, 4);
        }
    // Without this check, a tile with nothing visible would pass the loop vacuously.
    EXPECT_GT(visible, 0);

    // The stamp mask is mostly ink with some bare spots.
    const QImage mask = makeTexture(Texture::StampMask);
    int bare = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) bare += qAlpha(mask.pixel(x, y)) < 128;
    EXPECT_GT(bare, 0);
    EXPECT_LT(bare, mask.width() * mask.height() / 3);
}

} // namespace
} // namespace qf::theme
