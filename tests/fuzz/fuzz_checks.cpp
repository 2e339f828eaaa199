/*
 * Holds the checks shared by the fuzz entries. require() prints the failed check and aborts, so a
 * failure stops the run on the current input. requireLaidOutWhole() compares a text's characters
 * with those struck on its sheets.
 */
#include "fuzz/fuzz_entries.h"

#include "model/machine/sheet.h"
#include "storage/markdown_text.h"

#include <cstdio>
#include <cstdlib>

namespace qf::fuzz {

void require(bool holds, const char *what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

void requireLaidOutWhole(const QString &text, const QList<Sheet> &sheets) {
    QString expected = normalizeText(text);
    // Both sides drop every space and line feed, so only the order of the other characters counts;
    // for example, "a b\nc" agrees with strikes a, b, c.
    expected.remove(u'\n');
    expected.remove(u' ');
    QString typed;
    for (const Sheet &sheet : sheets)
        for (const SheetCell &cell : sheet.entries())
            for (const Strike &strike : cell.strikes)
                if (strike.ch != u" ") typed += strike.ch;
    require(typed == expected, "a character of the text is missing from its sheets");
}

} // namespace qf::fuzz
