#include "storage/text_import_pages.h"

#include "storage/markdown_text.h"
#include "storage/persist_error.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

constexpr int lineWidth = textLastCol - textFirstCol + 1;

bool isBreak(QChar ch) { return ch == u' ' || ch == u'\n'; }

// Where the word (the run up to the next space or line feed) that begins at `at` ends; a word longer
// than a line is followed no further than one character past the line.
qsizetype wordEnd(QStringView text, qsizetype at) {
    const qsizetype limit = std::min(text.size(), at + lineWidth + 1);
    while (at < limit && !isBreak(text.at(at))) ++at;
    return at;
}

qsizetype spacesEnd(QStringView text, qsizetype at) {
    while (at < text.size() && text.at(at) == u' ') ++at;
    return at;
}

// A word of marks alone, without a letter or digit: a dash between spaces, a "?" or "»" set apart by
// French spacing, the "*" of a scene break.
bool isMarks(QStringView word) {
    return std::none_of(word.begin(), word.end(), [](QChar ch) { return ch.isLetterOrNumber(); });
}

bool opens(QChar ch) {
    return ch.category() == QChar::Punctuation_Open || ch.category() == QChar::Punctuation_InitialQuote;
}

// Where the run that no line break may enter ends, from the word at `at`: punctuation stays with its
// word, so an opening mark set apart ("« ") leads into the word after it, and marks set apart after
// a word (" ;", " —") stay behind it. A run longer than a line is followed no further.
qsizetype unbrokenEnd(QStringView text, qsizetype at) {
    qsizetype end = wordEnd(text, at);
    const auto nextWord = [&] {
        const qsizetype next = spacesEnd(text, end);
        return next == text.size() || text.at(next) == u'\n' ? -1 : next;
    };
    for (qsizetype word = at; end - at <= lineWidth && opens(text.at(word)) && isMarks(text.sliced(word, end - word));) {
        word = nextWord();
        if (word < 0) break;
        end = wordEnd(text, word);
    }
    while (end - at <= lineWidth) {
        const qsizetype next = nextWord();
        if (next < 0 || opens(text.at(next))) break;
        const qsizetype nextEnd = wordEnd(text, next);
        if (!isMarks(text.sliced(next, nextEnd - next))) break;
        end = nextEnd;
    }
    return end;
}

// Walks the text as the typist would and hands every character that lands on the page to `put`;
// answers how many characters of the text this one sheet consumed. Lines break at spaces: a word that
// does not fit goes whole to the next line, and only a word longer than a whole line is cut, from
// where it stands at each line's end. The spaces at a break are dropped, and no line begins with one.
template <class Put>
qsizetype layOut(QStringView text, Put put) {
    int row = textFirstRow;
    int col = textFirstCol;
    int spaces = 0; // met since the line's last word; struck only when a word follows on the line
    const auto newLine = [&] {
        ++row;
        col = textFirstCol;
        spaces = 0;
    };
    const auto strike = [&](QChar ch) { put(row, col++, ch); };
    const auto strikeSpaces = [&] {
        for (; spaces > 0; --spaces) strike(u' ');
    };

    qsizetype i = 0;
    while (i < text.size() && row <= textLastRow) {
        const QChar ch = text.at(i);
        if (ch == u'\n') {
            newLine();
            ++i;
        } else if (ch == u' ') {
            if (col > textFirstCol) ++spaces;
            ++i;
        } else {
            qsizetype end = unbrokenEnd(text, i);
            if (end - i > lineWidth) end = wordEnd(text, i); // the marks after the word then follow it alone
            if (end - i <= lineWidth) {
                if (col + spaces + (end - i) > textLastCol + 1) newLine();
                if (row > textLastRow) break;
                strikeSpaces();
                for (; i < end; ++i) strike(text.at(i));
                continue;
            }
            if (col + spaces > textLastCol) newLine();
            strikeSpaces();
            for (; i < text.size() && !isBreak(text.at(i)) && row <= textLastRow; ++i) {
                if (col > textLastCol) newLine();
                if (row > textLastRow) break;
                strike(text.at(i));
            }
        }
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
