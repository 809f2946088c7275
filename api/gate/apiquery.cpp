/*
 * Turns query text into a function call and sorts client addresses into local and other. The query
 * is cut at its separators first and each part decoded after, so an encoded "&" or "=" (%26, %3D)
 * stays inside its key or value.
 */
#include "api/gate/apiquery.h"

#include <QtNetwork/QHostAddress>

namespace tolv {

namespace {

QString decoded(QStringView part)
{
    // Most keys and values carry no escape: they are their own text.
    if (!part.contains(u'%'))
        return part.toString();
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part.toUtf8()));
}

} // namespace

FunctionCall functionCallFromQuery(const QString& query, bool* hasFunction)
{
    FunctionCall call;
    call.origin = Origin::External;
    bool named = false;

    for (QStringView pair : QStringView(query).split(u'&')) {
        // Only the first "=" divides the pair: "input=a=b" gives the key "input" and the value
        // "a=b".
        const qsizetype eq = pair.indexOf(u'=');
        const QString key = decoded(eq < 0 ? pair : pair.left(eq)).toLower();
        QString* field = nullptr;
        if (key == QLatin1String("function")) {
            field = &call.function;
            named = true;
        } else if (key == QLatin1String("input")) {
            field = &call.input;
        } else if (key == QLatin1String("value")) {
            field = &call.value;
        } else if (key == QLatin1String("duration")) {
            field = &call.duration;
        } else if (key == QLatin1String("selectedname")) {
            field = &call.selectedName;
        } else if (key == QLatin1String("mix")) {
            field = &call.mix;
        } else if (key == QLatin1String("selectedindex")) {
            field = &call.selectedIndex;
        } else if (key == QLatin1String("channel")) {
            field = &call.channel;
        }
        // A known key without "=" still clears its field: "value=5&value" ends with an empty
        // value.
        if (field)
            *field = eq < 0 ? QString() : decoded(pair.mid(eq + 1));
    }

    if (hasFunction)
        *hasFunction = named;
    return call;
}

bool isLanAddress(const QHostAddress& address)
{
    const QHostAddress a = plainAddress(address);
    if (a.isNull())
        return false;
    if (a.isLoopback() || a.isLinkLocal() || a.isUniqueLocalUnicast())
        return true;
    if (a.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    const quint32 v4 = a.toIPv4Address();
    return (v4 >> 24) == 10                 // 10.0.0.0/8
        || (v4 & 0xfff00000u) == 0xac100000u // 172.16.0.0/12
        || (v4 & 0xffff0000u) == 0xc0a80000u; // 192.168.0.0/16
}

} // namespace tolv
