#pragma once

#include <QtGlobal>

#include <algorithm>

// The standard manuscript page, in points, shared by the DOCX and the ODT so that both lay out alike:
// A4 (the machine's paper), one-inch margins, the type at 12 pt double-spaced, a half-inch indent.
namespace qf::manuscript_page {

inline constexpr double widthPt = 595.28;  // 210 mm
inline constexpr double heightPt = 841.89; // 297 mm
inline constexpr double marginPt = 72;
inline constexpr double headerTopPt = 36; // the header line's top, in the top margin
inline constexpr double textWidthPt = widthPt - 2 * marginPt;
inline constexpr double typePt = 12;
inline constexpr double linePt = 24;       // double-spaced
inline constexpr double singleLinePt = 12; // the title page's contact lines and the header
inline constexpr double indentPt = 36;

enum class Align { Left, Centre, Right };

// A chapter's or part's heading stands a third of the way down its page: nine double lines below the
// top margin, so the text keeps to its line grid.
inline constexpr double headingDropPt = 9 * linePt;

// The title stands about half way down the title page, below the author's name and contact lines
// (single-spaced); a long contact block pushes it down, a line below the block at least.
inline double titleDropPt(qsizetype linesAbove) {
    return std::max(linePt, heightPt / 2 - marginPt - double(linesAbove) * singleLinePt);
}

} // namespace qf::manuscript_page
