#pragma once
// tolv::update::Sha256: SHA-256 of bytes given piece by piece, as lower-case
// hexadecimal text. It runs on OpenSSL's libcrypto, which uses the
// processor's SHA instructions where it has them: a package of some hundred
// megabytes is hashed twice per download (as it arrives and once more from
// disk), about ten times faster than the framework's own hash.
//
// Threads: one object per thread; no shared state.

#include <QtCore/QByteArray>

#include <memory>

class QIODevice;

namespace tolv::update {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void reset();
    void add(const char* data, qsizetype size);
    void add(const QByteArray& bytes) { add(bytes.constData(), bytes.size()); }
    // Adds everything the device gives until its end; false on a read error.
    bool add(QIODevice* device);
    // The hash of everything added since the last reset, as 64 lower-case
    // hexadecimal characters; the hash then starts again.
    QByteArray hex();

    static QByteArray hex(const QByteArray& bytes);

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

} // namespace tolv::update
