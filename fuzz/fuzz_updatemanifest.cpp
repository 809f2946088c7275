// The update manifest as the update service sends it, the first byte
// choosing whether loopback addresses are allowed; the same text as a
// version, and as the disk image tool's "info" text.

#include "fuzz/fuzzsupport.h"
#include "update/manifest.h"
#include "update/pendinginstall.h"
#include "update/version.h"

#include <QtCore/QRegularExpression>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tolv::fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    using namespace tolv::update;
    const QByteArray input = fuzz::bytes(data, size);
    // The lowest bit of the first byte is the switch: "1" (0x31) allows loopback, "0" (0x30) does
    // not. Empty input is tested before the byte is read and counts as not allowed.
    const bool allowLoopback = !input.isEmpty() && (quint8(input[0]) & 1);
    const QByteArray body = input.mid(1);

    Manifest manifest;
    // A marker that a refused read must leave in place, so a partly filled manifest shows up
    // below.
    manifest.latest = QStringLiteral("untouched");
    QString error;
    const bool read = parseManifest(body, &manifest, &error, allowLoopback);
    // The second read passes null for both outputs, so parseManifest has to accept null there and
    // reach the same verdict.
    fuzz::check(read == parseManifest(body, nullptr, nullptr, allowLoopback), "the verdict depends on the out-values");
    if (!read) {
        fuzz::check(!error.isEmpty(), "a refusal without a message");
        fuzz::check(manifest.latest == QLatin1String("untouched") && manifest.schema == 0,
                    "a refusal changed the manifest");
    } else {
        fuzz::check(error.isEmpty(), "a read with a message");
        fuzz::check(manifest.schema == 1, "schema not 1");
        // Both texts have to parse before their order, checked next, means anything.
        fuzz::check(Version::parse(manifest.latest).valid && Version::parse(manifest.minimum).valid,
                    "latest or minimum not a version");
        fuzz::check(compareVersions(manifest.minimum, manifest.latest) <= 0, "minimum above latest");
        // Static, so the patterns are built once and not again for each input.
        static const QRegularExpression lowerHex(QStringLiteral("^[0-9a-f]{64}$"));
        static const QRegularExpression signatureHex(QStringLiteral("^[0-9a-f]{128}$"));
        for (const Asset& asset : manifest.platforms) {
            fuzz::check(urlAllowed(asset.url, allowLoopback), "a download address the rules refuse");
            fuzz::check(lowerHex.match(QString::fromLatin1(asset.sha256)).hasMatch(), "SHA-256 not lower-case hex");
            fuzz::check(asset.size >= 1 && asset.size <= kAssetMaxBytes, "size out of range");
            // An asset may come without a signature; one that is present has to be 128 characters
            // long.
            fuzz::check(asset.signature.isEmpty() || signatureHex.match(QString::fromLatin1(asset.signature)).hasMatch(),
                        "signature not 128 lower-case hex characters");
        }
        for (auto it = manifest.notes.begin(); it != manifest.notes.end(); ++it)
            fuzz::check(it.key() == it.key().toLower(), "a language code not lower-cased");
        const QString notes = pickNotes(manifest.notes, QStringLiteral("zh_CN"));
        // With notes in any language, the pick has to be one of them even when none is Chinese; an
        // empty result is right only for an empty map, or where an entry is itself empty.
        fuzz::check(manifest.notes.isEmpty() ? notes.isEmpty() : manifest.notes.values().contains(notes),
                    "picked notes that are not there");
        // The result is dropped: the call only has to get through whatever manifest was accepted.
        decide(QStringLiteral("0.1.29"), manifest);
    }

    // A version written out reads back as the same version.
    const QString text = fuzz::text(data, size);
    // This text comes from the whole input, first byte included, unlike the manifest body.
    const Version version = Version::parse(text);
    if (version.valid) {
        const Version again = Version::parse(version.toString());
        // The pre-release part is compared on its own as well, so its exact text has to survive,
        // not just its rank.
        fuzz::check(again.valid && compareVersions(version, again) == 0 && again.preRelease == version.preRelease,
                    "a version does not read back");
        fuzz::check(Version::parse(version.numeric()).valid, "the numeric form is not a version");
    } else {
        fuzz::check(version.parts.isEmpty() && version.preRelease.isEmpty(), "an invalid version with parts");
    }
    // Runs for invalid versions too, so the comparison has to cope with an empty list of parts.
    fuzz::check(compareVersions(version, version) == 0, "a version differs from itself");

    // Arbitrary text may well yield no mounts, and then the loop checks nothing.
    for (const QString& mount : staleUpdateMounts(text, QStringLiteral("/var/folders/x/T/ZEVO-update-501"),
                                                  QStringLiteral("/Applications/ZEVO.app")))
        fuzz::check(mount.startsWith(QLatin1Char('/')), "a mount point that is not a path");
    return 0;
}
