/*
 * Turns the bytes of an update manifest into a checked Manifest and answers from it whether a
 * running version must, may or need not be replaced. parseManifest checks the size, then the JSON,
 * the top-level fields and finally each platform entry, and stops at the first failure. Platform
 * addresses go through urlAllowed, which holds them against the host set at build time or, when
 * permitted, against loopback. The later steps lean on what parsing established: decide on a
 * minimum that is not above the latest version, pickNotes on lower-cased language keys.
 */
#include "update/manifest.h"

#include "update/version.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtNetwork/QHostAddress>

#include <algorithm>
#include <cmath>

#ifndef ZEVO_UPDATE_HOST
#define ZEVO_UPDATE_HOST ""
#endif

namespace tolv::update {

namespace {

const QRegularExpression& sha256Text()
{
    // Built on the first call and shared by later ones, so a manifest with several platforms does
    // not set up the pattern again for each entry.
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-fA-F]{64}$"));
    return pattern;
}

const QRegularExpression& signatureText()
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-fA-F]{128}$"));
    return pattern;
}

// The members' names in ascending order, so the first failing one reported
// is the same whatever order the document wrote them in.
QStringList sortedKeys(const QJsonObject& object)
{
    QStringList keys = object.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Returns false so that a caller can store its message and leave in one statement; a null error
// pointer just drops the message.
bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

bool wholeByteCount(const QJsonValue& value)
{
    if (!value.isDouble())
        return false;
    const double size = value.toDouble();
    // Tested while still a double, before parseManifest converts it to qint64. Zero, negative and
    // fractional sizes fail: 1.5 has floor 1 and is refused, while 4294967296 itself passes and is
    // exactly representable as a double.
    return size >= 1 && size <= double(kAssetMaxBytes) && std::floor(size) == size;
}

} // namespace

QString updateHost()
{
    return QStringLiteral(ZEVO_UPDATE_HOST).trimmed().toLower();
}

QUrl defaultManifestUrl()
{
    const QString host = updateHost();
    // Without this test an empty host would still be put into the text and give an address with no
    // host part; the invalid QUrl is what urlAllowed rejects first.
    if (host.isEmpty())
        return QUrl();
    return QUrl(QStringLiteral("https://%1/downloads/latest.json").arg(host));
}

QString platformKey()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("macos");
#else
    return QStringLiteral("linux");
#endif
}

bool isLoopbackUrl(const QUrl& url)
{
    const QString host = url.host(QUrl::FullyDecoded).toLower();
    if (host == QLatin1String("localhost"))
        return true;
    // A host that is a name rather than a literal address leaves this null. No name lookup takes
    // place, so a name other than localhost does not count as loopback even if it resolves to
    // 127.0.0.1.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool urlAllowed(const QUrl& url, bool allowLoopback)
{
    return urlAllowed(url, allowLoopback, updateHost());
}

bool urlAllowed(const QUrl& url, bool allowLoopback, const QString& updateHostName)
{
    // Addresses that carry a user name or password are refused before either rule below is tried,
    // so this holds for loopback addresses too.
    if (!url.isValid() || url.isRelative() || !url.userName().isEmpty() || !url.password().isEmpty())
        return false;
    const QString host = url.host(QUrl::FullyDecoded).toLower();
    if (host.isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    const QString own = updateHostName.trimmed().toLower();
    // The dot in front of the host keeps the match on a label boundary: with "example.org" as
    // host, "dl.example.org" passes and "myexample.org" does not. Port -1 is how QUrl reports that
    // none was written. An empty host must be excluded first, since the suffix would then be a
    // bare dot.
    if (scheme == QLatin1String("https") && !own.isEmpty() && (host == own || host.endsWith(QLatin1Char('.') + own))
        && (url.port() == -1 || url.port() == 443))
        return true;
    if (allowLoopback && (scheme == QLatin1String("https") || scheme == QLatin1String("http")))
        return isLoopbackUrl(url);
    return false;
}

bool parseManifest(const QByteArray& body, Manifest* out, QString* error, bool allowLoopback)
{
    // Checked before parsing, so the JSON reader's work is bounded; a body of exactly
    // kManifestMaxBytes still passes.
    if (body.size() > kManifestMaxBytes)
        return fail(error, QStringLiteral("manifest larger than %1 bytes").arg(kManifestMaxBytes));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(error, QStringLiteral("bad JSON: %1 at %2").arg(parseError.errorString()).arg(parseError.offset));
    if (!document.isObject())
        return fail(error, QStringLiteral("bad JSON: not an object"));
    const QJsonObject root = document.object();

    const QJsonValue schema = root.value(QLatin1String("schema"));
    // The value must be a JSON number equal to 1. A schema of 2 is named in the message, while one
    // that is absent or not a number is reported as missing.
    if (!schema.isDouble() || schema.toDouble() != 1) {
        const QString given
            = schema.isDouble() ? QString::number(schema.toDouble(), 'g', 6) : QStringLiteral("missing");
        return fail(error, QStringLiteral("schema %1 not supported (this ZEVO reads %2)").arg(given).arg(1));
    }
    if (root.value(QLatin1String("product")).toString() != QLatin1String("ZEVO"))
        return fail(error, QStringLiteral("product is not ZEVO"));

    // Filled locally and copied to the caller after the last check, so a failure halfway through
    // leaves no partly read manifest behind.
    Manifest manifest;
    manifest.schema = 1;
    manifest.latest = root.value(QLatin1String("latest")).toString().trimmed();
    if (!Version::parse(manifest.latest).valid)
        return fail(error, QStringLiteral("latest '%1' is not a version").arg(manifest.latest));
    const QJsonValue minimum = root.value(QLatin1String("minimum"));
    // An explicit null counts as not given. With the minimum set to the latest version, decide
    // returns Mandatory for every older version; an optional update needs a manifest that names a
    // lower minimum.
    if (minimum.isUndefined() || minimum.isNull()) {
        manifest.minimum = manifest.latest;
    } else {
        manifest.minimum = minimum.toString().trimmed();
        if (!Version::parse(manifest.minimum).valid)
            return fail(error, QStringLiteral("minimum '%1' is not a version").arg(manifest.minimum));
        // Keeps minimum at or below latest. Otherwise decide would call an update mandatory even
        // for a copy that already runs the latest version.
        if (compareVersions(manifest.minimum, manifest.latest) > 0)
            return fail(error, QStringLiteral("minimum %1 is above latest %2").arg(manifest.minimum, manifest.latest));
    }
    manifest.published = root.value(QLatin1String("published")).toString();

    // Notes may be left out, but once the member exists it must be an object, so a null here fails
    // the whole manifest.
    if (root.contains(QLatin1String("notes"))) {
        const QJsonValue notes = root.value(QLatin1String("notes"));
        if (!notes.isObject())
            return fail(error, QStringLiteral("notes is not an object"));
        const QJsonObject object = notes.toObject();
        for (const QString& name : sortedKeys(object)) {
            const QJsonValue text = object.value(name);
            if (!text.isString())
                return fail(error, QStringLiteral("notes.%1 is not a string").arg(name));
            // Folding case can make two names collide. The later one in sorted order wins: "EN"
            // sorts before "en", so the text of "en" stays.
            manifest.notes.insert(name.toLower(), text.toString());
        }
    }

    const QJsonValue platforms = root.value(QLatin1String("platforms"));
    if (!platforms.isObject())
        return fail(error, QStringLiteral("platforms missing"));
    const QJsonObject object = platforms.toObject();
    // Entries for other platforms are checked as strictly as this build's own, so one bad entry
    // rejects the manifest everywhere. An empty platforms object passes.
    for (const QString& key : sortedKeys(object)) {
        const QJsonValue entry = object.value(key);
        if (!entry.isObject())
            return fail(error, QStringLiteral("platforms.%1 is not an object").arg(key));
        const QJsonObject fields = entry.toObject();
        Asset asset;
        const QString url = fields.value(QLatin1String("url")).toString();
        // Strict mode makes a malformed address invalid instead of repairing it, and urlAllowed
        // then refuses it.
        asset.url = QUrl(url, QUrl::StrictMode);
        if (!urlAllowed(asset.url, allowLoopback))
            return fail(error, QStringLiteral("platforms.%1.url not allowed: %2").arg(key, url));
        const QString sha256 = fields.value(QLatin1String("sha256")).toString();
        if (!sha256Text().match(sha256).hasMatch())
            return fail(error, QStringLiteral("platforms.%1.sha256 is not 64 hex characters").arg(key));
        asset.sha256 = sha256.toLower().toLatin1();
        const QJsonValue size = fields.value(QLatin1String("size"));
        if (!wholeByteCount(size))
            return fail(error, QStringLiteral("platforms.%1.size is not a byte count").arg(key));
        asset.size = qint64(size.toDouble());
        if (fields.contains(QLatin1String("signature"))) {
            const QJsonValue signature = fields.value(QLatin1String("signature"));
            if (!signature.isString() || !signatureText().match(signature.toString()).hasMatch())
                return fail(error, QStringLiteral("platforms.%1.signature is not 128 hex characters").arg(key));
            asset.signature = signature.toString().toLower().toLatin1();
        }
        // Keys are stored without folding case, unlike the note languages, so an entry written
        // "Linux" is not found under the "linux" that platformKey returns.
        manifest.platforms.insert(key, asset);
    }

    if (out)
        *out = manifest;
    return true;
}

QString pickNotes(const QMap<QString, QString>& notes, const QString& language)
{
    const QString whole = language.toLower();
    // Both separators are cut in turn: "zh_CN" becomes "zh_cn" and then "zh", and "pt-BR" becomes
    // "pt-br" and then "pt".
    QString base = whole.section(QLatin1Char('_'), 0, 0);
    base = base.section(QLatin1Char('-'), 0, 0);
    for (const QString& candidate : {whole, base, QStringLiteral("en"), QStringLiteral("ko")}) {
        if (!candidate.isEmpty() && notes.contains(candidate))
            return notes.value(candidate);
    }
    // QMap keeps its keys sorted, so first() is the lowest language code. It must not be called on
    // an empty map, hence the test.
    return notes.isEmpty() ? QString() : notes.first();
}

Need decide(const QString& current, const Manifest& manifest)
{
    if (!Version::parse(current).valid)
        return Need::None;
    // The minimum has to be tested first, because a version below it is also below the latest.
    // With minimum 1.2.0 and latest 1.5.0, version 1.1.0 gives Mandatory, 1.3.0 gives Optional and
    // 1.5.0 or newer gives None.
    if (compareVersions(current, manifest.minimum) < 0)
        return Need::Mandatory;
    if (compareVersions(current, manifest.latest) < 0)
        return Need::Optional;
    return Need::None;
}

QString needName(Need need)
{
    switch (need) {
    case Need::Mandatory:
        return QStringLiteral("mandatory");
    case Need::Optional:
        return QStringLiteral("optional");
    default:
        return QStringLiteral("none");
    }
}

} // namespace tolv::update
