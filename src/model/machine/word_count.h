#pragma once

#include "model/machine/sheet.h"

namespace qf {

// Words of a sheet's text: runs of anything but white space.
int sheetWords(const Sheet &sheet);

} // namespace qf
