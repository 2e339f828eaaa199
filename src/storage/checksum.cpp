#include "storage/checksum.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace qf {

QString sha256Hex(const QString &text) { return sha256HexOfUtf8(text.toUtf8()); }

// OpenSSL's digest uses the processor's SHA instructions where it has them; a sheet record is megabytes,
// hashed at every save.
QString sha256HexOfUtf8(const QByteArray &utf8) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(utf8.constData(), size_t(utf8.size()), digest, &length, EVP_sha256(), nullptr))
        throw std::runtime_error("SHA-256 is not available");
    return QString::fromLatin1(QByteArray::fromRawData(reinterpret_cast<const char *>(digest), int(length)).toHex());
}

QString shortHash(const QString &text) { return sha256Hex(text).left(16); }

} // namespace qf
