/*
 * Turns storage and other failures into an ErrorReport: one sentence for the writer, plus whether
 * choosing the workspace folder again could help. explainFailure checks known host texts in a
 * fixed order, then a trailing os error number, and returns any other text unchanged. The
 * errorReport overloads feed it: exception pointers are rethrown and sorted by type, a
 * PersistError brings a path and possibly a more telling cause, and plain texts are first checked
 * for access refusals. needsFolder looks only at a PersistError's own flag.
 */
#include "app/error_report.h"

#include "storage/persist_error.h"

#include <QRegularExpression>

namespace qf {

namespace {

// Wraps a path in curly quotes, so books/a.md becomes “books/a.md”; with no path, the sentence
// says "the file" instead.
QString named(const QString &path) {
    return path.isEmpty() ? QStringLiteral("the file") : u'\u201C' + path + u'\u201D';
}

QString sentence(QString text) {
    // Only the first character is raised, so "the disk is full…" becomes "The disk is full…". A
    // quoted path begins with a quote mark, which toUpper leaves as it is, and an empty text stays
    // empty.
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// The system's error number at the end of a host text ("… (os error 30)"), or -1.
int osError(const QString &hostText) {
    // The pattern is anchored at the end, so "write failed (os error 28)" yields 28 and a number
    // earlier in the text is ignored. Being a static local, it is built only once.
    static const QRegularExpression number(QStringLiteral("\\(os error (\\d+)\\)$"));
    const QRegularExpressionMatch match = number.match(hostText);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Each known code gets a remedy, and the bool says whether to offer choosing the folder again.
// Codes 5 and 28 (disk failure, full disk) do not offer it; the other listed codes and any unknown
// code do. An unknown code keeps the host text in parentheses.
ErrorReport explainOsError(int code, const QString &hostText, const QString &file) {
    switch (code) {
    case 1:
    case 13:
        return {sentence(QStringLiteral("%1 may not be written here. Allow access to the workspace folder, or choose it "
                                        "again.")
                             .arg(file)),
                true};
    case 2:
        return {sentence(QStringLiteral("%1 cannot be found: the workspace folder may have been moved or renamed. "
                                        "Choose the folder again.")
                             .arg(file)),
                true};
    case 5:
        return {sentence(QStringLiteral("the disk failed while reaching %1. Check the disk, then try again.").arg(file)),
                false};
    case 28:
        return {sentence(QStringLiteral("the disk is full, so %1 could not be saved. Free some space; the text stays in "
                                        "memory and is saved again.")
                             .arg(file)),
                false};
    case 30:
        return {sentence(QStringLiteral("the workspace folder is read-only, so %1 could not be saved. Make the folder "
                                        "writable, or choose another one.")
                             .arg(file)),
                true};
    default:
        return {sentence(QStringLiteral("%1 could not be read or written (%2). Check the workspace folder, then try "
                                        "again.")
                             .arg(file, hostText)),
                true};
    }
}

} // namespace

ErrorReport explainFailure(const QString &hostText, const QString &path) {
    const QString file = named(path);
    // Matched by prefix, so whatever follows "invalid root:" is dropped, and the sentence names no
    // file because it concerns the whole folder.
    if (hostText.startsWith(QLatin1String("invalid root:")))
        return {QStringLiteral("The workspace folder cannot be reached: it may have been moved, renamed or "
                               "disconnected. Choose the folder again."),
                true};
    if (hostText == QLatin1String("path escapes workspace"))
        return {sentence(QStringLiteral("%1 leads outside the workspace folder, so it was left alone. Make sure the "
                                        "book's folder is no link to another place.")
                             .arg(file)),
                false};
    if (hostText == QLatin1String("invalid path component"))
        return {sentence(QStringLiteral("%1 is no usable name for a file in the workspace. Rename the book, then try "
                                        "again.")
                             .arg(file)),
                false};
    // This is a substring match, so any host text that mentions valid UTF-8 lands here, whatever
    // else it says.
    if (hostText.contains(QLatin1String("valid UTF-8")))
        return {sentence(QStringLiteral("%1 is not UTF-8 text. Save it with the UTF-8 encoding, then try again.").arg(file)),
                false};
    if (hostText == corruptFileText)
        return {sentence(QStringLiteral("%1 is damaged and cannot be read; it was left as it is. Restore it from the "
                                        "book's history or an archive copy.")
                             .arg(file)),
                false};
    // Only a trailing os error number reaches the code table. Any other text comes back as it was,
    // with offersFolder false, and errorReport relies on that to see that no explanation applied.
    if (const int code = osError(hostText); code >= 0) return explainOsError(code, hostText, file);
    return {hostText, false};
}

ErrorReport errorReport(const StorageError &error) {
    // Only a PersistError carries a path and a cause; any other StorageError is explained from its
    // message alone, as a text with no path.
    const auto *persist = dynamic_cast<const PersistError *>(&error);
    if (!persist) return errorReport(error.message());
    const QString &path = persist->path();
    // "Could not read the file" says less than what kept it from being read.
    const QString &told = persist->message() == unreadableFileText && !persist->cause().isEmpty() ? persist->cause()
                                                                                          : persist->message();
    ErrorReport report = explainFailure(told, path);
    // Equality with the input is how an unexplained text is detected, because explainFailure
    // returns such texts unchanged.
    if (report.text == told) {
        // A failure of the storage's own, which already speaks plainly; one that names no path ("Enter a
        // book title") reads better without a leading ": ".
        report.text = path.isEmpty() ? told : path + QStringLiteral(": ") + told;
    }
    // The storage's own flag can add the offer to choose the folder, but it never removes an offer
    // that the explanation made.
    report.offersFolder = report.offersFolder || persist->needsFolder();
    return report;
}

ErrorReport errorReport(const QString &text) {
    // Access refusals of a folder can be mended by choosing it again, whatever raised them.
    const bool refused = text.contains(QLatin1String("NotReadableError"), Qt::CaseInsensitive) ||
                         text.contains(QLatin1String("NotAllowedError"), Qt::CaseInsensitive);
    if (refused) return {text, true};
    // Plain texts carry no path, so sentences about a file name it "the file".
    return explainFailure(text, QString());
}

ErrorReport errorReport(std::exception_ptr failure) {
    try {
        // Rethrowing the stored exception reveals its type. StorageError is caught first so that
        // it gets its own overload, and a failure of unknown type still yields a report.
        std::rethrow_exception(failure);
    } catch (const StorageError &error) {
        return errorReport(error);
    } catch (const std::exception &error) {
        return errorReport(QString::fromUtf8(error.what()));
    } catch (...) {
        return errorReport(QStringLiteral("unknown failure"));
    }
}

bool needsFolder(std::exception_ptr failure) {
    try {
        // Any failure other than a PersistError, including one of unknown type, counts as not
        // needing the folder.
        std::rethrow_exception(failure);
    } catch (const PersistError &error) {
        return error.needsFolder();
    } catch (...) {
        return false;
    }
}

} // namespace qf
