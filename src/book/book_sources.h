#pragma once

#include "model/machine/page_geometry.h"
#include "storage/workspace_store.h"

#include <memory>

namespace qf {

class BoundExports;

// What the spaces read beyond the open book's records: the store that loads its sheets, the size of a
// typed page, and the exports of the whole book with the one under way.
struct BookSources {
    std::shared_ptr<WorkspaceStore> store;
    PageGeometry page = pageGeometry();
    BoundExports *exports = nullptr;
};

} // namespace qf
