#include "storage/text_import_pages.h"

#include "storage/markdown_text.h"
#include "storage/persist_error.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Walks the text as the typist would and hands every character that lands on the page to `put`;
// answers how many characters of the text this one sheet consumed.
template <class Put>
qsizetype layOut(QStringView text, Put put) {
    int row = textFirstRow;
    int col = textFirstCol;
    qsizetype i = 0;
    for (; i < text.size() && row <= textLastRow; ++i) {
        const QChar ch = text.at(i);
        if (ch == u'\n') {
            ++row;
            col = textFirstCol;
            continue;
        }
        if (ch == u' ' && col == textFirstCol) continue;
        if (col > textLastCol) {
            ++row;
            col = textFirstCol;
            if (ch == u' ') continue;
            if (row > textLastRow) break;
        }
        put(row, col, ch);
        ++col;
    }
    return i;
}

Strike typedStrike(QChar ch) {
    return Strike{QString(ch), 0.72, 0, 0, 0, 0.9, Ribbon::Black};
}

Sheet sheetOf(QStringView text, qsizetype &consumed) {
    Sheet sheet(pageCols, nominalRows);
    consumed = layOut(text, [&](int row, int col, QChar ch) { sheet.imprint(row, col, typedStrike(ch)); });
    return sheet;
}

} // namespace

LaidSheet textToSheet(const QString &text) {
    const QString normal = normalizeText(text);
    LaidSheet laid;
    laid.sheet = sheetOf(normal, laid.consumed);
    laid.rest = normal.mid(laid.consumed);
    return laid;
}

QList<Sheet> paginateText(const QString &text) {
    const QString normal = normalizeText(text);
    if (normal.isEmpty()) return {Sheet(pageCols, nominalRows)};

    // Count first, so a text far too long fails before it fills the memory with sheets.
    QList<qsizetype> starts;
    for (qsizetype at = 0; at < normal.size();) {
        if (starts.size() == maxPaginatedSheets) throw StorageError(u"pagination did not terminate"_s);
        const qsizetype consumed = layOut(QStringView(normal).mid(at), [](int, int, QChar) {});
        if (consumed == 0) break;
        starts.append(at);
        at += consumed;
    }

    QList<Sheet> sheets;
    sheets.reserve(starts.size());
    for (const qsizetype at : starts) {
        qsizetype consumed = 0;
        sheets.append(sheetOf(QStringView(normal).mid(at), consumed));
    }
    return sheets;
}

} // namespace qf
