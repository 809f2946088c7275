/*
 * Builds the player page's address for an input and supplies the page's bytes, both steered by one
 * environment value. The address takes its base from that value when it names a page, else from
 * the loopback server, else from the in-memory host, and then gets a query made from the input's
 * record. The server starts when its address is first asked for; each connection collects one
 * request, has its path looked up in the same content function that works without the server, and
 * closes after the answer.
 */
#include "youtube/youtubepage.h"

#include "youtube/youtubelink.h"
#include "engine/model/inputitem.h"
#include "i18n/languages.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace tolv::media::youtubepage {

namespace {

// The application's identifier written as a host name.
constexpr auto kDefaultHost = "app.zevo.zevo";
constexpr auto kPagePath = "/player/youtube/";
constexpr qsizetype kRequestLimit = 16384;

// Read again at each call, so nothing is cached. Empty or "local" selects the loopback server, a
// page address becomes the base itself, and anything else, such as "noreferrer" or a bare https
// origin, leads to the in-memory host.
QString origin()
{
    return qEnvironmentVariable("ZEVO_YOUTUBE_PAGE_ORIGIN").trimmed();
}

bool beginsWith(const QString& text, const char* prefix)
{
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// A value that names the page itself rather than only an origin.
bool isPageAddress(const QString& value)
{
    if (beginsWith(value, "http://") || beginsWith(value, "file:"))
        return true;
    // For https the path decides: an empty path or "/" is an origin, "/p" a page address. The http
    // and file values above count as pages whatever their path.
    return beginsWith(value, "https://") && QUrl(value).path().size() > 1;
}

QString resourceText(const QString& path)
{
    QFile file(path);
    // A resource that cannot be opened reads as empty text; for the HTML document this makes
    // content() empty and the server answer 404.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QByteArray answer(const QByteArray& status, const QByteArray& type, const QByteArray& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: "
           + QByteArray::number(body.size())
           + "\r\nCache-Control: no-store\r\nReferrer-Policy: strict-origin-when-cross-origin\r\n"
             "Connection: close\r\n\r\n"
           + body;
}

// Collects one request per connection and answers it; the connection
// closes after the answer.
void serve(QTcpSocket* socket)
{
    struct Request {
        QByteArray bytes;
        bool answered = false;
    };
    // The readyRead closure keeps this buffer alive between packets, and it is freed together with
    // the socket's connections.
    auto request = std::make_shared<Request>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, request] {
        if (request->answered) {
            socket->readAll();
            return;
        }
        request->bytes.append(socket->readAll());
        // Tested before the search for the blank line, so a complete request over the limit is cut
        // off too: 16384 bytes pass, 16385 do not.
        if (request->bytes.size() > kRequestLimit) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        if (!request->bytes.contains("\r\n\r\n"))
            return;
        // Set once the header is complete; later bytes on the connection, such as a body or a
        // second request, are read and thrown away above.
        request->answered = true;
        const QByteArray line = request->bytes.left(request->bytes.indexOf("\r\n"));
        request->bytes.clear();
        // "GET /player/youtube/?v=x HTTP/1.1" gives the path "/player/youtube/". value() returns
        // an empty array for a missing word, so a malformed line ends as 404.
        const QList<QByteArray> words = line.split(' ');
        const QByteArray target = words.value(1);
        const qsizetype question = target.indexOf('?');
        const QString path = QString::fromLatin1(question < 0 ? target : target.left(question));
        QString type;
        const QByteArray body = words.value(0) == "GET" ? content(path, &type) : QByteArray();
        if (!body.isEmpty())
            socket->write(answer("200 OK", type.toUtf8(), body));
        else
            socket->write(answer("404 Not Found", "text/plain", "not found"));
        // Closes only after the pending bytes are written, so the answer is not cut short; the
        // disconnected signal then deletes the socket.
        socket->disconnectFromHost();
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

QTcpServer* server()
{
    static QPointer<QTcpServer> instance;
    if (!instance) {
        // Owned by the application object. The guarded pointer turns null when that deletes the
        // server, so no dangling pointer stays in the static.
        instance = new QTcpServer(QCoreApplication::instance());
        QObject::connect(instance, &QTcpServer::newConnection, instance, [] {
            // One signal can stand for several waiting connections, so the queue is emptied.
            while (QTcpSocket* socket = instance->nextPendingConnection())
                serve(socket);
        });
    }
    // A failed listen is tried again at the next call. The returned server may therefore not be
    // listening, which callers must check.
    if (!instance->isListening()) {
        // Port 0 lets the system choose a free port, so the address must be asked for and cannot
        // be a constant.
        if (instance->listen(QHostAddress::LocalHost, 0)) {
            qInfo("YouTube page server: http://127.0.0.1:%d/player/youtube/", int(instance->serverPort()));
        } else {
            qWarning("YouTube page server: cannot listen on 127.0.0.1 (%s)",
                     qUtf8Printable(instance->errorString()));
        }
    }
    return instance;
}

} // namespace

QString pageUrl(const InputItem& item, const QString& language)
{
    const youtube::Params& p = item.youtube;
    QUrlQuery query;
    auto add = [&query](const char* key, const QString& value) { query.addQueryItem(QLatin1String(key), value); };
    if (!p.videoId.isEmpty())
        add("v", p.videoId);
    if (!p.list.isEmpty())
        add("list", p.list);
    if (p.index > 0)
        add("index", QString::number(p.index));
    if (p.start > 0)
        add("start", QString::number(p.start));
    if (p.end > 0)
        add("end", QString::number(p.end));
    if (p.playerMuted)
        add("mute", QStringLiteral("1"));
    if (p.playerVolume != 100)
        add("vol", QString::number(p.playerVolume));
    if (item.loop && !youtube::isList(p))
        add("loop", QStringLiteral("1"));
    if (p.liveHint)
        add("live", QStringLiteral("1"));
    if (p.captions) {
        add("cc", QStringLiteral("1"));
        if (!p.captionsLanguage.isEmpty())
            add("cclang", p.captionsLanguage);
    }
    if (p.directControl)
        add("controls", QStringLiteral("1"));
    const QString hl = language.isEmpty() ? i18n::currentBcp47() : language;
    if (!hl.isEmpty())
        add("hl", hl);

    const QString value = origin();
    QString base;
    if (isPageAddress(value))
        base = value;
    else if (usesLocalServer())
        base = localPageBase();
    // Also reached when the loopback server cannot listen, so the caller still gets a complete
    // address, then under the default host.
    if (base.isEmpty())
        base = QStringLiteral("https://%1%2").arg(host(), QLatin1String(kPagePath));
    QUrl url(base);
    // Replaces a query that a page address from the environment already carries; the two are not
    // merged.
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

QString host()
{
    const QString value = origin();
    // Only a bare https origin names the host, and without its port; every other value gives the
    // default.
    if (beginsWith(value, "https://") && !isPageAddress(value)) {
        const QString named = QUrl(value).host().toLower();
        if (!named.isEmpty())
            return named;
    }
    return QLatin1String(kDefaultHost);
}

QString localPageBase()
{
    QTcpServer* s = server();
    if (!s->isListening())
        return QString();
    return QStringLiteral("http://127.0.0.1:%1%2").arg(s->serverPort()).arg(QLatin1String(kPagePath));
}

bool usesLocalServer()
{
    const QString value = origin();
    return value.isEmpty() || value.compare(QLatin1String("local"), Qt::CaseInsensitive) == 0;
}

QString pageHtml()
{
    QString page = resourceText(QStringLiteral(":/youtube/youtube-player.html"));
    // The script is inlined, so the page needs no second path from content(), which answers for
    // the document alone.
    page.replace(QLatin1String("<!--ZEVO_BRIDGE-->"),
                 QStringLiteral("<script>\n") + resourceText(QStringLiteral(":/youtube/youtube-bridge.js"))
                     + QStringLiteral("</script>"));
    return page;
}

QByteArray content(const QString& path, QString* mimeType)
{
    if (path != QLatin1String("/player/youtube") && path != QLatin1String(kPagePath)
        && path != QLatin1String("/player/youtube/index.html"))
        return QByteArray();
    QString page = pageHtml();
    if (origin().compare(QLatin1String("noreferrer"), Qt::CaseInsensitive) == 0) {
        // Both replacements depend on the exact text in the HTML resource, quotes included; if it
        // is changed there, replace() finds nothing and reports nothing.
        page.replace(QLatin1String("\"strict-origin-when-cross-origin\""), QLatin1String("\"no-referrer\""));
        page.replace(QLatin1String("<!--ZEVO_ANONYMOUS-->"),
                     QLatin1String("<script>window.__zevoYouTubeAnonymous = true;</script>"));
    }
    if (mimeType)
        *mimeType = QStringLiteral("text/html; charset=utf-8");
    return page.toUtf8();
}

} // namespace tolv::media::youtubepage
