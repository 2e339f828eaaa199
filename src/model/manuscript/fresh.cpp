/*
 * Provides the default identifier and clock sources: lower-case UUIDs without braces, and epoch
 * milliseconds.
 */
#include "model/manuscript/fresh.h"

#include <QDateTime>
#include <QUuid>

namespace qf {

QString randomId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower(); }

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

} // namespace qf
