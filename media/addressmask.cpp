/*
 * Splits a stream address into pieces by position and turns those pieces into masked text. split()
 * does the parsing for the other functions here; maskedAddress() puts back together only the
 * pieces that may be shown. AddressMask uses both to fill _replacements, a list of needle and
 * replacement pairs that apply() runs over a text in list order. That order matters, so whatever
 * adds a needle has to sort the list again before the next apply().
 */
#include "media/addressmask.h"

#include <QtCore/QUrl>

#include <algorithm>

namespace tolv::media {

namespace {

// The pieces of "scheme://userinfo@host:port/path?query#fragment" that the
// masks need, found by position so that any text parses (QUrl would refuse
// or rewrite some of what people type as stream addresses).
struct AddressParts {
    bool isAddress = false;
    QString scheme;
    QString userInfo;
    QString host; // with the port
    QString path;
    QString query;
};

AddressParts split(const QString& address)
{
    AddressParts parts;
    const int schemeEnd = address.indexOf(QLatin1String("://"));
    // Index 0 is refused as well as -1, so "://host" with an empty scheme counts as plain text.
    if (schemeEnd <= 0)
        return parts;
    for (int i = 0; i < schemeEnd; ++i) {
        const QChar c = address.at(i);
        if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.'))
            return parts;
    }
    parts.isAddress = true;
    parts.scheme = address.left(schemeEnd);
    const QString rest = address.mid(schemeEnd + 3);
    int authorityEnd = rest.size();
    for (const QChar stop : {u'/', u'?', u'#'}) {
        const int at = rest.indexOf(stop);
        if (at >= 0)
            authorityEnd = std::min(authorityEnd, at);
    }
    const QString authority = rest.left(authorityEnd);
    // The last "@" divides, so a password typed with a bare "@" stays whole in userInfo. Without
    // an "@" the index is -1 and mid(0) takes the entire authority as host.
    const int at = authority.lastIndexOf(u'@');
    if (at >= 0)
        parts.userInfo = authority.left(at);
    parts.host = authority.mid(at + 1);
    QString tail = rest.mid(authorityEnd);
    // The fragment is cut before the query is looked for, so a "?" behind the "#" does not start a
    // query.
    const int fragment = tail.indexOf(u'#');
    if (fragment >= 0)
        tail.truncate(fragment);
    const int query = tail.indexOf(u'?');
    if (query >= 0) {
        parts.query = tail.mid(query + 1);
        tail.truncate(query);
    }
    parts.path = tail;
    return parts;
}

bool isRtmp(const AddressParts& parts)
{
    return parts.scheme.startsWith(QLatin1String("rtmp"), Qt::CaseInsensitive);
}

// The stream key of an RTMP path: what follows its last "/".
QString lastSegment(const QString& path)
{
    const int slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.mid(slash + 1);
}

QString decoded(const QString& text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

bool isSecretOption(const QString& key)
{
    return key.compare(QLatin1String("passphrase"), Qt::CaseInsensitive) == 0
        || key.compare(QLatin1String("streamid"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString maskedAddress(const QString& address)
{
    const AddressParts parts = split(address);
    if (!parts.isAddress)
        return address;
    QString path = parts.path;
    // A path ending in "/" has an empty last segment and stays as it is; "/app/key" becomes
    // "/app/" plus the mask.
    if (isRtmp(parts) && !lastSegment(path).isEmpty())
        path = path.left(path.lastIndexOf(u'/') + 1) + QString::fromUtf16(kSecretMask);
    return parts.scheme + QLatin1String("://") + parts.host + path;
}

bool isAddress(const QString& text)
{
    return split(text).isAddress;
}

AddressMask::AddressMask(const QString& address, const QHash<QString, QString>& options)
{
    const QString secret = QString::fromUtf16(kSecretMask);
    const AddressParts parts = split(address);
    if (parts.isAddress) {
        const QString masked = maskedAddress(address);
        add(address, masked);
        add(decoded(address), masked);
        // The first colon divides, so "u:a:b" gives the password "a:b". A user name alone adds no
        // needle of its own.
        const int colon = parts.userInfo.indexOf(u':');
        if (colon >= 0) {
            const QString password = parts.userInfo.mid(colon + 1);
            add(password, secret);
            add(decoded(password), secret);
        }
        if (isRtmp(parts)) {
            const QString key = lastSegment(parts.path);
            add(key, secret);
            add(decoded(key), secret);
        }
        for (const QString& item : parts.query.split(u'&')) {
            const int eq = item.indexOf(u'=');
            // An item needs a key before its "="; the value is all that follows the first one, so
            // "passphrase=a=b" yields "a=b".
            if (eq > 0 && isSecretOption(item.left(eq))) {
                add(item.mid(eq + 1), secret);
                add(decoded(item.mid(eq + 1)), secret);
            }
        }
    }
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (isSecretOption(it.key()))
            add(it.value(), secret);
    }
    sortLongestFirst();
}

void AddressMask::addSecret(const QString& secret)
{
    add(secret, QString::fromUtf16(kSecretMask));
    sortLongestFirst();
}

void AddressMask::sortLongestFirst()
{
    std::stable_sort(_replacements.begin(), _replacements.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

void AddressMask::add(const QString& needle, const QString& replacement)
{
    // An empty needle would match everywhere in a text. A needle equal to its replacement comes
    // from an address with nothing to hide.
    if (needle.isEmpty() || needle == replacement)
        return;
    // Raw and decoded forms are often the same text; the second one is dropped here.
    for (const auto& existing : _replacements) {
        if (existing.first == needle)
            return;
    }
    _replacements.append({needle, replacement});
}

QString AddressMask::apply(QString text) const
{
    for (const auto& [needle, replacement] : _replacements)
        text.replace(needle, replacement);
    return text;
}

} // namespace tolv::media
