#pragma once

#include "book/book_callbacks.h"
#include "model/manuscript/book.h"

#include "theme/paper_surface.h"

namespace qf {

// The working title as the title page shows it: `workingTitle` trimmed, else `title` trimmed, else the
// first 80 characters of the spark text; empty when all are.
QString workingTitleOf(const Book &book);
// When the working title was named: `workingNamedAt`, else when the spark was written, else when the
// book was made.
qint64 startedAtOf(const Book &book);

// The title page's sheet: when the book was started, its working title, its publication title and
// date, and the private promise. Edits go to the callbacks; what is shown stays as typed.
class TitleBlock : public theme::PaperSurface {
    Q_OBJECT
public:
    TitleBlock(const Book &book, const BookCallbacks &callbacks, QWidget *parent = nullptr);
};

} // namespace qf
