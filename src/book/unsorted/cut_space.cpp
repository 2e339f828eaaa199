/*
 * Draws the cut pile. The records are grouped by groupCutPile, and each entry becomes one object
 * at the matching slot of a SlotDesk: a SheetView for sheets cut together, or a CutCard for a
 * sticker or an old note. Each object's restore sends all of its entry's record ids to
 * onRestoreCuts at once. Sheet previews come from the texts stored in the cut records themselves.
 * With no entries, the space shows "Empty." and builds no desk.
 */
#include "book/unsorted/cut_space.h"

#include "book/objects/index_card.h"
#include "book/objects/sheet_menu.h"
#include "book/objects/sheet_view.h"
#include "book/unsorted/slot_desk.h"
#include "model/desk/desk_geometry.h"
#include "storage/sheet_summary.h"
#include "theme/faces.h"
#include "theme/focus_ring.h"
#include "theme/metrics.h"
#include "theme/muted_label.h"
#include "theme/palette.h"
#include "theme/shadow.h"
#include "theme/shadow_effect.h"

#include <QBoxLayout>
#include <QPainter>

namespace qf {

using namespace theme;

namespace {

// Only desk items and legacy notes carry text here; any other payload gives an empty string.
QString cardText(const CutRecord &record) {
    if (const auto *item = std::get_if<DeskItem>(&record.payload)) return item->text;
    if (const auto *note = std::get_if<LegacyNote>(&record.payload)) return note->text;
    return {};
}

// The texts of the sheets as they were cut, for their previews.
PreviewRequest textsOfCutSheets(const QList<CutPileEntry> &entries) {
    QHash<QString, QString> texts;
    for (const CutPileEntry &entry : entries)
        for (const CutRecord &record : entry.records)
            if (const auto *sheet = std::get_if<SheetRecord>(&record.payload))
                texts.insert(sheet->id, summarize(*sheet).text);
    // The hash is captured by value, so the request keeps working after this function returns. An
    // id missing from the hash never calls fill.
    return [texts](const QString &sheetId, std::function<void(const QString &)> fill) {
        const auto text = texts.constFind(sheetId);
        if (text != texts.constEnd()) fill(*text);
    };
}

} // namespace

CutCard::CutCard(const QString &text, std::function<void()> restore, QWidget *parent)
    : TiltedObject(cardSize, parent), m_text(text), m_restore(std::move(restore)) {
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(QStringLiteral("Card"));
    setAccessibleDescription(text.section(u'\n', 0, 0));
}

void CutCard::paintDrawing(QPainter &painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(drawingTransform());
    const QRectF card = drawingRect();
    paintNoteCard(painter, card, m_text);
    // The focus ring sits 3 pixels outside the card on every side.
    if (showsFocusRing(*this)) paintFocusRing(painter, card.adjusted(-3, -3, 3, 3), paperRadius);
}

void CutCard::activate() {
    // A card built without a restore action does nothing when activated.
    if (m_restore) m_restore();
}

bool CutCard::openMenuAt(const QPoint &globalPosition) {
    // Without a restore action there is nothing to offer, so no menu opens and the call returns
    // false.
    if (!m_restore) return false;
    openSheetMenu(this, globalPosition, {{QStringLiteral("Restore"), m_restore}});
    return true;
}

CutSpace::CutSpace(const QList<CutRecord> &records, const BookCallbacks &callbacks, QWidget *parent)
    : QWidget(parent) {
    setAccessibleName(QStringLiteral("Cut"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const QList<CutPileEntry> entries = groupCutPile(records);
    if (entries.isEmpty()) {
        column->setContentsMargins(int(rem(1.5)), int(rem(1.5)), int(rem(1.5)), int(rem(1.5)));
        column->addWidget(new MutedLabel(QStringLiteral("Empty."), rem(1)), 0, Qt::AlignLeft | Qt::AlignTop);
        column->addStretch();
        return;
    }
    auto *desk = new SlotDesk(this);
    column->addWidget(desk);
    const SheetViewStyle style{PreviewCut::FirstLines, false, true, textsOfCutSheets(entries)};
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const CutPileEntry &entry = entries[i];
        // All of the entry's record ids are captured, so restoring any object brings back the
        // whole entry.
        const auto restore = [restore = callbacks.onRestoreCuts, ids = entry.recordIds()] { fire(restore, ids); };
        const QPointF slot = SlotDesk::slotCorner(int(i));
        if (entry.holdsSheets()) {
            const QStringList sheetIds = entry.sheetIds();
            // Sheets cut together lie as a pile; the pile's own stack is gone with the cut.
            const std::optional<QString> pile = sheetIds.size() >= 2 ? std::optional(entry.records.first().id) : std::nullopt;
            // The first and last handlers both restore the whole entry, ignoring the sheet id they
            // are given; the two in between are left empty.
            auto *object = new SheetView(sheetIds, pile, {[restore](const QString &) { restore(); }, {}, {}, restore},
                                         style, desk->canvas());
            object->setTilt(tiltFromId(sheetIds.first()));
            object->placeDrawingAt(slot);
            m_objects.append(object);
        } else {
            auto *card = new CutCard(cardText(entry.records.first()), restore, desk->canvas());
            card->setTilt(tiltFromId(entry.records.first().id));
            card->placeDrawingAt(slot);
            m_objects.append(card);
        }
    }
    // The slot count is set after all objects are placed, so the canvas grows to hold every slot
    // used.
    desk->setSlotCount(int(entries.size()));
}

} // namespace qf
