// The call session on a web host without a web engine (the test plays the
// page): the host page protocol both ways, the configuration, the states
// and texts, one report per pass, guests and their status, the settings'
// changes, time stamps, the session's end, and the return feeds with a real
// return-video hub and audio engine.
#include "call/area/callchoices.h"
#include "call/callhostprotocol.h"
#include "call/callmedia.h"
#include "call/callreturn.h"
#include "call/candidatefilter.h"
#include "call/callserver.h"
#include "call/remotelink.h"
#include "call/tests/callstudio.h"
#include "call/tests/fakewebhost.h"
#include "call/tests/othercomputer.h"
#include "engine/model/outputstate.h"
#include "platform/net/hostlookup.h"
#include "platform/net/outsidefetch.h"
#include "platform/net/tests/httppeer.h"
#include "platform/net/thiscomputer.h"
#include "platform/tls.h"
#include "call/area/callpreset.h"
#include "engine/preset/presetsecrets.h"
#include "platform/files.h"
#include "platform/secrets.h"

#include <QDateTime>
#include <QFile>
#include <QResource>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <QtWebSockets/QWebSocket>
#include <QtWebSockets/QWebSocketServer>

#include <cmath>
#include <cstring>
#include <chrono>
#include <thread>

using namespace tolv;
using namespace tolv::call;
using tolv::test::FakeWebHost;

namespace {

const QSize kOutputSize = test::CallStudio::outputSize();

QStringList g_log;

void captureLog(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtInfoMsg || type == QtWarningMsg)
        g_log << text;
}

// Log lines written while it lives.
struct LogCapture {
    QtMessageHandler previous;
    LogCapture()
    {
        g_log.clear();
        previous = qInstallMessageHandler(captureLog);
    }
    ~LogCapture() { qInstallMessageHandler(previous); }
};

QString compact(const QJsonObject& object)
{
    return messageText(object);
}

QJsonObject json(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

quint32 word(const uchar* at, int index)
{
    return qFromLittleEndian<quint32>(at + 4 * index);
}

const QJsonArray kIce = QJsonDocument::fromJson(
                            R"([{"urls":["stun:stun.example.org:3478"]},)"
                            R"({"urls":["turn:turn.example.org:3478","turns:turn.example.org:5349"],"username":"u","credential":"c"}])")
                            .array();

// The studio and the session under test on a fake web host.
struct Rig : test::CallStudio {
    QPointer<FakeWebHost> host;
    bool noHost = false;
    QUuid key;
    std::unique_ptr<CallSession> session;
    QStringList toGuest; // "id message"
    QStringList dropped; // "id message"
    int reports = 0;

    Rig()
    {
        context.iceServers = kIce;
        context.makeWebHost = [this](QObject* parent) -> platform::WebHost* {
            if (noHost)
                return nullptr;
            host = new FakeWebHost(parent);
            return host.data();
        };
    }
    ~Rig() { session.reset(); }

    // A session for a new input (AddInput value); null when AddInput refused.
    CallSession* open(const QString& value)
    {
        QString message;
        key = desk.add(value, &message);
        if (key.isNull()) {
            qWarning("AddInput refused %s: %s", qPrintable(value), qPrintable(message));
            return nullptr;
        }
        session = std::make_unique<CallSession>(desk.of(key), context);
        QObject::connect(session.get(), &CallSession::sendToGuest, [this](int guest, const QJsonObject& m) {
            toGuest << QString::number(guest) + QLatin1Char(' ') + compact(m);
        });
        QObject::connect(session.get(), &CallSession::dropGuest, [this](int guest, const QJsonObject& m) {
            dropped << QString::number(guest) + QLatin1Char(' ') + compact(m);
        });
        QObject::connect(session.get(), &CallSession::runtimeChanged, [this](const QUuid&) { ++reports; });
        return session.get();
    }
    // Changes the input's call settings in the engine and applies them.
    void change(const std::function<void(CallSettings&)>& edit)
    {
        edit(desk.engine.mutableInput(key)->call);
        session->apply(desk.of(key));
    }
    void pass() { QCoreApplication::processEvents(); }

    // Runs one step of a script: "ready", "join <id> <name>", "leave <id>",
    // "page <text>", "status <json>", "fail <text>", "load 0|1", "hangup",
    // "reconnect".
    void step(const QString& line)
    {
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        const QString verb = blank < 0 ? line : line.left(blank);
        const QString rest = blank < 0 ? QString() : line.mid(blank + 1);
        if (verb == QLatin1String("ready")) {
            host->ready();
        } else if (verb == QLatin1String("join")) {
            const qsizetype space = rest.indexOf(QLatin1Char(' '));
            session->guestJoined(rest.left(space).toInt(), rest.mid(space + 1));
        } else if (verb == QLatin1String("leave")) {
            session->guestLeft(rest.toInt());
        } else if (verb == QLatin1String("page")) {
            host->page(rest);
        } else if (verb == QLatin1String("status")) {
            session->guestStatus(json(rest));
        } else if (verb == QLatin1String("fail")) {
            host->fail(rest);
        } else if (verb == QLatin1String("load")) {
            host->loaded(rest == QLatin1String("1"));
        } else if (verb == QLatin1String("hangup")) {
            session->hangUp();
        } else if (verb == QLatin1String("reconnect")) {
            session->reconnect();
        } else {
            qWarning("unknown step %s", qPrintable(line));
        }
    }
    void run(const QString& script)
    {
        for (const QString& line : script.split(QLatin1String("; "), Qt::SkipEmptyParts))
            step(line);
    }

    // "<state>|<status text>|<peer>|<quality>" of the session's runtime.
    QString runtime() const
    {
        const CallRuntime& r = session->runtime();
        return stateName(r.state) + QLatin1Char('|') + r.statusText + QLatin1Char('|') + r.guest + QLatin1Char('|')
               + (r.quality == CallQuality::Unrated ? QStringLiteral("-") : qualityName(r.quality));
    }
    qint64 ringWritten()
    {
        for (const audio::AudioMixer::SourceStats& source : audio.mixer().sourceStats()) {
            if (source.key == key)
                return source.ring.written;
        }
        return -1;
    }
};

// The other system's guest server on loopback for Connect mode: it keeps
// every text its guests send and sends what the test says to the newest
// guest.
struct OtherSystem {
    QWebSocketServer server{QStringLiteral("other"), QWebSocketServer::NonSecureMode};
    std::vector<std::unique_ptr<QWebSocket>> guests;
    QStringList received;

    OtherSystem()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QWebSocketServer::newConnection, [this] {
            while (QWebSocket* guest = server.nextPendingConnection()) {
                guest->setParent(nullptr);
                guests.emplace_back(guest);
                QObject::connect(guest, &QWebSocket::textMessageReceived, [this](const QString& text) { received << text; });
            }
        });
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }
    void send(const QString& text) { guests.back()->sendTextMessage(text); }
    bool newestOpen() const { return !guests.empty() && guests.back()->state() == QAbstractSocket::ConnectedState; }
};

// The states a session reported, one "<state>|<text>" a report.
QStringList* recordStates(CallSession* session)
{
    auto* states = new QStringList;
    QObject::connect(session, &CallSession::runtimeChanged, session, [session, states](const QUuid&) {
        *states << stateName(session->runtime().state) + QLatin1Char('|') + session->runtime().statusText;
    });
    QObject::connect(session, &QObject::destroyed, [states] { delete states; });
    return states;
}

} // namespace

class CallSessionTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::test::installCallsArea(); }

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("ZEVO")); }

    void readingPageMessages_data();
    void readingPageMessages();
    void pageMessages_data();
    void pageMessages();
    void guestSoundDelay_data();
    void guestSoundDelay();
    void replacedPictures();
    void picturesNotShown();
    void lossesOnTheWay();
    void nativeMessages();
    void guestCandidates_data();
    void guestCandidates();
    void candidatesOfAGuestHere();
    void configuration_data();
    void configuration();
    void states_data();
    void states();
    void startingThePage();
    void oneReportPerPass();
    void joinCodeAndLink();
    void timeStamps();
    void settingsChanges();
    void endingTheSession();
    void hostPageResources();
    void returnFeeds_data();
    void returnFeeds();
    void returnFeedChanges();
    void returnSoundFollowsTheMix();
    void pictureInPicture();
    void audioTargetWrite_data();
    void audioTargetWrite();
    void teardownWaitsForWrite();
    void returnCyclesUnderTheTap();
    void connectMode();
    void otherSystemsOwnCertificate_data();
    void otherSystemsOwnCertificate();
    void heldConnectReachesNothingHere_data();
    void heldConnectReachesNothingHere();
    void heldConnectSignalling();
    void callersMoveNoPassword();
    void callersFilesSendNoPassword_data();
    void callersFilesSendNoPassword();
    void connectEnds_data();
    void connectEnds();
    void connectTargets();
};

void CallSessionTest::readingPageMessages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expect"); // kind|frames|state|text|body

    const float samples[] = {0.5f, -0.5f, 0.25f, 0.0f};
    const QString pcm = QLatin1Char('A') + QString::fromLatin1(encodePcm16(samples, 2));
    const QString longText(2600, QLatin1Char('x'));
    QTest::newRow("sound") << pcm << "Pcm|2|||";
    QTest::newRow("sound not base64") << "A%%%%" << "Ignored|0|||";
    QTest::newRow("sound of 6 bytes") << "AAAAAAAAA" << "Ignored|0|||";
    QTest::newRow("sound without frames") << "A" << "Ignored|0|||";
    QTest::newRow("sound with a wide letter") << QStringLiteral("AAAA가AAA") << "Ignored|0|||";
    QTest::newRow("ready") << R"({"t":"ready"})" << "Ready|0|||";
    QTest::newRow("signal") << R"({"t":"signal","data":{"t":"ice","sid":2}})" << R"(Signal|0|||{"sid":2,"t":"ice"})";
    QTest::newRow("signal without an object") << R"({"t":"signal","data":"x"})" << "Ignored|0|||";
    QTest::newRow("signal without data") << R"({"t":"signal"})" << "Ignored|0|||";
    QTest::newRow("connecting") << R"({"t":"state","state":"connecting","message":""})" << "State|0|connecting||";
    QTest::newRow("connected") << R"({"t":"state","state":"connected"})" << "State|0|connected||";
    QTest::newRow("failed") << R"({"t":"state","state":"failed","message":"UDP"})" << "State|0|failed|UDP|";
    QTest::newRow("disconnected") << R"({"t":"state","state":"disconnected"})" << "State|0|disconnected||";
    QTest::newRow("another state") << R"({"t":"state","state":"closed"})" << "Ignored|0|||";
    QTest::newRow("stats") << R"({"t":"stats","rttMs":5})" << R"(Stats|0|||{"rttMs":5,"t":"stats"})";
    QTest::newRow("error cut to 500") << QStringLiteral(R"({"t":"error","text":"%1"})").arg(longText)
                                      << QStringLiteral("Error|0||%1|").arg(longText.left(500));
    QTest::newRow("log cut to 2000") << QStringLiteral(R"({"t":"log","text":"%1"})").arg(longText)
                                     << QStringLiteral("Log|0||%1|").arg(longText.left(2000));
    QTest::newRow("unknown kind") << R"({"t":"video"})" << "Ignored|0|||";
    QTest::newRow("no kind") << R"({"state":"connected"})" << "Ignored|0|||";
    QTest::newRow("kind not a text") << R"({"t":1})" << "Ignored|0|||";
    QTest::newRow("array") << R"([{"t":"ready"}])" << "Ignored|0|||";
    QTest::newRow("not JSON") << "ready" << "Ignored|0|||";
    QTest::newRow("empty") << "" << "Ignored|0|||";
}

void CallSessionTest::readingPageMessages()
{
    QFETCH(QString, text);
    QFETCH(QString, expect);
    static const char* const kinds[] = {"Ignored", "Pcm", "Ready", "Signal", "State", "Stats", "Error", "Log"};
    std::vector<float> pcm{9.0f};
    const PageMessage m = readPageMessage(text, pcm);
    const QString got = QLatin1String(kinds[int(m.kind)]) + QLatin1Char('|') + QString::number(m.frames)
                        + QLatin1Char('|') + m.state + QLatin1Char('|') + m.text + QLatin1Char('|')
                        + (m.body.isEmpty() ? QString() : compact(m.body));
    QCOMPARE(got, expect);
    QCOMPARE(pcm.size(), std::size_t(2 * m.frames));
}

void CallSessionTest::pageMessages_data()
{
    QTest::addColumn<QString>("input");  // AddInput value
    QTest::addColumn<QString>("before"); // script before the page's message
    QTest::addColumn<QString>("text");   // what the page posts
    QTest::addColumn<QString>("expect"); // runtime; frames ring; guest messages; log lines

    const QString call = QStringLiteral("VideoCall|Password=abcd1234");
    const QString debug = QStringLiteral("VideoCall|Password=abcd1234|DebugLogging=True");
    const QString camera = QStringLiteral("RemoteCamera");
    const float samples[960 * 2] = {};
    const QString pcm = QLatin1Char('A') + QString::fromLatin1(encodePcm16(samples, 960));
    const QString stats = QStringLiteral(
        R"({"t":"stats","video":{"w":1280,"h":720,"fps":30,"kbps":1800,"jitterMs":20,"frames":30,"lossPct":1.5,)"
        R"("freezes":2,"dropped":3},"audio":{"rate":48000,"kbps":64,"jitterMs":10},"rttMs":42,"route":"host"})");
    const QString connected = QStringLiteral(R"(join 5 Ana; page {"t":"state","state":"connected"})");

    QTest::newRow("sound into the ring") << call << "" << pcm << "Waiting|||-; 960 960";
    QTest::newRow("sound not base64") << call << "" << "A@@@@" << "Waiting|||-; 0 0";
    QTest::newRow("sound of 6 bytes") << call << "" << "AAAAAAAAA" << "Waiting|||-; 0 0";
    QTest::newRow("signal to the guest")
        << call << "join 5 Ana" << R"({"t":"signal","data":{"t":"sdp","sid":1}})"
        << R"(Connecting||Ana|Red; 0 0; 5 {"sid":1,"t":"sdp"})";
    QTest::newRow("signal without a guest") << call << "" << R"({"t":"signal","data":{"t":"sdp"}})"
                                            << "Waiting|||-; 0 0";
    QTest::newRow("connected") << call << "join 5 Ana" << R"({"t":"state","state":"connected","message":"x"})"
                               << "Connected||Ana|Red; 0 0";
    QTest::newRow("connecting") << call << connected << R"({"t":"state","state":"connecting"})"
                                << "Connecting||Ana|Red; 0 0";
    QTest::newRow("failed with a guest")
        << call << connected << R"({"t":"state","state":"failed","message":"UDP blocked"})"
        << "Disconnected|UDP blocked|Ana|Red; 0 0";
    QTest::newRow("disconnected without a guest")
        << call << "" << R"({"t":"state","state":"disconnected","message":"gone"})" << "Waiting|gone||-; 0 0";
    QTest::newRow("another state") << call << "join 5 Ana" << R"({"t":"state","state":"new"})"
                                   << "Connecting||Ana|Red; 0 0";
    QTest::newRow("stats while connected") << call << connected << stats
                                           << "Connected||Ana|Green; 0 0";
    QTest::newRow("stats before connected") << call << "join 5 Ana" << stats << "Connecting||Ana|Red; 0 0";
    QTest::newRow("stats of a remote input logged")
        << camera << connected << stats
        << QStringLiteral("Connected||Ana|Green; 0 0; Remote %1: 1280x720 1800 kbps 30fps 20 ms | loss 1.5% freezes 2 "
                          "dropped 3 | route host rtt 42 ms | page 0.0 fps")
               .arg(remoteBaseTitle(QStringLiteral("Camera")));
    QTest::newRow("error logged") << call << "" << R"({"t":"error","text":"boom"})"
                                  << "Waiting|||-; 0 0; Call %1 page error: boom";
    QTest::newRow("log without debug logging") << call << "" << R"({"t":"log","text":"hello"})"
                                               << "Waiting|||-; 0 0";
    QTest::newRow("log with debug logging") << debug << "" << R"({"t":"log","text":"hello"})"
                                            << "Waiting|||-; 0 0; Call %1: hello";
    QTest::newRow("unknown kind") << call << "join 5 Ana" << R"({"t":"guest","name":"Bo"})"
                                  << "Connecting||Ana|Red; 0 0";
    QTest::newRow("not an object") << call << "join 5 Ana" << R"(["t","state"])" << "Connecting||Ana|Red; 0 0";
}

void CallSessionTest::pageMessages()
{
    QFETCH(QString, input);
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(QString, expect);
    Rig rig;
    QVERIFY(rig.open(input));
    rig.step(QStringLiteral("ready"));
    rig.run(before);
    rig.toGuest.clear();
    const qint64 written = rig.ringWritten();
    QStringList got;
    {
        LogCapture log;
        rig.host->page(text);
        got << rig.runtime()
            << QStringLiteral("%1 %2").arg(rig.session->framesReceived()).arg(rig.ringWritten() - written);
        got << rig.toGuest << g_log;
    }
    if (expect.contains(QLatin1String("%1")))
        expect = expect.arg(rig.key.toString(QUuid::WithoutBraces));
    QCOMPARE(got.join(QLatin1String("; ")), expect);
}

void CallSessionTest::guestSoundDelay_data()
{
    QTest::addColumn<int>("stallMs"); // the page's sound held back, then sent at once
    QTest::addColumn<QString>("expect"); // ms of sound waiting: at the start, most while steady, most after the stall

    QTest::newRow("steady") << 0 << "30; 30; 30";
    QTest::newRow("stall within the ring") << 20 << "30; 30; 30";
    QTest::newRow("stall past the ring") << 60 << "30; 30; 30";
    QTest::newRow("long stall") << 300 << "30; 30; 30";
}

void CallSessionTest::guestSoundDelay()
{
    // The guest's sound waits in its mixer ring only about 30 ms, so that
    // it goes on air close behind its picture (lip sync), also after the
    // page stalled and sent what it held at once: the page's 10 ms
    // messages against the mixer's 10 ms reads.
    QFETCH(int, stallMs);
    QFETCH(QString, expect);
    Rig rig;
    QVERIFY(rig.open(QStringLiteral("VideoCall")));
    rig.step(QStringLiteral("ready"));
    const std::shared_ptr<audio::AudioRing> ring = rig.audio.mixer().addSource(rig.key, QStringLiteral("reader"));
    QVERIFY(ring);
    const std::vector<float> tone(480 * 2, 0.25f);
    const QString message = QLatin1Char('A') + QString::fromLatin1(encodePcm16(tone.data(), 480));
    const auto send = [&](int messages) {
        for (int m = 0; m < messages; ++m)
            rig.host->page(message);
    };
    std::vector<float> block(480 * 2);
    // The most frames waiting before a read that plays sound.
    const auto play = [&](int cycles, int settle) {
        int most = 0;
        for (int cycle = 0; cycle < cycles; ++cycle) {
            send(1);
            const int waiting = ring->bufferedFrames();
            if (ring->read(block.data(), 480) > 0 && cycle >= settle)
                most = std::max(most, waiting);
        }
        return most / 48;
    };
    send(2);
    const int start = ring->read(block.data(), 480) > 0 ? 0 : play(1, 0);
    const int steady = play(100, 0);
    for (int cycle = 0; cycle < stallMs / 10; ++cycle)
        ring->read(block.data(), 480);
    send(stallMs / 10);
    const int after = play(100, 2);
    QCOMPARE(QStringLiteral("%1; %2; %3").arg(start).arg(steady).arg(after), expect);
    QCOMPARE(rig.session->framesReceived(), quint64(480 * (203 + stallMs / 10)));
    rig.audio.mixer().removeSource(rig.key);
}

// The return pictures the page skipped for newer ones come with its
// statistics of the sent picture; the guest's pictures that a newer one
// replaced, from the web host.
void CallSessionTest::replacedPictures()
{
    Rig rig;
    QVERIFY(rig.open(QStringLiteral("VideoCall|Password=abcd1234")));
    rig.step(QStringLiteral("ready"));
    const QString stats = QStringLiteral(R"({"t":"stats","out":{"w":1280,"h":720,"fps":30,"kbps":1200,"replaced":%1}})");
    rig.host->page(stats.arg(3)); // not connected yet: ignored
    QCOMPARE(rig.session->returnPicturesReplaced(), qint64(0));
    rig.run(QStringLiteral(R"(join 5 Ana; page {"t":"state","state":"connected"})"));
    rig.host->page(stats.arg(7));
    QCOMPARE(rig.session->returnPicturesReplaced(), qint64(7));
    rig.host->page(QStringLiteral(R"({"t":"stats","rttMs":5})"));
    QCOMPARE(rig.session->returnPicturesReplaced(), qint64(7));
    rig.host->replaced = 11;
    QCOMPARE(rig.session->pagePicturesReplaced(), qint64(11));
}

// Every guest picture the page drew reaches a tick of the frame clock, a
// picture following close on the one before included; those that did not
// (three before one tick, and those the web host replaced) are counted and
// shown beside the picture's statistics.
void CallSessionTest::picturesNotShown()
{
    Rig rig;
    QVERIFY(rig.open(QStringLiteral("VideoCall|Password=abcd1234")));
    rig.run(R"(ready; join 5 Ana; page {"t":"state","state":"connected"})");
    const auto picture = [](int n) {
        QImage image(64, 36, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(n, 0, 0));
        return image;
    };
    qint64 tickNs = 0;
    const auto tick = [&] {
        tickNs += 16683333;
        rig.cache.pollLiveFrames({tickNs, tickNs, 16683333});
        return qRed(rig.cache.frame(rig.key).pixel(0, 0));
    };
    rig.host->onFrame(picture(1));
    rig.host->onFrame(picture(2));
    QCOMPARE(tick(), 1);
    QCOMPARE(tick(), 2);
    QCOMPARE(rig.session->pagePictures().notShown, qint64(0));
    for (int n = 3; n <= 5; ++n)
        rig.host->onFrame(picture(n));
    QCOMPARE(tick(), 3);
    QCOMPARE(tick(), 5);
    rig.host->replaced = 2;
    QCOMPARE(rig.session->pagePictures().drawn, qint64(7));
    QCOMPARE(rig.session->pagePictures().notShown, qint64(3));
    rig.host->page(QStringLiteral(R"({"t":"stats","video":{"w":1280,"h":720,"fps":30,"kbps":900,"jitterMs":21}})"));
    QCOMPARE(rig.session->runtime().video, QStringLiteral("1280x720 900 kbps 30fps 21 ms 3 not shown"));
}

// The guest's pictures on their way: the receiver's counts as the page
// sends them, the pictures lost before the page showed them beside those
// not shown, and the losses and freezes of the last ten statistics, which
// a new connection of the page counts from where it is; all of it gone once
// the call is down.
void CallSessionTest::lossesOnTheWay()
{
    Rig rig;
    QVERIFY(rig.open(QStringLiteral("VideoCall|Password=abcd1234")));
    rig.run(R"(ready; join 5 Ana; page {"t":"state","state":"connected"})");
    const auto stats = [&](int lost, int freezes) {
        rig.host->page(QStringLiteral(R"({"t":"stats","video":{"w":1280,"h":720,"fps":30,"kbps":900,"jitterMs":21,)"
                                      R"("received":1300,"decoded":1290,"dropped":4,"packetsLost":120,"lost":%1,)"
                                      R"("freezes":%2,"freezeMs":%3}})")
                           .arg(lost)
                           .arg(freezes)
                           .arg(freezes * 150));
        return rig.session->runtime();
    };
    CallRuntime r = stats(0, 0);
    QCOMPARE(r.video, QStringLiteral("1280x720 900 kbps 30fps 21 ms"));
    QCOMPARE(r.recentLost, qint64(0));
    r = stats(12, 1);
    QCOMPARE(r.framesReceived, qint64(1300));
    QCOMPARE(r.framesDecoded, qint64(1290));
    QCOMPARE(r.framesDropped, qint64(4));
    QCOMPARE(r.packetsLost, qint64(120));
    QCOMPARE(r.picturesLost, qint64(12));
    QCOMPARE(r.freezes, 1);
    QCOMPARE(r.freezeMs, qint64(150));
    QCOMPARE(r.video, QStringLiteral("1280x720 900 kbps 30fps 21 ms 12 lost"));
    QCOMPARE(r.recentLost, qint64(12));
    QCOMPARE(r.recentFreezes, 1);
    // Two pictures the page showed that no frame took in: not shown, and
    // counted with the lost ones.
    rig.host->replaced = 2;
    r = stats(20, 1);
    QCOMPARE(r.picturesNotShown, qint64(2));
    QCOMPARE(r.video, QStringLiteral("1280x720 900 kbps 30fps 21 ms 2 not shown 20 lost"));
    QCOMPARE(r.recentLost, qint64(22));
    // Ten more statistics without a loss: the last ten hold none.
    for (int i = 0; i < 9; ++i)
        QVERIFY(stats(20, 1).recentLost > 0);
    r = stats(20, 1);
    QCOMPARE(r.recentLost, qint64(0));
    QCOMPARE(r.recentFreezes, 0);
    // A new connection of the page starts its counts again.
    r = stats(3, 0);
    QCOMPARE(r.recentLost, qint64(5));
    QCOMPARE(r.recentFreezes, 0);
    // Counts that make no sense read as none.
    rig.host->page(QStringLiteral(R"({"t":"stats","video":{"w":1280,"h":720,"lost":-4,"received":"many","freezes":1e300}})"));
    r = rig.session->runtime();
    QCOMPARE(r.picturesLost, qint64(0));
    QCOMPARE(r.framesReceived, qint64(0));
    QCOMPARE(r.freezes, 1 << 30);

    rig.run(R"(page {"t":"state","state":"failed","message":"x"})");
    r = rig.session->runtime();
    QCOMPARE(r.picturesLost + r.picturesNotShown + r.framesReceived + r.recentLost + r.freezes, qint64(0));
    // Connected again: the window starts empty.
    rig.run(R"(page {"t":"state","state":"connected"})");
    QCOMPARE(stats(25, 2).recentLost, qint64(0));
}

void CallSessionTest::nativeMessages()
{
    // Every kind the session sends the page, in the order it sends them.
    Rig rig;
    CallSession* session = rig.open(QStringLiteral("RemoteCamera"));
    QVERIFY(session);
    // Nothing reaches the page before "ready".
    session->guestJoined(7, QStringLiteral("Phone"));
    session->guestSignal(json(R"({"t":"sdp","sid":1})"));
    QVERIFY(rig.host->posted.isEmpty());

    rig.host->ready();
    QCOMPARE(rig.host->kinds(), QStringLiteral("config guest"));
    QCOMPARE(rig.host->messages(QStringLiteral("guest")).first(), json(R"({"t":"guest","name":"Phone"})"));
    rig.host->posted.clear();
    session->guestSignal(json(R"({"t":"ice","sid":1,"candidate":{"candidate":"candidate:1 1 udp 1 198.51.100.4 9 typ host"}})"));
    session->reconnect();
    session->guestStatus(json(R"({"state":"pip","on":false})"));
    session->guestLeft(7);
    QCOMPARE(rig.host->posted,
             QStringList({R"({"data":{"candidate":{"candidate":"candidate:1 1 udp 1 198.51.100.4 9 typ host"},"sid":1,"t":"ice"},"t":"signal"})",
                          R"({"name":"Phone","t":"guest"})", R"({"on":false,"t":"returnActive"})",
                          R"({"on":true,"t":"returnActive"})", R"({"t":"hangup"})"}));

    // A frame the hub writes is announced with its slot, sequence and size.
    Rig call;
    QVERIFY(call.open(QStringLiteral("VideoCall|VideoSource=Output1")));
    call.host->ready();
    call.host->posted.clear();
    QImage frame(kOutputSize, QImage::Format_RGBA8888_Premultiplied);
    frame.fill(Qt::blue);
    call.frames.onProgramFrame(CpuFrame{frame, 0, 0});
    call.hub.waitForJobs();
    QTRY_COMPARE(call.host->kinds(), QStringLiteral("vf"));
    QCOMPARE(call.host->messages().first(), json(R"({"t":"vf","s":0,"seq":1,"w":1280,"h":720})"));
    const uchar* slot = call.session->videoBuffer() + videoSlotOffset(1280, 720, 0);
    QCOMPARE(word(slot, 0), 1u);
    // Blue: luma 41, U 240, V 110 (BT.601, limited range).
    const uchar* planes = slot + 16;
    QVERIFY(std::abs(int(planes[1280 * 700 + 900]) - 41) <= 1);
    QVERIFY(std::abs(int(planes[1280 * 720 + 640 * 350 + 450]) - 240) <= 1);
    QVERIFY(std::abs(int(planes[1280 * 720 + 640 * 360 + 640 * 350 + 450]) - 110) <= 1);

    // Building blocks not seen above.
    QCOMPARE(compact(frameMessage(2, 4294967295u, 4, 3)), QStringLiteral(R"({"h":3,"s":2,"seq":4294967295,"t":"vf","w":4})"));
    QCOMPARE(compact(endedMessage()), QStringLiteral(R"({"t":"ended"})"));
    QCOMPARE(videoBufferDescription(1280, 720),
             QStringLiteral(R"({"kind":"video","w":1280,"h":720,"slots":3,"format":"I420"})"));
    QCOMPARE(audioRingDescription(), QStringLiteral(R"({"kind":"audio","frames":48000})"));
}

void CallSessionTest::guestCandidates_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("a call") << "VideoCall|Password=abcd1234";
    QTest::newRow("a remote camera") << "RemoteCamera";
    QTest::newRow("a remote screen") << "RemoteScreen";
}

// A guest of this computer gives the page its candidates as they are,
// this computer's among them; the next guest, of the network, does not.
void CallSessionTest::candidatesOfAGuestHere()
{
    const platform::net::OwnAddressesForTests own({QHostAddress(QStringLiteral("192.0.2.77"))});
    Rig rig;
    CallSession* session = rig.open(QStringLiteral("VideoCall|Password=abcd1234"));
    QVERIFY(session);
    rig.host->ready();
    const QJsonObject here = json(R"({"t":"ice","sid":1,"candidate":{"candidate":"candidate:2 1 udp 1 192.0.2.77 9 typ host"}})");
    const QJsonObject loop = json(R"({"t":"ice","sid":1,"candidate":{"candidate":"candidate:3 1 udp 1 127.0.0.1 9 typ host"}})");
    session->guestJoined(5, QStringLiteral("Ana"), true);
    rig.host->posted.clear();
    session->guestSignal(here);
    session->guestSignal(loop);
    QCOMPARE(rig.host->messages(QStringLiteral("signal")).size(), 2);
    QCOMPARE(rig.host->messages(QStringLiteral("signal")).at(0).value(QLatin1String("data")).toObject(), here);
    session->guestLeft(5);
    session->guestJoined(6, QStringLiteral("Bo"));
    rig.host->posted.clear();
    session->guestSignal(here);
    session->guestSignal(loop);
    QVERIFY(rig.host->messages(QStringLiteral("signal")).isEmpty());
}

// Every guest's candidates reach the page only at addresses elsewhere: in
// its description, trickled, and given by a name that is found elsewhere
// (looked up once for the guest, passed on at its address). The next guest
// starts with no name known.
void CallSessionTest::guestCandidates()
{
    QFETCH(QString, input);
    const platform::net::OwnAddressesForTests own({QHostAddress(QStringLiteral("192.0.2.77"))});
    auto names = std::make_unique<platform::net::HostTableForTests>(QHash<QString, QList<QHostAddress>>{
        {QStringLiteral("g1.local"), {QHostAddress(QStringLiteral("198.51.100.6"))}},
        {QStringLiteral("g2.local"), {QHostAddress(QHostAddress::LocalHost)}}});
    Rig rig;
    CallSession* session = rig.open(input);
    QVERIFY(session);
    rig.run(QStringLiteral("ready; join 5 Ana"));
    rig.host->posted.clear();
    const auto answer = [](const QString& lines) {
        return QJsonObject{{QStringLiteral("t"), QStringLiteral("sdp")},
                           {QStringLiteral("sid"), 1},
                           {QStringLiteral("sdp"), QJsonObject{{QStringLiteral("type"), QStringLiteral("answer")},
                                                               {QStringLiteral("sdp"), lines}}}};
    };
    const auto ice = [](const char* address, const char* transport) {
        return json(QStringLiteral(R"({"t":"ice","sid":1,"candidate":{"candidate":"candidate:2 1 %1 1 %2 9 typ host","sdpMid":"0"}})")
                        .arg(QLatin1String(transport), QLatin1String(address)));
    };
    session->guestSignal(answer(QStringLiteral("v=0\r\nm=audio 9 X 111\r\na=mid:0\r\n"
                                               "a=candidate:1 1 udp 1 198.51.100.4 9 typ host\r\n"
                                               "a=candidate:1 1 udp 1 127.0.0.1 9 typ host\r\n"
                                               "a=candidate:1 1 udp 1 192.0.2.77 9 typ host\r\n"
                                               "a=candidate:1 1 udp 1 g1.local 9 typ host\r\n"
                                               "a=candidate:1 1 udp 1 g2.local 9 typ host\r\n")));
    session->guestSignal(ice("::1", "udp"));
    session->guestSignal(ice("::ffff:192.0.2.77", "tcp"));
    session->guestSignal(ice("198.51.100.5", "udp"));
    session->guestSignal(ice("g1.local", "tcp"));
    const QString signal = QStringLiteral(R"({"data":%1,"t":"signal"})");
    const QStringList atOnce{
        signal.arg(QStringLiteral(R"({"sdp":{"sdp":"v=0\r\nm=audio 9 X 111\r\na=mid:0\r\na=candidate:1 1 udp 1 198.51.100.4 9 typ host\r\n","type":"answer"},"sid":1,"t":"sdp"})")),
        signal.arg(QStringLiteral(R"({"candidate":{"candidate":"candidate:2 1 udp 1 198.51.100.5 9 typ host","sdpMid":"0"},"sid":1,"t":"ice"})"))};
    QCOMPARE(rig.host->posted, atOnce);
    const QStringList found = atOnce + QStringList{
        signal.arg(QStringLiteral(R"({"candidate":{"candidate":"candidate:1 1 udp 1 198.51.100.6 9 typ host","sdpMLineIndex":0,"sdpMid":"0"},"sid":1,"t":"ice"})")),
        signal.arg(QStringLiteral(R"({"candidate":{"candidate":"candidate:2 1 tcp 1 198.51.100.6 9 typ host","sdpMid":"0"},"sid":1,"t":"ice"})"))};
    QTRY_COMPARE(rig.host->posted, found);
    QTRY_COMPARE(CandidateFilter::lookUpsUnderWay(), 0);
    QTest::qWait(20);
    QCOMPARE(rig.host->posted, found);

    // The next guest's g1.local is looked up again, and now leads here.
    names = std::make_unique<platform::net::HostTableForTests>(
        QHash<QString, QList<QHostAddress>>{{QStringLiteral("g1.local"), {QHostAddress(QStringLiteral("192.0.2.77"))}}});
    rig.run(QStringLiteral("leave 5; join 6 Bo"));
    rig.host->posted.clear();
    session->guestSignal(ice("g1.local", "udp"));
    QTRY_COMPARE(CandidateFilter::lookUpsUnderWay(), 0);
    QTest::qWait(20);
    QVERIFY(rig.host->posted.isEmpty());
}

void CallSessionTest::configuration_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("edit"); // "p2p", "External" (settings changed after AddInput)
    QTest::addColumn<bool>("forceRelay");
    QTest::addColumn<QString>("expect"); // JSON: every key must match

    const QString ice = messageText(QJsonObject{{"a", kIce}}).mid(5).chopped(1);
    const QString noTurn = R"([{"urls":["stun:stun.example.org:3478"]}])";
    QTest::newRow("Default at 59.94")
        << "VideoCall|Password=abcd1234|VideoSource=Output1|AudioSource=Master|Bandwidth=Default" << "" << false
        << QStringLiteral(R"({"t":"config","role":"host","app":"ZEVO","title":"%1","link":"","iceServers":%2,)"
                          R"("p2pOnly":false,"icePolicy":"all","remote":"","remoteStartKbps":0,"card":"%1",)"
                          R"("cardWord":"CONNECT","lowLatency":false,"debug":false,"blank":false,)"
                          R"("returnVideo":{"enabled":true,"w":1280,"h":720,"kbps":1200,"fps":29.97,"maxFps":30},)"
                          R"("returnAudio":true,"remoteMaxKbps":0,"guestSize":{"w":1280,"h":720}})")
               .arg(connectBrand(), ice);
    QTest::newRow("Screen")
        << "RemoteScreen" << "" << false
        << QStringLiteral(R"({"remote":"Screen","card":"%1","cardWord":"","remoteStartKbps":3500,)"
                          R"("returnVideo":{"enabled":false,"w":640,"h":360,"kbps":600,"fps":15,"maxFps":15},)"
                          R"("returnAudio":false,"guestSize":{"w":1920,"h":1080}})")
               .arg(remoteBaseTitle(QStringLiteral("Screen")));
    QTest::newRow("Screen at 1080p60") << "RemoteScreen|Quality=1080p60" << "" << false
                                       << R"({"remoteStartKbps":5600,"guestSize":{"w":1920,"h":1080}})";
    QTest::newRow("Camera at 720p")
        << "RemoteCamera|Quality=720p" << "" << false
        << QStringLiteral(R"({"cardWord":"CAMERA","card":"%1","remoteStartKbps":1750,"returnAudio":false,)"
                          R"("returnVideo":{"enabled":true,"w":640,"h":360,"kbps":600,"fps":15,"maxFps":15},)"
                          R"("guestSize":{"w":1280,"h":720}})")
               .arg(remoteBaseTitle(QStringLiteral("Camera")));
    QTest::newRow("p2pOnly with the force-relay flag")
        << "VideoCall|P2POnly=True" << "" << true
        << QStringLiteral(R"({"p2pOnly":true,"icePolicy":"all","iceServers":%1})").arg(noTurn);
    QTest::newRow("force-relay flag") << "VideoCall" << "" << true
                                      << QStringLiteral(R"({"p2pOnly":false,"icePolicy":"relay","iceServers":%1})").arg(ice);
    QTest::newRow("External") << "RemoteCamera|Network=External" << "" << false << R"({"icePolicy":"relay"})";
    QTest::newRow("External with p2pOnly") << "RemoteCamera|Network=External" << "p2p" << false
                                           << QStringLiteral(R"({"icePolicy":"relay","iceServers":%1})").arg(noTurn);
    QTest::newRow("Lan") << "RemoteCamera|Network=Lan" << "" << false << R"({"icePolicy":"all"})";
    QTest::newRow("Mobile") << "VideoCall|Bandwidth=Mobile" << "" << false
                            << R"({"returnVideo":{"enabled":true,"w":426,"h":240,"kbps":300,"fps":29.97,"maxFps":30}})";
    QTest::newRow("High1080") << "VideoCall|Bandwidth=High1080" << "" << false
                              << R"({"returnVideo":{"enabled":true,"w":1920,"h":1080,"kbps":4000,"fps":29.97,"maxFps":30}})";
    QTest::newRow("no matching preset") << "VideoCall" << "bandwidth" << false
                                        << R"({"returnVideo":{"enabled":true,"w":1280,"h":720,"kbps":1200,"fps":29.97,"maxFps":30}})";
    QTest::newRow("video source None") << "VideoCall|VideoSource=None" << "" << false
                                       << R"({"returnVideo":{"enabled":false,"w":1280,"h":720,"kbps":1200,"fps":29.97,"maxFps":30},"returnAudio":false})";
    QTest::newRow("flags") << "VideoCall|LowLatency=True|DebugLogging=True|BlankOnDisconnect=True" << "" << false
                           << R"({"lowLatency":true,"debug":true,"blank":true})";
    QTest::newRow("remote bandwidth") << "VideoCall" << "kbps" << false << R"({"remoteMaxKbps":2500})";
    QTest::newRow("Connect mode")
        << "VideoCall|Connect|Address=127.0.0.1|Password=abcd1234" << "" << false << R"({"role":"remote"})";
}

void CallSessionTest::configuration()
{
    QFETCH(QString, input);
    QFETCH(QString, edit);
    QFETCH(bool, forceRelay);
    QFETCH(QString, expect);
    Rig rig;
    rig.context.forceRelay = forceRelay;
    QVERIFY(rig.open(input));
    if (edit == QLatin1String("p2p"))
        rig.desk.engine.mutableInput(rig.key)->call.p2pOnly = true;
    else if (edit == QLatin1String("bandwidth"))
        rig.desk.engine.mutableInput(rig.key)->call.bandwidth = QStringLiteral("Ultra");
    else if (edit == QLatin1String("kbps"))
        rig.desk.engine.mutableInput(rig.key)->call.remoteBandwidth = 2500;
    rig.session->apply(rig.desk.of(rig.key));
    rig.host->ready();
    const QJsonObject config = rig.host->lastConfig();
    QCOMPARE(config, rig.session->configMessage());
    const QJsonObject wanted = json(expect);
    QVERIFY(!wanted.isEmpty());
    for (auto it = wanted.begin(); it != wanted.end(); ++it)
        QVERIFY2(config.value(it.key()) == it.value(),
                 qPrintable(it.key() + QStringLiteral(": ") + compact(QJsonObject{{"got", config.value(it.key())}})));
    if (wanted.contains(QLatin1String("link")))
        QCOMPARE(config.size(), wanted.size()); // every field named
}

void CallSessionTest::states_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expect"); // state|text|peer|quality

    const QString call = QStringLiteral("VideoCall|Password=abcd1234");
    const QString screen = QStringLiteral("RemoteScreen");
    const QString error300 = QString(300, QLatin1Char('e'));
    const QString nomedia = QStringLiteral("상대 기기에서 카메라·화면을 쓸 수 없습니다: ");
    QTest::newRow("Host mode waits") << call << "" << "Waiting|||-";
    QTest::newRow("waits after ready") << call << "ready" << "Waiting|||-";
    QTest::newRow("guest joins") << call << "ready; join 5 Ana" << "Connecting||Ana|Red";
    QTest::newRow("guest connects") << call << R"(ready; join 5 Ana; page {"t":"state","state":"connected"})"
                                    << "Connected||Ana|Red";
    QTest::newRow("guest leaves") << call << R"(ready; join 5 Ana; page {"t":"state","state":"connected"}; leave 5)"
                                  << "Waiting|||-";
    QTest::newRow("another guest leaving") << call << "ready; join 5 Ana; leave 6" << "Connecting||Ana|Red";
    QTest::newRow("hang-up") << call << "ready; join 5 Ana; hangup" << "Waiting|||-";
    QTest::newRow("web host fails") << call << "fail 페이지를 열 수 없습니다: x" << "Error|페이지를 열 수 없습니다: x||Red";
    QTest::newRow("page does not load") << call << "load 0" << "Error|통화 페이지를 열 수 없습니다||Red";
    QTest::newRow("page loads") << call << "load 1" << "Waiting|||-";
    QTest::newRow("Connect mode connects") << "VideoCall|Connect|Address=127.0.0.1|Password=abcd1234" << ""
                                           << "Connecting|||Red";
    QTest::newRow("nomedia cut to 120")
        << screen << QStringLiteral(R"(ready; join 5 Phone; status {"state":"nomedia","error":"%1"})").arg(error300)
        << QStringLiteral("Connecting|%1%2|Phone|Red").arg(nomedia, error300.left(120));
    QTest::newRow("stopped while connected")
        << screen << R"(ready; join 5 Phone; page {"t":"state","state":"connected"}; status {"state":"stopped"})"
        << "Connected|상대가 화면 공유를 멈췄습니다|Phone|Red";
    QTest::newRow("status kept for the next connecting")
        << screen
        << R"(ready; join 5 Phone; page {"t":"state","state":"connected"}; status {"state":"idle"}; )"
           R"(page {"t":"state","state":"connecting"})"
        << "Connecting|상대가 화면 공유를 시작하기를 기다리는 중|Phone|Red";
    QTest::newRow("empty status while connected keeps the text")
        << screen
        << R"(ready; join 5 Phone; page {"t":"state","state":"connected"}; status {"state":"stopped"}; )"
           R"(status {"state":"live"})"
        << "Connected|상대가 화면 공유를 멈췄습니다|Phone|Red";
    QTest::newRow("status while connecting cleared")
        << screen << R"(ready; join 5 Phone; status {"state":"stopped"}; status {"state":"sending"})"
        << "Connecting||Phone|Red";
    QTest::newRow("pip changes no text") << screen << R"(ready; join 5 Phone; status {"state":"pip","on":false})"
                                         << "Connecting||Phone|Red";
}

void CallSessionTest::states()
{
    QFETCH(QString, input);
    QFETCH(QString, script);
    QFETCH(QString, expect);
    Rig rig;
    QVERIFY(rig.open(input));
    rig.run(script);
    QCOMPARE(rig.runtime(), expect);
    // The engine hears of it at the next pass.
    QTRY_COMPARE(rig.desk.of(rig.key).call.runtime, rig.session->runtime());
}

void CallSessionTest::startingThePage()
{
    {
        Rig rig;
        CallSession* session = rig.open(QStringLiteral("VideoCall|Password=abcd1234"));
        QVERIFY(session);
        FakeWebHost* host = rig.host;
        QVERIFY(host->started);
        QCOMPARE(host->address, QStringLiteral("https://zevo-call.example/host.html"));
        QCOMPARE(host->localHost, QStringLiteral("zevo-call.example"));
        QCOMPARE(host->size, QSize(1280, 720));
        QCOMPARE(host->options.dataFolder, QStringLiteral("WebView2Call"));
        QCOMPARE(host->options.disabledFeatures, QStringList{QStringLiteral("WebRtcHideLocalIpsWithMdns")});
        QVERIFY(host->options.muted);
        QVERIFY(!host->options.mediaDevices);
        QVERIFY(host->onFrame);
        // The guest's sound has its ring in the mixer from the start.
        QVERIFY(rig.audio.mixer().hasSource(rig.key));
        QVERIFY(!session->pageReady());
        host->ready();
        QVERIFY(session->pageReady());
    }
    {
        // The guest resolution sizes a call's page; a remote input's quality its own.
        Rig rig;
        rig.context.guestWidth = 1920;
        rig.context.guestHeight = 1080;
        QVERIFY(rig.open(QStringLiteral("VideoCall")));
        QCOMPARE(rig.host->size, QSize(1920, 1080));
        QVERIFY(rig.open(QStringLiteral("RemoteCamera|Quality=720p")));
        QCOMPARE(rig.host->size, QSize(1280, 720));
    }
    {
        // Without a web host the input says why, and nothing reaches a page.
        Rig rig;
        rig.noHost = true;
        CallSession* session = rig.open(QStringLiteral("VideoCall"));
        QVERIFY(session);
        QCOMPARE(rig.runtime(), QStringLiteral("Error|%1||Red").arg(platform::webHostStatus()));
        QVERIFY(!platform::webHostStatus().isEmpty());
        QCOMPARE(session->pageFps(), 0.0);
        session->setupBuffers();
        session->guestJoined(3, QStringLiteral("A"));
        QCOMPARE(session->videoBuffer(), nullptr);
    }
}

void CallSessionTest::oneReportPerPass()
{
    Rig rig;
    CallSession* session = rig.open(QStringLiteral("VideoCall|Password=abcd1234"));
    QVERIFY(session);
    QTRY_COMPARE(rig.reports, 1); // the Waiting of the start
    rig.host->ready();
    session->guestJoined(5, QStringLiteral("Ana"));
    rig.host->page(QStringLiteral(R"({"t":"state","state":"connected"})"));
    session->setState(CallState::Connected, QString());
    QCOMPARE(rig.reports, 1);
    rig.pass();
    QCOMPARE(rig.reports, 2);
    rig.pass();
    QCOMPARE(rig.reports, 2);
    const InputItem& item = rig.desk.of(rig.key);
    QCOMPARE(item.call.runtime.state, CallState::Connected);
    QCOMPARE(item.call.runtime.guest, QStringLiteral("Ana"));
    // The automatic title follows the guest.
    QCOMPARE(item.title, connectBrand() + QStringLiteral(" - Ana"));
}

void CallSessionTest::joinCodeAndLink()
{
    Rig rig;
    CallSession* session = rig.open(QStringLiteral("VideoCall"));
    QVERIFY(session);
    rig.pass();
    const int before = rig.reports;
    session->setJoinCode(QStringLiteral("abcdef"), 1234);
    session->setJoinCode(QStringLiteral("abcdef"), 1234);
    rig.pass();
    QCOMPARE(rig.reports, before + 1);
    QCOMPARE(session->runtime().joinCode, QStringLiteral("abcdef"));
    QCOMPARE(session->runtime().joinCodeExpires, qint64(1234));
    session->setJoinCode(QString(), 99); // no code, no expiry
    QCOMPARE(session->runtime().joinCodeExpires, qint64(0));

    // Before "ready" a new link is only kept; afterwards every change is sent.
    session->setLink(QStringLiteral("http://192.168.1.2:8098/?p=1"));
    QVERIFY(rig.host->posted.isEmpty());
    rig.host->ready();
    QCOMPARE(rig.host->lastConfig().value(QLatin1String("link")).toString(), QStringLiteral("http://192.168.1.2:8098/?p=1"));
    const qsizetype configs = rig.host->messages(QStringLiteral("config")).size();
    session->setLink(QStringLiteral("http://192.168.1.2:8098/?p=1"));
    QCOMPARE(rig.host->messages(QStringLiteral("config")).size(), configs);
    session->setIceServers(QJsonArray());
    QCOMPARE(rig.host->lastConfig().value(QLatin1String("iceServers")).toArray(), QJsonArray());
}

void CallSessionTest::timeStamps()
{
    Rig rig;
    rig.context.stamp = true;
    CallSession* session = rig.open(QStringLiteral("VideoCall"));
    QVERIFY(session);
    QVERIFY(session->videoTarget()->stamp);
    FakeWebHost* host = rig.host;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const auto picture = [](qint64 ms) {
        QImage image(1280, 720, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::darkGreen);
        stampTime(image, ms);
        return image;
    };
    host->onFrame(picture(now - 12000));
    QCOMPARE(session->latencyMs(), -1);
    host->onFrame(picture(now + 60000)); // from the future
    QCOMPARE(session->latencyMs(), -1);
    host->onFrame(picture(now - 400));
    QVERIFY2(session->latencyMs() >= 400 && session->latencyMs() < 5000, qPrintable(QString::number(session->latencyMs())));
    const int kept = session->latencyMs();
    host->onFrame(picture(now - 12000));
    QCOMPARE(session->latencyMs(), kept);

    // Every picture is the input's live frame.
    rig.cache.pollLiveFrames();
    QCOMPARE(rig.cache.frame(rig.key).size(), QSize(1280, 720));
    QCOMPARE(rig.cache.frame(rig.key).pixel(1000, 600), QColor(Qt::darkGreen).rgba());

    // Without the stamp flag nothing is read.
    Rig plain;
    QVERIFY(plain.open(QStringLiteral("VideoCall")));
    plain.host->onFrame(picture(now - 400));
    QCOMPARE(plain.session->latencyMs(), -1);
}

void CallSessionTest::settingsChanges()
{
    {
        // A new password in Host mode ends the present guest.
        Rig rig;
        QVERIFY(rig.open(QStringLiteral("VideoCall|Password=abcd1234")));
        rig.run(R"(ready; join 5 Ana; page {"t":"state","state":"connected"})");
        rig.host->posted.clear();
        rig.change([](CallSettings& s) { s.password = QStringLiteral("wxyz98765"); });
        QCOMPARE(rig.dropped, QStringList{QStringLiteral(R"(5 {"t":"ended"})")});
        QCOMPARE(rig.session->guestId(), 0);
        QCOMPARE(rig.runtime(), QStringLiteral("Waiting|||-"));
        QCOMPARE(rig.host->kinds(), QStringLiteral("hangup config"));
    }
    {
        // A remote input's quality resizes the page and leaves the call alone.
        Rig rig;
        QVERIFY(rig.open(QStringLiteral("RemoteScreen|Quality=1080p30")));
        rig.run(R"(ready; join 5 Phone; page {"t":"state","state":"connected"})");
        rig.host->posted.clear();
        rig.change([](CallSettings& s) { s.quality = QStringLiteral("720p"); });
        QCOMPARE(rig.host->resizes, QList<QSize>{QSize(1280, 720)});
        QCOMPARE(rig.host->kinds(), QStringLiteral("config"));
        QCOMPARE(rig.runtime(), QStringLiteral("Connected||Phone|Red"));
        QVERIFY(rig.dropped.isEmpty());
    }
    {
        // Before "ready" changes are only kept (the first config has them).
        Rig rig;
        QVERIFY(rig.open(QStringLiteral("RemoteScreen|Quality=1080p30")));
        rig.change([](CallSettings& s) {
            s.quality = QStringLiteral("720p");
            s.lowLatency = true;
        });
        QVERIFY(rig.host->resizes.isEmpty());
        QVERIFY(rig.host->posted.isEmpty());
        rig.host->ready();
        QVERIFY(rig.host->lastConfig().value(QLatin1String("lowLatency")).toBool());
    }
    {
        // A remote input's return switched on while its guest is there:
        // the buffers are made anew and the page offers again.
        Rig rig;
        QVERIFY(rig.open(QStringLiteral("RemoteScreen")));
        rig.run(R"(ready; join 5 Phone; page {"t":"state","state":"connected"})");
        QCOMPARE(rig.session->videoBuffer(), nullptr);
        const int released = rig.host->releasedAll;
        rig.host->posted.clear();
        rig.change([](CallSettings& s) { s.remoteReturn = QStringLiteral("Program"); });
        QCOMPARE(rig.host->releasedAll, released + 1);
        QVERIFY(rig.session->videoBuffer());
        QVERIFY(rig.session->returnSubscription() != 0);
        QCOMPARE(rig.host->kinds(), QStringLiteral("config guest"));
        QVERIFY(rig.host->lastConfig().value(QLatin1String("returnVideo")).toObject().value(QLatin1String("enabled")).toBool());
        // A new route only renews the subscription.
        const int subscription = rig.session->returnSubscription();
        const uchar* buffer = rig.session->videoBuffer();
        rig.host->posted.clear();
        rig.change([](CallSettings& s) { s.remoteReturn = QStringLiteral("Preview"); });
        QCOMPARE(rig.session->videoBuffer(), buffer);
        QVERIFY(rig.session->returnSubscription() != subscription);
        QCOMPARE(rig.session->returnRoute().source, OutputSource::Preview);
        QCOMPARE(rig.host->kinds(), QStringLiteral("config"));
    }
    {
        // A call whose return picture is switched off loses its return
        // sound too, and the guest is offered the call without them.
        Rig rig;
        QVERIFY(rig.open(QStringLiteral("VideoCall|VideoSource=Output1")));
        rig.run(R"(ready; join 5 Ana)");
        QVERIFY(rig.session->mixMinusTap() != 0);
        rig.host->posted.clear();
        rig.change([](CallSettings& s) { s.videoSource = QStringLiteral("None"); });
        QCOMPARE(rig.session->mixMinusTap(), 0);
        QCOMPARE(rig.session->returnSubscription(), 0);
        QVERIFY(rig.host->buffers.empty());
        QCOMPARE(rig.host->kinds(), QStringLiteral("config guest"));
        QCOMPARE(rig.host->lastConfig().value(QLatin1String("returnAudio")).toBool(), false);
        rig.change([](CallSettings& s) { s.videoSource = QStringLiteral("Output2"); });
        QVERIFY(rig.session->mixMinusTap() != 0);
        QVERIFY(rig.session->returnSubscription() != 0);
        QVERIFY(rig.host->lastConfig().value(QLatin1String("returnAudio")).toBool());
    }
}

void CallSessionTest::endingTheSession()
{
    Rig rig;
    QVERIFY(rig.open(QStringLiteral("VideoCall|VideoSource=Output1")));
    rig.run(R"(ready; join 5 Ana; page {"t":"state","state":"connected"})");
    const std::shared_ptr<AudioTarget> audioTarget = rig.session->audioTarget();
    const std::shared_ptr<VideoTarget> videoTarget = rig.session->videoTarget();
    QVERIFY(rig.hub.feedCount() == 1);
    bool hostAlive = false;
    QObject::connect(rig.session.get(), &CallSession::dropGuest, [&rig, &hostAlive] { hostAlive = !rig.host.isNull(); });
    rig.session.reset();
    QCOMPARE(rig.dropped, QStringList{QStringLiteral(R"(5 {"t":"ended"})")});
    QVERIFY(hostAlive); // told before the page went
    QVERIFY(rig.host.isNull());
    QCOMPARE(rig.hub.feedCount(), 0);
    QVERIFY(!rig.audio.mixer().hasSource(rig.key));
    QCOMPARE(audioTarget->buffer, nullptr);
    QCOMPARE(videoTarget->buffer, nullptr);
    QVERIFY(!videoTarget->notify);

    // Without a guest nobody is told.
    Rig quiet;
    QVERIFY(quiet.open(QStringLiteral("VideoCall")));
    quiet.host->ready();
    quiet.session.reset();
    QVERIFY(quiet.dropped.isEmpty());
}

void CallSessionTest::hostPageResources()
{
    QString mime = QStringLiteral("text/plain");
    // The Korean faces, as they are, served where they lie in the program:
    // a copy of their megabytes would hold the GUI thread.
    QFile font(QStringLiteral(":/fonts/NotoSansKR-Regular.otf"));
    QVERIFY(font.open(QIODevice::ReadOnly));
    const QByteArray face = hostPageResource(QStringLiteral("/fonts/NotoSansKR-Regular.otf"), &mime);
    QCOMPARE(face, font.readAll());
    QCOMPARE(mime, QStringLiteral("font/otf"));
    const QResource stored(QStringLiteral(":/fonts/NotoSansKR-Regular.otf"));
    QCOMPARE(stored.compressionAlgorithm(), QResource::NoCompression);
    QCOMPARE(static_cast<const void*>(face.constData()), static_cast<const void*>(stored.data()));
    QVERIFY(!hostPageResource(QStringLiteral("/fonts/NotoSansKR-Bold.otf"), &mime).isEmpty());
    // The pages' shared script, as it is.
    QFile common(QStringLiteral(":/call/common.js"));
    QVERIFY(common.open(QIODevice::ReadOnly));
    QCOMPARE(hostPageResource(QStringLiteral("/common.js"), &mime), common.readAll());
    QCOMPARE(mime, QStringLiteral("text/javascript; charset=utf-8"));
    // Nothing else, and no file outside the table.
    mime = QStringLiteral("text/plain");
    for (const char* path : {"/fonts/NotoSansKR-Medium.otf", "/guest.html", "/", "/host.html/", "/../host.html",
                             "/fonts/../call/host.html", ":/call/host.html", "/HOST.HTML"})
        QVERIFY2(hostPageResource(QLatin1String(path), &mime).isEmpty(), path);
    QCOMPARE(mime, QStringLiteral("text/plain"));
    // The page files are filled; a file that is not built in is not found.
    for (const char* path : {"/host.html", "/host.js", "/icon.svg"}) {
        QFile file(QLatin1String(":/call") + QLatin1String(path));
        const QByteArray served = hostPageResource(QLatin1String(path), &mime);
        if (file.open(QIODevice::ReadOnly))
            QCOMPARE(served, fillHostPage(file.readAll()));
        else
            QVERIFY(served.isEmpty());
    }

    QCoreApplication::setApplicationName(QStringLiteral("A&B <Studio>"));
    const QByteArray filled = fillHostPage("<title>{{APP}} CONNECT host</title><p>{{tr:게스트를 기다리는 중}}</p>"
                                           "<script>var s='{{trjs:연결하는 중}}';</script>");
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    QCOMPARE(QString::fromUtf8(filled),
             QStringLiteral("<title>A&amp;B &lt;Studio&gt; CONNECT host</title><p>게스트를 기다리는 중</p>"
                            "<script>var s='연결하는 중';</script>"));
}

void CallSessionTest::returnFeeds_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<qint64>("refuse"); // a buffer size the host refuses
    QTest::addColumn<QString>("expect"); // video size and bytes, audio ring, tap, subscription

    QTest::newRow("video source None") << "VideoCall|VideoSource=None|AudioSource=BusC" << qint64(-1)
                                       << "video - 0; audio -; tap -; subscribed -";
    QTest::newRow("Default") << "VideoCall|VideoSource=Output1" << qint64(-1)
                             << "video 1280x720 4147312; audio 384064; tap 0; subscribed 1";
    QTest::newRow("Mobile on bus C") << "VideoCall|VideoSource=Output2|Bandwidth=Mobile|AudioSource=BusC" << qint64(-1)
                                     << "video 426x240 460192; audio 384064; tap 3; subscribed 2";
    QTest::newRow("Low") << "VideoCall|Bandwidth=Low" << qint64(-1)
                         << "video 640x360 1036912; audio 384064; tap 0; subscribed 1";
    QTest::newRow("High1080 on headphones") << "VideoCall|Bandwidth=High1080|AudioSource=Headphones" << qint64(-1)
                                            << "video 1920x1080 9331312; audio 384064; tap 8; subscribed 1";
    QTest::newRow("remote camera") << "RemoteCamera" << qint64(-1) << "video 640x360 1036912; audio -; tap -; subscribed route";
    QTest::newRow("remote screen without return") << "RemoteScreen" << qint64(-1)
                                                  << "video - 0; audio -; tap -; subscribed -";
    QTest::newRow("remote screen with return") << "RemoteScreen|Return=Preview" << qint64(-1)
                                               << "video 640x360 1036912; audio -; tap -; subscribed route";
    QTest::newRow("no audio ring") << "VideoCall" << kReturnAudioBytes
                                   << "video 1280x720 4147312; audio -; tap -; subscribed 1";
    QTest::newRow("no video buffer") << "VideoCall" << videoBufferSize(1280, 720)
                                     << "video - 0; audio 384064; tap 0; subscribed -";
}

void CallSessionTest::returnFeeds()
{
    QFETCH(QString, input);
    QFETCH(qint64, refuse);
    QFETCH(QString, expect);
    Rig rig;
    CallSession* session = rig.open(input);
    QVERIFY(session);
    rig.host->refuseSize = refuse;
    rig.host->ready();

    const uchar* video = session->videoBuffer();
    const uchar* ring = session->audioBuffer();
    QStringList got;
    if (video) {
        const QSize size = session->videoBufferSize();
        const auto* buffer = rig.host->buffer(videoBufferDescription(size.width(), size.height()));
        QVERIFY(buffer && buffer->memory.data() == video && !buffer->pageWritable);
        got << QStringLiteral("video %1x%2 %3").arg(size.width()).arg(size.height()).arg(buffer->memory.size());
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(video), 4), QByteArray("ZCVI"));
        QCOMPARE(word(video, 1), 3u);
        QCOMPARE(word(video, 2), quint32(16 + returnPictureBytes(size.width(), size.height())));
        QCOMPARE(word(video, 3), quint32(size.width()));
        QCOMPARE(word(video, 4), quint32(size.height()));
        QMutexLocker lock(&session->videoTarget()->mutex);
        QCOMPARE(session->videoTarget()->buffer, video);
        QCOMPARE(session->videoTarget()->slotWidth, size.width());
    } else {
        got << QStringLiteral("video - %1").arg(rig.host->buffers.size() - (ring ? 1 : 0));
    }
    if (ring) {
        const auto* buffer = rig.host->buffer(audioRingDescription());
        QVERIFY(buffer && buffer->memory.data() == ring && !buffer->pageWritable);
        got << QStringLiteral("audio %1").arg(buffer->memory.size());
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(ring), 4), QByteArray("ZCAL"));
        QCOMPARE(word(ring, 1), 0u);
        QCOMPARE(word(ring, 2), 48000u);
        QCOMPARE(word(ring, 3), 2u);
        QCOMPARE(session->audioTarget()->buffer, ring);
    } else {
        got << QStringLiteral("audio -");
        QCOMPARE(session->audioTarget()->buffer, nullptr);
    }
    got << (session->mixMinusTap() ? QStringLiteral("tap %1").arg(audioSourceOutput(session->settings().audioSource))
                                   : QStringLiteral("tap -"));
    if (!session->returnSubscription())
        got << QStringLiteral("subscribed -");
    else if (!session->settings().remote.isEmpty())
        got << QStringLiteral("subscribed route");
    else
        got << QStringLiteral("subscribed %1").arg(videoSourceOutput(session->settings().videoSource));
    QCOMPARE(got.join(QLatin1String("; ")), expect);

    // The configuration says what exists.
    const QJsonObject config = rig.host->lastConfig();
    QCOMPARE(config.value(QLatin1String("returnVideo")).toObject().value(QLatin1String("enabled")).toBool(),
             video != nullptr);
    QCOMPARE(config.value(QLatin1String("returnAudio")).toBool(), ring != nullptr);
}

void CallSessionTest::returnFeedChanges()
{
    Rig rig;
    CallSession* session = rig.open(QStringLiteral("VideoCall|Bandwidth=Medium"));
    QVERIFY(session);
    rig.host->ready();
    const uchar* buffer = session->videoBuffer();
    const int subscription = session->returnSubscription();
    QVERIFY(buffer && subscription);

    // Medium to High: the same size, so the same buffer and a new subscription.
    rig.change([](CallSettings& s) { s.bandwidth = QStringLiteral("High"); });
    QCOMPARE(session->videoBuffer(), buffer);
    QVERIFY(session->returnSubscription() != subscription && session->returnSubscription() != 0);
    QVERIFY(rig.host->releasedOne.isEmpty());
    QCOMPARE(rig.hub.feedCount(), 1);

    // High1080: a new buffer of 24,883,312 bytes, the old one released.
    rig.change([](CallSettings& s) { s.bandwidth = QStringLiteral("High1080"); });
    QVERIFY(session->videoBuffer() != buffer);
    QCOMPARE(session->videoBufferSize(), QSize(1920, 1080));
    QCOMPARE(rig.host->buffer(videoBufferDescription(1920, 1080))->memory.size(), std::size_t(9331312));
    QCOMPARE(rig.host->releasedOne, QStringList{videoBufferDescription(1280, 720)});
    QCOMPARE(rig.host->buffers.size(), std::size_t(2)); // the new picture buffer and the sound ring
    QCOMPARE(rig.host->lastConfig().value(QLatin1String("returnVideo")).toObject().value(QLatin1String("kbps")).toInt(), 4000);
    QCOMPARE(rig.hub.feedCount(), 1);

    // Another output renews only the subscription; the sound keeps its ring and tap.
    const uchar* ring = session->audioBuffer();
    const int tap = session->mixMinusTap();
    rig.change([](CallSettings& s) { s.videoSource = QStringLiteral("Output3"); });
    QCOMPARE(session->audioBuffer(), ring);
    QCOMPARE(session->mixMinusTap(), tap);

    // A new "ready" (a page loaded again) rebuilds everything from nothing.
    const int released = rig.host->releasedAll;
    rig.host->ready();
    QCOMPARE(rig.host->releasedAll, released + 1);
    QVERIFY(session->mixMinusTap() != tap);
    QCOMPARE(rig.hub.feedCount(), 1);

    // The tear-down ends both feeds but releases no memory.
    session->teardownReturn();
    QCOMPARE(session->mixMinusTap(), 0);
    QCOMPARE(session->returnSubscription(), 0);
    QCOMPARE(session->videoBufferSize(), QSize(-1, -1));
    QCOMPARE(rig.hub.feedCount(), 0);
    QCOMPARE(rig.host->buffers.size(), std::size_t(2));
}

void CallSessionTest::returnSoundFollowsTheMix()
{
    // The return ring carries the chosen mixer output without the call
    // input's own sound; a new audio source moves the same tap.
    Rig rig;
    const QUuid tone = test::feedSource(rig.audio.mixer());
    CallSession* session = rig.open(QStringLiteral("VideoCall|AudioSource=Master"));
    QVERIFY(session);
    rig.host->ready();
    const uchar* ring = session->audioBuffer();
    const int tap = session->mixMinusTap();
    QVERIFY(ring && tap);
    std::mutex lock;
    std::array<float, 9> outputs{};
    for (int output = 0; output < 9; ++output) {
        rig.audio.addTap(
            [&lock, &outputs, output](const float* data, int frames, qint64) {
                std::lock_guard guard(lock);
                outputs[std::size_t(output)] = data[2 * (frames - 1)];
            },
            output);
    }
    rig.startAudio();
    const auto frame = [ring](quint32 n) {
        float left = 0;
        std::memcpy(&left, ring + 64 + 8 * (n % 48000), 4);
        return left;
    };
    rig.tickAudio(480);
    QCOMPARE(word(ring, 1), 480u);
    {
        std::lock_guard guard(lock);
        QVERIFY(outputs[0] != 0.0f);
        QCOMPARE(frame(479), outputs[0]);
    }
    rig.change([](CallSettings& s) { s.audioSource = QStringLiteral("BusB"); });
    QCOMPARE(session->mixMinusTap(), tap);
    QCOMPARE(session->audioBuffer(), ring);
    rig.tickAudio(960);
    QCOMPARE(word(ring, 1), 960u);
    {
        std::lock_guard guard(lock);
        QVERIFY(outputs[2] != outputs[0]);
        QCOMPARE(frame(959), outputs[2]);
    }
    rig.audio.stop();
    Q_UNUSED(tone);
}

void CallSessionTest::pictureInPicture()
{
    Rig rig;
    CallSession* session = rig.open(QStringLiteral("RemoteCamera"));
    QVERIFY(session);
    rig.run(R"(ready; join 5 Phone; page {"t":"state","state":"connected"})");
    const uchar* buffer = session->videoBuffer();
    QVERIFY(buffer && session->returnSubscription());
    rig.host->posted.clear();

    // Hidden: no subscription, the buffer kept, the page told.
    rig.step(QStringLiteral(R"(status {"state":"pip","on":false})"));
    QCOMPARE(session->returnSubscription(), 0);
    QCOMPARE(rig.hub.feedCount(), 0);
    QCOMPARE(session->videoBuffer(), buffer);
    QCOMPARE(rig.host->posted, QStringList{QStringLiteral(R"({"on":false,"t":"returnActive"})")});
    QVERIFY(session->configMessage().value(QLatin1String("returnVideo")).toObject().value(QLatin1String("enabled")).toBool());
    // The same again changes nothing.
    rig.step(QStringLiteral(R"(status {"state":"pip","on":0})"));
    QCOMPARE(rig.host->posted.size(), 1);

    // Shown again ("on" absent counts as true): subscribed anew.
    rig.step(QStringLiteral(R"(status {"state":"pip"})"));
    QVERIFY(session->returnSubscription() != 0);
    QCOMPARE(rig.hub.feedCount(), 1);
    QCOMPARE(rig.host->posted.last(), QStringLiteral(R"({"on":true,"t":"returnActive"})"));

    // A plain call ignores it.
    Rig call;
    QVERIFY(call.open(QStringLiteral("VideoCall")));
    call.run(R"(ready; join 5 Ana)");
    call.host->posted.clear();
    call.step(QStringLiteral(R"(status {"state":"pip","on":false})"));
    QVERIFY(!call.session->returnPaused());
    QVERIFY(call.session->returnSubscription() != 0);
    QVERIFY(call.host->posted.isEmpty());
}

void CallSessionTest::audioTargetWrite_data()
{
    QTest::addColumn<quint32>("counter"); // before the write
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("ring");

    QTest::newRow("480 frames") << 0u << 480 << true;
    QTest::newRow("wrapping at 48000") << 47800u << 480 << true;
    QTest::newRow("counter wrapping at 2^32") << 0xFFFFFF00u << 480 << true;
    QTest::newRow("more than the ring") << 100u << 50000 << true;
    QTest::newRow("zero frames") << 5u << 0 << true;
    QTest::newRow("negative count") << 5u << -3 << true;
    QTest::newRow("no ring") << 5u << 480 << false;
}

void CallSessionTest::audioTargetWrite()
{
    QFETCH(quint32, counter);
    QFETCH(int, count);
    QFETCH(bool, ring);
    std::vector<uchar> memory(std::size_t(kReturnAudioBytes), 0);
    writeReturnAudioHeader(memory.data());
    qToLittleEndian(counter, memory.data() + 4);
    const std::vector<uchar> before = memory;
    std::vector<float> frames(std::size_t(std::max(count, 0)) * 2);
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i] = float(i + 1);

    AudioTarget target;
    if (ring)
        target.buffer = memory.data();
    target.write(frames.data(), count);

    if (!ring || count < 1) {
        QVERIFY(memory == before);
        return;
    }
    QCOMPARE(word(memory.data(), 1), quint32(counter + quint32(count)));
    QCOMPARE(word(memory.data(), 2), 48000u);
    // Each of the last 48000 frames sits at its running number modulo 48000.
    const int first = std::max(0, count - 48000);
    for (int i = first; i < count; ++i) {
        const quint32 index = quint32(counter + quint32(i)) % 48000u;
        float pair[2];
        std::memcpy(pair, memory.data() + 64 + 8 * index, 8);
        if (pair[0] != float(2 * i + 1) || pair[1] != float(2 * i + 2))
            QFAIL(qPrintable(QStringLiteral("frame %1 not at %2").arg(i).arg(index)));
    }
    if (count < 48000) {
        // Nothing else was touched.
        const quint32 after = quint32(counter + quint32(count)) % 48000u;
        float left = 1;
        std::memcpy(&left, memory.data() + 64 + 8 * after, 4);
        QCOMPARE(left, 0.0f);
    }
}

// Connect mode against another system on loopback: the join in the
// "remote" role, the other side's "joined" and signalling both ways, chat,
// the page's connected state and hanging up.
void CallSessionTest::connectMode()
{
    OtherSystem other;
    Rig rig;
    rig.context.iceServers = QJsonArray();
    CallSession* session
        = rig.open(QStringLiteral("VideoCall|Connect|Address=%1|Password=abcd1234|Name=B").arg(other.address()));
    QVERIFY(session);
    QStringList chats;
    connect(session, &CallSession::chatFromHost, this, [&](const QUuid& input, const QString& from, const QString& text) {
        chats << (input == rig.key ? QString() : QStringLiteral("? ")) + from + QLatin1Char(' ') + text;
    });
    QVERIFY(!session->remoteLink());
    rig.host->ready();
    QVERIFY(session->remoteLink());
    QCOMPARE(rig.runtime(), QStringLiteral("Connecting|||Red"));
    // A signal of the page while the socket still connects is dropped.
    rig.host->page(QStringLiteral(R"({"t":"signal","data":{"t":"ice","sid":3,"candidate":{"candidate":"c"}}})"));
    QTRY_COMPARE(other.received,
                 QStringList{QStringLiteral(R"({"name":"B","password":"abcd1234","role":"remote","t":"join"})")});

    // "joined": the other system's name and, as the session has none, its ICE servers.
    const int configs = rig.host->messages(QStringLiteral("config")).size();
    other.send(QStringLiteral(R"({"t":"joined","host":"Studio A","iceServers":[{"urls":["stun:a.example"]}]})"));
    QTRY_COMPARE(rig.host->messages(QStringLiteral("config")).size(), configs + 1);
    QCOMPARE(QJsonDocument(rig.host->lastConfig().value(QLatin1String("iceServers")).toArray()).toJson(QJsonDocument::Compact),
             QByteArray(R"([{"urls":["stun:a.example"]}])"));
    QCOMPARE(rig.host->lastConfig().value(QLatin1String("role")).toString(), QStringLiteral("remote"));
    QCOMPARE(session->remoteHost(), QStringLiteral("Studio A"));
    QCOMPARE(rig.runtime(), QStringLiteral("Connecting||Studio A|Red"));

    // Signalling both ways, unchanged.
    other.send(QStringLiteral(R"({"t":"sdp","sid":3,"sdp":{"type":"offer","sdp":"v=0"}})"));
    QTRY_COMPARE(rig.host->messages(QStringLiteral("signal")).size(), 1);
    QCOMPARE(compact(rig.host->messages(QStringLiteral("signal")).at(0)),
             QStringLiteral(R"({"data":{"sdp":{"sdp":"v=0","type":"offer"},"sid":3,"t":"sdp"},"t":"signal"})"));
    rig.host->page(QStringLiteral(R"({"t":"signal","data":{"t":"sdp","sid":3,"sdp":{"type":"answer","sdp":"v=1"}}})"));
    QTRY_COMPARE(other.received.size(), 2);
    QCOMPARE(other.received.at(1), QStringLiteral(R"({"sdp":{"sdp":"v=1","type":"answer"},"sid":3,"t":"sdp"})"));
    other.send(QStringLiteral("not json"));
    other.send(QStringLiteral(R"({"t":"tally","state":"program"})"));
    other.send(QStringLiteral(R"({"t":"chat","from":"Ana","text":"hello"})"));
    QTRY_COMPARE(chats, QStringList{QStringLiteral("Ana hello")});
    QCOMPARE(rig.host->messages(QStringLiteral("signal")).size(), 1);

    rig.host->page(QStringLiteral(R"({"t":"state","state":"connected"})"));
    QCOMPARE(rig.runtime(), QStringLiteral("Connected||Studio A|Red"));
    QTRY_COMPARE(rig.desk.of(rig.key).title, connectBrand() + QStringLiteral(" - Studio A"));

    // Hanging up says goodbye; the disconnection that follows changes nothing.
    rig.host->posted.clear();
    session->hangUp();
    // The page hears of it, and once more of the closed socket.
    QVERIFY2(QRegularExpression(QStringLiteral("^hangup( hangup)?$")).match(rig.host->kinds()).hasMatch(),
             qPrintable(rig.host->kinds()));
    QCOMPARE(stateName(session->runtime().state), QStringLiteral("Disconnected"));
    QCOMPARE(session->runtime().statusText, QString());
    QTRY_COMPARE(other.received.size(), 3);
    QCOMPARE(other.received.at(2), QStringLiteral(R"({"t":"bye"})"));
    QTRY_VERIFY(session->remoteLink()->state() == RemoteLink::State::Closed);
    rig.pass();
    QCOMPARE(stateName(session->runtime().state), QStringLiteral("Disconnected"));
    QCOMPARE(session->runtime().statusText, QString());
    QVERIFY(!session->retryPending());
}

void CallSessionTest::otherSystemsOwnCertificate_data()
{
    QTest::addColumn<QString>("address"); // %1: the port
    QTest::addColumn<QString>("asked");   // the tunnel's target
    QTest::addColumn<bool>("joins");
    QTest::newRow("a private address") << "10.89.0.2:%1" << "10.89.0.2:%1" << true;
    QTest::newRow("a TEST-NET address") << "198.51.100.2:%1" << "198.51.100.2:%1" << true;
    QTest::newRow("the shared address space") << "https://100.64.0.2:%1/" << "100.64.0.2:%1" << true;
    QTest::newRow("an IPv6 unique local address") << "[fd00::2]:%1" << "[fd00::2]:%1" << true;
    QTest::newRow("a host name") << "studio-b.test:%1" << "studio-b.test:%1" << true;
    QTest::newRow("a host name in capitals, with its scheme")
        << "https://Studio-B.Test:%1" << "studio-b.test:%1" << true;
    // A relay's certificate must hold unless the relay is on a private or
    // loopback address.
    QTest::newRow("a relay on a private address") << "https://10.89.0.2:%1/j/Abcdef12" << "10.89.0.2:%1" << true;
    QTest::newRow("a relay by name") << "https://relay.test:%1/j/Abcdef12" << "relay.test:%1" << false;
}

// A Connect to Call input reaches another system's guest server over TLS
// with the certificate that server made for itself, at whatever address or
// name the network gives that computer, and joins with the call's
// password; a relay's certificate that nobody vouches for ends the attempt
// unless the relay is on a private address.
void CallSessionTest::otherSystemsOwnCertificate()
{
    QFETCH(QString, address);
    QFETCH(QString, asked);
    QFETCH(bool, joins);
    QTemporaryDir dir;
    QByteArray cert, key;
    QVERIFY(platform::makeSelfSignedCertificate(QStringLiteral("Studio B"), {QStringLiteral("localhost"),
                                                                             QStringLiteral("127.0.0.1")},
                                                cert, key));
    QFile certFile(dir.filePath(QStringLiteral("cert.pem"))), keyFile(dir.filePath(QStringLiteral("key.pem")));
    QVERIFY(certFile.open(QIODevice::WriteOnly) && certFile.write(cert) == cert.size());
    QVERIFY(keyFile.open(QIODevice::WriteOnly) && keyFile.write(key) == key.size());
    certFile.close();
    keyFile.close();
    CallServer server;
    server.setLanListenAddress(QHostAddress::LocalHost);
    ServerConfig config;
    config.lanEnabled = true;
    config.https = true;
    config.port = 0;
    config.certificate = certFile.fileName();
    config.privateKey = keyFile.fileName();
    QString error;
    QVERIFY2(server.start(config, &error), qPrintable(error));
    QVERIFY(server.tlsActive());
    // The other system admits the guest with the call's password.
    QStringList joined;
    connect(&server, &CallServer::guestMessage, this, [&](int guest, const QJsonObject& message) {
        if (message.value(QLatin1String("t")).toString() != QLatin1String("join"))
            return;
        joined << message.value(QLatin1String("password")).toString();
        if (message.value(QLatin1String("password")).toString() == QLatin1String("efgh5678") && server.admit(guest))
            server.send(guest, QJsonObject{{"t", "joined"}, {"host", "Studio B"}});
    });

    const platform::net::HostTableForTests names(
        {{QStringLiteral("studio-b.test"), {QHostAddress(QStringLiteral("10.89.0.2"))}},
         {QStringLiteral("relay.test"), {QHostAddress(QStringLiteral("10.89.0.2"))}}});
    const QList<QHostAddress> studioB{QHostAddress(QStringLiteral("10.89.0.2")),
                                      QHostAddress(QStringLiteral("198.51.100.2")),
                                      QHostAddress(QStringLiteral("100.64.0.2")), QHostAddress(QStringLiteral("fd00::2"))};
    test::OtherComputer network(studioB, server.port());
    Rig rig;
    rig.context.iceServers = QJsonArray();
    const QString port = QString::number(server.port());
    CallSession* session
        = rig.open(QStringLiteral("VideoCall|Connect|Address=%1|Password=efgh5678|Name=A").arg(address.arg(port)));
    QVERIFY(session);
    rig.host->ready();
    if (joins) {
        QTRY_COMPARE(session->remoteHost(), QStringLiteral("Studio B"));
        QCOMPARE(joined, QStringList{QStringLiteral("efgh5678")});
        QCOMPARE(stateName(session->runtime().state), QStringLiteral("Connecting"));
    } else {
        QTRY_VERIFY(session->retryPending());
        QCOMPARE(stateName(session->runtime().state), QStringLiteral("Disconnected"));
        QVERIFY(joined.isEmpty());
    }
    // Every attempt went through the test's network, to the computer asked for.
    QCOMPARE(network.asked.value(0), asked.arg(port));
}

void CallSessionTest::heldConnectReachesNothingHere_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("loopback") << "127.0.0.1";
    QTest::newRow("localhost") << "localhost";
    QTest::newRow("a name of loopback") << "loop.test";
    QTest::newRow("the unspecified address") << "0.0.0.0";
}

// A held Connect to Call input (a caller on the network gave its address,
// or it came in a preset such a caller opened) reaches the other system
// only through the program's proxy, which lets nothing of this computer
// through: the other system here hears nothing, and the input waits to
// try again.
void CallSessionTest::heldConnectReachesNothingHere()
{
    QFETCH(QString, host);
    const platform::net::HostTableForTests names({{QStringLiteral("loop.test"), {QHostAddress(QHostAddress::LocalHost)}}});
    OtherSystem other;
    Rig rig;
    rig.context.iceServers = QJsonArray();
    CallSession* session = rig.open(QStringLiteral("VideoCall|Connect|Address=http://%1:%2|Password=abcd1234|Name=B")
                                        .arg(host)
                                        .arg(other.server.serverPort()));
    QVERIFY(session);
    rig.desk.engine.mutableInput(rig.key)->elsewhereOnly = true;
    session->apply(rig.desk.of(rig.key));
    rig.host->ready();
    QTRY_VERIFY(session->retryPending());
    QCOMPARE(stateName(session->runtime().state), QStringLiteral("Disconnected"));
    QVERIFY(other.guests.empty());
    QVERIFY(other.received.isEmpty());
}

// A held Connect to Call input that reaches another system (this machine's
// address taken for another's) passes its page none of the other system's
// ICE servers and none of its candidates of this computer, while the
// operator's own input takes them as before.
void CallSessionTest::heldConnectSignalling()
{
    QHostAddress lan;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && platform::net::isOutsideAddress(address)) {
            lan = address;
            break;
        }
    }
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    const platform::net::OwnAddressesForTests otherComputer({});
    OtherSystem other;
    other.server.close();
    QVERIFY(other.server.listen(lan, 0));
    Rig rig;
    rig.context.iceServers = QJsonArray();
    CallSession* session = rig.open(QStringLiteral("VideoCall|Connect|Address=http://%1:%2|Password=abcd1234|Name=B")
                                        .arg(lan.toString())
                                        .arg(other.server.serverPort()));
    QVERIFY(session);
    rig.desk.engine.mutableInput(rig.key)->elsewhereOnly = true;
    session->apply(rig.desk.of(rig.key));
    rig.host->ready();
    QTRY_COMPARE(other.received.size(), 1);

    // The other system's servers, one of them here, are not taken.
    const int configs = rig.host->messages(QStringLiteral("config")).size();
    other.send(QStringLiteral(R"({"t":"joined","host":"Studio A","iceServers":[{"urls":["stun:127.0.0.1:3478"]},)"
                              R"({"urls":["turn:127.0.0.1:9001?transport=tcp"],"username":"u","credential":"c"}]})"));
    QTRY_COMPARE(rig.host->messages(QStringLiteral("config")).size(), configs + 1);
    QCOMPARE(rig.host->lastConfig().value(QLatin1String("iceServers")).toArray(), QJsonArray());

    // Its candidates here never reach the page; those elsewhere do.
    other.send(QStringLiteral(R"({"t":"ice","sid":3,"candidate":{"candidate":"candidate:1 1 udp 1 127.0.0.1 3478 typ host"}})"));
    other.send(QStringLiteral(R"({"t":"ice","sid":3,"candidate":{"candidate":"candidate:2 1 udp 1 %1 3478 typ host"}})")
                   .arg(lan.toString()));
    other.send(QStringLiteral(R"({"t":"sdp","sid":3,"sdp":{"type":"offer","sdp":"v=0\r\na=candidate:3 1 udp 1 ::1 9 typ host\r\n"}})"));
    QTRY_COMPARE(rig.host->messages(QStringLiteral("signal")).size(), 2);
    QCOMPARE(compact(rig.host->messages(QStringLiteral("signal")).at(0)),
             QStringLiteral(R"({"data":{"candidate":{"candidate":"candidate:2 1 udp 1 %1 3478 typ host"},"sid":3,"t":"ice"},"t":"signal"})")
                 .arg(lan.toString()));
    QCOMPARE(compact(rig.host->messages(QStringLiteral("signal")).at(1)),
             QStringLiteral(R"({"data":{"sdp":{"sdp":"v=0\r\n","type":"offer"},"sid":3,"t":"sdp"},"t":"signal"})"));
    QCOMPARE(session->remoteHost(), QStringLiteral("Studio A"));

    // A candidate of a name reaches the page at the address the name has,
    // once it is found elsewhere; one found here never does.
    const platform::net::HostTableForTests names({{QStringLiteral("o1.local"), {lan}},
                                                  {QStringLiteral("o2.local"), {QHostAddress(QHostAddress::LocalHost)}}});
    other.send(QStringLiteral(R"({"t":"ice","sid":3,"candidate":{"candidate":"candidate:4 1 udp 1 o2.local 3478 typ host"}})"));
    other.send(QStringLiteral(R"({"t":"ice","sid":3,"candidate":{"candidate":"candidate:5 1 udp 1 o1.local 3478 typ host"}})"));
    QTRY_COMPARE(rig.host->messages(QStringLiteral("signal")).size(), 3);
    QCOMPARE(compact(rig.host->messages(QStringLiteral("signal")).at(2)),
             QStringLiteral(R"({"data":{"candidate":{"candidate":"candidate:5 1 udp 1 %1 3478 typ host"},"sid":3,"t":"ice"},"t":"signal"})")
                 .arg(lan.toString()));
    QTRY_COMPARE(CandidateFilter::lookUpsUnderWay(), 0);
    QTest::qWait(20);
    QCOMPARE(rig.host->messages(QStringLiteral("signal")).size(), 3);
}

// A Connect to Call input keeping the operator's password that a caller on
// the network without the API password points at another system (a real
// one, on an address of this machine taken for another computer's) is
// refused: as the input is applied again and joins anew, that system hears
// nothing, and the join with the password goes to the operator's. The
// operator's own change of address joins there as before.
void CallSessionTest::callersMoveNoPassword()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    const platform::net::OwnAddressesForTests otherComputer({});
    OtherSystem operators;
    OtherSystem theirs;
    theirs.server.close();
    QVERIFY(theirs.server.listen(lan, 0));
    Rig rig;
    rig.context.iceServers = QJsonArray();
    CallSession* session
        = rig.open(QStringLiteral("VideoCall|Connect|Address=%1|Password=abcd1234|Name=B").arg(operators.address()));
    QVERIFY(session);
    rig.host->ready();
    QTRY_COMPARE(operators.received.size(), 1);

    FunctionCall move;
    move.function = QStringLiteral("SetCallProperty");
    move.input = rig.key.toString();
    move.value = QStringLiteral("ConnectAddress,http://%1:%2").arg(lan.toString()).arg(theirs.server.serverPort());
    move.untrustedPeer = true;
    const FunctionResult refused = rig.desk.engine.dispatch(move);
    session->apply(rig.desk.of(rig.key));
    session->connectRemote();
    QTRY_VERIFY(operators.received.size() == 2 || !theirs.received.isEmpty());
    QTest::qWait(50);
    QCOMPARE(theirs.received, QStringList());
    QVERIFY(theirs.guests.empty());
    QVERIFY(operators.received.at(1).contains(QLatin1String(R"("password":"abcd1234")")));
    QVERIFY(!refused.ok);
    QCOMPARE(refused.message, secretDestinationMessage());

    move.untrustedPeer = false;
    QVERIFY(rig.desk.engine.dispatch(move).ok);
    session->apply(rig.desk.of(rig.key));
    QTRY_COMPARE(theirs.received.size(), 1);
    QVERIFY(theirs.received.at(0).contains(QLatin1String(R"("password":"abcd1234")")));
}

// A Connect to Call input's password reaches only the system it was given
// for, whoever opens a file and after whatever: a caller on the network
// aims the operator's input at its own server with a password of its own
// and saves a file of its own; the operator aims it back with the
// operator's password and saves the show. The caller's file, opened by the
// caller after NewPreset or a restart, through the last preset, by the
// operator, or as the autosave, joins the caller's server with the caller's
// password alone. Files written while the password was kept in the secret
// store take the stored one only for the operator's opens of what no such
// caller gave: the operator's older show joins the operator's system with
// the operator's password, the caller's older file no server with it.
void CallSessionTest::callersFilesSendNoPassword_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("theirs"); // the password their server is sent; "-" for no join
    QTest::addColumn<QString>("ours");   // the password the operator's system is sent
    QTest::newRow("the caller's, after NewPreset") << "caller new" << "CALLERPW7" << "-";
    QTest::newRow("the caller's, after a restart") << "caller restart" << "CALLERPW7" << "-";
    QTest::newRow("the caller's, as the last preset") << "caller last" << "CALLERPW7" << "-";
    QTest::newRow("the caller's, opened by the operator") << "operator" << "CALLERPW7" << "-";
    QTest::newRow("the autosave of the caller's, by the operator") << "operator last" << "CALLERPW7" << "-";
    QTest::newRow("the operator's show") << "show" << "-" << "OPCALLPW7";
    QTest::newRow("the operator's older show") << "older show" << "-" << "OPCALLPW7";
    QTest::newRow("the operator's older show, by the caller") << "older show caller" << "-" << "";
    QTest::newRow("the caller's older file, by the operator") << "older operator" << "" << "-";
    QTest::newRow("the caller's older file, by the caller") << "older caller" << "" << "-";
}

void CallSessionTest::callersFilesSendNoPassword()
{
    QFETCH(QString, road);
    QFETCH(QString, theirs);
    QFETCH(QString, ours);
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    const platform::net::OwnAddressesForTests otherComputer({});
    QVERIFY(QDir().mkpath(platform::files::documentsFolder()));
    const QString stem = QUuid::createUuid().toString(QUuid::Id128);
    const QString evil = stem + QStringLiteral("-evil.zevo");
    const QString show = stem + QStringLiteral("-show.zevo");
    // Both systems at an address of another computer, where a held input
    // connects as well.
    OtherSystem operators;
    OtherSystem callers;
    for (OtherSystem* system : {&operators, &callers}) {
        system->server.close();
        QVERIFY(system->server.listen(lan, 0));
    }
    const QString ourAddress = QStringLiteral("http://%1:%2").arg(lan.toString()).arg(operators.server.serverPort());
    const auto call = [](Rig& rig, const QString& function, const QString& input, const QString& value,
                         bool network) {
        FunctionCall c;
        c.function = function;
        c.input = input;
        c.value = value;
        c.untrustedPeer = network;
        c.peer = network ? QStringLiteral("192.0.2.50") : QString();
        return rig.desk.engine.dispatch(c);
    };
    // The older form of a file: the password kept in the secret store.
    const auto older = [](const QString& name) {
        const QString path = platform::files::documentsFolder() + QLatin1Char('/') + name;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        bytes.replace(" passwordInFile=\"True\"", "");
        bytes = QString::fromUtf8(bytes)
                    .replace(QRegularExpression(QStringLiteral("(<call password=)\"[^\"]*\"")), QStringLiteral("\\1\"\""))
                    .toUtf8();
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };

    auto rig = std::make_unique<Rig>();
    rig->context.iceServers = QJsonArray();
    QString message;
    const QUuid key = rig->desk.add(
        QStringLiteral("VideoCall|Connect|Address=%1|Password=OPCALLPW7|Name=op").arg(ourAddress), &message);
    QVERIFY2(!key.isNull(), qPrintable(message));
    const QString input = key.toString();
    const QString theirAddress = QStringLiteral("http://%1:%2").arg(lan.toString()).arg(callers.server.serverPort());
    QVERIFY(call(*rig, "VideoCallConnect", input, "lan,CALLERPW7," + theirAddress, true).ok);
    QVERIFY(call(*rig, "SavePreset", {}, evil, true).ok);
    QVERIFY(call(*rig, "VideoCallConnect", input, "op,OPCALLPW7," + ourAddress, false).ok);
    QVERIFY(call(*rig, "SavePreset", {}, show, false).ok);
    // What an older version kept: the operator's password under the input's name.
    if (road.startsWith(QLatin1String("older"))) {
        older(road.contains(QLatin1String("show")) ? show : evil);
        QVERIFY(platform::secrets::SecretStore().write(preset::callPasswordSecretName(rig->desk.of(key)), "OPCALLPW7"));
    }

    const bool network = road.contains(QLatin1String("caller"));
    const QString file = road.contains(QLatin1String("show")) ? show : evil;
    if (road == QLatin1String("caller restart")) {
        rig = std::make_unique<Rig>();
        rig->context.iceServers = QJsonArray();
    } else if (road.endsWith(QLatin1String("last"))) {
        QVERIFY(call(*rig, "NewPreset", {}, {}, true).ok);
        QVERIFY(call(*rig, "OpenPreset", {}, evil, true).ok);
        QString error;
        QVERIFY2(rig->desk.engine.writeLastPreset(&error), qPrintable(error));
        rig = std::make_unique<Rig>();
        rig->context.iceServers = QJsonArray();
    } else if (network) {
        QVERIFY(call(*rig, "NewPreset", {}, {}, true).ok);
    }
    const FunctionResult opened = road.endsWith(QLatin1String("last"))
        ? call(*rig, "LastPreset", {}, {}, network)
        : call(*rig, "OpenPreset", {}, file, network);
    QVERIFY2(opened.ok, qPrintable(opened.message));
    QVERIFY(rig->desk.engine.input(key));

    rig->key = key;
    rig->session = std::make_unique<CallSession>(rig->desk.of(key), rig->context);
    rig->host->ready();
    QTRY_VERIFY(!callers.received.isEmpty() || !operators.received.isEmpty());
    QTest::qWait(50);
    const auto joinedWith = [](const OtherSystem& system) {
        if (system.received.isEmpty())
            return QStringLiteral("-");
        return json(system.received.first()).value(QLatin1String("password")).toString();
    };
    QCOMPARE(joinedWith(callers), theirs);
    QCOMPARE(joinedWith(operators), ours);
    for (const QString& text : std::as_const(callers.received))
        QVERIFY2(!text.contains(QLatin1String("OPCALLPW7")), qPrintable(text));
}

// How a connection ends: what the other side said (or its closing the
// socket), the state and text after the socket is gone, and whether it is
// tried again 5 s later.
void CallSessionTest::connectEnds_data()
{
    QTest::addColumn<QString>("message"); // "close" for the other side closing
    QTest::addColumn<QString>("expect");  // state|text once the socket is down
    QTest::addColumn<bool>("retry");
    QTest::addColumn<bool>("socketKept");

    QTest::newRow("offline") << R"({"t":"error","code":"offline","message":"아직 열리지 않았습니다"})"
                             << "Disconnected|" << true << true;
    QTest::newRow("wrong password") << R"({"t":"error","code":"password","message":"비밀번호가 맞지 않습니다."})"
                                    << "Error|비밀번호가 맞지 않습니다." << false << true;
    QTest::newRow("ended") << R"({"t":"ended"})" << "Disconnected|상대가 통화를 끝냈습니다" << false << false;
    QTest::newRow("replaced") << R"({"t":"replaced"})"
                              << "Disconnected|같은 비밀번호로 다른 참가자가 들어왔습니다" << false << false;
    QTest::newRow("the other side closes") << "close" << "Disconnected|" << true << true;
}

void CallSessionTest::connectEnds()
{
    QFETCH(QString, message);
    QFETCH(QString, expect);
    QFETCH(bool, retry);
    QFETCH(bool, socketKept);
    OtherSystem other;
    Rig rig;
    CallSession* session
        = rig.open(QStringLiteral("VideoCall|Connect|Address=%1|Password=abcd1234").arg(other.address()));
    QVERIFY(session);
    rig.host->ready();
    QTRY_COMPARE(other.received.size(), 1);
    if (message == QLatin1String("close"))
        other.guests.back()->close(QWebSocketProtocol::CloseCodeNormal);
    else
        other.send(message);
    QTRY_VERIFY(!other.newestOpen());
    QTRY_VERIFY(!session->remoteLink()
                || session->remoteLink()->state() == RemoteLink::State::Closed);
    rig.pass();
    const CallRuntime& runtime = session->runtime();
    QCOMPARE(stateName(runtime.state) + QLatin1Char('|') + runtime.statusText, expect);
    QCOMPARE(session->retryPending(), retry);
    QCOMPARE(session->remoteLink() != nullptr, socketKept);
    if (!retry)
        return;
    // The retry timer's slot connects anew and joins again.
    QCOMPARE(session->retryInterval(), 5000);
    session->connectRemote();
    QVERIFY(!session->retryPending());
    QTRY_COMPARE(other.received.size(), 2);
    QCOMPARE(other.received.at(1), other.received.at(0));
    QTRY_COMPARE(stateName(session->runtime().state), QStringLiteral("Connecting"));
}

// What the session connects to and joins with: the application's name for
// an empty name, the relay room of a relay link in lower case, its own ICE
// servers over those of "joined", no address at all, and a new address
// while connected.
void CallSessionTest::connectTargets()
{
    OtherSystem first;
    OtherSystem second;
    Rig rig;
    CallSession* session = rig.open(
        QStringLiteral("VideoCall|Connect|Address=http://%1/j/Abcdef12#p=x|Password=abcd1234").arg(first.address()));
    QVERIFY(session);
    QStringList* states = recordStates(session);
    rig.host->ready();
    QTRY_COMPARE(first.received.size(), 1);
    QCOMPARE(first.received.at(0),
             QStringLiteral(R"({"name":"ZEVO","password":"abcd1234","role":"remote","room":"abcdef12","t":"join"})"));
    first.send(QStringLiteral(R"({"t":"joined","host":"A","iceServers":[{"urls":["stun:a.example"]}]})"));
    QTRY_COMPARE(session->remoteHost(), QStringLiteral("A"));
    QCOMPARE(rig.host->lastConfig().value(QLatin1String("iceServers")).toArray().size(), kIce.size());
    rig.host->page(QStringLiteral(R"({"t":"state","state":"connected"})"));
    rig.pass();

    // A new address drops the old socket without a disconnection and joins there.
    states->clear();
    rig.change([&](CallSettings& call) { call.connectAddress = second.address(); });
    QTRY_COMPARE(second.received.size(), 1);
    QCOMPARE(second.received.at(0), QStringLiteral(R"({"name":"ZEVO","password":"abcd1234","role":"remote","t":"join"})"));
    QTRY_VERIFY(!first.newestOpen());
    rig.pass();
    QVERIFY2(!states->join(u',').contains(QLatin1String("Disconnected")), qPrintable(states->join(u',')));
    QCOMPARE(stateName(session->runtime().state), QStringLiteral("Connecting"));

    // No address: Error, nothing opened, nothing retried.
    rig.change([&](CallSettings& call) { call.connectAddress = QStringLiteral("  "); });
    rig.pass();
    QCOMPARE(rig.runtime(), QStringLiteral("Error|연결할 주소가 없습니다|A|Red"));
    QVERIFY(!session->remoteLink());
    QVERIFY(!session->retryPending());
    QTRY_VERIFY(!second.newestOpen());
}

// A write that is running while the return feed ends keeps the ring until
// it is done; the next write finds no ring.
void CallSessionTest::teardownWaitsForWrite()
{
    Rig rig;
    CallSession* session = rig.open(QStringLiteral("VideoCall"));
    QVERIFY(session);
    rig.host->ready();
    uchar* ring = const_cast<uchar*>(session->audioBuffer());
    QVERIFY(ring);
    const std::shared_ptr<AudioTarget> target = session->audioTarget();

    // The writer's thread holds the target as write does and copies into
    // the ring for a while; the tear-down starts meanwhile.
    std::atomic<bool> inside{false};
    std::atomic<bool> tearing{false};
    std::atomic<bool> done{false};
    std::thread writer([&] {
        QMutexLocker lock(&target->mutex);
        inside = true;
        while (!tearing)
            std::this_thread::yield();
        const float block[2] = {0.25f, -0.25f};
        for (int i = 0; i < 20000; ++i)
            std::memcpy(target->buffer + 64 + 8 * (i % 48000), block, sizeof block);
        done = true;
    });
    while (!inside)
        std::this_thread::yield();
    tearing = true;
    session->teardownReturn();
    const bool writeFinishedFirst = done;
    writer.join();
    QVERIFY(writeFinishedFirst);
    QVERIFY(!target->buffer);
    QVERIFY(!session->audioBuffer());
    QCOMPARE(session->mixMinusTap(), 0);

    // The page's memory is still there (the host releases it); nothing
    // more reaches it.
    const quint32 counter = word(ring, 1);
    const std::vector<float> frames(2 * 480, 1.0f);
    target->write(frames.data(), 480);
    QCOMPARE(word(ring, 1), counter);
}

// Set-up and tear-down a thousand times while the mix-minus tap delivers
// blocks on the audio thread (also run in the sanitizer build).
void CallSessionTest::returnCyclesUnderTheTap()
{
    Rig rig;
    CallSession* session = rig.open(QStringLiteral("VideoCall|AudioSource=Master"));
    QVERIFY(session);
    test::feedSource(rig.audio.mixer());
    std::atomic<int> blocks{0};
    rig.audio.addTap([&blocks](const float*, int, qint64) { ++blocks; }, 0);
    rig.startAudio();

    std::atomic<bool> stop{false};
    std::thread pump([&] {
        qint64 frames = 0;
        media::AudioEngine* engine = &rig.audio;
        while (!stop) {
            frames += 480;
            rig.clock.setFrames(frames);
            rig.driver->run([engine] { engine->process(); });
            // A moment between blocks, as a sound device leaves: a thread
            // that takes the tap lock again at once would keep it from the
            // set-ups on a single core.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    int withRing = 0;
    for (int cycle = 0; cycle < 1000; ++cycle) {
        rig.host->ready(); // set-up, after a tear-down of its own
        if (session->audioBuffer() && session->mixMinusTap() != 0)
            ++withRing;
        if (cycle % 2 == 1)
            session->teardownReturn();
    }
    // The last set-up stays: its ring gets the blocks that follow.
    rig.host->ready();
    const uchar* ring = session->audioBuffer();
    QVERIFY(ring);
    const int before = blocks;
    while (blocks < before + 3)
        std::this_thread::yield();
    stop = true;
    pump.join();
    QCOMPARE(withRing, 1000);
    QVERIFY(blocks > 0);
    QVERIFY(word(ring, 1) > 0);
    QCOMPARE(word(ring, 1) % 480, 0u);
    session->teardownReturn();
    QVERIFY(!session->audioTarget()->buffer);
    rig.audio.stop();
}

QTEST_GUILESS_MAIN(CallSessionTest)
#include "tst_callsession.moc"
