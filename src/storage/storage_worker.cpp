/*
 * One pool thread runs the jobs in order, and destruction waits for them all.
 */
#include "storage/storage_worker.h"

namespace qf {

StorageWorker::StorageWorker() {
    m_pool.setMaxThreadCount(1);
    m_pool.setObjectName(QStringLiteral("storage"));
}

StorageWorker::~StorageWorker() { m_pool.waitForDone(); }

} // namespace qf
