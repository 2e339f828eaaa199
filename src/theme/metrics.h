#pragma once

#include <QSize>

#include <cmath>

namespace qf::theme {

// The interface's base text size; sizes given in rem are multiples of it.
inline constexpr double remPx = 15;
constexpr double rem(double n) { return n * remPx; }

inline constexpr double baseLineHeight = 1.45;

// Corner radii.
inline constexpr double paperRadius = 1;
inline constexpr double controlRadius = 2;

// The whole-pixel size that holds a measured one.
inline QSize ceilSize(QSizeF size) { return QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))); }

} // namespace qf::theme
