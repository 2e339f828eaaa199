#pragma once

#include "model/manuscript/outline.h"

// Outlines written as one line for tests: "P1[a b] c P2[]" holds the part P1 with the chapters a and
// b, the loose chapter c and the empty part P2; ids and titles as written.
namespace qf::test {

inline Outline outlineOf(const QString &line) {
    Outline items;
    std::optional<QString> part;
    for (QString word : line.split(' ', Qt::SkipEmptyParts)) {
        const bool closes = word.endsWith(']');
        if (closes) word.chop(1);
        if (const qsizetype open = word.indexOf('['); open >= 0) {
            part = word.left(open);
            items.append({*part, kindPart, *part, {}, {}, std::nullopt, double(items.size())});
            word = word.mid(open + 1);
        }
        if (!word.isEmpty()) items.append({word, kindScene, word, {}, {}, part, double(items.size())});
        if (closes) part.reset();
    }
    return items;
}

// The outline as drawn, written back the same way (by id).
inline QString lineOf(const Outline &items) {
    QStringList words;
    for (const StructureItem &row : topLevelItems(items)) {
        if (row.kind == kindScene) {
            words << row.id;
            continue;
        }
        QStringList chapters;
        for (const StructureItem &chapter : scenesOfPart(items, row.id)) chapters << chapter.id;
        words << row.id + '[' + chapters.join(' ') + ']';
    }
    return words.join(' ');
}

} // namespace qf::test
