#pragma once
// The check of an update package against the maker's update key: an
// Ed25519 signature (RFC 8032) of the package's whole bytes, on OpenSSL's
// libcrypto. Keys are the 32-byte public key, signatures the 64-byte
// signature, both written as lower- or upper-case hexadecimal text.
//
// Threads: free functions without shared state; any thread (the installer
// calls it on the update dialog's worker thread).

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tolv::update {

// Whether the regular file at path is signed by the key. On failure *error
// (when given) gets one English reason: "the update key is not 64 hex
// characters", "the signature is not 128 hex characters", "cannot read %1",
// "the signature does not match the update key".
bool verifySignature(const QString& path, const QByteArray& signatureHex, const QByteArray& publicKeyHex,
                     QString* error);

} // namespace tolv::update
