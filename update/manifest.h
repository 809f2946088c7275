#pragma once
// The update manifest: one small JSON object on the update service that
// names the newest version, the oldest one that may keep running, release
// notes per language and one download per platform with its size and
// SHA-256; and the rules on which addresses the updater may fetch.
//
// The update host is a build setting (ZEVO_UPDATE_HOST). Addresses on it or
// on one of its subdomains are fetched over HTTPS on port 443 only; loopback
// addresses (localhost, 127.0.0.0/8, ::1) over HTTP or HTTPS on any port
// only when the caller allows it (an `update-url` on a loopback host). A
// build without an update host has no default manifest address.
//
// Threads: plain values and free functions without state; any thread.

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QUrl>

namespace tolv::update {

struct Asset {
    QUrl url; // download address, accepted by urlAllowed
    QByteArray sha256; // 64 lower-case hexadecimal characters
    qint64 size = 0; // bytes, 1 to 4294967296
    // The Ed25519 signature of the whole package by the maker's update key,
    // 128 lower-case hexadecimal characters; empty when the manifest gives none.
    QByteArray signature = {};
};

struct Manifest {
    int schema = 0; // 1 after a successful read
    QString latest; // newest version, trimmed
    QString minimum; // oldest version that may run; latest when not given
    QString published; // as the document gives it
    QMap<QString, QString> notes; // release notes by lower-cased language code
    QMap<QString, Asset> platforms; // one download per platform key, keys as written
};

enum class Need { None = 0, Optional = 1, Mandatory = 2 };

// The largest manifest read, in bytes.
constexpr qsizetype kManifestMaxBytes = 262144;
// The largest download a manifest may name, in bytes.
constexpr qint64 kAssetMaxBytes = 4294967296LL;

// The update host of this build; empty when it has none.
QString updateHost();
// "https://<update host>/downloads/latest.json"; invalid without an update host.
QUrl defaultManifestUrl();
// This build's platform key in the manifest ("linux"; "macos" on macOS).
QString platformKey();

bool isLoopbackUrl(const QUrl& url);
// Whether the updater may fetch the address (see above).
bool urlAllowed(const QUrl& url, bool allowLoopback);
// The same against a given update host (empty: no address passes the host rule).
bool urlAllowed(const QUrl& url, bool allowLoopback, const QString& host);

// Reads a manifest body. On success *manifest (when given) gets the whole
// manifest; on failure it is left alone and *error (when given) gets one
// English message. Download addresses pass urlAllowed with allowLoopback.
bool parseManifest(const QByteArray& body, Manifest* manifest, QString* error, bool allowLoopback);

// The notes for a language: the whole code, its base ("zh" of "zh_CN"),
// "en", "ko", else the first note by name; empty without notes.
QString pickNotes(const QMap<QString, QString>& notes, const QString& language);

// Mandatory below the minimum, optional below the latest, else none (also
// for a running version that is not a version).
Need decide(const QString& current, const Manifest& manifest);
// "mandatory", "optional" or "none".
QString needName(Need need);

} // namespace tolv::update
