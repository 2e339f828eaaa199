#include "storage/search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace qf {
namespace {

constexpr int snippetLength = 80;
constexpr int sparkTitleLength = 40;

bool mentions(const QString &text, const QString &needle) { return text.toLower().contains(needle); }

// Whether the needle starts at one of the `count` places from `units` on.
bool startsAmong(const char16_t *units, qsizetype count, QStringView needle) {
    for (qsizetype at = 0; at < count; ++at)
        if (QStringView(units + at, needle.size()) == needle) return true;
    return false;
}

using Units8 = std::uint16_t __attribute__((vector_size(16)));
using Units16 = std::uint16_t __attribute__((vector_size(32)));

// Every search runs through all the sheets' texts, megabytes of them: places where both the needle's
// first and its last code unit stand are found a vector of places at a time, and only there is the
// needle compared whole. Answers whether it was found, or else how many places were looked at.
template <class Units>
[[gnu::always_inline]] inline std::optional<qsizetype> scanFor(QStringView text, QStringView needle) {
    constexpr qsizetype lanes = sizeof(Units) / sizeof(char16_t);
    const char16_t *units = text.utf16();
    const Units first = Units{} + std::uint16_t(needle.front().unicode());
    const Units last = Units{} + std::uint16_t(needle.back().unicode());
    qsizetype at = 0;
    for (; at + needle.size() - 1 + lanes <= text.size(); at += lanes) {
        Units starts;
        Units ends;
        std::memcpy(&starts, units + at, sizeof starts);
        std::memcpy(&ends, units + at + needle.size() - 1, sizeof ends);
        const auto both = (starts == first) & (ends == last);
        std::uint64_t words[sizeof both / sizeof(std::uint64_t)];
        std::memcpy(words, &both, sizeof words);
        std::uint64_t any = 0;
        for (std::uint64_t word : words) any |= word;
        if (any != 0 && startsAmong(units + at, lanes, needle)) return std::nullopt;
    }
    return at;
}

// The build targets every x86-64 processor; those that have them scan with 256-bit vectors.
#if defined(__x86_64__)
[[gnu::target("avx2")]] std::optional<qsizetype> scanWide(QStringView text, QStringView needle) {
    return scanFor<Units16>(text, needle);
}
bool hasWideVectors() { return __builtin_cpu_supports("avx2"); }
#else
std::optional<qsizetype> scanWide(QStringView text, QStringView needle) { return scanFor<Units16>(text, needle); }
bool hasWideVectors() { return false; }
#endif

} // namespace

bool containsText(QStringView text, QStringView needle) {
    if (needle.size() < 2) return text.contains(needle);
    static const bool wide = hasWideVectors();
    const std::optional<qsizetype> looked = wide ? scanWide(text, needle) : scanFor<Units8>(text, needle);
    return !looked || text.sliced(*looked).contains(needle);
}

QString searchNeedle(const QString &query) { return query.trimmed().toLower(); }

Snippet snippetAround(const QString &text, const QString &needle, qsizetype length) {
    // The text on one line, knowing where the match starts and ends in it.
    const qsizetype found = needle.isEmpty() ? -1 : text.indexOf(needle, 0, Qt::CaseInsensitive);
    QString flat;
    flat.reserve(text.size());
    qsizetype matchStart = -1, matchEnd = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == found) matchStart = flat.size();
        if (found >= 0 && i == found + needle.size()) matchEnd = flat.size();
        if (i == text.size()) break;
        if (!text[i].isSpace())
            flat += text[i];
        else if (!flat.isEmpty() && !flat.endsWith(u' '))
            flat += u' ';
    }
    if (matchStart < 0) return {flat.left(length).trimmed()};

    // A window with the match in its middle, widened to whole words where the room allows.
    qsizetype start = std::max<qsizetype>(0, matchStart - (length - (matchEnd - matchStart)) / 2);
    qsizetype end = std::min(flat.size(), std::max(start + length, matchEnd));
    start = std::max<qsizetype>(0, std::min(start, end - length));
    if (start > 0 && flat[start - 1] != u' ') {
        const qsizetype wordStart = flat.indexOf(u' ', start);
        if (wordStart >= 0 && wordStart < matchStart) start = wordStart + 1;
    }
    if (end < flat.size() && flat[end] != u' ') {
        const qsizetype wordEnd = flat.lastIndexOf(u' ', end);
        if (wordEnd >= matchEnd) end = wordEnd;
    }
    while (start < matchStart && flat[start] == u' ') ++start;
    while (end > matchEnd && flat[end - 1] == u' ') --end;
    const QString before = start > 0 ? QStringLiteral("…") : QString();
    const QString after = end < flat.size() ? QStringLiteral("…") : QString();
    return {before + flat.mid(start, end - start) + after, before.size() + matchStart - start, matchEnd - matchStart};
}

QList<SearchHit> searchBook(const SearchableBook &source, const QString &needle) {
    const Book &book = source.book;
    const QString title = book.title.isEmpty() ? QStringLiteral("Untitled") : book.title;
    QList<SearchHit> hits;
    // The words around the match, not the start of the text, which may lie pages before it.
    const auto hit = [&](const QString &kind, const QString &label, const QString &text,
                         std::optional<QString> sceneId = std::nullopt) {
        const Snippet snippet = snippetAround(text, needle, snippetLength);
        hits.append({book.id, title, kind, label, snippet.text, std::move(sceneId), snippet.markAt, snippet.markLength});
    };

    if (mentions(book.spark.text, needle)) {
        hit(QStringLiteral("spark"), QStringLiteral("Title page"), book.spark.text);
        if (book.title.isEmpty()) hits.last().bookTitle = book.spark.text.left(sparkTitleLength);
    }
    for (const DeskItem &item : source.desk.items)
        if (mentions(item.text, needle)) hit(QStringLiteral("note"), QStringLiteral("Desk"), item.text);
    for (const StructureItem &item : source.structure)
        if (mentions(item.title, needle))
            hit(QStringLiteral("scene"), item.kind == kindPart ? QStringLiteral("Part") : QStringLiteral("Scene"),
                item.title, item.kind == kindScene ? std::optional(item.id) : std::nullopt);
    for (const SheetSummary &sheet : source.sheets)
        if (containsText(sheet.searchText, needle))
            hit(QStringLiteral("sheet"), QStringLiteral("Sheet"), sheet.text, sheet.head.sceneId);
    return hits;
}

} // namespace qf
