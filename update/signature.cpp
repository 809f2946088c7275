/*
 * Decodes the key and the signature, maps the package and has OpenSSL check the signature over the
 * mapped bytes. Each step runs only after the ones before it held, and a step that fails leaves
 * through fail with its own reason.
 */
#include "update/signature.h"

#include "platform/files.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <openssl/evp.h>

#include <limits>
#include <memory>

namespace tolv::update {

namespace {

// The bytes of a hexadecimal text of exactly `size` bytes; empty otherwise.
QByteArray fromHex(const QByteArray& text, qsizetype size)
{
    // Both length and alphabet are checked before decoding because QByteArray::fromHex skips
    // characters that are not hex digits. A 32-byte key needs exactly 64 characters.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]*$"));
    if (text.size() != size * 2 || !hex.match(QString::fromLatin1(text)).hasMatch())
        return QByteArray();
    return QByteArray::fromHex(text);
}

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

} // namespace

bool verifySignature(const QString& path, const QByteArray& signatureHex, const QByteArray& publicKeyHex,
                     QString* error)
{
    const QByteArray key = fromHex(publicKeyHex, 32);
    if (key.isEmpty())
        return fail(error, QStringLiteral("the update key is not 64 hex characters"));
    const QByteArray signature = fromHex(signatureHex, 64);
    if (signature.isEmpty())
        return fail(error, QStringLiteral("the signature is not 128 hex characters"));

    // Ed25519 signs the message as a whole (OpenSSL 3.0 has no streaming
    // form), so the package is mapped rather than read into memory.
    QFile file;
    if (!platform::files::openRegular(path, std::numeric_limits<qint64>::max(), &file))
        return fail(error, QStringLiteral("cannot read %1").arg(path));
    const qint64 size = file.size();
    const uchar* bytes = nullptr;
    // An empty file cannot be mapped, so bytes stays null and the verification gets the address of
    // a static byte with length 0 instead.
    if (size > 0) {
        bytes = file.map(0, size);
        if (!bytes)
            return fail(error, QStringLiteral("cannot read %1").arg(path));
    }
    static const uchar empty = 0;

    std::unique_ptr<EVP_PKEY, KeyFree> publicKey(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size())));
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    // The chain stops at the first failure, so the verification runs only with a key, a context
    // and a successful init. Results are compared with 1 because OpenSSL may report errors as
    // negative numbers, which a plain truth test would accept. The digest type is null since
    // Ed25519 does its own hashing.
    const bool valid = publicKey && context
        && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) == 1
        && EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()), bytes ? bytes : &empty, size_t(size))
            == 1;
    // The mapping is released before the result is looked at, so both outcomes pass through here.
    if (bytes)
        file.unmap(const_cast<uchar*>(bytes));
    if (!valid)
        return fail(error, QStringLiteral("the signature does not match the update key"));
    return true;
}

} // namespace tolv::update
