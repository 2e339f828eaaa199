/*
 * Keeps a page of characters as a grid of whole rows plus sparse lines at fractional rows, and
 * flattens both into plain text. put drops anything off the page, writes whole rows into one flat
 * row-major buffer and creates a fractional-row line only on its first non-space character. text
 * walks the rows in order, emitting each fractional line just before the next whole row above
 * which it sits, and trims trailing whitespace from every line.
 */
#include "typewriter/model/page_text.h"

#include <cmath>

namespace qf {
namespace {

bool isTrailingSpace(char16_t c) {
    switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

QStringView trimmedAtEnd(QStringView line) {
    qsizetype end = line.size();
    while (end > 0 && isTrailingSpace(line[end - 1].unicode())) --end;
    return line.first(end);
}

} // namespace

PageText::PageText(int cols, int rows) : cols_(cols), rows_(rows), whole_(qsizetype(cols) * rows, u' ') {}

void PageText::put(double row, int col, char16_t ch) {
    // The negated range test also rejects a NaN row, which would pass a plain `row < 0 || row >=
    // rows_` check.
    if (!(row >= 0 && row < rows_) || col < 0 || col >= cols_) return;
    if (row == std::floor(row)) {
        whole_[qsizetype(row) * cols_ + col] = QChar(ch);
        return;
    }
    auto line = between_.find(row);
    if (line == between_.end()) {
        // A space on a fractional row that has no line yet creates nothing, so blank in-between
        // lines are never stored.
        if (ch == u' ') return;
        line = between_.insert(row, QString(cols_, u' '));
    }
    (*line)[col] = QChar(ch);
}

QString PageText::text() const {
    QString text;
    text.reserve(whole_.size() + rows_);
    bool first = true;
    const auto add = [&](QStringView line) {
        if (!first) text += u'\n';
        first = false;
        text += trimmedAtEnd(line);
    };
    auto between = between_.cbegin();
    const auto addBetweenBelow = [&](double limit) {
        for (; between != between_.cend() && between.key() < limit; ++between)
            if (const QStringView line = trimmedAtEnd(*between); !line.isEmpty()) add(line);
    };
    for (int row = 0; row < rows_; ++row) {
        // Emits stored lines with keys below this row first; for example, a line at 2.5 goes out
        // after row 2 and before row 3.
        addBetweenBelow(row);
        add(QStringView(whole_).sliced(qsizetype(row) * cols_, cols_));
    }
    // Catches lines below the last whole row, such as one keyed at rows_ - 0.5. Whole rows are
    // always added, even when blank, and the trailing blank ones are chopped next.
    addBetweenBelow(rows_);
    while (text.endsWith(u'\n')) text.chop(1);
    return text;
}

} // namespace qf
