#include "storage/checksum.h"

#include <QCryptographicHash>

namespace qf {

QString sha256Hex(const QString &text) { return sha256HexOfUtf8(text.toUtf8()); }

QString sha256HexOfUtf8(const QByteArray &utf8) {
    return QString::fromLatin1(QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex());
}

QString shortHash(const QString &text) { return sha256Hex(text).left(16); }

} // namespace qf
