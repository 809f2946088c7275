#include "callers/heldcalls.h"

#include "callers/heldinputs.h"
#include "engine/model/sourceparams.h"
#include "platform/files.h"
#include "platform/net/outsidefetch.h"
#include "platform/net/thiscomputer.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace tolv {

namespace {

// The scheme characters before "://" (RFC 3986: a letter, then letters,
// digits, "+", "-" and ".").
bool isSchemeCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-'
        || c == u'.';
}

// Whether an address with an unspecified (or no) host only says where to
// listen: reception over UDP or RTP, an SRT listener, or a listener asked
// for in its query (FFmpeg's "listen").
bool listensOnly(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("udp") || scheme == QLatin1String("rtp"))
        return true;
    const QUrlQuery query(url);
    if (query.queryItemValue(QStringLiteral("mode")).compare(QLatin1String("listener"), Qt::CaseInsensitive) == 0)
        return true;
    if (!query.hasQueryItem(QStringLiteral("listen")))
        return false;
    const QString listen = query.queryItemValue(QStringLiteral("listen"));
    return listen.isEmpty()
        || (listen != QLatin1String("0") && listen.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0);
}

bool isSeparator(QChar c)
{
    return c == u'|' || c == u',' || c == u';' || c.isSpace();
}

// Calls take with each piece of text between separators.
template <class Take> void forEachPiece(const QString& text, Take take)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator(text.at(i)))
            continue;
        if (i > start)
            take(QStringView(text).mid(start, i - start));
        start = i + 1;
    }
}

// The address with a scheme in a piece, from its scheme on, without the
// quotes or brackets around it; empty when there is none.
QString schemeAddress(QStringView piece)
{
    const qsizetype marker = piece.indexOf(QLatin1String("://"));
    qsizetype start = marker;
    while (start > 0 && isSchemeCharacter(piece.at(start - 1)))
        --start;
    if (marker <= 0 || start == marker)
        return QString();
    QStringView address = piece.mid(start);
    while (!address.isEmpty() && QStringView(u"\"')>]").contains(address.back()))
        address.chop(1);
    return address.toString();
}

// The host of one piece, when the piece is an address that connects.
void readPiece(QStringView piece, QStringList& hosts)
{
    const auto add = [&hosts](const QString& host) {
        if (!hosts.contains(host))
            hosts.append(host);
    };
    if (piece.contains(QLatin1String("://"))) {
        const QUrl url(schemeAddress(piece), QUrl::TolerantMode);
        const QString host = url.host();
        // No host at all (a path, "srt://:9000") connects to none named.
        if (!host.isEmpty() && !(isUnspecifiedHost(host) && listensOnly(url)))
            add(host);
        return;
    }
    // "host:port", "[v6]:port" and "[v6]".
    static const QRegularExpression hostAndPort(QStringLiteral("^(\\[[0-9A-Za-z:.%]+\\]|[^\\s/:@\\[\\]]+):\\d{1,5}$"));
    static const QRegularExpression bracketed(QStringLiteral("^\\[[0-9A-Za-z:.%]+\\]$"));
    const QString text = piece.toString();
    if (bracketed.match(text).hasMatch()) {
        add(text.mid(1, text.size() - 2));
        return;
    }
    const QRegularExpressionMatch match = hostAndPort.match(text);
    if (!match.hasMatch())
        return;
    QString host = match.captured(1);
    if (host.startsWith(u'['))
        host = host.mid(1, host.size() - 2);
    add(host);
}

const QString& defaultNotFound()
{
    static const QString text = QStringLiteral("File not found: %1");
    return text;
}

// The kind's refusal (or the fallback) with "%1" filled by what the caller
// wrote.
QString refusalText(const ParameterKind& kind, const QString& fallback, const QString& text)
{
    const QString& refusal = kind.refusal.isEmpty() ? fallback : kind.refusal;
    return refusal.contains(QLatin1String("%1")) ? refusal.arg(text.trimmed()) : refusal;
}

// A file a text names: the piece as the caller wrote it, and the path.
struct NamedFile {
    QString written;
    QString path;
};

QList<NamedFile> namedFiles(const QString& text)
{
    QList<NamedFile> files;
    const auto take = [&files](const QString& piece) {
        const QString written = piece.trimmed();
        QString path = written;
        if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
            path = QUrl(path).toLocalFile();
        if (path.isEmpty() || !QDir::isAbsolutePath(path))
            return;
        // Qt counts a path into the program's built-in resources (":/...")
        // as absolute; it is cleaned below its ":/", where ".." stops (a
        // plain clean of ":/../x" climbs out of the ":" and leaves the
        // relative "x").
        if (path.startsWith(u':')) {
            QString inside = QDir::cleanPath(QLatin1Char('/') + path.mid(1));
            while (inside == QLatin1String("/..") || inside.startsWith(QLatin1String("/../")))
                inside = inside.size() == 3 ? QStringLiteral("/") : inside.mid(3);
            path = QDir::cleanPath(QLatin1Char(':') + inside);
        } else {
            path = QDir::cleanPath(path);
        }
        if (std::none_of(files.cbegin(), files.cend(), [&path](const NamedFile& f) { return f.path == path; }))
            files.append({written, path});
    };
    for (const QString& bar : text.split(u'|')) {
        take(bar);
        for (const QString& comma : bar.split(u','))
            take(comma);
    }
    // A name may hold a "|" or a ",".
    take(text);
    return files;
}

// Whether a text of a field that carries both is an address rather than a
// file: it has a scheme other than file: before "://".
bool isAddressText(const QString& text)
{
    const QString address = schemeAddress(QStringView(text).trimmed());
    return !address.isEmpty() && !address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

// Whether a caller on the network without the password may name the file a
// field's text names: none of the program's own, as written, trimmed or as
// a file: address; and a picture only when it is a regular file named as
// one whose bytes are one, its name judged before anything opens it.
bool fieldFileAllowed(const QString& written, bool picture, const QStringList& folders)
{
    const QString trimmed = written.trimmed();
    QStringList forms{written, trimmed};
    if (trimmed.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        forms.append(QUrl(trimmed).toLocalFile());
    for (const QString& form : std::as_const(forms)) {
        if (!form.isEmpty() && platform::files::isProgramFile(form, folders))
            return false;
    }
    return !picture || (platform::files::hasPictureName(written) && heldFileOpens(written, HeldFile::Picture));
}

} // namespace

QStringList addressHosts(const QString& text)
{
    QStringList hosts;
    forEachPiece(text, [&hosts](QStringView piece) { readPiece(piece, hosts); });
    return hosts;
}

QStringList filePaths(const QString& text)
{
    QStringList paths;
    for (const NamedFile& file : namedFiles(text))
        paths.append(file.path);
    return paths;
}

QStringList fieldTexts(const QString& text, const QString& field)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.trimmed().toUtf8());
    if (document.isNull())
        return {};
    QList<QJsonValue> values{document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object())};
    for (const QString& step : field.split(u'.')) {
        const bool each = step.endsWith(QLatin1String("[]"));
        const QString key = each ? step.chopped(2) : step;
        QList<QJsonValue> next;
        for (const QJsonValue& value : std::as_const(values)) {
            const QJsonValue at = key.isEmpty() ? value : value.toObject().value(key);
            if (each && at.isArray()) {
                const QJsonArray entries = at.toArray();
                for (const QJsonValue& entry : entries)
                    next.append(entry);
            } else if (!at.isUndefined()) {
                next.append(at);
            }
        }
        values = std::move(next);
    }
    QStringList texts;
    for (const QJsonValue& value : std::as_const(values)) {
        if (value.isString())
            texts.append(value.toString());
    }
    return texts;
}

std::optional<FunctionResult> heldRefusal(const FunctionEntry& entry, const FunctionCall& call,
                                         QStringList* addresses)
{
    if (!call.untrustedPeer || entry.parameters.isEmpty())
        return std::nullopt;
    QStringList folders;
    const auto programFolders = [&folders]() -> const QStringList& {
        if (folders.isEmpty())
            folders = platform::files::programFolders();
        return folders;
    };
    QStringList noted;
    for (const ParameterKind& kind : entry.parameters) {
        if (!(kind.carries & (CarriesAddress | CarriesPath)) || !kind.appliesTo(call))
            continue;
        const QString& text = parameterText(call, kind.parameter);
        if (text.trimmed().isEmpty())
            continue;
        if (!kind.field.isEmpty()) {
            // Each text of the field is one address or one file.
            for (const QString& written : fieldTexts(text, kind.field)) {
                if (written.trimmed().isEmpty())
                    continue;
                const bool address = (kind.carries & CarriesAddress)
                    && (!(kind.carries & CarriesPath) || isAddressText(written));
                if (!address) {
                    if (!fieldFileAllowed(written, kind.carries & CarriesPicture, programFolders()))
                        return FunctionResult::failure(refusalText(kind, defaultNotFound(), written));
                    continue;
                }
                for (const QString& host : addressHosts(written)) {
                    if (!platform::net::mayBeElsewhere(host))
                        return FunctionResult::failure(refusalText(kind, thisComputerMessage(), written));
                }
                noted.append(written);
            }
            continue;
        }
        if (kind.carries & CarriesPath) {
            for (const NamedFile& file : namedFiles(text)) {
                if (platform::files::isProgramFile(file.path, programFolders()))
                    return FunctionResult::failure(refusalText(kind, defaultNotFound(), file.written));
            }
        }
        if (kind.carries & CarriesAddress) {
            for (const QString& host : addressHosts(text)) {
                if (!platform::net::mayBeElsewhere(host))
                    return FunctionResult::failure(refusalText(kind, thisComputerMessage(), text));
            }
            noted.append(text);
        }
    }
    // Allowed: what it will fetch by http or https is the caller's.
    QStringList fetched;
    for (const QString& text : std::as_const(noted)) {
        forEachPiece(text, [&fetched](QStringView piece) {
            const QString address = schemeAddress(piece);
            const QString scheme = QUrl(address).scheme().toLower();
            if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
                fetched.append(address);
        });
    }
    if (addresses)
        *addresses = fetched;
    else
        noteCallersAddressesOf(fetched);
    return std::nullopt;
}

HeldAddresses::HeldAddresses(const FunctionEntry* entry, const FunctionCall& call) : scope_(call.peer)
{
    if (call.untrustedPeer && entry)
        refusal_ = heldRefusal(*entry, call, &addresses_);
    if (!refusal_ && !addresses_.isEmpty() && !platform::net::mayNoteCallerAddresses(addresses_))
        refusal_ = FunctionResult::failure(platform::net::callerAddressesFullMessage());
    if (refusal_)
        return;
    for (const QString& address : std::as_const(addresses_)) {
        if (platform::net::noteCallerAddress(address))
            fresh_.append(address);
    }
}

void HeldAddresses::carriedOut(const FunctionResult& result)
{
    if (!result.ok)
        platform::net::forgetCallerAddresses(fresh_);
    fresh_.clear();
}

void noteCallersAddressesOf(const QStringList& addresses)
{
    for (const QString& address : addresses)
        platform::net::noteCallerAddress(address);
}

} // namespace tolv
