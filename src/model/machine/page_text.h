#pragma once

#include <QMap>
#include <QString>

namespace qf {

// The plain text of a page, built cell by cell: each character put at a place replaces what stood
// there, and a blank clears it. Rows between lines are lines of their own, in row order.
class PageText {
public:
    PageText(int cols, int rows);

    // Places outside the page are ignored.
    void put(double row, int col, char16_t ch);
    void clear(double row, int col) { put(row, col, u' '); }

    // Lines trimmed at the end, empty lines between lines and trailing empty lines dropped.
    QString text() const;

private:
    int m_cols;
    int m_rows;
    QString m_whole;                   // the whole rows, each `m_cols` wide
    QMap<double, QString> m_between;   // rows between lines that were written to
};

} // namespace qf
