#include "storage/checksum.h"

#include <dlfcn.h>
#include <openssl/evp.h>

#include <stdexcept>

namespace qf {

namespace {

// libcrypto is opened on the first hash rather than linked: loading and relocating it cost every start
// several milliseconds before the first screen, which hashes nothing.
struct Sha256 {
    decltype(&EVP_Digest) digest = nullptr;
    decltype(&EVP_sha256) algorithm = nullptr;
};

const Sha256 &sha256() {
    static const Sha256 loaded = [] {
        Sha256 functions;
        if (void *library = dlopen(QUIREFOLD_CRYPTO_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {
            functions.digest = reinterpret_cast<decltype(&EVP_Digest)>(dlsym(library, "EVP_Digest"));
            functions.algorithm = reinterpret_cast<decltype(&EVP_sha256)>(dlsym(library, "EVP_sha256"));
        }
        return functions;
    }();
    return loaded;
}

} // namespace

QString sha256Hex(const QString &text) { return sha256HexOfUtf8(text.toUtf8()); }

// OpenSSL's digest uses the processor's SHA instructions where it has them; a sheet record is megabytes,
// hashed at every save.
QString sha256HexOfUtf8(const QByteArray &utf8) {
    const Sha256 &openssl = sha256();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!openssl.digest || !openssl.algorithm ||
        !openssl.digest(utf8.constData(), size_t(utf8.size()), digest, &length, openssl.algorithm(), nullptr))
        throw std::runtime_error("SHA-256 is not available");
    return QString::fromLatin1(QByteArray::fromRawData(reinterpret_cast<const char *>(digest), int(length)).toHex());
}

QString shortHash(const QString &text) { return sha256Hex(text).left(16); }

} // namespace qf
