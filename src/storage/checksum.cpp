#include "storage/checksum.h"

#include <QCryptographicHash>

namespace qf {

QString sha256Hex(const QString &text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString shortHash(const QString &text) { return sha256Hex(text).left(16); }

} // namespace qf
