// A stream input's SRT passphrase and the password of its camera address
// reach only the server they were stored for, whoever opens a file and
// after whatever, with the application's areas and its stream sources
// connecting for real: the operator's show gives an SRT input its
// passphrase and a camera its password at the operator's servers; a caller
// on the network then aims both at servers of its own (the SRT input with a
// passphrase of its own) and saves a file of its own while that production
// is also the autosave's. That file, opened by the caller after NewPreset
// or a restart, as the last preset, by the operator, or as the autosave,
// brings neither secret to the caller's servers (an SRT listener that
// takes only the operator's passphrase, an RTSP server that asks for a
// login and notes the one it gets); the operator's show opened after all
// that still brings both to the operator's. A data source's key (sent
// nowhere) stays out of such a file's source the same way.
#include "api/callpacer.h"
#include "app/areas.h"
#include "app/sourcekinds.h"
#include "audio/tests/fakeoutputs.h"
#include "datasources/datasourcesarea.h"
#include "engine/engine.h"
#include "audio/audioengine.h"
#include "media/inputsourcemanager.h"
#include "platform/files.h"
#include "platform/net/tests/httppeer.h"
#include "platform/net/thiscomputer.h"
#include "render/mediacache.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>
#include <QUuid>

extern "C" {
#include <libavformat/avio.h>
}

#include <atomic>
#include <memory>
#include <thread>

using namespace tolv;

namespace {

const QSize kOutput(64, 36);

Settings outputSettings()
{
    Settings settings;
    settings.display.outputSize = kOutput;
    return settings;
}

// An SRT listener that takes a connection only with its passphrase: a
// connection it takes is one that brought it.
class SrtListener {
public:
    SrtListener(const QHostAddress& address, quint16 port, const QString& passphrase)
    {
        const QByteArray url = QStringLiteral("srt://%1:%2?mode=listener&passphrase=%3&listen_timeout=60000000")
                                   .arg(address.toString())
                                   .arg(port)
                                   .arg(passphrase)
                                   .toUtf8();
        thread_ = std::thread([this, url] {
            AVIOInterruptCB interrupt{&SrtListener::stopped, this};
            AVIOContext* context = nullptr;
            if (avio_open2(&context, url.constData(), AVIO_FLAG_WRITE, &interrupt, nullptr) >= 0) {
                taken_ = true;
                avio_closep(&context);
            }
        });
    }
    ~SrtListener()
    {
        stop_ = true;
        thread_.join();
    }
    bool taken() const { return taken_; }

private:
    static int stopped(void* self) { return static_cast<SrtListener*>(self)->stop_.load() ? 1 : 0; }
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> taken_{false};
};

// An RTSP server that asks for a login and keeps every request head it gets.
struct RtspLogin {
    QTcpServer server;
    QList<QByteArray> heads;

    explicit RtspLogin(const QHostAddress& address)
    {
        server.listen(address, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    qsizetype end = 0;
                    while ((end = buffer->indexOf("\r\n\r\n")) >= 0) {
                        const QByteArray head = buffer->left(end);
                        buffer->remove(0, end + 4);
                        heads.append(head);
                        QByteArray sequence = "1";
                        for (const QByteArray& line : head.split('\n')) {
                            if (line.trimmed().toLower().startsWith("cseq:"))
                                sequence = line.mid(line.indexOf(':') + 1).trimmed();
                        }
                        socket->write("RTSP/1.0 401 Unauthorized\r\nCSeq: " + sequence
                                      + "\r\nWWW-Authenticate: Basic realm=\"cam\"\r\n\r\n");
                    }
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return server.serverPort(); }
    // The logins it was given, decoded.
    QStringList logins() const
    {
        QStringList out;
        for (const QByteArray& head : heads) {
            for (const QByteArray& line : head.split('\n')) {
                const QByteArray text = line.trimmed();
                if (text.toLower().startsWith("authorization: basic "))
                    out << QString::fromLatin1(QByteArray::fromBase64(text.mid(21)));
            }
        }
        return out;
    }
};

quint16 freeUdpPort(const QHostAddress& address)
{
    QUdpSocket probe;
    probe.bind(address, 0);
    return probe.localPort();
}

// The program's engine with its areas and its stream sources.
struct Desk {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Engine engine{clock, outputSettings()};
    MediaCache cache{engine, kOutput};
    media::AudioEngine audio{std::make_shared<test::FakeOutputs>(), {}};
    media::InputSourceManager sources{engine, cache, audio, nullptr, outputSettings()};

    Desk() { cache.sync(); }
    ~Desk()
    {
        engine.newProduction();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FunctionResult call(const QString& function, const QString& input, const QString& value, bool network)
    {
        FunctionCall c;
        c.function = function;
        c.input = input;
        c.value = value;
        c.untrustedPeer = network;
        c.peer = network ? QStringLiteral("192.0.2.50") : QString();
        return engine.dispatch(c);
    }
    QString add(const QString& value)
    {
        if (!call(QStringLiteral("AddInput"), {}, value, false).ok)
            return QString();
        return engine.lastAddedKey().toString(QUuid::WithoutBraces);
    }
    const DataSource* source(const QString& name)
    {
        for (const DataSource& s : engine.area<datasources::DataSourcesArea>()->sources().sources) {
            if (s.name == name)
                return &s;
        }
        return nullptr;
    }
};

} // namespace

class InputSecretsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void callersFilesSendNoInputSecret_data();
    void callersFilesSendNoInputSecret();
};

void InputSecretsTest::initTestCase()
{
    QVERIFY(QDir().mkpath(platform::files::documentsFolder()));
    QVERIFY(QDir().mkpath(QFileInfo(Engine::lastPresetPath()).path()));
    app::installStandardAreas();
    QVERIFY(app::installStandardSourceKinds().isEmpty());
}

void InputSecretsTest::callersFilesSendNoInputSecret_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("ours"); // the operator's servers get the secrets, else no server does
    QTest::newRow("the caller's, after NewPreset") << "caller new" << false;
    QTest::newRow("the caller's, after a restart") << "caller restart" << false;
    QTest::newRow("the caller's autosave, as its last preset") << "caller last" << false;
    QTest::newRow("the caller's, opened by the operator") << "operator" << false;
    QTest::newRow("the caller's autosave, by the operator") << "operator last" << false;
    QTest::newRow("the operator's show, after a restart") << "show" << true;
}

void InputSecretsTest::callersFilesSendNoInputSecret()
{
    QFETCH(QString, road);
    QFETCH(bool, ours);
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    const platform::net::OwnAddressesForTests otherComputer({});
    const QString stem = QUuid::createUuid().toString(QUuid::Id128);
    const QString show = stem + QStringLiteral("-show.zevo");
    const QString evil = stem + QStringLiteral("-evil.zevo");
    const QString phrase = QStringLiteral("opphrase") + stem.left(8);
    const QString password = QStringLiteral("campass") + stem.left(8);
    const quint16 ourSrt = freeUdpPort(lan);
    const quint16 theirSrt = freeUdpPort(lan);
    RtspLogin ourCamera(lan);
    RtspLogin theirCamera(lan);
    test::HttpPeer ourSheet;
    test::HttpPeer theirSheet;

    // The operator's show: an SRT input with its passphrase, a camera with
    // its password, a data source with its key, at the operator's servers.
    auto desk = std::make_unique<Desk>();
    const QString srt = desk->add(QStringLiteral("Stream|srt://%1:%2").arg(lan.toString()).arg(ourSrt));
    const QString camera = desk->add(QStringLiteral("Stream|rtsp://camuser:%1@%2:%3/live")
                                         .arg(password, lan.toString())
                                         .arg(ourCamera.port()));
    QVERIFY(!srt.isEmpty() && !camera.isEmpty());
    QVERIFY(desk->call("SetStreamProperty", srt, "Passphrase," + phrase, false).ok);
    const QString ourSheetUrl = QStringLiteral("http://%1:%2/sheet.csv").arg(lan.toString()).arg(ourSheet.serverPort());
    const QString theirSheetUrl = QStringLiteral("http://%1:%2/sheet.csv").arg(lan.toString()).arg(theirSheet.serverPort());
    QVERIFY(desk->call("DataSourceAdd", {}, "JSON|Sheet|" + theirSheetUrl, true).ok);
    QVERIFY(desk->call("DataSourceSet", {}, "Sheet|Url|" + ourSheetUrl, false).ok);
    QVERIFY(desk->call("DataSourceSet", {}, "Sheet|ApiKey|opkey-" + stem, false).ok);
    QVERIFY(desk->call("SavePreset", {}, show, false).ok);

    // The caller: a passphrase of its own, its own SRT server and camera, its own file.
    QVERIFY(desk->call("SetStreamProperty", srt, "Passphrase,callerphrase01", true).ok);
    QVERIFY(desk->call("SetStreamProperty", srt, "Port," + QString::number(theirSrt), true).ok);
    QVERIFY(desk->call("SetStreamProperty", camera,
                       QStringLiteral("Url,rtsp://camuser@%1:%2/live").arg(lan.toString()).arg(theirCamera.port()), true)
                .ok);
    // The data source's address it moves not while the operator's key is
    // there; a key of its own it may give, for the run only.
    QCOMPARE(desk->call("DataSourceSet", {}, "Sheet|Url|" + theirSheetUrl, true).message, secretDestinationMessage());
    QVERIFY(desk->call("DataSourceSet", {}, "Sheet|ApiKey|", true).ok);
    QVERIFY(desk->call("SavePreset", {}, evil, true).ok);
    QString error;
    QVERIFY2(desk->engine.writeLastPreset(&error), qPrintable(error));

    const bool network = road.startsWith(QLatin1String("caller"));
    if (road == QLatin1String("caller new")) {
        QVERIFY(desk->call("NewPreset", {}, {}, true).ok);
        desk->clock->advance(CallPacer::kSpacingMs); // the caller's next heavy call
    } else
        desk = std::make_unique<Desk>();
    ourCamera.heads.clear();
    theirCamera.heads.clear();
    const FunctionResult opened = road.endsWith(QLatin1String("last"))
        ? desk->call("LastPreset", {}, {}, network)
        : desk->call("OpenPreset", {}, ours ? show : evil, network);
    QVERIFY2(opened.ok, qPrintable(opened.message));

    // Both SRT servers wait; the inputs connect, until each was taken or
    // turned away once.
    SrtListener ourServer(lan, ourSrt, phrase);
    SrtListener theirServer(lan, theirSrt, phrase);
    const QString login = QStringLiteral("camuser:") + password;
    const auto failed = [&](const QString& key) {
        const InputItem* item = desk->engine.input(QUuid::fromString(key));
        return item && !item->mediaError.isEmpty();
    };
    if (ours) {
        QTRY_VERIFY_WITH_TIMEOUT(ourServer.taken(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(ourCamera.logins().contains(login), 20000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(failed(srt) && failed(camera), 20000);
        QVERIFY(!theirCamera.heads.isEmpty());
    }
    QVERIFY(!theirServer.taken());
    QVERIFY2(!theirCamera.logins().contains(login), qPrintable(theirCamera.logins().join(u' ')));
    const DataSource* sheet = desk->source(QStringLiteral("Sheet"));
    QVERIFY(sheet);
    QCOMPARE(sheet->apiKey, ours ? QStringLiteral("opkey-") + stem : QString());
}

QTEST_MAIN(InputSecretsTest)
#include "tst_inputsecrets.moc"
