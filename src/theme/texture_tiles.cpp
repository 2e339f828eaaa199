#include "theme/texture_tiles.h"

#include "theme/fractal_noise.h"

#include <algorithm>

namespace qf::theme {

namespace {

// A tile's colour is fixed; its opacity is a linear function of one noise channel.
struct Recipe {
    FractalNoise::Params noise;
    double red, green, blue;
    int alphaChannel; // 0 red ... 3 alpha of the noise
    // Opacity is alphaScale·n + alphaOffset, clamped to 0..1; for Grain, n = 0.5 gives 0.275 −
    // 0.18 = 0.095.
    double alphaScale, alphaOffset;
};

constexpr int redChannel = 0, alphaChannel = 3;

Recipe recipeOf(Texture texture) {
    switch (texture) {
    case Texture::Grain: return {{180, 180, 0.85, 0.85, 3, 0}, 0.35, 0.28, 0.18, alphaChannel, 0.55, -0.18};
    // Long horizontal fibres: slow across, fast down.
    case Texture::Fiber: return {{240, 240, 0.012, 0.35, 2, 4}, 0.25, 0.17, 0.08, alphaChannel, 0.55, -0.22};
    case Texture::DeskGrain: return {{220, 220, 0.7, 0.7, 2, 0}, 0, 0, 0, alphaChannel, 0.35, -0.1};
    // The negative scale inverts the noise: n = 0.5 gives 1.85 − 0.9 = 0.95 opacity and n = 1
    // gives 0.05. Only the alpha matters, since the stamp uses this tile as a DestinationIn mask.
    case Texture::StampMask: return {{120, 120, 0.55, 0.55, 3, 7}, 0, 0, 0, redChannel, -1.8, 1.85};
    }
    return {};
}

} // namespace

QSize tileSize(Texture texture) {
    const FractalNoise::Params noise = recipeOf(texture).noise;
    return {noise.tileWidth, noise.tileHeight};
}

QString tileName(Texture texture) {
    switch (texture) {
    case Texture::Grain: return QStringLiteral("grain");
    case Texture::Fiber: return QStringLiteral("fiber");
    case Texture::DeskGrain: return QStringLiteral("desk-grain");
    case Texture::StampMask: return QStringLiteral("stamp-mask");
    }
    return {};
}

QImage makeTexture(Texture texture) {
    const Recipe recipe = recipeOf(texture);
    const FractalNoise noise(recipe.noise);
    QImage tile(recipe.noise.tileWidth, recipe.noise.tileHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < tile.height(); ++y) {
        // Each 32-bit pixel of the row is written directly as a QRgb.
        auto *line = reinterpret_cast<QRgb *>(tile.scanLine(y));
        for (int x = 0; x < tile.width(); ++x) {
            const double n = noise.value(recipe.alphaChannel, x, y);
            const double alpha = std::clamp(recipe.alphaScale * n + recipe.alphaOffset, 0.0, 1.0);
            const auto channel = [alpha](double c) { return qRound(c * alpha * 255); };
            // Premultiplied format: colour channels are scaled by alpha; red 0.35 at alpha 0.5
            // stores round(44.6) = 45.
            line[x] = qRgba(channel(recipe.red), channel(recipe.green), channel(recipe.blue), qRound(alpha * 255));
        }
    }
    return tile;
}

} // namespace qf::theme
