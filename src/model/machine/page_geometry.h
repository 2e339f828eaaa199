#pragma once

#include <optional>

namespace qf {

// An A4 page typed at pica pitch: 10 characters per inch, 6 lines per inch.
inline constexpr int pageCols = 82;      // floor(210 mm / 2.54 mm)
inline constexpr int nominalRows = 70;   // floor(297 mm / 4.23 mm)
inline constexpr double lineHeightPx = 31; // 20 x 1.55, on screen and in the PNG export
inline constexpr double cellWidthPx = 11.6;
inline constexpr int minPageRows = 12;
inline constexpr double paperTypeSizePx = 15;
inline constexpr double exportTypeSizePx = 20;

// Lines of the on-screen page: the A4 height for a width of 82 cells, cut to whole lines.
int pageRowsFor(double cellWidth, double lineHeight);

struct PageGeometry {
    double w = 0;
    double h = 0;
    double charWidth = 0;
    double lineHeight = 0;
};

// Page size for any view that draws a page, from the cell size the paper view publishes
// (12 px cells and 31 px lines until it has published a usable one).
PageGeometry pageGeometry(std::optional<double> charWidth = {}, std::optional<double> lineHeight = {});

} // namespace qf
