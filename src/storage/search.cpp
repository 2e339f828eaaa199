#include "storage/search.h"

namespace qf {
namespace {

constexpr int snippetLength = 80;
constexpr int sparkTitleLength = 40;

bool mentions(const QString &text, const QString &needle) { return text.toLower().contains(needle); }

} // namespace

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
        if (sheet.searchText.contains(needle))
            hit(QStringLiteral("sheet"), QStringLiteral("Sheet"), sheet.text.left(snippetLength), sheet.head.sceneId);
    return hits;
}

} // namespace qf
