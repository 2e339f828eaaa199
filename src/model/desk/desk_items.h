#pragma once

#include "model/desk/desk.h"
#include "model/manuscript/fresh.h"

#include <QPointF>

#include <array>

namespace qf {

// The sticker colours in the order of the swatches; the first is the default.
inline constexpr std::array<QLatin1String, 5> stickerColors = {
    QLatin1String("#f5e6a8"), QLatin1String("#f5c4d4"), QLatin1String("#a8d4f0"),
    QLatin1String("#b8e0c4"), QLatin1String("#e8dcc8"),
};

// Tags typed as one text: split at commas, each trimmed, empty ones dropped.
QStringList tagsFromText(const QString &text);

// The sheets of a paper, in stack order; none for a sticker.
QStringList paperSheetIds(const DeskItem &item);

// A blank note card at the corner, tilted by its new id.
DeskItem newSticker(const QPointF &at, const QString &color = defaultStickerColor, qint64 now = nowMs(),
                    const IdSource &newId = randomId);

// A paper holding one sheet at the corner, tilted by its new id.
DeskItem newPaper(const QPointF &at, const QString &sheetId, qint64 now = nowMs(), const IdSource &newId = randomId);

// The items with the absorbed paper's sheets appended to the kept paper's and the absorbed paper
// gone. Unchanged unless both are distinct papers on the desk holding two sheets or more together.
QList<DeskItem> mergePapers(const QList<DeskItem> &items, const QString &keptId, const QString &absorbedId);

// A desk for a book that has none, laid out from the notes of its older "material" folder: a trial
// sheet becomes a paper, every other note a sticker with its text, tags, chapter and time.
Desk migrateNotesToDesk(const QList<LegacyNote> &notes, qint64 now = nowMs(), const IdSource &newId = randomId);

} // namespace qf
