// The guest web server on loopback: its pages and fonts with their headers,
// plain HTTP on loopback, TLS with the self-signed pair (kept owner-only,
// made anew when missing, mismatched, expired or unreadable) or the
// operator's files, the start errors, WebSocket upgrades on "/ws" only and
// from the server's own site, the guest places and the join time-out,
// sockets that wait to join capped per client network and in all, client
// addresses as the listener took them, guest messages, closing guests,
// stopping, the connection gate's limits, clients that ask for a
// font and do not read, the Host a request must name, and the LAN address
// choice.
#include "api/gate/apilistener.h"
#include "api/gate/httpgate.h"
#include "api/gate/httpreply.h"
#include "api/tests/filelimit.h"
#include "api/tests/httpclient.h"
#include "api/tests/rawclient.h"
#include "api/tests/stalledclient.h"
#include "call/calllinks.h"
#include "call/callserver.h"
#include "call/tests/boundguest.h"
#include "engine/clock.h"
#include "platform/tls.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtHttpServer/QHttpServerResponse>
#include <QtWebSockets/QWebSocket>

#include <sys/stat.h>

#include <memory>

using namespace tolv;
using namespace tolv::call;
using tolv::test::BoundGuest;
using tolv::test::httpRequest;
using tolv::test::StalledClient;
using tolv::test::Reply;

namespace {

const QString kAppName = QStringLiteral("Studio <A> & Co");

ServerConfig loopback()
{
    ServerConfig config;
    config.lanEnabled = false;
    config.https = false;
    config.port = 0;
    return config;
}

// Listens "on the LAN" but, through the listen address the tests set, on
// loopback only.
ServerConfig lanTls()
{
    ServerConfig config;
    config.lanEnabled = true;
    config.https = true;
    config.port = 0;
    return config;
}

// One request over TLS on a fresh connection, without checking the
// certificate (the test compares it itself); waits up to 5 s for the whole
// answer, which ends with the connection.
// With groups, the client offers only those key exchanges.
Reply httpsGet(quint16 port, const QByteArray& target, QSslCertificate* presented = nullptr,
               const QByteArray& groups = QByteArray())
{
    QSslSocket socket;
    socket.setPeerVerifyMode(QSslSocket::VerifyNone);
    if (!groups.isEmpty()) {
        QSslConfiguration configuration = socket.sslConfiguration();
        configuration.setBackendConfigurationOption(QByteArrayLiteral("Groups"), groups);
        socket.setSslConfiguration(configuration);
    }
    QByteArray received;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QSslSocket::encrypted, [&] {
        socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
                     + "\r\nConnection: close\r\n\r\n");
    });
    QObject::connect(&socket, &QSslSocket::readyRead, [&] { received += socket.readAll(); });
    QObject::connect(&socket, &QSslSocket::disconnected, &loop, &QEventLoop::quit);
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    timeout.start(5000);
    loop.exec();
    received += socket.readAll();
    if (presented)
        *presented = socket.peerCertificate();
    Reply reply;
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0)
        return reply;
    const QList<QByteArray> lines = received.left(end).split('\n');
    reply.status = lines.first().split(' ').value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        reply.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    reply.body = received.mid(end + 4);
    return reply;
}

int modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A browser-like WebSocket client of the server.
struct Guest {
    std::unique_ptr<QWebSocket> socket;
    QStringList texts;
    int closeCode = -1;
    QString closeReason;
    bool connected = false;
    bool gone = false;

    Guest(quint16 port, const QString& path = QStringLiteral("/ws"), const QString& origin = QString())
        : socket(std::make_unique<QWebSocket>(origin))
    {
        QObject::connect(socket.get(), &QWebSocket::connected, [this] { connected = true; });
        QObject::connect(socket.get(), &QWebSocket::textMessageReceived, [this](const QString& t) { texts << t; });
        QObject::connect(socket.get(), &QWebSocket::disconnected, [this] {
            gone = true;
            closeCode = int(socket->closeCode());
            closeReason = socket->closeReason();
        });
        // A refused upgrade ends as an error of the opening handshake.
        QObject::connect(socket.get(), qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), [this](QAbstractSocket::SocketError) { gone = true; });
        socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port).arg(path)));
    }
};

} // namespace

Q_DECLARE_METATYPE(QList<LanInterface>)

class CallServerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void plainOnLoopbackEvenWithHttps();
    void pages_data();
    void pages();
    void fontSheet();
    void selfSignedTls();
    void keyExchanges_data();
    void keyExchanges();
    void selfSignedPairMadeAnew_data();
    void selfSignedPairMadeAnew();
    void operatorCertificate();
    void startErrors();
    void upgrades_data();
    void upgrades();
    void guestPlaces();
    void waitingSocketsCapped();
    void guessedSiteLeavesACleanNetworkWaiting();
    void siteOfKeptConnectionsLeavesRoomForAGuest();
    void newConnectionsPaced();
    void heldBackSlash64TakesItsAddressesInTurn();
    void clientAddresses();
    void clientNetworks_data();
    void clientNetworks();
    void guestMessages();
    void sendAndClose();
    void stopEndsGuestsQuietly();
    void gateLimits();
    void stalledFontReadersHoldLittle();
    void unmaskedGuestFrameCloses();
    void hostMustNameThisComputer_data();
    void hostMustNameThisComputer();
    void lanAddressChoice_data();
    void lanAddressChoice();

private:
    std::unique_ptr<QTemporaryDir> data_;
    QString callFolder() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/call");
    }
};

void CallServerTest::initTestCase()
{
    QCoreApplication::setApplicationName(kAppName);
}

// Each test gets data folders of its own, so that each TLS test starts
// without a certificate.
void CallServerTest::init()
{
    data_ = std::make_unique<QTemporaryDir>();
    QVERIFY(data_->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(data_->path()));
}

// With https but without the LAN the server is plain HTTP on 127.0.0.1
// and makes no certificate.
void CallServerTest::plainOnLoopbackEvenWithHttps()
{
    CallServer server;
    QCOMPARE(server.port(), quint16(0));
    QVERIFY(!server.isListening());
    ServerConfig config = loopback();
    config.https = true;
    QString error;
    QVERIFY2(server.start(config, &error), qPrintable(error));
    QVERIFY(server.isListening());
    QVERIFY(!server.tlsActive());
    QCOMPARE(server.certificateNote(), QString());
    QVERIFY(server.port() > 0);
    QCOMPARE(server.config(), config);
    QVERIFY(!QFile::exists(callFolder()));

    const Reply reply = httpRequest(server.port(), "/");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.header("Content-Type"), QByteArray("text/html; charset=utf-8"));
    QCOMPARE(reply.header("Cache-Control"), QByteArray("no-store"));
    QCOMPARE(reply.header("X-Content-Type-Options"), QByteArray("nosniff"));
    QCOMPARE(reply.header("Referrer-Policy"), QByteArray("no-referrer"));
    QCOMPARE(reply.header("Content-Security-Policy"),
             QByteArray("default-src 'self'; connect-src 'self' ws: wss:; img-src 'self' data: blob:; media-src "
                        "'self' blob: mediastream:; style-src 'self' 'unsafe-inline'; script-src 'self'; "
                        "frame-ancestors 'none'"));
    QVERIFY2(reply.body.contains("<title>Studio &lt;A&gt; &amp; Co CONNECT</title>"), reply.body.constData());
    QVERIFY(!reply.body.contains("{{APP}}"));
}

void CallServerTest::pages_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("cache");
    QTest::addColumn<QByteArray>("contains");
    const QByteArray html("text/html; charset=utf-8");
    QTest::newRow("/index.html") << QByteArray("/index.html") << 200 << html << QByteArray("no-store")
                                 << QByteArray("data-app=\"Studio &lt;A&gt; &amp; Co\"");
    QTest::newRow("/cam") << QByteArray("/cam") << 200 << html << QByteArray("no-store")
                          << QByteArray("<title>Studio &lt;A&gt; &amp; Co</title>");
    QTest::newRow("/screen with a query") << QByteArray("/screen?x=1") << 200 << html << QByteArray("no-store")
                                          << QByteArray("<script src=\"/remote.js\">");
    QTest::newRow("/remote.js") << QByteArray("/remote.js") << 200 << QByteArray("text/javascript; charset=utf-8")
                                << QByteArray("no-store") << QByteArray("window.zevoRemote");
    QTest::newRow("/common.js") << QByteArray("/common.js") << 200 << QByteArray("text/javascript; charset=utf-8")
                                << QByteArray("no-store") << QByteArray("window.zevoPages");
    QTest::newRow("/remote.css") << QByteArray("/remote.css") << 200 << QByteArray("text/css; charset=utf-8")
                                 << QByteArray("no-store") << QByteArray("#0b0d10");
    QTest::newRow("/guest.css") << QByteArray("/guest.css") << 200 << QByteArray("text/css; charset=utf-8")
                                << QByteArray("no-store") << QByteArray("#0b0d10");
    QTest::newRow("bold font") << QByteArray("/fonts/otf/NotoSansKR-Bold.otf") << 200 << QByteArray("font/otf")
                               << QByteArray("max-age=604800") << QByteArray("OTTO bold");
    QTest::newRow("light font") << QByteArray("/fonts/otf/NotoSansKR-Light.otf") << 404 << QByteArray()
                                << QByteArray() << QByteArray();
    QTest::newRow("a face that is not built in") << QByteArray("/fonts/otf/NotoSansKR-Medium.otf") << 404 << QByteArray()
                                                 << QByteArray() << QByteArray();
    QTest::newRow("the host page is not served") << QByteArray("/host.js") << 404 << QByteArray() << QByteArray()
                                                 << QByteArray();
    QTest::newRow("unknown") << QByteArray("/admin") << 404 << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("letter case") << QByteArray("/CAM") << 404 << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("the socket path without upgrade") << QByteArray("/ws") << 404 << QByteArray() << QByteArray()
                                                     << QByteArray();
    QTest::newRow("resource names stay inside") << QByteArray("/fonts/otf/../../call/guest.html") << 404 << QByteArray()
                                                << QByteArray() << QByteArray();
}

void CallServerTest::pages()
{
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, cache);
    QFETCH(QByteArray, contains);
    CallServer server;
    QVERIFY(server.start(loopback()));
    const Reply reply = httpRequest(server.port(), path);
    QCOMPARE(reply.status, status);
    if (status != 200) {
        QCOMPARE(reply.header("Cache-Control"), QByteArray());
        QCOMPARE(reply.header("Content-Security-Policy"), QByteArray());
        return;
    }
    QCOMPARE(reply.header("Content-Type"), type);
    QCOMPARE(reply.header("Cache-Control"), cache);
    QCOMPARE(reply.header("X-Content-Type-Options"), QByteArray("nosniff"));
    QVERIFY2(reply.body.contains(contains), reply.body.constData());
}

void CallServerTest::fontSheet()
{
    QString type;
    const QByteArray sheet = CallServer::page(QStringLiteral("/fonts/noto-sans-kr-5.3.1/noto-sans-kr.css"), &type);
    QCOMPARE(type, QStringLiteral("text/css; charset=utf-8"));
    QCOMPARE(sheet, QByteArray("@font-face{font-family:\"Noto Sans KR\";font-style:normal;font-weight:400;"
                               "font-display:swap;src:url(/fonts/otf/NotoSansKR-Regular.otf) format(\"opentype\")}\n"
                               "@font-face{font-family:\"Noto Sans KR\";font-style:normal;font-weight:500;"
                               "font-display:swap;src:url(/fonts/otf/NotoSansKR-Medium.otf) format(\"opentype\")}\n"
                               "@font-face{font-family:\"Noto Sans KR\";font-style:normal;font-weight:700;"
                               "font-display:swap;src:url(/fonts/otf/NotoSansKR-Bold.otf) format(\"opentype\")}\n"));
    CallServer server;
    QVERIFY(server.start(loopback()));
    const Reply reply = httpRequest(server.port(), "/fonts/noto-sans-kr-5.3.1/noto-sans-kr.css");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.header("Cache-Control"), QByteArray("max-age=604800"));
    QCOMPARE(reply.body, sheet);
}

// TLS on the LAN with the self-signed pair: made once (the key owner-only),
// presented to clients, reused by the next start, made anew when a file is
// deleted.
void CallServerTest::selfSignedTls()
{
    CallServer server;
    server.setLanListenAddress(QHostAddress::LocalHost);
    QString error;
    QVERIFY2(server.start(lanTls(), &error), qPrintable(error));
    QVERIFY(server.tlsActive());
    QVERIFY2(QRegularExpression(QStringLiteral("^self-signed, SHA-256 ([0-9A-F]{2}:){7}[0-9A-F]{2}\\.\\.\\.$"))
                 .match(server.certificateNote())
                 .hasMatch(),
             qPrintable(server.certificateNote()));
    const QString certPath = callFolder() + QStringLiteral("/selfsigned-cert.pem");
    const QString keyPath = callFolder() + QStringLiteral("/selfsigned-key.pem");
    QCOMPARE(modeOf(keyPath), 0600);
    QCOMPARE(modeOf(callFolder()), 0700);
    const QByteArray cert = readAll(certPath);
    const QByteArray key = readAll(keyPath);
    QVERIFY(platform::keyMatchesCertificate(cert, key));
    const QSslCertificate file = QSslCertificate::fromData(cert).value(0);
    QVERIFY(!file.isNull());
    QVERIFY(file.subjectInfo(QSslCertificate::CommonName).value(0).startsWith(kAppName));
    QVERIFY(server.certificateNote().contains(
        QString::fromLatin1(file.digest(QCryptographicHash::Sha256).toHex(':').toUpper().left(23))));

    QSslCertificate presented;
    Reply reply = httpsGet(server.port(), "/", &presented);
    QCOMPARE(reply.status, 200);
    QCOMPARE(presented, file);
    QVERIFY(reply.body.contains("guest"));
    // Plain HTTP on the TLS port gets no page.
    QCOMPARE(httpRequest(server.port(), "/").status, 0);

    // Both files there: reused.
    QVERIFY(server.start(lanTls(), &error));
    QCOMPARE(readAll(certPath), cert);
    QCOMPARE(readAll(keyPath), key);

    // One deleted: a new pair, the key owner-only again.
    QVERIFY(QFile::remove(keyPath));
    QVERIFY2(server.start(lanTls(), &error), qPrintable(error));
    QVERIFY(readAll(certPath) != cert);
    QCOMPARE(modeOf(keyPath), 0600);
    QVERIFY(platform::keyMatchesCertificate(readAll(certPath), readAll(keyPath)));
    QCOMPARE(httpsGet(server.port(), "/fonts/otf/NotoSansKR-Bold.otf", &presented).status, 200);
    QCOMPARE(presented, QSslCertificate::fromData(readAll(certPath)).value(0));
}

void CallServerTest::keyExchanges_data()
{
    QTest::addColumn<QByteArray>("groups");
    QTest::addColumn<int>("status");
    QTest::newRow("X25519") << QByteArray("X25519") << 200;
    QTest::newRow("P-256") << QByteArray("P-256") << 200;
    // Offered first, but the server asks again for one it takes.
    QTest::newRow("P-384 before X25519") << QByteArray("P-384:X25519") << 200;
    QTest::newRow("P-521 before P-256") << QByteArray("P-521:P-256") << 200;
    // The curves dear to compute are not taken at all.
    QTest::newRow("P-384 only") << QByteArray("P-384") << 0;
    QTest::newRow("P-521 only") << QByteArray("P-521") << 0;
}

// Which key exchanges the guest server takes: the ones browsers offer that
// cost little, whatever order the client gives (a crowd of handshakes on a
// dear curve held the GUI thread).
void CallServerTest::keyExchanges()
{
    QFETCH(QByteArray, groups);
    QFETCH(int, status);
    CallServer server;
    server.setLanListenAddress(QHostAddress::LocalHost);
    QString error;
    QVERIFY2(server.start(lanTls(), &error), qPrintable(error));
    QCOMPARE(httpsGet(server.port(), "/", nullptr, groups).status, status);
}

void CallServerTest::selfSignedPairMadeAnew_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("certificate missing") << QStringLiteral("no certificate");
    QTest::newRow("certificate not PEM") << QStringLiteral("garbage certificate");
    QTest::newRow("key not PEM") << QStringLiteral("garbage key");
    QTest::newRow("key of another pair") << QStringLiteral("other key");
    QTest::newRow("certificate expired") << QStringLiteral("expired");
}

// The mend: a stored pair that cannot serve is replaced, not used.
void CallServerTest::selfSignedPairMadeAnew()
{
    QFETCH(QString, damage);
    CallServer server;
    server.setLanListenAddress(QHostAddress::LocalHost);
    QString error;
    QVERIFY2(server.start(lanTls(), &error), qPrintable(error));
    server.stop();
    const QString certPath = callFolder() + QStringLiteral("/selfsigned-cert.pem");
    const QString keyPath = callFolder() + QStringLiteral("/selfsigned-key.pem");
    const QByteArray firstCert = readAll(certPath);

    QByteArray otherCert, otherKey;
    if (damage == QLatin1String("no certificate")) {
        QVERIFY(QFile::remove(certPath));
    } else if (damage == QLatin1String("garbage certificate")) {
        QVERIFY(writeFile(certPath, "-----BEGIN CERTIFICATE-----\nbroken\n-----END CERTIFICATE-----\n"));
    } else if (damage == QLatin1String("garbage key")) {
        QVERIFY(writeFile(keyPath, "not a key"));
    } else if (damage == QLatin1String("other key")) {
        QVERIFY(platform::makeSelfSignedCertificate(QStringLiteral("other"), {QStringLiteral("localhost")}, otherCert,
                                                    otherKey));
        QVERIFY(writeFile(keyPath, otherKey));
    } else if (damage == QLatin1String("expired")) {
        QVERIFY(platform::detail::makeSelfSignedCertificate(QDateTime::currentDateTimeUtc().addDays(-400), 2048,
                                                            QStringLiteral("old"), {QStringLiteral("localhost")},
                                                            otherCert, otherKey, nullptr));
        QVERIFY(writeFile(certPath, otherCert));
        QVERIFY(writeFile(keyPath, otherKey));
    }

    QVERIFY2(server.start(lanTls(), &error), qPrintable(error));
    const QByteArray cert = readAll(certPath);
    QVERIFY(cert != firstCert && cert != otherCert);
    QVERIFY(platform::keyMatchesCertificate(cert, readAll(keyPath)));
    QCOMPARE(modeOf(keyPath), 0600);
    QSslCertificate presented;
    QCOMPARE(httpsGet(server.port(), "/", &presented).status, 200);
    QCOMPARE(presented, QSslCertificate::fromData(cert).value(0));
    QVERIFY(presented.expiryDate() > QDateTime::currentDateTimeUtc());
}

// The operator's files are used as they are and named in the note.
void CallServerTest::operatorCertificate()
{
    QTemporaryDir dir;
    QByteArray cert, key;
    QVERIFY(platform::makeSelfSignedCertificate(QStringLiteral("operator"), {QStringLiteral("127.0.0.1")}, cert, key));
    const QString certPath = dir.filePath(QStringLiteral("c.pem"));
    const QString keyPath = dir.filePath(QStringLiteral("k.pem"));
    QVERIFY(writeFile(certPath, cert));
    QVERIFY(writeFile(keyPath, key));

    CallServer server;
    server.setLanListenAddress(QHostAddress::LocalHost);
    ServerConfig config = lanTls();
    config.certificate = certPath;
    config.privateKey = keyPath;
    QString error;
    QVERIFY2(server.start(config, &error), qPrintable(error));
    QVERIFY(server.certificateNote().startsWith(QStringLiteral("SHA-256 ")));
    QVERIFY(server.certificateNote().endsWith(QStringLiteral("...")));
    QSslCertificate presented;
    QCOMPARE(httpsGet(server.port(), "/cam", &presented).status, 200);
    QCOMPARE(presented, QSslCertificate::fromData(cert).value(0));
    QVERIFY(!QFile::exists(callFolder()));
}

void CallServerTest::startErrors()
{
    QTemporaryDir dir;
    CallServer server;
    server.setLanListenAddress(QHostAddress::LocalHost);
    ServerConfig config = lanTls();
    QString error;

    config.certificate = dir.filePath(QStringLiteral("missing.pem"));
    config.privateKey = dir.filePath(QStringLiteral("missing-key.pem"));
    QVERIFY(!server.start(config, &error));
    QCOMPARE(error, QStringLiteral("Cannot read the certificate / key: %1").arg(config.certificate));
    QVERIFY(!server.isListening());
    QVERIFY(!server.tlsActive());

    // A folder is no certificate file.
    config.certificate = dir.path();
    QVERIFY(!server.start(config, &error));
    QCOMPARE(error, QStringLiteral("Cannot read the certificate / key: %1").arg(dir.path()));

    config.certificate = dir.filePath(QStringLiteral("c.pem"));
    config.privateKey = dir.filePath(QStringLiteral("k.pem"));
    QVERIFY(writeFile(config.certificate, "not PEM"));
    QVERIFY(writeFile(config.privateKey, "not PEM either"));
    QVERIFY(!server.start(config, &error));
    QCOMPARE(error, QStringLiteral("The certificate or its key cannot be read (PEM expected)."));
    QCOMPARE(server.port(), quint16(0));

    // The self-signed folder cannot be made: a file is in its way.
    QVERIFY(QDir().mkpath(QFileInfo(callFolder()).path()));
    QVERIFY(writeFile(callFolder(), "in the way"));
    QVERIFY(!server.start(lanTls(), &error));
    QCOMPARE(error, QStringLiteral("Cannot write the certificate files in %1").arg(callFolder()));
    QVERIFY(!server.isListening());

    // A port in use: the listener's own text, and nothing half started.
    CallServer first;
    QVERIFY(first.start(loopback()));
    ServerConfig taken = loopback();
    taken.port = first.port();
    QVERIFY(!server.start(taken, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!server.isListening());
    QCOMPARE(server.port(), quint16(0));
    QCOMPARE(server.config(), taken);
    QCOMPARE(httpRequest(first.port(), "/").status, 200);
}

void CallServerTest::upgrades_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("/ws") << QStringLiteral("/ws") << QString() << true;
    QTest::newRow("/ws from its own page") << QStringLiteral("/ws") << QStringLiteral("http://127.0.0.1:%1") << true;
    QTest::newRow("/ws/") << QStringLiteral("/ws/") << QString() << false;
    QTest::newRow("/socket") << QStringLiteral("/socket") << QString() << false;
    QTest::newRow("/ (a page)") << QStringLiteral("/") << QString() << false;
    QTest::newRow("/WS") << QStringLiteral("/WS") << QString() << false;
    QTest::newRow("/ws from another site") << QStringLiteral("/ws") << QStringLiteral("https://evil.example") << false;
}

void CallServerTest::upgrades()
{
    QFETCH(QString, path);
    QFETCH(QString, origin);
    QFETCH(bool, accepted);
    CallServer server;
    QVERIFY(server.start(loopback()));
    QSignalSpy connected(&server, &CallServer::guestConnected);
    Guest guest(server.port(), path, origin.contains(QLatin1String("%1")) ? origin.arg(server.port()) : origin);
    QTRY_VERIFY(guest.connected || guest.gone);
    QCOMPARE(guest.connected, accepted);
    if (accepted) {
        QTRY_COMPARE(connected.size(), 1);
        QCOMPARE(connected.first().first().toInt(), 1);
        QCOMPARE(server.guestAddress(1), QHostAddress(QHostAddress::LocalHost));
    } else {
        QCoreApplication::processEvents();
        QCOMPARE(connected.size(), 0);
        QCOMPARE(server.guestCount(), 0);
    }
    QCOMPARE(server.guestAddress(99), QHostAddress());
}

// A place is held only by an admitted guest: sockets that have not joined
// do not count, admitting a 33rd guest closes it with 1001 "busy" and, with
// every place taken, so is a new socket; a socket not admitted within 10 s
// of its upgrade (on the server's clock) is closed with 1008 "join
// time-out" while admitted ones stay; after an admitted guest leaves the
// next socket is accepted with a new id.
void CallServerTest::guestPlaces()
{
    auto clock = std::make_shared<ManualClock>(1000);
    CallServer server(nullptr, clock);
    QVERIFY(server.start(loopback()));
    QSignalSpy connected(&server, &CallServer::guestConnected);
    QSignalSpy disconnected(&server, &CallServer::guestDisconnected);
    std::vector<std::unique_ptr<Guest>> guests;
    for (int i = 0; i < 40; ++i)
        guests.push_back(std::make_unique<Guest>(server.port()));
    QTRY_COMPARE(connected.size(), 40);
    QCOMPARE(server.guestCount(), 40);
    QCOMPARE(server.admittedCount(), 0);
    QList<int> ids;
    for (const QList<QVariant>& call : std::as_const(connected))
        ids << call.first().toInt();
    for (int i = 0; i < CallServer::kMaxGuests; ++i)
        QVERIFY(server.admit(ids.at(i)));
    QVERIFY(server.admit(ids.first())); // already admitted
    QCOMPARE(server.admittedCount(), 32);
    QVERIFY(!server.admit(99));
    const auto closedWith = [&](int code, const QString& reason) {
        return std::count_if(guests.cbegin(), guests.cend(), [&](const std::unique_ptr<Guest>& guest) {
            return guest->gone && guest->closeCode == code && guest->closeReason == reason;
        });
    };

    // The 33rd is refused a place and closed, and so is a new socket.
    QVERIFY(!server.admit(ids.at(32)));
    QCOMPARE(disconnected.size(), 1);
    QCOMPARE(disconnected.first().first().toInt(), ids.at(32));
    QCOMPARE(server.guestCount(), 39);
    guests.push_back(std::make_unique<Guest>(server.port()));
    QTRY_COMPARE(closedWith(1001, QStringLiteral("busy")), 2);
    QCOMPARE(connected.size(), 40);

    clock->advance(CallServer::kJoinTimeoutMs - 1);
    server.expireUnadmitted();
    QCOMPARE(server.guestCount(), 39);
    clock->advance(1);
    server.expireUnadmitted();
    QCOMPARE(server.guestCount(), 32);
    QCOMPARE(server.admittedCount(), 32);
    QCOMPARE(disconnected.size(), 1 + 7);
    QTRY_COMPARE(closedWith(1008, QStringLiteral("join time-out")), 7);

    // Every socket still open is an admitted guest; one of them leaves.
    const auto stays = std::find_if(guests.cbegin(), guests.cend(), [](const std::unique_ptr<Guest>& guest) {
        return !guest->gone;
    });
    QVERIFY(stays != guests.cend());
    (*stays)->socket->close();
    QTRY_COMPARE(disconnected.size(), 9);
    QCOMPARE(server.guestCount(), 31);
    Guest next(server.port());
    QTRY_COMPARE(connected.size(), 41);
    QCOMPARE(connected.last().first().toInt(), 41);
    QVERIFY(server.admit(41));
    QCOMPARE(server.admittedCount(), 32);
    // The server counts the guest once it has sent its answer; the guest
    // is connected once it has read it.
    QTRY_VERIFY(next.connected);
}

namespace {

// Clients bound to 127.0.0.n (n from 2) stand for devices 10.0.0.n on the
// network; 127.0.0.1 stays this computer.
QHostAddress lanStandIn(const QTcpSocket& socket)
{
    const quint32 last = socket.peerAddress().toIPv4Address() & 0xff;
    return last >= 2 ? QHostAddress((10u << 24) | last) : socket.peerAddress();
}

} // namespace

// Sockets that have not joined are capped: at most 8 wait from one client
// network (a new one closes the network's oldest with 1008 "too many
// waiting") and 128 in all (a new one from another network closes the
// oldest of the network that has the most waiting). A new socket always
// gets in, and an admitted guest no longer counts; loopback clients are
// capped only in all.
void CallServerTest::waitingSocketsCapped()
{
    auto clock = std::make_shared<ManualClock>(1000);
    CallServer server(nullptr, clock);
    server.setPeerAddressSource(lanStandIn);
    QVERIFY(server.start(loopback()));
    QSignalSpy connected(&server, &CallServer::guestConnected);
    QSignalSpy disconnected(&server, &CallServer::guestDisconnected);
    std::vector<std::unique_ptr<BoundGuest>> guests;
    const auto open = [&](const QString& from) {
        guests.push_back(std::make_unique<BoundGuest>(server.port(), from));
        const qsizetype before = connected.size();
        clock->advance(1);
        return guests.back()->waitConnected() && QTest::qWaitFor([&] { return connected.size() > before; }, 5000);
    };
    const auto closedTooMany = [](const BoundGuest& guest) {
        return guest.gone && guest.closeCode == 1008 && guest.closeReason == QStringLiteral("too many waiting");
    };
    const QHostAddress attacker(QStringLiteral("10.0.0.2"));

    // Twelve connections of one network that ask for their sockets only
    // once all are taken: its four oldest sockets make room for its newest.
    for (int i = 0; i < 12; ++i) {
        if (i == CallServer::kConnectionBurst)
            clock->advance(CallServer::kBurstMs);
        guests.push_back(std::make_unique<BoundGuest>(server.port(), QStringLiteral("127.0.0.2"), false));
        QVERIFY(guests.back()->waitOpen());
        QTest::qWait(20);
    }
    for (const auto& guest : guests) {
        guest->upgrade();
        const qsizetype before = connected.size();
        QVERIFY(QTest::qWaitFor([&] { return connected.size() > before; }, 5000));
    }
    QCOMPARE(server.waitingFrom(attacker), CallServer::kMaxWaitingPerNetwork);
    QCOMPARE(server.guestCount(), CallServer::kMaxWaitingPerNetwork);
    QCOMPARE(disconnected.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(disconnected.at(i).first().toInt(), i + 1);
        QTRY_VERIFY(closedTooMany(*guests[i]));
    }
    QVERIFY(!guests[4]->gone);
    // With its sockets waiting it gets no new connection.
    QVERIFY(server.heldBack(attacker));
    BoundGuest refused(server.port(), QStringLiteral("127.0.0.2"));
    QVERIFY(refused.waitGone());
    QVERIFY(!refused.connected);

    // Fifteen more networks fill the whole.
    for (int n = 3; n <= 17; ++n) {
        for (int i = 0; i < CallServer::kMaxWaitingPerNetwork; ++i)
            QVERIFY(open(QStringLiteral("127.0.0.%1").arg(n)));
    }
    QCOMPARE(server.guestCount(), CallServer::kMaxWaiting);
    QCOMPARE(disconnected.size(), 4);

    // A guest from another network still gets in: of the networks with the
    // most waiting, the one whose oldest waits longest gives it up.
    QVERIFY(open(QStringLiteral("127.0.0.99")));
    QTRY_VERIFY(closedTooMany(*guests[4]));
    QCOMPARE(server.waitingFrom(attacker), CallServer::kMaxWaitingPerNetwork - 1);
    QCOMPARE(server.guestCount(), CallServer::kMaxWaiting);
    const int newcomer = connected.last().first().toInt();
    QCOMPARE(server.guestAddress(newcomer), QHostAddress(QStringLiteral("10.0.0.99")));
    QVERIFY(server.admit(newcomer));
    QCOMPARE(server.waitingFrom(QHostAddress(QStringLiteral("10.0.0.99"))), 0);

    // The attacker goes on, held back: one new connection a second, and
    // what waits stays within the whole; the admitted guest stays.
    clock->advance(CallServer::kBurstMs);
    for (int i = 0; i < 5; ++i) {
        guests.push_back(std::make_unique<BoundGuest>(server.port(), QStringLiteral("127.0.0.2")));
        QTRY_VERIFY(guests.back()->connected || guests.back()->gone);
    }
    const auto admittedOf = [&](size_t from) {
        return std::count_if(guests.cbegin() + qsizetype(from), guests.cend(),
                             [](const std::unique_ptr<BoundGuest>& guest) { return guest->connected; });
    };
    QCOMPARE(admittedOf(guests.size() - 5), 1);
    QCOMPARE(server.guestCount() - server.admittedCount(), CallServer::kMaxWaiting);
    QCOMPARE(server.waitingFrom(attacker), CallServer::kMaxWaitingPerNetwork);
    QCOMPARE(server.admittedCount(), 1);
    QVERIFY(!guests[size_t(newcomer - 1)]->gone);

    // This computer's own clients are not capped as one network: they take
    // room from the others until they have the most waiting.
    for (int i = 0; i < 12; ++i)
        QVERIFY(open(QStringLiteral("127.0.0.1")));
    QCOMPARE(server.waitingFrom(QHostAddress::LocalHost), CallServer::kMaxWaitingPerNetwork + 1);
    QCOMPARE(server.guestCount() - server.admittedCount(), CallServer::kMaxWaiting);
}

namespace {

// Clients bound to 127.0.c.h (c from 1) stand for devices
// fd12:3456:789a:XXhh::1 of one IPv6 /48, XX = c - 1: one /64 for each h,
// 256 of them in each /56 XX; 127.0.0.n stays as lanStandIn has it.
QHostAddress siteStandIn(const QTcpSocket& socket)
{
    const quint32 v4 = socket.peerAddress().toIPv4Address();
    const quint32 c = (v4 >> 8) & 0xff;
    if (c == 0)
        return lanStandIn(socket);
    return QHostAddress(QStringLiteral("fd12:3456:789a:%1::1").arg(((c - 1) << 8) | (v4 & 0xff), 0, 16));
}

QString siteClient(int c, int h)
{
    return QStringLiteral("127.0.%1.%2").arg(c).arg(h);
}

// A client bound to a loopback address of its choice that asks for a page
// on a kept-alive connection and holds it open.
struct KeptAlive {
    QTcpSocket socket;
    QByteArray received;
    bool gone = false;

    KeptAlive(quint16 port, const QString& from)
    {
        QObject::connect(&socket, &QTcpSocket::connected, [this, port] {
            socket.write("GET /index.html HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n");
        });
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { gone = true; });
        QObject::connect(&socket, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError) { gone = true; });
        socket.bind(QHostAddress(from));
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    // The page came (200), or the connection was refused or closed.
    bool waitAnswer()
    {
        return QTest::qWaitFor([this] { return gone || received.contains("\r\n\r\n"); }, 5000);
    }
    bool served() const { return received.startsWith("HTTP/1.1 200"); }
};

} // namespace

// While many /64s of one /56 keep sockets waiting, one each, their
// closed sockets coming back as soon as they may, a guest from a clean /64
// of that /48 keeps its place: of the networks holding one each, those held
// back (whose sockets were closed before) give up theirs first.
void CallServerTest::guessedSiteLeavesACleanNetworkWaiting()
{
    auto clock = std::make_shared<ManualClock>(1000);
    CallServer server(nullptr, clock);
    server.setPeerAddressSource(siteStandIn);
    QVERIFY(server.start(loopback()));
    QSignalSpy connected(&server, &CallServer::guestConnected);
    std::vector<std::pair<QString, std::unique_ptr<BoundGuest>>> attackers;
    const auto settled = [&] {
        return QTest::qWaitFor(
            [&] {
                return std::all_of(attackers.cbegin(), attackers.cend(),
                                   [](const auto& a) { return a.second->connected || a.second->gone; });
            },
            10000);
    };
    // The sockets closed for too many waiting come back, all at once.
    const auto comeBack = [&] {
        clock->advance(CallServer::kBurstMs);
        int back = 0;
        for (auto& [from, guest] : attackers) {
            if (guest->gone) {
                guest = std::make_unique<BoundGuest>(server.port(), from);
                ++back;
            }
        }
        return settled() ? back : -1;
    };

    // 250 /64s of one /56 take the 128 places in turn.
    for (int first = 1; first <= 250; first += CallServer::kMaxWaiting) {
        for (int h = first; h < first + CallServer::kMaxWaiting && h <= 250; ++h)
            attackers.emplace_back(siteClient(1, h), std::make_unique<BoundGuest>(server.port(), siteClient(1, h)));
        QVERIFY(settled());
        clock->advance(1);
    }
    QCOMPARE(server.guestCount(), CallServer::kMaxWaiting);
    QVERIFY(server.heldBack(QHostAddress(QStringLiteral("fd12:3456:789a:1::1"))));
    QVERIFY(comeBack() > 0);
    QCOMPARE(server.guestCount(), CallServer::kMaxWaiting);

    // A guest of a clean /64 of the same /56 comes, and the sockets keep
    // coming back for three seconds.
    BoundGuest guest(server.port(), siteClient(1, 251));
    QVERIFY(guest.waitConnected());
    const int id = connected.last().first().toInt();
    QCOMPARE(server.guestAddress(id), QHostAddress(QStringLiteral("fd12:3456:789a:fb::1")));
    int returned = 0;
    for (int round = 0; round < 3; ++round) {
        const int back = comeBack();
        QVERIFY(back > 0);
        returned += back;
    }
    QVERIFY2(returned >= CallServer::kMaxWaiting, qPrintable(QString::number(returned)));
    QTest::qWait(50);
    QVERIFY2(!guest.gone, qPrintable(guest.closeReason));
    QCOMPARE(server.guestCount(), CallServer::kMaxWaiting);
    QVERIFY(server.admit(id));
}

// Kept-alive connections of one IPv6 /56, one from each of many addresses
// across its /64s, fill the listener's budget; a guest from an IPv4 address
// is still served and gets its socket, every time (the site's connections
// make room, from its /64 holding most), and the site's next connections do
// not take the guest's back.
void CallServerTest::siteOfKeptConnectionsLeavesRoomForAGuest()
{
    // A budget of 128 connections.
    tolv::test::FileLimit lowered(512);
    if (!lowered.ok())
        QSKIP("the file limit cannot be lowered here");
    QCOMPARE(ApiListener::connectionBudget(), 128);
    auto clock = std::make_shared<ManualClock>(1000);
    CallServer server(nullptr, clock);
    std::vector<std::unique_ptr<KeptAlive>> site;
    // The n-th connection of the site comes from the /64 of n % 250, its
    // address n / 250 + 1 there: one connection an address.
    server.setPeerAddressSource([&site](const QTcpSocket& socket) {
        const QHostAddress standIn = siteStandIn(socket);
        if (standIn.protocol() != QAbstractSocket::IPv6Protocol)
            return standIn;
        Q_IPV6ADDR bytes = standIn.toIPv6Address();
        bytes[15] = quint8(1 + (site.size() - 1) / 250);
        return QHostAddress(bytes);
    });
    QVERIFY(server.start(loopback()));
    // Connections from new addresses of the site until one is refused.
    const auto fill = [&] {
        for (;;) {
            const qsizetype n = qsizetype(site.size());
            // Each /64 within its connections a second.
            if (n > 0 && n % 250 == 0)
                clock->advance(CallServer::kBurstMs);
            site.push_back(std::make_unique<KeptAlive>(server.port(), QStringLiteral("127.0.1.%1").arg(1 + n % 250)));
            if (!site.back()->waitAnswer())
                return false;
            if (!site.back()->served())
                return true;
        }
    };
    QVERIFY(fill());
    const auto served = [&] {
        return std::count_if(site.cbegin(), site.cend(), [](const auto& c) { return c->served() && !c->gone; });
    };
    QCOMPARE(served(), qsizetype(ApiListener::connectionBudget()));

    for (int round = 0; round < 10; ++round) {
        // Within what the guest's own address may open a second.
        clock->advance(CallServer::kBurstMs);
        KeptAlive page(server.port(), QStringLiteral("127.0.0.5"));
        QVERIFY(page.waitAnswer());
        QVERIFY2(page.served(), page.received.left(40).constData());
        BoundGuest guest(server.port(), QStringLiteral("127.0.0.5"));
        QVERIFY2(guest.waitConnected(), qPrintable(QString::number(round)));
        // The site's next connections are refused; the guest's stay.
        QVERIFY(fill());
        QVERIFY(!page.gone && !guest.gone);
    }
}

// New connections are refused as they come, before any TLS: past 16 at
// once from one client address, past 8 within a second from one network,
// and, for a minute after the server closed a socket of the network that
// had not joined (one that said nothing until its join time-out, or one
// its owner closed), past one a second. A socket that said something and
// was not admitted does not hold its network back, nor does an admitted
// guest's end; this computer's own clients are never refused so.
void CallServerTest::newConnectionsPaced()
{
    auto clock = std::make_shared<ManualClock>(1000);
    CallServer server(nullptr, clock);
    server.setPeerAddressSource(lanStandIn);
    QVERIFY(server.start(loopback()));
    QSignalSpy connected(&server, &CallServer::guestConnected);
    // Connections opened at once from an address: how many the server kept
    // once it has reset those it refused (as many as expected, or past a
    // wait of 5 s).
    const auto kept = [&](const QString& from, int count, int expected,
                          std::vector<std::unique_ptr<BoundGuest>>* into = nullptr) {
        std::vector<std::unique_ptr<BoundGuest>> opened;
        for (int i = 0; i < count; ++i) {
            opened.push_back(std::make_unique<BoundGuest>(server.port(), from, false));
            if (!opened.back()->waitOpen())
                return -1;
        }
        const auto open = [&] {
            return int(std::count_if(opened.cbegin(), opened.cend(),
                                     [](const std::unique_ptr<BoundGuest>& guest) { return !guest->gone; }));
        };
        (void)QTest::qWaitFor([&] { return open() <= expected; }, 5000);
        QTest::qWait(50);
        const int result = open();
        if (into) {
            for (auto& guest : opened)
                into->push_back(std::move(guest));
        }
        return result;
    };

    // Sixteen at once from one address, eight a second.
    std::vector<std::unique_ptr<BoundGuest>> held;
    QCOMPARE(kept(QStringLiteral("127.0.0.7"), 9, CallServer::kConnectionBurst, &held), CallServer::kConnectionBurst);
    clock->advance(CallServer::kBurstMs);
    QCOMPARE(kept(QStringLiteral("127.0.0.7"), 8, CallServer::kConnectionBurst, &held), CallServer::kConnectionBurst);
    clock->advance(CallServer::kBurstMs);
    QCOMPARE(kept(QStringLiteral("127.0.0.7"), 1, 0), 0);
    held.clear();
    QTRY_COMPARE(kept(QStringLiteral("127.0.0.7"), 1, 1), 1);
    // Loopback is not refused so.
    QCOMPARE(kept(QStringLiteral("127.0.0.1"), 20, 20), 20);

    // A socket that says nothing until its join time-out holds its network
    // back; one that said something does not.
    BoundGuest silent(server.port(), QStringLiteral("127.0.0.9"));
    BoundGuest talker(server.port(), QStringLiteral("127.0.0.10"));
    QVERIFY(silent.waitConnected() && talker.waitConnected());
    talker.join(QStringLiteral("wrong"));
    QTRY_COMPARE(server.guestCount(), 2);
    QTest::qWait(100);
    clock->advance(CallServer::kJoinTimeoutMs);
    server.expireUnadmitted();
    QVERIFY(silent.waitGone() && talker.waitGone());
    const QHostAddress silentNetwork(QStringLiteral("10.0.0.9"));
    QVERIFY(server.heldBack(silentNetwork));
    QVERIFY(!server.heldBack(QHostAddress(QStringLiteral("10.0.0.10"))));
    QCOMPARE(kept(QStringLiteral("127.0.0.9"), 2, 1), 1);
    QCOMPARE(kept(QStringLiteral("127.0.0.9"), 1, 0), 0);
    clock->advance(CallServer::kBurstMs);
    QCOMPARE(kept(QStringLiteral("127.0.0.9"), 2, 1), 1);
    QCOMPARE(kept(QStringLiteral("127.0.0.10"), 3, 3), 3);
    clock->advance(CallServer::kHeldBackMs);
    QVERIFY(!server.heldBack(silentNetwork));
    QCOMPARE(kept(QStringLiteral("127.0.0.9"), 3, 3), 3);

    // Closed by its owner before it was admitted: held back; an admitted
    // guest closed: not.
    clock->advance(CallServer::kBurstMs);
    BoundGuest blocked(server.port(), QStringLiteral("127.0.0.11"));
    BoundGuest guest(server.port(), QStringLiteral("127.0.0.12"));
    QVERIFY(blocked.waitConnected() && guest.waitConnected());
    QTRY_COMPARE(connected.size(), 4);
    const int blockedId = connected.at(2).first().toInt();
    const int guestId = connected.at(3).first().toInt();
    QCOMPARE(server.guestAddress(blockedId), QHostAddress(QStringLiteral("10.0.0.11")));
    QVERIFY(server.admit(guestId));
    server.closeGuest(blockedId);
    server.closeGuest(guestId);
    QVERIFY(server.heldBack(QHostAddress(QStringLiteral("10.0.0.11"))));
    QVERIFY(!server.heldBack(QHostAddress(QStringLiteral("10.0.0.12"))));
}

namespace {

// Clients of the network for the turns of held-back /64s: 127.0.j.h stands
// for fd9j::h (j from 5 to 9: five /64s); 127.0.0.1 stays this computer.
QHostAddress slash64StandIn(const QTcpSocket& socket)
{
    const quint32 v4 = socket.peerAddress().toIPv4Address();
    const quint32 third = (v4 >> 8) & 0xff;
    if (third >= 5 && third <= 9)
        return QHostAddress(QStringLiteral("fd9%1::%2").arg(third).arg(v4 & 0xff, 0, 16));
    return socket.peerAddress();
}

QHostAddress ofSlash64(int j, int host)
{
    return QHostAddress(QStringLiteral("fd9%1::%2").arg(j).arg(host, 0, 16));
}

} // namespace

// While a /64 is held back its one new connection a second goes round its
// addresses: an address that asks again within kQuietMs is refused as it
// comes and its wait starts again, so a knocking address stays out and a
// quiet one takes the turn; an address its owner blocked is refused without
// taking the turn. The addresses so remembered fill only their /64's part:
// a newcomer of a full part is refused while another /64's is taken, and
// when all are taken the /64 holding most makes room. A /64 not held back
// and this computer are not refused so.
void CallServerTest::heldBackSlash64TakesItsAddressesInTurn()
{
    auto clock = std::make_shared<ManualClock>(1000);
    CallServer server(nullptr, clock);
    server.setPeerAddressSource(slash64StandIn);
    QVERIFY(server.start(loopback()));
    std::vector<std::unique_ptr<BoundGuest>> opened;
    // Whether a connection from the address is kept (the server closes one
    // it refuses at once).
    const auto asks = [&](const QString& from) {
        opened.push_back(std::make_unique<BoundGuest>(server.port(), from));
        BoundGuest& guest = *opened.back();
        return guest.waitConnected() && !guest.gone;
    };

    QVERIFY(asks(QStringLiteral("127.0.5.1")) && asks(QStringLiteral("127.0.5.1")));
    server.holdBackNetworkOf(ofSlash64(5, 1));
    QVERIFY(server.heldBack(ofSlash64(5, 9)));
    QVERIFY(!server.heldBack(ofSlash64(6, 1)));
    clock->advance(CallServer::kBurstMs);

    // fd95::2 takes the turn; fd95::3 a second later, but its second ask at
    // once is refused, and so is each of its next knocks, which start its
    // wait again; fd95::4, quiet, takes the next turn.
    QVERIFY(asks(QStringLiteral("127.0.5.2")));
    clock->advance(CallServer::kBurstMs);
    QVERIFY(asks(QStringLiteral("127.0.5.3")));
    QVERIFY(!asks(QStringLiteral("127.0.5.3")));
    clock->advance(CallServer::kQuietMs * 6 / 10);
    QVERIFY(!asks(QStringLiteral("127.0.5.3")));
    clock->advance(CallServer::kQuietMs * 6 / 10);
    QVERIFY(!asks(QStringLiteral("127.0.5.3")));
    QVERIFY(asks(QStringLiteral("127.0.5.4")));

    // A blocked address is refused and leaves the turn to another.
    clock->advance(CallServer::kBurstMs);
    server.blockAddress(ofSlash64(5, 5));
    QVERIFY(!asks(QStringLiteral("127.0.5.5")));
    QVERIFY(asks(QStringLiteral("127.0.5.6")));
    clock->advance(CallServer::kHeldBackMs);
    QVERIFY(!server.heldBack(ofSlash64(5, 1)));
    QVERIFY(asks(QStringLiteral("127.0.5.5")));

    // Not held back, and this computer: kept as before.
    for (int i = 0; i < 3; ++i)
        QVERIFY(asks(QStringLiteral("127.0.6.1")) && asks(QStringLiteral("127.0.0.1")));

    // One /64's blocked addresses fill only its part (a server of its own,
    // so that nothing else is remembered).
    CallServer fresh(nullptr, clock);
    fresh.setPeerAddressSource(slash64StandIn);
    QVERIFY(fresh.start(loopback()));
    const auto asksFresh = [&](const QString& from) {
        opened.push_back(std::make_unique<BoundGuest>(fresh.port(), from));
        BoundGuest& guest = *opened.back();
        return guest.waitConnected() && !guest.gone;
    };
    for (int j = 5; j <= 9; ++j)
        fresh.holdBackNetworkOf(ofSlash64(j, 1));
    for (int i = 0; i <= CallServer::kAskingPerNetwork; ++i)
        fresh.blockAddress(ofSlash64(5, 0x1000 + i));
    QCOMPARE(fresh.askingAddresses(), CallServer::kAskingPerNetwork);
    QVERIFY(!asksFresh(QStringLiteral("127.0.5.7")));
    QVERIFY(asksFresh(QStringLiteral("127.0.6.2")));
    QCOMPARE(fresh.askingAddresses(), CallServer::kAskingPerNetwork + 1);
    // All taken: the /64 holding most makes room for another's newcomer.
    for (int j = 6; j <= 8; ++j) {
        for (int i = 0; i < CallServer::kAskingPerNetwork; ++i)
            fresh.blockAddress(ofSlash64(j, 0x1000 + i));
    }
    QCOMPARE(fresh.askingAddresses(), CallServer::kAskingAddresses);
    QVERIFY(asksFresh(QStringLiteral("127.0.9.1")));
    QCOMPARE(fresh.askingAddresses(), CallServer::kAskingAddresses);
    QVERIFY(asksFresh(QStringLiteral("127.0.0.1")));
}

// A guest's address is the one the listener took its connection with (here
// loopback clients stand in for devices on an IPv6 network), and sockets of
// one /64 wait as one network.
void CallServerTest::clientAddresses()
{
    CallServer server;
    server.setPeerAddressSource([](const QTcpSocket& socket) {
        const quint32 last = socket.peerAddress().toIPv4Address() & 0xff;
        return last >= 10 ? QHostAddress(QStringLiteral("fd12:3456:789a:1::%1").arg(last)) : socket.peerAddress();
    });
    QVERIFY(server.start(loopback()));
    QSignalSpy connected(&server, &CallServer::guestConnected);
    BoundGuest a(server.port(), QStringLiteral("127.0.0.10"));
    BoundGuest b(server.port(), QStringLiteral("127.0.0.11"));
    BoundGuest local(server.port(), QStringLiteral("127.0.0.1"));
    QTRY_COMPARE(connected.size(), 3);
    QSet<QString> addresses;
    for (int id = 1; id <= 3; ++id)
        addresses.insert(server.guestAddress(id).toString());
    QCOMPARE(addresses, (QSet<QString>{QStringLiteral("fd12:3456:789a:1::10"), QStringLiteral("fd12:3456:789a:1::11"),
                                       QStringLiteral("127.0.0.1")}));
    QCOMPARE(server.waitingFrom(QHostAddress(QStringLiteral("fd12:3456:789a:1:ffff::1"))), 2);
    QCOMPARE(server.waitingFrom(QHostAddress(QStringLiteral("fd12:3456:789a:2::10"))), 0);
    QCOMPARE(server.waitingFrom(QHostAddress(QStringLiteral("::ffff:127.0.0.1"))), 1);
}

void CallServerTest::clientNetworks_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("prefix");
    QTest::addColumn<QString>("network");
    QTest::newRow("IPv4") << "192.168.1.20" << 64 << "192.168.1.20";
    QTest::newRow("mapped IPv4") << "::ffff:192.168.1.20" << 48 << "192.168.1.20";
    QTest::newRow("/64") << "fd12:3456:789a:1:aaaa:bbbb:cccc:dddd" << 64 << "fd12:3456:789a:1::";
    QTest::newRow("/48") << "fd12:3456:789a:1:aaaa:bbbb:cccc:dddd" << 48 << "fd12:3456:789a::";
    QTest::newRow("within a byte") << "fd12:34ff::1" << 28 << "fd12:34f0::";
    QTest::newRow("/128") << "fd12::1" << 128 << "fd12::1";
    QTest::newRow("scoped") << "fe80::1%eth0" << 64 << "fe80::";
}

void CallServerTest::clientNetworks()
{
    QFETCH(QString, address);
    QFETCH(int, prefix);
    QFETCH(QString, network);
    QCOMPARE(clientNetwork(QHostAddress(address), prefix).toString(), network);
}

// Objects reach the owner; arrays and text that is not JSON are dropped; a
// message above 256 KiB ends the connection.
void CallServerTest::guestMessages()
{
    CallServer server;
    QVERIFY(server.start(loopback()));
    QSignalSpy messages(&server, &CallServer::guestMessage);
    QSignalSpy disconnected(&server, &CallServer::guestDisconnected);
    Guest guest(server.port());
    QTRY_VERIFY(guest.connected);
    guest.socket->sendTextMessage(QStringLiteral("[1,2,3]"));
    guest.socket->sendTextMessage(QStringLiteral("not json {"));
    guest.socket->sendTextMessage(QStringLiteral("\"text\""));
    guest.socket->sendTextMessage(QStringLiteral("{\"type\":\"join\",\"name\":\"민수\"}"));
    QTRY_COMPARE(messages.size(), 1);
    QCOMPARE(messages.first().at(0).toInt(), 1);
    QCOMPARE(messages.first().at(1).toJsonObject(),
             (QJsonObject{{QStringLiteral("type"), QStringLiteral("join")}, {QStringLiteral("name"), QStringLiteral("민수")}}));
    QCOMPARE(messages.size(), 1);

    const QString big = QStringLiteral("{\"x\":\"") + QString(300 * 1024, QLatin1Char('a')) + QStringLiteral("\"}");
    guest.socket->sendTextMessage(big);
    QTRY_VERIFY(guest.gone);
    QTRY_COMPARE(disconnected.size(), 1);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(server.guestCount(), 0);

    QJsonObject read;
    QVERIFY(CallServer::readGuestMessage("{\"a\":1}", &read));
    QCOMPARE(read.value(QStringLiteral("a")).toInt(), 1);
    QVERIFY(!CallServer::readGuestMessage("[]", &read));
    QVERIFY(!CallServer::readGuestMessage("", &read));
    QVERIFY(!CallServer::readGuestMessage("{\"a\":1} trailing", &read));
}

void CallServerTest::sendAndClose()
{
    CallServer server;
    QVERIFY(server.start(loopback()));
    QSignalSpy connected(&server, &CallServer::guestConnected);
    QSignalSpy disconnected(&server, &CallServer::guestDisconnected);
    Guest quiet(server.port());
    QTRY_COMPARE(connected.size(), 1);
    Guest told(server.port());
    QTRY_COMPARE(connected.size(), 2);

    server.send(2, QJsonObject{{QStringLiteral("type"), QStringLiteral("hello")}, {QStringLiteral("n"), 1}});
    server.send(42, QJsonObject{{QStringLiteral("type"), QStringLiteral("nobody")}});
    QTRY_COMPARE(told.texts.size(), 1);
    QCOMPARE(told.texts.first(), QStringLiteral("{\"n\":1,\"type\":\"hello\"}"));

    // Without a last message: the close frame alone.
    server.closeGuest(1);
    QCOMPARE(disconnected.size(), 1);
    QCOMPARE(disconnected.first().first().toInt(), 1);
    QTRY_VERIFY(quiet.gone);
    QCOMPARE(quiet.closeCode, 1000);
    QCOMPARE(quiet.closeReason, QString());
    QVERIFY(quiet.texts.isEmpty());

    // With one: it arrives before the close.
    server.closeGuest(2, QJsonObject{{QStringLiteral("type"), QStringLiteral("bye")}});
    QTRY_VERIFY(told.gone);
    QCOMPARE(told.texts.size(), 2);
    QCOMPARE(told.texts.last(), QStringLiteral("{\"type\":\"bye\"}"));
    QCOMPARE(told.closeCode, 1000);
    QCOMPARE(disconnected.size(), 2);

    server.closeGuest(2); // gone already: nothing
    QCOMPARE(disconnected.size(), 2);
    QCOMPARE(server.guestCount(), 0);
}

// stop ends every guest without guestDisconnected; ids go on after a new
// start.
void CallServerTest::stopEndsGuestsQuietly()
{
    CallServer server;
    QVERIFY(server.start(loopback()));
    QSignalSpy connected(&server, &CallServer::guestConnected);
    QSignalSpy disconnected(&server, &CallServer::guestDisconnected);
    Guest a(server.port()), b(server.port());
    QTRY_COMPARE(connected.size(), 2);
    server.stop();
    QVERIFY(!server.isListening());
    QCOMPARE(server.port(), quint16(0));
    QCOMPARE(server.guestCount(), 0);
    QTRY_VERIFY(a.gone && b.gone);
    QCoreApplication::processEvents();
    QCOMPARE(disconnected.size(), 0);
    server.stop(); // stopped: nothing

    QVERIFY(server.start(loopback()));
    Guest c(server.port());
    QTRY_COMPARE(connected.size(), 3);
    QCOMPARE(connected.last().first().toInt(), 3);
    server.start(loopback()); // a restart drops the guests as stop does
    QTRY_VERIFY(c.gone);
    QCoreApplication::processEvents();
    QCOMPARE(disconnected.size(), 0);
}

// The API's connection gate stands in front of the pages: an oversized head
// is refused, and a connection that sends no request is closed after the
// header time-out on the server's clock.
void CallServerTest::gateLimits()
{
    auto clock = std::make_shared<ManualClock>(1000);
    CallServer server(nullptr, clock);
    QVERIFY(server.start(loopback()));
    const Reply big = httpRequest(server.port(), "/", {{"X-Filler", QByteArray(40 * 1024, 'a')}});
    QCOMPARE(big.status, 431);

    QTcpSocket idle;
    bool closed = false;
    connect(&idle, &QTcpSocket::disconnected, this, [&closed] { closed = true; });
    idle.connectToHost(QHostAddress::LocalHost, server.port());
    QTRY_COMPARE(idle.state(), QAbstractSocket::ConnectedState);
    QCoreApplication::processEvents();
    QVERIFY(!closed);
    clock->advance(HttpGate::kHeaderTimeoutMs + 1);
    QTRY_VERIFY(closed);
}

void CallServerTest::stalledFontReadersHoldLittle()
{
    const QByteArray font = CallServer::page(QStringLiteral("/fonts/otf/NotoSansKR-Regular.otf"));
    QCOMPARE(font.size(), 4 * 1024 * 1024);
    // Room for three answers of a font (which waits only in the write
    // buffer's window: the font itself is not copied) and a page or two.
    constexpr qint64 kOneFont = HttpGate::kReplyWindow + 1024;
    auto clock = std::make_shared<ManualClock>();
    auto budget = std::make_shared<ReplyBudget>(3 * kOneFont + 64 * 1024);
    CallServer server(nullptr, clock, budget);
    QVERIFY(server.start(loopback()));
    const QByteArray request = "GET /fonts/otf/NotoSansKR-Regular.otf HTTP/1.1\r\nHost: 127.0.0.1:"
                               + QByteArray::number(server.port()) + "\r\n\r\n";
    std::vector<std::unique_ptr<StalledClient>> stalled;
    for (int i = 0; i < 3; ++i) {
        stalled.push_back(std::make_unique<StalledClient>(server.port()));
        QVERIFY(stalled.back()->send(request));
    }
    QTRY_VERIFY(budget->used() > 2 * HttpGate::kReplyWindow);
    QTest::qWait(200);
    QVERIFY2(budget->used() <= 3 * kOneFont, QByteArray::number(budget->used()));

    // A fourth font does not fit: 503 and closed; a page still does.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("answered .* with 503")));
    StalledClient fourth(server.port());
    QVERIFY(fourth.send(request));
    QVERIFY(fourth.waitClosed());
    QVERIFY(fourth.received.startsWith("HTTP/1.1 503"));
    const Reply page = httpRequest(server.port(), "/");
    QCOMPARE(page.status, 200);
    QVERIFY(page.body.contains("</html>"));

    // A stalled reader that takes nothing for the idle time-out is dropped
    // (once the system stops taking more of its answer) and gives back what
    // it held; one that reads a little now and then gets the font whole.
    for (int step = 0; step < 4; ++step) {
        QVERIFY(stalled[0]->readUntil(stalled[0]->received.size() + 512 * 1024));
        QTest::qWait(50);
        clock->advance(HttpGate::kIdleTimeoutMs / 2);
        QTest::qWait(1100); // a sweep of the gate
    }
    QTRY_VERIFY(stalled[1]->hungUp() && stalled[2]->hungUp());
    QVERIFY(!stalled[0]->hungUp());
    QVERIFY(stalled[0]->readUntil(stalled[0]->received.indexOf("\r\n\r\n") + 4 + font.size()));
    QVERIFY(stalled[0]->received.endsWith(font));
    QVERIFY(budget->used() <= kOneFont);
    stalled.clear();
    QTRY_COMPARE(budget->used(), qint64(0));
}

// A client frame without a mask closes the guest's WebSocket with 1002 and
// is never answered; a masked one reaches the server.
void CallServerTest::unmaskedGuestFrameCloses()
{
    CallServer server;
    QVERIFY(server.start(loopback()));
    QSignalSpy messages(&server, &CallServer::guestMessage);
    QSignalSpy gone(&server, &CallServer::guestDisconnected);
    test::RawClient client(server.port());
    client.send(test::upgradeRequest("/ws", "127.0.0.1:" + QByteArray::number(server.port())));
    QVERIFY(client.waitFor("\r\n\r\n"));
    QCOMPARE(client.status(), 101);
    client.take();
    client.send(test::maskedFrame(0x1, R"({"t":"x"})"));
    QTRY_COMPARE(messages.size(), 1);
    client.send(QByteArray("\x89\x04ping", 6));
    QVERIFY(client.waitFor(QByteArray("\x88\x10\x03\xea", 4) + "unmasked frame"));
    QVERIFY(client.waitClosed());
    QVERIFY(!client.received.contains("ping"));
    QTRY_COMPARE(gone.size(), 1);
    QCOMPARE(server.guestCount(), 0);
}

void CallServerTest::hostMustNameThisComputer_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<int>("status");
    const QByteArray upgrade = test::upgradeHeaders();
    // A page of another site whose name points at this computer's address
    // sends that name, whatever its Origin says.
    QTest::newRow("page by another name") << QByteArray("/") << QByteArray("evil.example:%1") << QByteArray() << 403;
    QTest::newRow("font by another name, its own origin")
        << QByteArray("/fonts/otf/NotoSansKR-Bold.otf") << QByteArray("evil.example:%1")
        << QByteArray("Origin: http://evil.example:%1\r\n") << 403;
    QTest::newRow("no such page by another name") << QByteArray("/nothing") << QByteArray("evil.example") << QByteArray()
                                                  << 403;
    QTest::newRow("socket by another name") << QByteArray("/ws") << QByteArray("evil.example:%1")
                                            << upgrade + "Origin: http://evil.example:%1\r\n" << 403;
    QTest::newRow("socket from another site") << QByteArray("/ws") << QByteArray("127.0.0.1:%1")
                                              << upgrade + "Origin: http://evil.example\r\n" << 403;
    // This computer's names pass, without an Origin too.
    QTest::newRow("page by address") << QByteArray("/") << QByteArray("127.0.0.1:%1") << QByteArray() << 200;
    QTest::newRow("page by localhost") << QByteArray("/cam") << QByteArray("localhost:%1") << QByteArray() << 200;
    QTest::newRow("socket by address") << QByteArray("/ws") << QByteArray("127.0.0.1:%1") << upgrade << 101;
    // A socket without an Origin is no browser's (a browser sends one with
    // every WebSocket): another copy's, by a name its network gives this
    // computer. A page by that name is still refused.
    QTest::newRow("another program's socket by another name")
        << QByteArray("/ws") << QByteArray("studio-b.test:%1") << upgrade << 101;
    QTest::newRow("page by that name") << QByteArray("/") << QByteArray("studio-b.test:%1") << QByteArray() << 403;
}

void CallServerTest::hostMustNameThisComputer()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, host);
    QFETCH(QByteArray, extra);
    QFETCH(int, status);
    CallServer server;
    QVERIFY(server.start(loopback()));
    QSignalSpy connected(&server, &CallServer::guestConnected);
    const QByteArray port = QByteArray::number(server.port());
    test::RawClient client(server.port());
    client.send("GET " + path + " HTTP/1.1\r\nHost: " + QByteArray(host).replace("%1", port) + "\r\n"
                + QByteArray(extra).replace("%1", port) + "\r\n");
    QVERIFY(QTest::qWaitFor([&] { return client.received.contains("\r\n\r\n"); }, 5000));
    QCOMPARE(client.status(), status);
    if (status == 403) {
        QVERIFY(client.waitFor("Cross-site requests are not allowed."));
        QVERIFY(client.waitClosed());
    }
    QCoreApplication::processEvents();
    QCOMPARE(connected.size(), status == 101 ? 1 : 0);
}

void CallServerTest::lanAddressChoice_data()
{
    QTest::addColumn<QList<LanInterface>>("interfaces");
    QTest::addColumn<QString>("address");
    const auto iface = [](bool up, bool loopback, bool ethernet, QStringList addresses) {
        LanInterface i;
        i.upAndRunning = up;
        i.loopback = loopback;
        i.ethernetOrWifi = ethernet;
        for (const QString& a : addresses)
            i.addresses.append(QHostAddress(a));
        return i;
    };
    QTest::newRow("only a virtual interface") << QList<LanInterface>{iface(true, false, false, {"10.8.0.2"})}
                                              << QStringLiteral("10.8.0.2");
    QTest::newRow("ethernet wins over an earlier virtual one")
        << QList<LanInterface>{iface(true, false, false, {"10.8.0.2"}), iface(true, false, true, {"192.168.1.20"})}
        << QStringLiteral("192.168.1.20");
    QTest::newRow("the first fallback stays")
        << QList<LanInterface>{iface(true, false, false, {"10.8.0.2"}), iface(true, false, false, {"172.16.0.3"})}
        << QStringLiteral("10.8.0.2");
    QTest::newRow("public, link-local and IPv6 addresses are skipped")
        << QList<LanInterface>{iface(true, false, true, {"8.8.8.8", "169.254.1.2", "fd00::1", "192.168.0.7"})}
        << QStringLiteral("192.168.0.7");
    QTest::newRow("down and loopback interfaces are skipped")
        << QList<LanInterface>{iface(false, false, true, {"192.168.1.2"}), iface(true, true, false, {"127.0.0.1"}),
                               iface(true, false, true, {"10.0.0.9"})}
        << QStringLiteral("10.0.0.9");
    QTest::newRow("none") << QList<LanInterface>{iface(true, false, true, {"8.8.4.4"})} << QString();
    QTest::newRow("no interfaces") << QList<LanInterface>{} << QString();
}

void CallServerTest::lanAddressChoice()
{
    QFETCH(QList<LanInterface>, interfaces);
    QFETCH(QString, address);
    QCOMPARE(CallServer::lanAddressOf(interfaces), address);
    // The machine's own answer is one of its private addresses, or none.
    const QString own = CallServer::lanAddress();
    QVERIFY(own.isEmpty() || isPrivateUseIPv4(QHostAddress(own)));
}

QTEST_GUILESS_MAIN(CallServerTest)
#include "tst_callserver.moc"
