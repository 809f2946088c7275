/*
 * Builds a self-signed X.509 server certificate by joining DER elements by hand, and checks
 * whether a stored certificate and key belong together. Small encoders return finished elements
 * that are nested from the inside out, while OpenSSL supplies the key, the random serial and the
 * signature over the joined bytes. The results leave as PEM text, written only once every step
 * that can fail has passed. OpenSSL's error queue, kept per thread, is the shared state: it is
 * cleared before work starts so that a reported reason belongs to the step that failed.
 */
#include "platform/tls.h"

#include <QtCore/QList>
#include <QtCore/QScopeGuard>
#include <QtNetwork/QHostAddress>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <memory>

namespace tolv::platform {

namespace {

// --- DER ---------------------------------------------------------------------

QByteArray derLength(qsizetype n)
{
    // Lengths below 128 are one byte. Longer ones are a count byte with the top bit set, then the
    // length in big-endian order: 300 is 0x012C and becomes 82 01 2C.
    if (n < 128)
        return QByteArray(1, char(n));
    QByteArray bytes;
    for (qsizetype rest = n; rest > 0; rest >>= 8)
        bytes.prepend(char(rest & 0xFF));
    return char(0x80 | bytes.size()) + bytes;
}

QByteArray der(quint8 tag, const QByteArray& content)
{
    return char(tag) + derLength(content.size()) + content;
}

// Takes elements already encoded and keeps their order, which matters because a reader tells many
// fields apart by position alone.
QByteArray sequence(const QList<QByteArray>& elements)
{
    QByteArray content;
    for (const QByteArray& e : elements)
        content += e;
    return der(0x30, content);
}

// Needs at least two parts, as the first two share a byte: 1.2 gives 42. Each later part is
// written in groups of 7 bits, with the top bit set on all but the last: 840 is 6 * 128 + 72 and
// becomes 86 48.
QByteArray objectId(const char* dotted)
{
    const QList<QByteArray> parts = QByteArray(dotted).split('.');
    QByteArray content(1, char(parts.at(0).toUInt() * 40 + parts.at(1).toUInt()));
    for (qsizetype i = 2; i < parts.size(); ++i) {
        quint64 n = parts.at(i).toULongLong();
        QByteArray groups(1, char(n & 0x7F));
        for (n >>= 7; n > 0; n >>= 7)
            groups.prepend(char(0x80 | (n & 0x7F)));
        content += groups;
    }
    return der(0x06, content);
}

// The minimal two's-complement form of the positive number in `bytes`.
QByteArray integer(QByteArray bytes)
{
    while (bytes.size() > 1 && bytes.at(0) == 0)
        bytes.remove(0, 1);
    // A set top bit would make the number negative, so a zero byte goes in front: 80 becomes 00
    // 80. Empty input becomes the number 0.
    if (bytes.isEmpty() || (quint8(bytes.at(0)) & 0x80))
        bytes.prepend('\0');
    return der(0x02, bytes);
}

// X.509 wants UTCTime, with a two-digit year, through 2049 and GeneralizedTime from 2050 on. The
// year is taken after the change to UTC, since that is the time written.
QByteArray derTime(const QDateTime& when)
{
    const QDateTime utc = when.toUTC();
    if (utc.date().year() < 2050)
        return der(0x17, utc.toString(QStringLiteral("yyMMddHHmmss")).toLatin1() + 'Z');
    return der(0x18, utc.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + 'Z');
}

// The length is given because the second byte is zero, where a plain C string would end.
const QByteArray kNull("\x05\x00", 2);

// Used both inside the signed part and beside the signature; X.509 requires the two to be
// identical.
QByteArray sha256WithRsa()
{
    return sequence({objectId("1.2.840.113549.1.1.11"), kNull});
}

QByteArray name(const QString& commonName)
{
    QString cn = commonName;
    cn.remove(QLatin1Char('"'));
    return sequence({der(0x31, sequence({objectId("2.5.4.3"), der(0x0C, cn.toUtf8())}))});
}

QByteArray altNames(const QStringList& names)
{
    QByteArray entries;
    for (const QString& n : names) {
        QHostAddress address;
        if (address.setAddress(n) && address.protocol() == QAbstractSocket::IPv4Protocol) {
            const quint32 v4 = address.toIPv4Address();
            const char octets[4] = {char(v4 >> 24), char(v4 >> 16), char(v4 >> 8), char(v4)};
            entries += der(0x87, QByteArray(octets, 4));
            continue;
        }
        const QString trimmed = n.trimmed();
        if (!trimmed.isEmpty())
            entries += der(0x82, trimmed.toLatin1());
    }
    return der(0x30, entries);
}

QByteArray pem(const char* label, const QByteArray& derBytes)
{
    const QByteArray text = derBytes.toBase64();
    QByteArray out = QByteArray("-----BEGIN ") + label + "-----\n";
    for (qsizetype i = 0; i < text.size(); i += 64)
        out += text.mid(i, 64) + '\n';
    out += QByteArray("-----END ") + label + "-----\n";
    return out;
}

// --- the crypto library --------------------------------------------------------

// The first text of OpenSSL's error queue ("error <code>" when the code has
// no reason text, "unknown error" when the queue is empty); empties the queue.
QString cryptoError()
{
    // Takes the oldest entry, then drops the rest so they cannot pass for the reason of a later
    // failure.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return QStringLiteral("unknown error");
    if (!ERR_reason_error_string(code))
        return QStringLiteral("error %1").arg(code);
    char text[256] = {};
    ERR_error_string_n(code, text, sizeof text);
    return QString::fromLatin1(text);
}

// These deleters let unique_ptr release the OpenSSL objects on every early return.
struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct X509Free {
    void operator()(X509* c) const { X509_free(c); }
};
struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// A key's DER encoding by an i2d function, or an empty array.
template <typename Encode>
QByteArray encoded(EVP_PKEY* key, Encode encode)
{
    // With a null pointer the encoder allocates the buffer itself, and the caller must free it. It
    // may hold a private key, so it is wiped as it is freed.
    unsigned char* out = nullptr;
    const int size = encode(key, &out);
    if (size <= 0)
        return {};
    QByteArray bytes(reinterpret_cast<const char*>(out), size);
    OPENSSL_clear_free(out, size_t(size));
    return bytes;
}

// Returns false in every case so that a caller can report and leave in one statement; the queue is
// read only when a text is wanted.
bool fail(QString* errorOut, const char* step)
{
    if (errorOut)
        *errorOut = QStringLiteral("%1 failed: %2").arg(QLatin1String(step), cryptoError());
    return false;
}

} // namespace

namespace detail {

bool makeSelfSignedCertificate(const QDateTime& now, int keyBits, const QString& commonName,
                               const QStringList& subjectAltNames, QByteArray& certOut, QByteArray& keyOut,
                               QString* errorOut)
{
    ERR_clear_error();
    // The key, in no store.
    const std::unique_ptr<EVP_PKEY, PkeyFree> key(keyBits > 0 ? EVP_RSA_gen(unsigned(keyBits)) : nullptr);
    // The step name becomes the start of the error text, which the tests compare, so changing it
    // changes what callers see.
    if (!key)
        return fail(errorOut, "SecKeyCreateRandomKey");

    // PKCS #1 RSAPublicKey and RSAPrivateKey.
    const QByteArray publicDer = encoded(key.get(), [](EVP_PKEY* k, unsigned char** o) { return i2d_PublicKey(k, o); });
    QByteArray privateDer = encoded(key.get(), [](EVP_PKEY* k, unsigned char** o) { return i2d_PrivateKey(k, o); });
    // The guard that wipes the key is not set up yet, so this exit wipes for itself.
    if (publicDer.isEmpty() || privateDer.isEmpty()) {
        OPENSSL_cleanse(privateDer.data(), size_t(privateDer.size()));
        return fail(errorOut, "SecKeyCopyExternalRepresentation");
    }
    // From here on the private key's DER is wiped on every way out.
    const auto wipe = qScopeGuard([&privateDer] { OPENSSL_cleanse(privateDer.data(), size_t(privateDer.size())); });

    // A positive 16-byte serial: top bit clear, lowest bit set.
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1)
        return fail(errorOut, "RAND_bytes");
    // The mask also clears the lowest bit before it is set: 80 becomes 01 and FF becomes 7F. The
    // first byte is thus never zero or negative, and integer() keeps exactly 16 bytes.
    serial[0] = (serial[0] & 0x7E) | 0x01;

    const QDateTime utc = now.toUTC();
    const QDateTime start = QDateTime::fromSecsSinceEpoch(utc.toSecsSinceEpoch(), Qt::UTC);
    const QByteArray subject = name(commonName);
    // Each extension's value is itself DER wrapped in an OCTET STRING. The critical flag is left
    // out, which means not critical.
    const QByteArray extensions =
        der(0xA3, sequence({
                      sequence({objectId("2.5.29.17"), der(0x04, altNames(subjectAltNames))}),
                      sequence({objectId("2.5.29.37"), der(0x04, sequence({objectId("1.3.6.1.5.5.7.3.1")}))}),
                  }));
    // The field order is fixed by X.509. The first element is version 3, written as 2; the same
    // subject serves as issuer. Validity runs from a day before now to 397 days after, so a client
    // whose clock is slightly behind still accepts it. The zero before the public key counts the
    // unused bits of the BIT STRING.
    const QByteArray tbs = sequence({
        QByteArray("\xA0\x03\x02\x01\x02", 5),
        integer(QByteArray(reinterpret_cast<const char*>(serial), sizeof serial)),
        sha256WithRsa(),
        subject,
        sequence({derTime(start.addDays(-1)), derTime(start.addDays(397))}),
        subject,
        sequence({sequence({objectId("1.2.840.113549.1.1.1"), kNull}), der(0x03, '\0' + publicDer)}),
        extensions,
    });

    // RSA PKCS #1 v1.5 over SHA-256 of the tbsCertificate.
    const std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    size_t signatureSize = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(tbs.constData());
    // The call without a buffer only asks for the largest signature size; the second call signs
    // and stores the real size, to which the array is then cut.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1
        || EVP_DigestSign(ctx.get(), nullptr, &signatureSize, data, size_t(tbs.size())) != 1)
        return fail(errorOut, "SecKeyCreateSignature");
    QByteArray signature(qsizetype(signatureSize), '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &signatureSize, data,
                       size_t(tbs.size()))
        != 1)
        return fail(errorOut, "SecKeyCreateSignature");
    signature.truncate(qsizetype(signatureSize));

    // tbs goes in byte for byte as signed; any change to it after signing would make the signature
    // fail.
    const QByteArray certificate = sequence({tbs, sha256WithRsa(), der(0x03, '\0' + signature)});
    certOut = pem("CERTIFICATE", certificate);
    keyOut = pem("RSA PRIVATE KEY", privateDer);
    return true;
}

} // namespace detail

bool makeSelfSignedCertificate(const QString& commonName, const QStringList& subjectAltNames, QByteArray& certOut,
                               QByteArray& keyOut, QString* errorOut)
{
    return detail::makeSelfSignedCertificate(QDateTime::currentDateTimeUtc(), 2048, commonName, subjectAltNames,
                                             certOut, keyOut, errorOut);
}

bool keyMatchesCertificate(const QByteArray& certificatePem, const QByteArray& keyPem)
{
    ERR_clear_error();
    // The BIOs read the callers' bytes in place, without a copy, so both arrays must outlive them.
    const std::unique_ptr<BIO, BioFree> certBio(BIO_new_mem_buf(certificatePem.constData(), int(certificatePem.size())));
    const std::unique_ptr<BIO, BioFree> keyBio(BIO_new_mem_buf(keyPem.constData(), int(keyPem.size())));
    if (!certBio || !keyBio)
        return false;
    const std::unique_ptr<X509, X509Free> certificate(PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr));
    // A key that asks for a pass phrase is refused, never prompted for.
    const auto noPassPhrase = [](char*, int, int, void*) { return 0; };
    const std::unique_ptr<EVP_PKEY, PkeyFree> key(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, noPassPhrase, nullptr));
    // Compares the certificate's public key with the key's own; dates, names and the signature are
    // not looked at. Text that does not decode leaves a null pointer and counts as no match.
    const bool matches = certificate && key && X509_check_private_key(certificate.get(), key.get()) == 1;
    // A failed decode leaves entries in the queue that later OpenSSL calls on this thread could
    // take for their own.
    ERR_clear_error();
    return matches;
}

// Sets the variable for the whole process and replaces an earlier value; it affects only what is
// read afterwards, so call it before the TLS server is set up.
void prepareTlsServer()
{
    qputenv("QT_SSL_USE_TEMPORARY_KEYCHAIN", "1");
}

} // namespace tolv::platform
