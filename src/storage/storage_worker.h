#pragma once

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace qf {

// The one thread on which files are read and written, so the interface never waits for the disk.
// Jobs run one at a time in the order in which they were handed over: that order is the write queue.
class StorageWorker {
public:
    StorageWorker();
    ~StorageWorker(); // lets every job handed over finish first
    StorageWorker(const StorageWorker &) = delete;
    StorageWorker &operator=(const StorageWorker &) = delete;

    template <class Job>
    auto run(Job job) {
        return QtConcurrent::run(&m_pool, std::move(job));
    }

private:
    QThreadPool m_pool;
};

} // namespace qf
