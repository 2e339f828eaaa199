#include "storage/search.h"

#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace qf {
namespace {

constexpr int snippetLength = 80;
constexpr int sparkTitleLength = 40;

bool mentions(const QString &text, const QString &needle) { return text.toLower().contains(needle); }

} // namespace

// Every search runs through all the sheets' texts, megabytes of them: places where both the needle's
// first and its last code unit stand are found eight at a time, and only those are compared whole.
bool containsText(QStringView text, QStringView needle) {
#ifdef __SSE2__
    if (const qsizetype length = needle.size(); length >= 2) {
        constexpr qsizetype lanes = sizeof(__m128i) / sizeof(char16_t);
        const char16_t *units = text.utf16();
        const char16_t *wanted = needle.utf16();
        const __m128i first = _mm_set1_epi16(short(wanted[0]));
        const __m128i last = _mm_set1_epi16(short(wanted[length - 1]));
        qsizetype at = 0;
        for (; at + length - 1 + lanes <= text.size(); at += lanes) {
            const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + at));
            const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + at + length - 1));
            // Two bits for each lane where both match.
            unsigned both = unsigned(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(starts, first), _mm_cmpeq_epi16(ends, last))));
            for (; both != 0; both &= both - 1, both &= both - 1) {
                const qsizetype lane = std::countr_zero(both) / 2;
                if (std::memcmp(units + at + lane + 1, wanted + 1, size_t(length - 2) * sizeof(char16_t)) == 0)
                    return true;
            }
        }
        return text.sliced(at).contains(needle);
    }
#endif
    return text.contains(needle);
}

QString searchNeedle(const QString &query) { return query.trimmed().toLower(); }

QList<SearchHit> searchBook(const SearchableBook &source, const QString &needle) {
    const Book &book = source.book;
    const QString title = book.title.isEmpty() ? QStringLiteral("Untitled") : book.title;
    QList<SearchHit> hits;
    const auto hit = [&](const QString &kind, const QString &label, const QString &snippet,
                         std::optional<QString> sceneId = std::nullopt) {
        hits.append({book.id, title, kind, label, snippet, std::move(sceneId)});
    };

    if (mentions(book.spark.text, needle)) {
        hit(QStringLiteral("spark"), QStringLiteral("Title page"), book.spark.text.left(snippetLength));
        if (book.title.isEmpty()) hits.last().bookTitle = book.spark.text.left(sparkTitleLength);
    }
    for (const DeskItem &item : source.desk.items)
        if (mentions(item.text, needle))
            hit(QStringLiteral("note"), QStringLiteral("Desk"), item.text.left(snippetLength));
    for (const StructureItem &item : source.structure)
        if (mentions(item.title, needle))
            hit(QStringLiteral("scene"), item.kind == kindPart ? QStringLiteral("Part") : QStringLiteral("Scene"),
                item.title, item.kind == kindScene ? std::optional(item.id) : std::nullopt);
    for (const SheetSummary &sheet : source.sheets)
        if (containsText(sheet.searchText, needle))
            hit(QStringLiteral("sheet"), QStringLiteral("Sheet"), sheet.text.left(snippetLength), sheet.head.sceneId);
    return hits;
}

} // namespace qf
