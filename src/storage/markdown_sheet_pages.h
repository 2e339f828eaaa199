#pragma once

#include "model/manuscript/outline.h"
#include "storage/markdown_book_pages.h"
#include "storage/sheet_record.h"

#include <QString>
#include <QStringList>

namespace qf {

// The comment line that names the sheet whose text follows it.
QString sheetMarker(const QString &sheetId);

// An unsorted sheet's own file, which the writer may edit outside the application.
QString unsortedSheetMarkdown(const SheetRecord &record, const QString &text);

// A chapter with the texts of its sheets, each under its marker; a missing sheet has an empty text.
QString chapterMarkdown(const StructureItem &chapter, const QStringList &sheetIds, const SheetTexts &texts);

// Both texts of a sheet edited in the application and in its file since they last agreed.
QString conflictCopyMarkdown(const QString &ours, const QString &theirs);

} // namespace qf
