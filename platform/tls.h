#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The certificate of the call guest server when the operator has given none:
// a fresh 2048-bit RSA key and a self-signed X.509 version 3 certificate for
// the names under which guests reach this computer, both as PEM text. The
// certificate is assembled here byte by byte in DER; only the key and the
// signature come from the crypto library (OpenSSL's libcrypto on this
// platform).
//
// The key PEM is a secret: a caller that keeps it on disk writes it
// owner-only through secrets::writePrivateFile (platform/secrets.h), never
// with a plain file writer, and never logs it.
//
// Threads: free functions without shared state; any thread may call
// makeSelfSignedCertificate (it takes some hundred milliseconds, mostly the
// key generation). prepareTlsServer changes the process environment and
// belongs to the thread that starts the server, before the server is made.
namespace tolv::platform {

// Makes the key and the certificate for `commonName` (its double quotes
// removed) and `subjectAltNames` in their order (IPv4 addresses become
// address entries, other names trimmed DNS entries, blank ones are skipped),
// valid from a day ago for 397 days, for server authentication only. On
// success fills `certOut` ("CERTIFICATE") and `keyOut` ("RSA PRIVATE KEY",
// PKCS #1) with PEM text and answers true. On failure answers false with the
// message in *errorOut (when given) and leaves both outputs as they were.
bool makeSelfSignedCertificate(const QString& commonName, const QStringList& subjectAltNames, QByteArray& certOut,
                               QByteArray& keyOut, QString* errorOut = nullptr);

// Whether the PEM private key (RSA or elliptic-curve, without a pass phrase)
// belongs to the first certificate of the PEM text: their public keys are
// the same. False when either cannot be read.
bool keyMatchesCertificate(const QByteArray& certificatePem, const QByteArray& keyPem);

// Sets QT_SSL_USE_TEMPORARY_KEYCHAIN=1, so that a TLS backend that keeps
// identities in keychains keeps the server's in a temporary one of its own.
// Nothing else changes on this platform; the server's start runs it the same
// way everywhere.
void prepareTlsServer();

namespace detail {

// The maker with its clock and key size given (tests pin the time and make
// the key generation fail with a size the crypto library refuses); `now` is
// taken in UTC, whole seconds.
bool makeSelfSignedCertificate(const QDateTime& now, int keyBits, const QString& commonName,
                               const QStringList& subjectAltNames, QByteArray& certOut, QByteArray& keyOut,
                               QString* errorOut);

} // namespace detail

} // namespace tolv::platform
