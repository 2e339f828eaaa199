/*
 * Makes new books, turns a stored status into the writer's label, and recomputes a book's preview
 * figures from its sheet texts.
 */
#include "model/manuscript/book.h"

using namespace Qt::StringLiterals;

namespace qf {

Book newBook(const QString &folderName, const QString &title, qint64 now, const IdSource &newId) {
    Book book;
    book.id = newId();
    book.folderName = folderName;
    book.title = title.trimmed();
    book.spark.writtenAt = now;
    book.createdAt = now;
    book.updatedAt = now;
    return book;
}

QString statusLabel(const QString &status) {
    if (status == statusShelved)
        return u"on the shelf"_s;
    if (status == statusSpark)
        return u"spark"_s;
    return u"in progress"_s;
}

void refreshPreview(Book &book, const QStringList &sheetTexts, const QString &sparkText, qint64 now) {
    const QString text = sheetTexts.join(u'\n').trimmed();
    book.sheetCount = int(sheetTexts.size());
    // With no sheet text the spark's text becomes the preview. Either one is cut to 180
    // characters.
    book.preview = (text.isEmpty() ? sparkText : text).left(previewLength);
    // Counts the trimmed, newline-joined text, so the separators between sheets count as
    // characters.
    book.manuscriptChars = text.size();
    book.updatedAt = now;
    // Only ever promotes: a book with neither title nor sheet keeps its status.
    if ((!book.title.isEmpty() || book.sheetCount > 0) && book.status != statusShelved)
        book.status = statusBook;
}

} // namespace qf
