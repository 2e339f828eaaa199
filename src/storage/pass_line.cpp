/*
 * join returns the old tail and makes a newly started promise's future the new tail; the Turn's
 * destructor finishes that promise.
 */
#include "storage/pass_line.h"

#include <utility>

namespace qf {

PassLine::Turn::~Turn() {
    if (done) done->finish();
}

PassLine::Turn PassLine::join() {
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    return Turn{std::exchange(m_last, done->future()), done};
}

} // namespace qf
