/*
 * Rethrows the captured failure to sort it. With no sink or no failure it does nothing, and a
 * non-standard exception is reported as "unknown failure".
 */
#include "storage/store_errors.h"

namespace qf {

void reportFailure(const StoreErrorSink &sink, std::exception_ptr failure) {
    if (!sink || !failure) return;
    try {
        std::rethrow_exception(failure);
    } catch (const StorageError &error) {
        sink(error);
    } catch (const std::exception &error) {
        sink(StorageError(QString::fromUtf8(error.what())));
    } catch (...) {
        sink(StorageError(QStringLiteral("unknown failure")));
    }
}

} // namespace qf
