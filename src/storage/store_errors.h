#pragma once

#include "storage/persist_error.h"

#include <exception>
#include <functional>

namespace qf {

// Where the store reports what the writer must learn about: failed saves and problems found while
// loading. The frame shows them in its error panel; a PersistError arrives as itself.
using StoreErrorSink = std::function<void(const StorageError &)>;

// Hands the failure to the sink as a StorageError; failures of other kinds arrive as their text.
void reportFailure(const StoreErrorSink &sink, std::exception_ptr failure);

} // namespace qf
