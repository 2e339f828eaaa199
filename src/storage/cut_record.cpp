/*
 * Names a cut item's kind by its payload's position in CutPayload, so the array follows that
 * variant's order.
 */
#include "storage/cut_record.h"

namespace qf {

QString cutKind(const CutRecord &record) {
    static const QString kinds[] = {QStringLiteral("sheet"), QStringLiteral("sticker"), QStringLiteral("note")};
    return kinds[record.payload.index()];
}

} // namespace qf
