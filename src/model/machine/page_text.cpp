/*
 * Builds the plain text of a page. Whole rows live in one flat string of cols × rows blanks. Rows
 * between lines live in a map keyed by their fractional row and are created only when a non-blank
 * character is first written to them. text() merges the two in row order, trims each line's end,
 * leaves out empty in-between rows, and cuts trailing newlines.
 */
#include "model/machine/page_text.h"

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

PageText::PageText(int cols, int rows) : m_cols(cols), m_rows(rows), m_whole(qsizetype(cols) * rows, u' ') {}

void PageText::put(double row, int col, char16_t ch) {
    if (!(row >= 0 && row < m_rows) || col < 0 || col >= m_cols) return;
    // A whole row indexes the flat string directly: with 82 columns, row 2, column 5 is index 169.
    if (row == std::floor(row)) {
        m_whole[qsizetype(row) * m_cols + col] = QChar(ch);
        return;
    }
    auto line = m_between.find(row);
    if (line == m_between.end()) {
        // A blank put into a row between lines that does not exist yet is dropped, so clearing
        // never creates an empty line.
        if (ch == u' ') return;
        line = m_between.insert(row, QString(m_cols, u' '));
    }
    (*line)[col] = QChar(ch);
}

QString PageText::text() const {
    QString text;
    text.reserve(m_whole.size() + m_rows);
    bool first = true;
    const auto add = [&](QStringView line) {
        if (!first) text += u'\n';
        first = false;
        text += trimmedAtEnd(line);
    };
    auto between = m_between.cbegin();
    // The map iterator is shared across calls and only moves forward. Before row 2 it emits the
    // rows between lines with keys below 2, such as 1.5, after row 1.
    const auto addBetweenBelow = [&](double limit) {
        for (; between != m_between.cend() && between.key() < limit; ++between)
            if (const QStringView line = trimmedAtEnd(*between); !line.isEmpty()) add(line);
    };
    for (int row = 0; row < m_rows; ++row) {
        addBetweenBelow(row);
        add(QStringView(m_whole).sliced(qsizetype(row) * m_cols, m_cols));
    }
    addBetweenBelow(m_rows);
    while (text.endsWith(u'\n')) text.chop(1);
    return text;
}

} // namespace qf
