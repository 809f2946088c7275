/*
 * Feeds bytes into one OpenSSL digest context and turns the result into hexadecimal text. The
 * constructor starts the digest and hex starts it again after finishing, so add may follow either
 * without a reset.
 */
#include "update/sha256.h"

#include <QtCore/QIODevice>

#include <openssl/evp.h>

namespace tolv::update {

struct Sha256::Context {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(md); }
};

Sha256::Sha256()
    : context_(std::make_unique<Context>())
{
    reset();
}

Sha256::~Sha256() = default;

void Sha256::reset()
{
    EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr);
}

void Sha256::add(const char* data, qsizetype size)
{
    // A size of zero or less is ignored, so an empty piece leaves the hash as it was.
    if (size > 0)
        EVP_DigestUpdate(context_->md, data, size_t(size));
}

bool Sha256::add(QIODevice* device)
{
    QByteArray buffer(1024 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = device->read(buffer.data(), buffer.size());
        if (n < 0)
            return false;
        // A read of no bytes ends the loop, but counts as success only at the device's end; a
        // device that merely has nothing to give yet yields false.
        if (n == 0)
            return device->atEnd();
        add(buffer.constData(), n);
    }
}

QByteArray Sha256::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(context_->md, digest, &size);
    reset();
    return QByteArray(reinterpret_cast<const char*>(digest), int(size)).toHex();
}

QByteArray Sha256::hex(const QByteArray& bytes)
{
    Sha256 hash;
    hash.add(bytes);
    return hash.hex();
}

} // namespace tolv::update
