#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace qf {

// Stored values of `StructureItem::kind`. A gap is a spacer that stays at the end of the outline;
// other kinds found in a file are kept as they are.
inline constexpr auto kindPart = u"part";
inline constexpr auto kindScene = u"scene"; // shown to the writer as "Chapter"
inline constexpr auto kindGap = u"gap";

// One entry of a book's outline; the outline is a flat list of them.
struct StructureItem {
    QString id;
    QString kind;
    QString title;
    QString intent;
    QString change;
    std::optional<QString> parentId; // a chapter's part; none for parts and loose chapters
    double order = 0;
};

using Outline = QList<StructureItem>;

} // namespace qf
