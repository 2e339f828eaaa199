#include "storage/storage_worker.h"

namespace qf {

StorageWorker::StorageWorker() {
    pool_.setMaxThreadCount(1);
    pool_.setObjectName(QStringLiteral("storage"));
}

StorageWorker::~StorageWorker() { pool_.waitForDone(); }

} // namespace qf
