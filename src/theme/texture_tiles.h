#pragma once

#include <QImage>
#include <QString>

#include <array>

namespace qf::theme {

// The tiling noise images: paper grain, folder fibre, desk grain and the ink unevenness of stamps.
enum class Texture { Grain, Fiber, DeskGrain, StampMask };
inline constexpr std::array allTextures{Texture::Grain, Texture::Fiber, Texture::DeskGrain, Texture::StampMask};

// Draws the tile afresh from its fixed parameters and seed; the same image on every call.
QImage makeTexture(Texture texture);
QSize tileSize(Texture texture);
// The tile's name among the built-in files: the build makes each tile once and the program carries it.
QString tileName(Texture texture);

} // namespace qf::theme
