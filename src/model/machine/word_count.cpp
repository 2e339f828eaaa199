/*
 * Splits a sheet's text at runs of white space and counts the non-empty pieces, so leading or
 * trailing spaces add no word.
 */
#include "model/machine/word_count.h"

#include <QRegularExpression>

namespace qf {

int sheetWords(const Sheet &sheet) {
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    return static_cast<int>(sheetText(sheet).split(whiteSpace, Qt::SkipEmptyParts).size());
}

} // namespace qf
