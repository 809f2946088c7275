// Call links as a guest, an operator or a relay hands them over: the input
// is read as a relay link, a relay address, a URL for the self-signed rule
// and, as JSON, a list of ICE servers. A relay link read writes out as a
// guest link and reads back the same; base addresses and the host socket
// keep their forms; the ICE list keeps no TURN server and no credential.
// As the other side's signalling to a call's host page (the input as a
// JSON message, and as the text of a description), what is kept keeps
// every line but candidates and only candidates at addresses elsewhere,
// reads the same when filtered again, and a candidate of a name passes at
// the address the name is found at.

#include "call/calllinks.h"
#include "fuzz/fuzzsupport.h"
#include "platform/net/thiscomputer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtNetwork/QHostAddress>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::fuzz::quiet();
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    const QString text = fuzz::text(data, size);

    const call::RelayLink link = call::parseRelayLink(text);
    fuzz::check(link.valid == !link.base.isEmpty(), "valid without a base, or a base without valid");
    if (link.valid) {
        static const QRegularExpression room(QStringLiteral("^[a-z0-9]{6,40}$"));
        fuzz::check(room.match(link.room).hasMatch(), "a room of another form");
        fuzz::check(call::relayBaseUrl(link.base) == link.base, "a base that is not its own base");
        const call::RelayLink again = call::parseRelayLink(call::relayGuestLink(link.base, link.room, link.password));
        fuzz::check(again == link, "a relay link that does not read back the same");
    }

    const QString base = call::relayBaseUrl(text);
    if (!base.isEmpty()) {
        fuzz::check(base.startsWith(QLatin1String("https://")) || base.startsWith(QLatin1String("http://")),
                    "a base of another scheme");
        fuzz::check(call::relayBaseUrl(base) == base, "a base that changes when read again");
        fuzz::check(!base.endsWith(QLatin1Char('/')), "a base with a path");
    }
    const QUrl socket = call::relayHostSocketUrl(text);
    fuzz::check(socket.isEmpty() == base.isEmpty(), "a host socket without a base, or none with one");
    if (!socket.isEmpty()) {
        fuzz::check(socket.scheme() == QLatin1String("wss") || socket.scheme() == QLatin1String("ws"),
                    "a host socket of another scheme");
        fuzz::check(socket.path() == QLatin1String("/host"), "a host socket on another path");
    }
    call::relayAllowsSelfSigned(QUrl(text));
    fuzz::check(call::relayRoomId(text, text).size() == 10, "a room id of another length");

    const QJsonArray servers = QJsonDocument::fromJson(fuzz::bytes(data, size)).array();
    const QJsonArray kept = call::withoutTurn(servers);
    for (const QJsonValue& entry : kept) {
        const QJsonObject server = entry.toObject();
        fuzz::check(!server.contains(QLatin1String("username")) && !server.contains(QLatin1String("credential")),
                    "a kept server with credentials");
        const QJsonArray urls = server.value(QLatin1String("urls")).toArray();
        fuzz::check(!urls.isEmpty(), "a kept server without URLs");
        for (const QJsonValue& url : urls)
            fuzz::check(!url.toString().startsWith(QLatin1String("turn"), Qt::CaseInsensitive), "a TURN URL kept");
    }
    fuzz::check(call::withoutTurn(kept) == kept, "a second pass that changes the list");

    const QJsonObject message = QJsonDocument::fromJson(fuzz::bytes(data, size)).object();
    const call::ElsewhereSignal signal = call::signalElsewhereOnly(message);
    fuzz::check(call::signalElsewhereOnly(signal.message).message == signal.message,
                "signalling that changes when filtered again");
    for (const call::NamedCandidate& named : signal.named) {
        fuzz::check(named.fields.size() >= 8 && named.fields.at(4) == named.name
                        && named.name.endsWith(QLatin1String(".local")),
                    "a named candidate without its name in place");
        const QJsonObject at = call::namedCandidateAt(named, QHostAddress(QStringLiteral("198.51.100.4")));
        fuzz::check(call::signalElsewhereOnly(at).message == at, "a named candidate that does not pass at its address");
    }
    const QJsonObject description{{QStringLiteral("t"), QStringLiteral("sdp")},
                                  {QStringLiteral("sdp"), QJsonObject{{QStringLiteral("sdp"), text}}}};
    const call::ElsewhereSignal judged = call::signalElsewhereOnly(description);
    const QString sdp = judged.message.value(QLatin1String("sdp")).toObject().value(QLatin1String("sdp")).toString();
    qsizetype from = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("a=candidate:")))
            continue;
        const qsizetype at = sdp.indexOf(line, from);
        fuzz::check(at >= 0, "a line that is no candidate left out");
        from = at + line.size();
    }
    fuzz::check(sdp.size() <= text.size(), "a description that grew");
    // Every candidate kept connects to a literal address elsewhere, read as
    // the browser reads its fields.
    for (QString line : sdp.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.startsWith(QLatin1String("a=candidate:")))
            continue;
        const QStringList fields = line.split(QLatin1Char(' '));
        QHostAddress address;
        fuzz::check(fields.size() >= 8 && fields.at(6) == QLatin1String("typ") && address.setAddress(fields.at(4))
                        && call::candidateAddressElsewhere(address),
                    "a candidate kept that is not an address elsewhere");
    }
    return 0;
}
