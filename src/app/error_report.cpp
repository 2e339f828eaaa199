#include "app/error_report.h"

#include "storage/persist_error.h"

namespace qf {

ErrorReport errorReport(const StorageError &error) {
    if (const auto *persist = dynamic_cast<const PersistError *>(&error)) {
        // A failure that names no path ("Enter a book title") reads better without a leading ": ".
        const QString text =
            persist->path().isEmpty() ? persist->message() : persist->path() + QStringLiteral(": ") + persist->message();
        return {text, persist->needsFolder()};
    }
    return errorReport(error.message());
}

ErrorReport errorReport(const QString &text) {
    // Access refusals of a folder can be mended by choosing it again, whatever raised them.
    const bool refused = text.contains(QLatin1String("NotReadableError"), Qt::CaseInsensitive) ||
                         text.contains(QLatin1String("NotAllowedError"), Qt::CaseInsensitive);
    return {text, refused};
}

ErrorReport errorReport(std::exception_ptr failure) {
    try {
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
        std::rethrow_exception(failure);
    } catch (const PersistError &error) {
        return error.needsFolder();
    } catch (...) {
        return false;
    }
}

} // namespace qf
