// Tests of the guest server's self-signed certificate: the DER the maker
// assembles (read back with a small reader of our own and with OpenSSL's
// decoders), the names, times and serial, the key that matches the
// certificate and its signature, the PEM lines, and a failing key generation.
#include "platform/tls.h"

#include <QtTest/QTest>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

using namespace tolv::platform;

namespace {

// One DER element: its tag, its content and its whole encoding.
struct Tlv {
    quint8 tag = 0;
    QByteArray content;
    QByteArray whole;
};

// The elements one after another in `bytes`; an empty list when they do not fit.
QList<Tlv> elements(const QByteArray& bytes)
{
    QList<Tlv> out;
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (at + 2 > bytes.size())
            return {};
        const quint8 tag = quint8(bytes.at(at));
        qsizetype length = quint8(bytes.at(at + 1));
        qsizetype head = 2;
        if (length & 0x80) {
            const int n = int(length & 0x7F);
            length = 0;
            for (int i = 0; i < n; ++i)
                length = (length << 8) | quint8(bytes.at(at + 2 + i));
            head += n;
        }
        if (at + head + length > bytes.size())
            return {};
        out.append({tag, bytes.mid(at + head, length), bytes.mid(at, head + length)});
        at += head + length;
    }
    return out;
}

QByteArray pemBody(const QByteArray& pem, const char* label)
{
    QByteArray body = pem;
    body.replace(QByteArray("-----BEGIN ") + label + "-----\n", "");
    body.replace(QByteArray("-----END ") + label + "-----\n", "");
    return QByteArray::fromBase64(body.replace('\n', ""));
}

struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};

std::unique_ptr<X509, X509Free> decodeCertificate(const QByteArray& der)
{
    const auto* p = reinterpret_cast<const unsigned char*>(der.constData());
    return std::unique_ptr<X509, X509Free>(d2i_X509(nullptr, &p, long(der.size())));
}

QByteArray asn1Text(const ASN1_STRING* s)
{
    return QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)), ASN1_STRING_length(s));
}

// One certificate for the tests that do not need their own: 2048 bits are
// slow to make, so it is made once.
struct Made {
    QByteArray cert;
    QByteArray key;
    QString error;
    bool ok = false;
};

const Made& madeOnce()
{
    static const Made made = [] {
        Made m;
        m.ok = detail::makeSelfSignedCertificate(QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC), 2048,
                                                 QStringLiteral("Studio \"A\" Mac"),
                                                 {QStringLiteral("localhost"), QStringLiteral("127.0.0.1"),
                                                  QStringLiteral("192.168.1.20"), QStringLiteral("   ")},
                                                 m.cert, m.key, &m.error);
        return m;
    }();
    return made;
}

} // namespace

class TlsTest : public QObject {
    Q_OBJECT

private slots:
    void layoutOfTheCertificate();
    void namesAndTimes();
    void generalizedTimeFrom2050();
    void keyMatchesAndSignatureVerifies();
    void pemLines();
    void keyMatchesCertificate();
    void failedKeyGenerationLeavesOutputs();
    void prepareSetsTheTemporaryKeychain();
};

// The eight tbsCertificate elements in their order, the serial's form and the
// only two extensions.
void TlsTest::layoutOfTheCertificate()
{
    const Made& m = madeOnce();
    QVERIFY2(m.ok, qPrintable(m.error));
    const QList<Tlv> top = elements(pemBody(m.cert, "CERTIFICATE"));
    QCOMPARE(top.size(), 1);
    QCOMPARE(top[0].tag, quint8(0x30));
    const QList<Tlv> cert = elements(top[0].content);
    QCOMPARE(cert.size(), 3);
    const QList<Tlv> tbs = elements(cert[0].content);
    QCOMPARE(tbs.size(), 8);
    const QList<quint8> tags{0xA0, 0x02, 0x30, 0x30, 0x30, 0x30, 0x30, 0xA3};
    for (int i = 0; i < 8; ++i)
        QCOMPARE(tbs[i].tag, tags[i]);
    QCOMPARE(tbs[0].whole, QByteArray("\xA0\x03\x02\x01\x02", 5));
    // The serial: 16 bytes, positive, odd first byte; 18 bytes with its head.
    QCOMPARE(tbs[1].whole.size(), 18);
    QVERIFY(quint8(tbs[1].content.at(0)) < 0x80);
    QVERIFY(quint8(tbs[1].content.at(0)) & 0x01);
    const QByteArray sha256Rsa = QByteArray::fromHex("300d06092a864886f70d01010b0500");
    QCOMPARE(tbs[2].whole, sha256Rsa);
    QCOMPARE(cert[1].whole, sha256Rsa);
    QCOMPARE(tbs[3].whole, tbs[5].whole); // issuer == subject
    // The signature: a BIT STRING of 0x00 and 256 bytes.
    QCOMPARE(cert[2].tag, quint8(0x03));
    QCOMPARE(cert[2].content.size(), 257);
    QCOMPARE(cert[2].content.at(0), '\0');

    const QList<Tlv> extensions = elements(elements(tbs[7].content).value(0).content);
    QCOMPARE(extensions.size(), 2);
    QCOMPARE(elements(extensions[0].content).value(0).whole, QByteArray::fromHex("0603551d11"));
    QCOMPARE(elements(extensions[1].content).value(0).whole, QByteArray::fromHex("0603551d25"));
    QCOMPARE(elements(extensions[1].content).value(1).whole,
             QByteArray::fromHex("040c300a06082b06010505070301")); // serverAuth alone
    QCOMPARE(elements(extensions[0].content).size(), 2); // no critical flag
    QCOMPARE(elements(extensions[1].content).size(), 2);
}

void TlsTest::namesAndTimes()
{
    const Made& m = madeOnce();
    QVERIFY2(m.ok, qPrintable(m.error));
    const auto x = decodeCertificate(pemBody(m.cert, "CERTIFICATE"));
    QVERIFY(x);
    QCOMPARE(X509_get_version(x.get()), 2L);
    char subject[256] = {};
    X509_NAME_get_text_by_NID(X509_get_subject_name(x.get()), NID_commonName, subject, sizeof subject);
    QCOMPARE(QByteArray(subject), QByteArray("Studio A Mac"));
    QCOMPARE(X509_NAME_cmp(X509_get_subject_name(x.get()), X509_get_issuer_name(x.get())), 0);

    // localhost, then the two addresses in order; the blank name is gone.
    auto* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(x.get(), NID_subject_alt_name, nullptr, nullptr));
    QVERIFY(names);
    QStringList seen;
    for (int i = 0; i < sk_GENERAL_NAME_num(names); ++i) {
        const GENERAL_NAME* n = sk_GENERAL_NAME_value(names, i);
        if (n->type == GEN_DNS)
            seen << QStringLiteral("dns:") + QString::fromLatin1(asn1Text(n->d.dNSName));
        else if (n->type == GEN_IPADD)
            seen << QStringLiteral("ip:") + QString::fromLatin1(asn1Text(n->d.iPAddress).toHex());
    }
    GENERAL_NAMES_free(names);
    QCOMPARE(seen, (QStringList{"dns:localhost", "ip:7f000001", "ip:c0a80114"}));

    QCOMPARE(ASN1_STRING_type(X509_get0_notBefore(x.get())), V_ASN1_UTCTIME);
    QCOMPARE(asn1Text(X509_get0_notBefore(x.get())), QByteArray("261215100000Z"));
    QCOMPARE(ASN1_STRING_type(X509_get0_notAfter(x.get())), V_ASN1_UTCTIME);
    QCOMPARE(asn1Text(X509_get0_notAfter(x.get())), QByteArray("280117100000Z"));
    QCOMPARE(X509_get_extension_flags(x.get()) & EXFLAG_XKUSAGE, uint32_t(EXFLAG_XKUSAGE));
    QCOMPARE(X509_get_extended_key_usage(x.get()), uint32_t(XKU_SSL_SERVER));
}

// A validity that ends in 2050 or later is written as GeneralizedTime; one
// that starts before it stays UTCTime. A small key keeps the test quick.
void TlsTest::generalizedTimeFrom2050()
{
    QByteArray cert, key;
    QString error;
    QVERIFY2(detail::makeSelfSignedCertificate(QDateTime(QDate(2049, 6, 1), QTime(8, 30, 15), Qt::UTC), 1024,
                                               QStringLiteral("x"), {}, cert, key, &error),
             qPrintable(error));
    const auto x = decodeCertificate(pemBody(cert, "CERTIFICATE"));
    QVERIFY(x);
    QCOMPARE(ASN1_STRING_type(X509_get0_notBefore(x.get())), V_ASN1_UTCTIME);
    QCOMPARE(asn1Text(X509_get0_notBefore(x.get())), QByteArray("490531083015Z"));
    QCOMPARE(ASN1_STRING_type(X509_get0_notAfter(x.get())), V_ASN1_GENERALIZEDTIME);
    QCOMPARE(asn1Text(X509_get0_notAfter(x.get())), QByteArray("20500703083015Z"));
}

void TlsTest::keyMatchesAndSignatureVerifies()
{
    const Made& m = madeOnce();
    QVERIFY2(m.ok, qPrintable(m.error));
    const QByteArray keyDer = pemBody(m.key, "RSA PRIVATE KEY");
    // PKCS #1 RSAPrivateKey: a SEQUENCE of version 0 and nine integers.
    const QList<Tlv> keyTop = elements(keyDer);
    QCOMPARE(keyTop.size(), 1);
    const QList<Tlv> fields = elements(keyTop[0].content);
    QCOMPARE(fields.size(), 9);
    QCOMPARE(fields[0].whole, QByteArray("\x02\x01\x00", 3));
    const auto* p = reinterpret_cast<const unsigned char*>(keyDer.constData());
    const std::unique_ptr<EVP_PKEY, PkeyFree> key(d2i_PrivateKey(EVP_PKEY_RSA, nullptr, &p, long(keyDer.size())));
    QVERIFY(key);
    QCOMPARE(EVP_PKEY_get_bits(key.get()), 2048);

    const auto x = decodeCertificate(pemBody(m.cert, "CERTIFICATE"));
    QVERIFY(x);
    QCOMPARE(EVP_PKEY_eq(X509_get0_pubkey(x.get()), key.get()), 1);
    QCOMPARE(X509_get_signature_nid(x.get()), NID_sha256WithRSAEncryption);
    QCOMPARE(X509_verify(x.get(), key.get()), 1);
}

void TlsTest::pemLines()
{
    const Made& m = madeOnce();
    QVERIFY2(m.ok, qPrintable(m.error));
    const QList<std::pair<QByteArray, QByteArray>> pems{{m.cert, "CERTIFICATE"}, {m.key, "RSA PRIVATE KEY"}};
    for (const auto& [text, label] : pems) {
        QVERIFY(text.endsWith('\n'));
        QVERIFY(!text.contains('\r'));
        QList<QByteArray> lines = text.split('\n');
        QCOMPARE(lines.takeLast(), QByteArray()); // nothing after the last line feed
        QCOMPARE(lines.first(), "-----BEGIN " + label + "-----");
        QCOMPARE(lines.last(), "-----END " + label + "-----");
        for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
            if (i + 2 < lines.size())
                QCOMPARE(lines[i].size(), 64);
            else
                QVERIFY(lines[i].size() > 0 && lines[i].size() <= 64);
        }
    }
}

// The check of a stored pair: its own key matches, the key of another pair,
// a key behind a pass phrase (never prompted for) and texts that are no PEM
// do not.
void TlsTest::keyMatchesCertificate()
{
    const Made& m = madeOnce();
    QVERIFY2(m.ok, qPrintable(m.error));
    QByteArray otherCert, otherKey;
    QVERIFY(detail::makeSelfSignedCertificate(QDateTime::currentDateTimeUtc(), 1024, QStringLiteral("other"),
                                              {QStringLiteral("localhost")}, otherCert, otherKey, nullptr));

    const QByteArray keyDer = pemBody(m.key, "RSA PRIVATE KEY");
    const auto* p = reinterpret_cast<const unsigned char*>(keyDer.constData());
    const std::unique_ptr<EVP_PKEY, PkeyFree> key(d2i_PrivateKey(EVP_PKEY_RSA, nullptr, &p, long(keyDer.size())));
    QVERIFY(key);
    BIO* bio = BIO_new(BIO_s_mem());
    static const char phrase[] = "secret";
    QVERIFY(PEM_write_bio_PrivateKey(bio, key.get(), EVP_aes_128_cbc(), nullptr, 0, nullptr,
                                     const_cast<char*>(phrase))
            == 1);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    const QByteArray encrypted(data, qsizetype(size));
    BIO_free(bio);
    QVERIFY(encrypted.contains("ENCRYPTED"));

    QVERIFY(tolv::platform::keyMatchesCertificate(m.cert, m.key));
    QVERIFY(tolv::platform::keyMatchesCertificate(otherCert, otherKey));
    QVERIFY(!tolv::platform::keyMatchesCertificate(m.cert, otherKey));
    QVERIFY(!tolv::platform::keyMatchesCertificate(otherCert, m.key));
    QVERIFY(!tolv::platform::keyMatchesCertificate(m.cert, encrypted));
    QVERIFY(!tolv::platform::keyMatchesCertificate(m.key, m.cert));
    QVERIFY(!tolv::platform::keyMatchesCertificate(QByteArray("not a certificate"), m.key));
    QVERIFY(!tolv::platform::keyMatchesCertificate(m.cert, QByteArray()));
}

// A key the crypto library refuses to make: both outputs stay as they were
// and the message names the step and the library's reason.
void TlsTest::failedKeyGenerationLeavesOutputs()
{
    QByteArray cert("old cert"), key("old key");
    QString error;
    QVERIFY(!detail::makeSelfSignedCertificate(QDateTime::currentDateTimeUtc(), 64, QStringLiteral("x"),
                                               {QStringLiteral("localhost")}, cert, key, &error));
    QCOMPARE(cert, QByteArray("old cert"));
    QCOMPARE(key, QByteArray("old key"));
    QVERIFY2(error.startsWith(QStringLiteral("SecKeyCreateRandomKey failed: ")), qPrintable(error));
    QVERIFY(error.size() > int(qstrlen("SecKeyCreateRandomKey failed: ")));
    // Without an error text the failure is still a failure.
    QVERIFY(!detail::makeSelfSignedCertificate(QDateTime::currentDateTimeUtc(), 64, QStringLiteral("x"), {}, cert,
                                               key, nullptr));
    QCOMPARE(cert, QByteArray("old cert"));
}

void TlsTest::prepareSetsTheTemporaryKeychain()
{
    qunsetenv("QT_SSL_USE_TEMPORARY_KEYCHAIN");
    prepareTlsServer();
    QCOMPARE(qgetenv("QT_SSL_USE_TEMPORARY_KEYCHAIN"), QByteArray("1"));
}

QTEST_GUILESS_MAIN(TlsTest)
#include "tst_tls.moc"
