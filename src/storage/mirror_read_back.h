#pragma once

#include "model/manuscript/fresh.h"
#include "storage/file_access.h"
#include "storage/mirror_sheet_hooks.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

namespace qf {

struct ReadBackReport {
    int imported = 0;        // sheets re-made from their edited files
    QStringList conflicts;   // paths of the conflict copies written
    QStringList addedSheets; // sheets made from the rest of an edit too long for its own sheet
    // Files saved by another editor in an encoding other than UTF-8: each was read as Windows-1252 and
    // moved, byte for byte, beside the conflict copies (file, kept copy); the mirror writes it anew.
    QList<std::pair<QString, QString>> legacyFiles;
};

// Takes back the unsorted sheet files edited outside the application since the mirror wrote them.
// An edit of a sheet that did not change in the application re-makes the sheet from the file's text;
// a text longer than one sheet continues on new sheets placed right after it, all in one stack. When
// the sheet changed too, nothing changes but a conflict copy and a history line, found again at every
// opening until one side is changed back. The application's side is compared trimmed, as the file's is.
// A file that is not UTF-8 is never left for the mirror to write over: its bytes are kept first.
QCoro::Task<ReadBackReport> importExternalEdits(FileAccess &fs, QString folder, LoadSheet load, SaveSheet save,
                                                qint64 now = nowMs(), IdSource newId = randomId);

// Lays the text onto the sheet `record` and saves it as a new version of it (its `variantOf` set,
// completed `now`). Text beyond one sheet is never cut off: it continues on new sheets placed right
// after this one, the whole glued into one stack. Answers the ids of the sheets added.
QCoro::Task<QStringList> remakeSheetFromText(FileAccess &fs, QString folder, SheetRecord record, QString text,
                                             SaveSheet save, qint64 now, IdSource newId);

} // namespace qf
