/*
 * Turns an input's stream settings into the address, options and timing for FFmpeg, or into an
 * error text. planStream sets the common values, then hands over to planSrt, which builds a new
 * address from the SRT fields, or to planOther, which picks a case by stream type. The probing
 * options at the end are added only after planOther succeeds. A failed plan has error set and an
 * empty url. maskedStreamUrl stands apart from this path and prepares addresses for the log.
 */
#include "sources/streamplan.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

#include <algorithm>

namespace tolv::media {

Q_LOGGING_CATEGORY(lcStreamIn, "tolv.stream.in")

namespace {

QString inputText(const char* text)
{
    return QCoreApplication::translate("LibavInput", text);
}

bool startsWith(const QString& text, const char* prefix)
{
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

bool contains(const QString& text, const char* part)
{
    return text.contains(QLatin1String(part), Qt::CaseInsensitive);
}

bool equals(const QString& text, const char* other)
{
    return text.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}

// The port an address names: the whole text as a number, else the first
// ":digits" followed by "/", "?" or the end; 0 when none or out of range.
int portOf(const QString& address)
{
    bool whole = false;
    int port = address.toInt(&whole, 10);
    if (!whole) {
        static const QRegularExpression pattern(QStringLiteral(":(\\d{1,5})(?:[/?]|$)"));
        const QRegularExpressionMatch match = pattern.match(address);
        port = match.hasMatch() ? match.captured(1).toInt() : 0;
    }
    return port >= 1 && port <= 65535 ? port : 0;
}

QString hostOf(const QString& address)
{
    const QString text = address.contains(QLatin1String("://")) ? address : QStringLiteral("tcp://") + address;
    return QUrl(text, QUrl::TolerantMode).host();
}

// Of the typed address only the mode, host and port are read, each as a fallback for the settings.
// Other query items in it do not reach FFmpeg.
void planSrt(const SourceParams& params, const QString& type, const QUrl& address, const QString& bind,
             StreamOpenPlan& plan)
{
    plan.srt = true;
    plan.format = QStringLiteral("mpegts");
    const QString queryMode = QUrlQuery(address).queryItemValue(QStringLiteral("mode")).toLower();
    QString mode = QStringLiteral("caller");
    // A mode named in the stream type wins over the address's "mode" item. A bare "SRT" type
    // leaves the choice to that item, and anything unrecognised ends as caller.
    if (contains(type, "Listener"))
        mode = QStringLiteral("listener");
    else if (contains(type, "Rendezvous"))
        mode = QStringLiteral("rendezvous");
    else if (contains(type, "Caller"))
        mode = QStringLiteral("caller");
    else if (queryMode == QLatin1String("listener") || queryMode == QLatin1String("rendezvous"))
        mode = queryMode;
    const bool listener = mode == QLatin1String("listener");

    QString host = params.srtHost.trimmed();
    if (host.isEmpty())
        host = address.host();
    // A listener opens a local address, so the host found above is dropped in favour of the bind
    // address, or of all interfaces when there is none.
    if (listener) {
        host = bind.isEmpty() ? QStringLiteral("0.0.0.0") : bind;
    } else if (host.isEmpty() || host == QLatin1String("0.0.0.0")) {
        // Caller and rendezvous both need a peer to reach, and the unspecified address names none.
        plan.error = inputText("SRT 호스트 이름이 필요합니다");
        return;
    }
    int port = params.srtPort;
    if (port < 1)
        port = address.port() >= 1 ? address.port() : 5000;
    if (port > 65535) {
        plan.error = inputText("SRT 포트가 올바르지 않습니다");
        return;
    }

    QUrlQuery query;
    query.addQueryItem(QStringLiteral("mode"), mode);
    // The setting is in milliseconds while FFmpeg's SRT latency is in microseconds: 120 becomes
    // 120000.
    query.addQueryItem(QStringLiteral("latency"),
                       QString::number(qint64(std::clamp(params.srtLatencyMs, 0, 60000)) * 1000));
    if (!params.srtPassphrase.isEmpty()) {
        query.addQueryItem(QStringLiteral("passphrase"), params.srtPassphrase);
        // The key length is sent only along with a passphrase; values other than 16 and 24, 0
        // included, become 32.
        const int keyLength = params.srtKeyLength == 16 || params.srtKeyLength == 24 ? params.srtKeyLength : 32;
        query.addQueryItem(QStringLiteral("pbkeylen"), QString::number(keyLength));
    }
    if (!params.srtStreamId.isEmpty())
        query.addQueryItem(QStringLiteral("streamid"), params.srtStreamId);
    QUrl url;
    url.setScheme(QStringLiteral("srt"));
    url.setHost(host);
    url.setPort(port);
    url.setQuery(query);
    plan.url = url.toString(QUrl::FullyEncoded);
    plan.waitForSender = listener;
    // Replaces the bufferMs planStream has already set: SRT inputs have a delay setting of their
    // own.
    plan.bufferMs = std::clamp(params.srtDecoderDelayMs, 0, 10000);
    // No sender can connect while the listener is closed, so it reopens after a much shorter pause
    // than a caller.
    plan.retryMs = listener ? 200 : 2000;
}

// Steps for everything but SRT; false when the plan ended with an error.
bool planOther(const QString& type, const QString& text, const QUrl& address, const QString& scheme,
               const QString& bind, StreamOpenPlan& plan)
{
    if (text.isEmpty()) {
        plan.error = inputText("스트림 주소가 없습니다");
        return false;
    }
    const auto option = [&plan](const char* name, const char* value) {
        plan.options.append({QString::fromLatin1(name), QString::fromLatin1(value)});
    };
    // The transport stream types below are compared whole: "Transport Stream over TCP" is also the
    // start of the Pull type, so a prefix test would turn a pull into a listener.
    if (startsWith(type, "RTSP")) {
        plan.url = text;
        option("rtsp_transport", contains(type, "TCP") ? "tcp" : "udp");
        // FFmpeg takes this in microseconds, so it is 5 s; the same holds for rw_timeout below.
        option("timeout", "5000000");
    } else if (equals(type, "Transport Stream over UDP")) {
        const int port = portOf(text);
        if (port == 0) {
            plan.error = inputText("UDP 포트 번호가 필요합니다");
            return false;
        }
        // Only the port of the typed address is used. The bind address fills both the host and
        // localaddr. overrun_nonfatal lets reception go on after the FIFO overflows, and fifo_size
        // counts 188-byte packets, here about 50 MiB.
        plan.url = bind.isEmpty()
            ? QStringLiteral("udp://0.0.0.0:%1?overrun_nonfatal=1&fifo_size=278876").arg(port)
            : QStringLiteral("udp://%1:%2?localaddr=%1&overrun_nonfatal=1&fifo_size=278876")
                  .arg(bind, QString::number(port));
        plan.format = QStringLiteral("mpegts");
        plan.waitForSender = true;
        plan.retryMs = 200;
    } else if (equals(type, "Transport Stream over TCP")) {
        const int port = portOf(text);
        if (port == 0) {
            plan.error = inputText("TCP 수신 포트 번호가 필요합니다");
            return false;
        }
        // listen=1 makes FFmpeg wait for an incoming connection instead of making one, so the host
        // here is a local address.
        plan.url
            = QStringLiteral("tcp://%1:%2?listen=1")
                  .arg(bind.isEmpty() ? QStringLiteral("0.0.0.0") : bind, QString::number(port));
        plan.format = QStringLiteral("mpegts");
        plan.waitForSender = true;
        plan.retryMs = 200;
    } else if (equals(type, "Transport Stream over TCP Pull")) {
        const int port = portOf(text);
        const QString host = hostOf(text);
        if (host.isEmpty() || port == 0) {
            plan.error = inputText("호스트:포트가 필요합니다 (예: 192.168.1.10:9000)");
            return false;
        }
        // Built from the parsed host and port, so a path or query in the typed text is left out.
        plan.url = QStringLiteral("tcp://%1:%2").arg(host).arg(port);
        plan.format = QStringLiteral("mpegts");
        option("rw_timeout", "5000000");
    } else {
        // Any other type, an empty one included, leaves the choice of protocol to the address,
        // which therefore must have a scheme.
        if (scheme.isEmpty()) {
            plan.error = inputText("주소에 프로토콜이 없습니다 (rtsp://, http://, rtmp:// ...)");
            return false;
        }
        plan.url = text;
        // The prefixes also cover https and rtmps.
        if (scheme.startsWith(QLatin1String("http")) || scheme.startsWith(QLatin1String("rtmp"))
            || scheme == QLatin1String("tcp"))
            option("rw_timeout", "5000000");
        // Unlike the typed UDP case, this one keeps the default retryMs and lets FFmpeg probe the
        // format.
        if (scheme == QLatin1String("udp") || scheme == QLatin1String("rtp"))
            plan.waitForSender = true;
    }
    return true;
}

} // namespace

QString StreamOpenPlan::option(const QString& name) const
{
    for (const auto& [key, value] : options) {
        if (key == name)
            return value;
    }
    return {};
}

StreamOpenPlan planStream(const SourceParams& params)
{
    StreamOpenPlan plan;
    plan.hardwareDecoder = params.hardwareDecoder;
    plan.lowLatency = params.lowLatency;
    plan.bufferMs = std::clamp(params.bufferMs, 0, 10000);
    plan.audioTrack = std::max(params.audioTrack, 0);
    const QString type = params.streamType.trimmed();
    const QString text = params.url.trimmed();
    const QString bind = params.bindAddress.trimmed();
    const QUrl address(text, QUrl::TolerantMode);
    const QString scheme = address.scheme().toLower();

    if (startsWith(type, "SRT") || scheme == QLatin1String("srt")) {
        planSrt(params, type, address, bind, plan);
        return plan;
    }
    if (!planOther(type, text, address, scheme, bind, plan))
        return plan;
    if (plan.lowLatency) {
        plan.options.append({QStringLiteral("fflags"), QStringLiteral("nobuffer")});
        // Low latency limits probing to 262144 bytes and 1 s of media, against 3 s of media
        // otherwise; analyzeduration is in microseconds.
        plan.options.append({QStringLiteral("probesize"), QStringLiteral("262144")});
        plan.options.append({QStringLiteral("analyzeduration"), QStringLiteral("1000000")});
    } else {
        plan.options.append({QStringLiteral("analyzeduration"), QStringLiteral("3000000")});
    }
    return plan;
}

QString maskedStreamUrl(const QString& text)
{
    QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid())
        return text;
    if (!url.password().isEmpty())
        url.setPassword(QStringLiteral("***"));
    if (url.hasQuery()) {
        QUrlQuery query(url);
        // The query is written back only when an item was masked, so other addresses keep their
        // items as they were.
        bool masked = false;
        for (const char* name : {"passphrase", "password", "key"}) {
            const QString key = QString::fromLatin1(name);
            if (!query.hasQueryItem(key))
                continue;
            // Repeated items collapse into one: "key=a&x=1&key=b" becomes "x=1&key=***".
            query.removeAllQueryItems(key);
            query.addQueryItem(key, QStringLiteral("***"));
            masked = true;
        }
        if (masked)
            url.setQuery(query);
    }
    return url.toString(QUrl::PrettyDecoded);
}

} // namespace tolv::media
