#pragma once

#include "model/desk/manuscript.h"

#include <QByteArray>
#include <QString>

namespace qf {

// The manuscript as a file of the format, set in the machine's typeface. Throws std::runtime_error when
// it cannot be made. Touches nothing shared: runs on any thread.
QByteArray manuscriptFile(const Manuscript &manuscript, ManuscriptFormat format, const QString &typefaceKey);

} // namespace qf
