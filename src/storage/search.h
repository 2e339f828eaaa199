#pragma once

#include "model/desk/desk.h"
#include "model/manuscript/book.h"
#include "model/manuscript/outline.h"
#include "storage/sheet_cache.h"

#include <QList>
#include <QString>

#include <optional>

namespace qf {

// One place where the searched text occurs.
struct SearchHit {
    QString bookId;
    QString bookTitle;
    QString kind;  // "spark", "note", "scene" or "sheet"
    QString label; // "Title page", "Desk", "Part", "Scene" or "Sheet"
    QString snippet; // the words around the match, on one line
    std::optional<QString> sceneId; // a chapter hit's own id, or the chapter a sheet belongs to
    qsizetype markAt = -1; // where the match stands in the snippet, none when it is not in it
    qsizetype markLength = 0;

    bool operator==(const SearchHit &) const = default;
};

// A search answers at most this many hits.
inline constexpr int maxSearchHits = 40;

// The text searched for, as every text is compared: trimmed and lower-cased. Empty: search nothing.
QString searchNeedle(const QString &query);

// Whether `text` holds `needle`, as QString::contains answers, only faster on long texts.
bool containsText(QStringView text, QStringView needle);

// A text cut down to the words around a match: runs of blanks and line breaks read as one blank, an
// ellipsis stands where words were left out, and the match is marked.
struct Snippet {
    QString text;
    qsizetype markAt = -1;
    qsizetype markLength = 0;
};

// About `length` characters of `text` around the first place that holds `needle` (lower-cased, as the
// search compares), or its start when none does.
Snippet snippetAround(const QString &text, const QString &needle, qsizetype length = 80);

// What of one book the search looks through.
struct SearchableBook {
    Book book;
    Outline structure;
    Desk desk;
    QList<SheetSummary> sheets; // the placed sheets, in placement order
};

// The book's hits in order: its spark, the desk notes, the outline items as stored, the sheets.
QList<SearchHit> searchBook(const SearchableBook &source, const QString &needle);

} // namespace qf
