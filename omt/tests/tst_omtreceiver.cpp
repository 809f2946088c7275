// The OMT receiver against scripted senders on loopback ports: what each
// connection sends and in which order, where the receiver looks for its
// source, the delays' floors, reading and decoding, the sender's tally and
// information, losing and regaining the link. The stand-in libvmx is
// loaded through the real loading path (the library path of this run);
// the run tst_omtreceiver_novmx checks the receiver without it.
#include "omt/omtdiscovery.h"
#include "omt/omtreceiver.h"
#include "omt/tests/omtpeers.h"
#include "omt/vmxcodec.h"
#include "platform/net/hostlookup.h"
#include "platform/net/tests/httppeer.h"
#include "platform/net/thiscomputer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <mutex>

using namespace tolv;
using namespace tolv::omt;
using omt::test::ScriptedSender;

Q_DECLARE_METATYPE(tolv::omt::Quality)

namespace {

// A port where nobody listens on 127.0.0.1 (free when asked).
quint16 unusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.serverPort();
}

// A loopback port whose accept queue is full, so a new connection neither
// completes nor fails: the connect time-out decides.
class SilentPort {
public:
    SilentPort()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 0);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        for (auto& filler : fillers_)
            filler.connectToHost(QHostAddress(QHostAddress::LocalHost), port_);
        QTest::qWait(100);
    }
    ~SilentPort() { ::close(fd_); }
    quint16 port() const { return port_; }

private:
    int fd_ = -1;
    quint16 port_ = 0;
    QTcpSocket fillers_[3];
};

// What a receiver reported, gathered on the test's thread. A status's time
// is taken on the network thread as it is emitted, so that a busy test
// thread, which may take two statuses at once, does not move it.
struct Watch {
    explicit Watch(OmtReceiver* receiver)
    {
        // Shared with the connection, which may outlive the watch.
        QObject::connect(
            receiver, &OmtReceiver::statusChanged, receiver,
            [stamps = stamps](const QString&) {
                std::lock_guard lock(stamps->mutex);
                stamps->times.append(stamps->clock.elapsed());
            },
            Qt::DirectConnection);
        QObject::connect(receiver, &OmtReceiver::statusChanged, receiver, [this](const QString& status) {
            {
                std::lock_guard lock(stamps->mutex);
                times.append(stamps->times.at(statuses.size()));
            }
            statuses.append(status);
        });
        QObject::connect(receiver, &OmtReceiver::connectedChanged, receiver,
                         [this](bool connected) { links.append(connected); });
        stamps->clock.start();
    }
    int countOf(const QString& status) const { return int(statuses.count(status)); }
    qint64 timeOf(const QString& status, int from = 0) const
    {
        const qsizetype at = statuses.indexOf(status, from);
        return at < 0 ? -1 : times.at(at);
    }

    struct Stamps {
        std::mutex mutex;
        QElapsedTimer clock;
        QList<qint64> times; // as emitted, under the mutex
    };
    std::shared_ptr<Stamps> stamps = std::make_shared<Stamps>();
    QStringList statuses;
    QList<qint64> times; // of each status, from the watch's start
    QList<bool> links;
};

// The frames' sinks record on the network thread.
struct Sinks {
    std::mutex mutex;
    QList<QImage> pictures;
    QList<VideoHeader> headers;
    QList<qint64> videoTimes;
    QList<std::vector<float>> sounds;
    QList<int> rates;
    QList<qint64> audioTimes;

    void install(OmtReceiver& receiver)
    {
        receiver.setVideoSink([this](const QImage& picture, const VideoHeader& header, qint64 time) {
            std::lock_guard lock(mutex);
            pictures.append(picture);
            headers.append(header);
            videoTimes.append(time);
        });
        receiver.setAudioSink([this](const float* samples, int channels, int perChannel, int rate, qint64 time) {
            std::lock_guard lock(mutex);
            sounds.append(std::vector<float>(samples, samples + size_t(channels) * size_t(perChannel)));
            rates.append(rate);
            audioTimes.append(time);
        });
    }
    int pictureCount()
    {
        std::lock_guard lock(mutex);
        return int(pictures.size());
    }
    int soundCount()
    {
        std::lock_guard lock(mutex);
        return int(sounds.size());
    }
};

// A VMX1 payload of a plain picture, from the codec in use.
QByteArray encoded(const QImage& picture, int* previewLength = nullptr)
{
    VmxEncoder encoder;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QByteArray out;
    int preview = 0;
    if (!encoder.encodeBgra(image.constBits(), int(image.bytesPerLine()), image.width(), image.height(), false,
                            Quality::Default, 60, &out, &preview))
        return QByteArray();
    if (previewLength)
        *previewLength = preview;
    return out;
}

QImage plain(QColor colour, QSize size = QSize(32, 16))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray videoFrame(const QByteArray& payload, QSize size, qint64 time, quint32 codec = kCodecVmx1)
{
    VideoHeader header = videoHeaderFor(size.width(), size.height(), 50, 1, false);
    header.codec = codec;
    return encodeVideoFrame(header, time, payload.constData(), int(payload.size()), QByteArray());
}

QByteArray audioFrame(const std::vector<float>& planar, int channels, int rate, qint64 time,
                      quint32 codec = kCodecFpa1)
{
    AudioHeader header;
    header.codec = codec;
    header.sampleRate = rate;
    header.channels = channels;
    header.samplesPerChannel = int(planar.size()) / channels;
    const QByteArray payload = encodeFpa1(planar.data(), channels, header.samplesPerChannel, &header.activeChannels);
    return encodeAudioFrame(header, time, payload.constData(), int(payload.size()), QByteArray());
}

ReceiverOptions optionsFor(const QString& source)
{
    ReceiverOptions options;
    options.source = source;
    options.retryMs = 100;
    return options;
}

// A receiver, its reports and its sinks, and the scripted sender it is
// pointed at; the sinks outlive the receiver that calls them.
struct Linked {
    Sinks sinks;
    ScriptedSender sender;
    ReceiverOptions options = optionsFor(sender.url());
    OmtReceiver receiver;
    Watch watch{&receiver};

    Linked() { sinks.install(receiver); }
};

} // namespace

class OmtReceiverTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void messagesInOrder_data();
    void messagesInOrder();
    void losingEitherConnectionEndsBoth();
    void addressTriedAlone();
    void discoveredSourceOnThisMachine_data();
    void discoveredSourceOnThisMachine();
    void heldReceiverRefusesThisComputer_data();
    void heldReceiverRefusesThisComputer();
    void heldReceiverReachesElsewhere();
    void waitingForANameThenFindingIt();
    void deviceEndpointsOverSource();
    void retryFloor();
    void connectTimeoutFloor();
    void threeFramesInOneReadDecodeTheLast();
    void foreignCodecs();
    void soundToTheSink();
    void senderTallyAndInformation();
    void tallyBeforeAndAfterConnecting();
    void runtimeChangesGoToTheRightConnection();
    void peerAndReconnecting();
    void protocolErrorReconnects();
    void stopWithoutStart();
    void withoutLibvmx();
};

void OmtReceiverTest::initTestCase()
{
    OmtDiscovery::setOsBackendEnabled(false);
}

void OmtReceiverTest::messagesInOrder_data()
{
    QTest::addColumn<bool>("video");
    QTest::addColumn<bool>("audio");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<Quality>("quality");
    QTest::addColumn<QStringList>("videoTexts"); // on the video connection; none when empty
    QTest::addColumn<QStringList>("audioTexts");
    const QString meta = QLatin1String(cmd::SubscribeMetadata);
    const QString program = QLatin1String(cmd::TallyProgram);
    QTest::newRow("video only")
        << true << false << true << Quality::High
        << QStringList{meta, cmd::PreviewOn, cmd::SubscribeVideo, qualityCommand(Quality::High), program}
        << QStringList();
    QTest::newRow("audio only") << false << true << false << Quality::High << QStringList()
                                << QStringList{meta, cmd::SubscribeAudio, program};
    QTest::newRow("both") << true << true << false << Quality::Default
                          << QStringList{meta, cmd::SubscribeVideo, qualityCommand(Quality::Default), program}
                          << QStringList{cmd::SubscribeAudio};
    QTest::newRow("neither") << false << false << false << Quality::Low << QStringList{meta, program}
                             << QStringList();
}

void OmtReceiverTest::messagesInOrder()
{
    QFETCH(bool, video);
    QFETCH(bool, audio);
    QFETCH(bool, preview);
    QFETCH(Quality, quality);
    QFETCH(QStringList, videoTexts);
    QFETCH(QStringList, audioTexts);
    Linked link;
    ScriptedSender& sender = link.sender;
    OmtReceiver& receiver = link.receiver;
    Watch& watch = link.watch;
    link.options.video = video;
    link.options.audio = audio;
    link.options.preview = preview;
    link.options.quality = quality;
    receiver.start(link.options);
    receiver.setTally(Tally{false, true}); // before the link is up: sent at set-up
    QTRY_COMPARE(watch.links, QList<bool>{true});
    const int connections = (videoTexts.isEmpty() ? 0 : 1) + (audioTexts.isEmpty() ? 0 : 1);
    QTRY_COMPARE(sender.count(), connections);
    QTRY_VERIFY(sender.at(0).texts.size() + (connections == 2 ? sender.at(1).texts.size() : 0)
                == videoTexts.size() + audioTexts.size());
    // Which of two connections is which, by its subscription.
    omt::test::Recorded* first = &sender.at(0);
    omt::test::Recorded* second = connections == 2 ? &sender.at(1) : nullptr;
    if (second && first->texts.contains(QLatin1String(cmd::SubscribeAudio)))
        std::swap(first, second);
    QCOMPARE(first->texts, videoTexts.isEmpty() ? audioTexts : videoTexts);
    if (second)
        QCOMPARE(second->texts, audioTexts);
    const QString peer = QStringLiteral("127.0.0.1:%1").arg(sender.port());
    QCOMPARE(receiver.peer(), peer);
    QCOMPARE(watch.statuses.last(), QStringLiteral("connected to %1 at %2").arg(sender.url(), peer));
    QCOMPARE(receiver.stats().connects, 1);
    receiver.stop();
    QTRY_COMPARE(watch.links, (QList<bool>{true, false}));
    QTRY_COMPARE(sender.open(), 0);
}

void OmtReceiverTest::losingEitherConnectionEndsBoth()
{
    Linked link;
    link.receiver.start(link.options);
    QTRY_COMPARE(link.watch.links, QList<bool>{true});
    QTRY_VERIFY(link.sender.subscribedTo(cmd::SubscribeAudio));
    link.sender.subscribedTo(cmd::SubscribeAudio)->socket->close();
    QTRY_COMPARE(link.watch.links, (QList<bool>{true, false}));
    QTRY_COMPARE(link.sender.open(), 0); // the video connection went too
    QVERIFY(link.watch.statuses.contains(QStringLiteral("%1 went away, reconnecting").arg(link.sender.url())));
    // A new link about a retry later, with both connections again.
    QTRY_COMPARE(link.watch.links, (QList<bool>{true, false, true}));
    QTRY_COMPARE(link.sender.count(), 4);
    QCOMPARE(link.receiver.stats().connects, 2);
}

void OmtReceiverTest::addressTriedAlone()
{
    // An address asks nothing of discovery, not even a use.
    const quint16 nobody = unusedPort();
    const QString address = QStringLiteral("OMT://127.0.0.1:%1").arg(nobody);
    OmtReceiver receiver;
    Watch watch(&receiver);
    const int users = OmtDiscovery::instance()->users();
    receiver.start(optionsFor(address));
    QCOMPARE(OmtDiscovery::instance()->users(), users);
    QTRY_VERIFY(watch.statuses.contains(QStringLiteral("cannot reach %1").arg(address)));
    QCOMPARE(watch.statuses.first(), QStringLiteral("connecting to 127.0.0.1:%1").arg(nobody));

    // A name takes a use while the receiver runs.
    OmtReceiver named;
    named.start(optionsFor(QStringLiteral("NOWHERE (Cam)")));
    QTRY_COMPARE(OmtDiscovery::instance()->users(), users + 1);
    named.stop();
    QTRY_COMPARE(OmtDiscovery::instance()->users(), users);
}

void OmtReceiverTest::discoveredSourceOnThisMachine_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QStringList>("tried");
    // The sender listens on 127.0.0.2 alone, so 127.0.0.1 is refused.
    QTest::newRow("this machine, another process") << machineName() << QStringList{"127.0.0.1", "127.0.0.2"};
    QTest::newRow("this machine, in lower case") << machineName().toLower()
                                                 << QStringList{"127.0.0.1", "127.0.0.2"};
    QTest::newRow("another machine") << QStringLiteral("ELSEWHERE") << QStringList{"127.0.0.2"};
}

void OmtReceiverTest::discoveredSourceOnThisMachine()
{
    QFETCH(QString, machine);
    QFETCH(QStringList, tried);
    // The sender listens on 127.0.0.2 alone; a socket bound at its port on
    // 127.0.0.1, neither listening nor sharing the address, keeps every
    // other program's server off that port, so 127.0.0.1 is refused even
    // while other tests listen beside this one.
    std::unique_ptr<ScriptedSender> sender;
    QTcpSocket holder;
    for (int attempt = 0; attempt < 20 && holder.state() != QAbstractSocket::BoundState; ++attempt) {
        sender = std::make_unique<ScriptedSender>(QHostAddress(QStringLiteral("127.0.0.2")));
        QVERIFY(sender->listening());
        holder.bind(QHostAddress::LocalHost, sender->port(), QAbstractSocket::DontShareAddress);
    }
    QCOMPARE(holder.state(), QAbstractSocket::BoundState);
    const QString name = fullName(machine, QStringLiteral("Near %1").arg(QTest::currentDataTag()));
    // Discovery's addresses in its order, one twice and loopback among them.
    OmtDiscovery::instance()->onResolved(
        name, QStringLiteral("near.local"), sender->port(),
        {QHostAddress(QStringLiteral("127.0.0.2")), QHostAddress(QStringLiteral("127.0.0.2"))}, {});
    OmtReceiver receiver;
    Watch watch(&receiver);
    receiver.start(optionsFor(name));
    QTRY_COMPARE(watch.links, QList<bool>{true});
    QStringList connecting;
    for (const QString& status : std::as_const(watch.statuses)) {
        if (status.startsWith(QLatin1String("connecting to ")))
            connecting.append(status.mid(14).section(QLatin1Char(':'), 0, 0));
    }
    QCOMPARE(connecting, tried);
    QCOMPARE(receiver.peer(), QStringLiteral("127.0.0.2:%1").arg(sender->port()));
}

void OmtReceiverTest::heldReceiverRefusesThisComputer_data()
{
    QTest::addColumn<QString>("source");  // %1: the port of a sender listening on every address here
    QTest::newRow("loopback") << "omt://127.0.0.1:%1";
    QTest::newRow("short loopback") << "omt://127.1:%1";
    QTest::newRow("IPv6 loopback") << "omt://[::1]:%1";
    QTest::newRow("mapped loopback") << "omt://[::ffff:127.0.0.1]:%1";
    QTest::newRow("unspecified") << "omt://0.0.0.0:%1";
    QTest::newRow("zero") << "omt://0:%1";
    QTest::newRow("IPv6 unspecified") << "omt://[::]:%1";
    QTest::newRow("a name of loopback") << "omt://cam.test:%1";
    QTest::newRow("a name of loopback and elsewhere") << "omt://mixed.test:%1";
    QTest::newRow("an address of its own") << "omt://192.0.2.77:%1";
    QTest::newRow("a discovered name on this machine") << "Held %1";
}

// A held receiver (the input of a caller on the network) never connects to
// this computer, by any spelling, name or discovered address, nor by the
// loopback way to this machine's own senders.
void OmtReceiverTest::heldReceiverRefusesThisComputer()
{
    QFETCH(QString, source);
    ScriptedSender sender(QHostAddress(QHostAddress::Any));
    QVERIFY(sender.listening());
    const bool discovered = !source.startsWith(QLatin1String("omt://"));
    const QString name = discovered ? fullName(machineName(), source.arg(sender.port())) : source.arg(sender.port());
    const platform::net::OwnAddressesForTests own({QHostAddress(QStringLiteral("192.0.2.77"))});
    const platform::net::HostTableForTests names(
        {{QStringLiteral("cam.test"), {QHostAddress(QHostAddress::LocalHost)}},
         {QStringLiteral("mixed.test"), {QHostAddress(QStringLiteral("192.0.2.10")), QHostAddress(QHostAddress::LocalHost)}}});
    if (discovered)
        OmtDiscovery::instance()->onResolved(name, QStringLiteral("here.local"), sender.port(),
                                             {QHostAddress(QHostAddress::LocalHost)}, {});
    OmtReceiver receiver;
    Watch watch(&receiver);
    ReceiverOptions options = optionsFor(name);
    options.elsewhereOnly = true;
    receiver.start(options);
    const QString refused = QStringLiteral("cannot reach %1: it leads to this computer or is not found").arg(name);
    QTRY_VERIFY(watch.statuses.contains(refused));
    for (const QString& status : std::as_const(watch.statuses))
        QVERIFY2(!status.startsWith(QLatin1String("connecting to ")), qPrintable(status));
    QCOMPARE(sender.count(), 0);
    receiver.stop();
    QCOMPARE(sender.count(), 0);

    // The same source of a trusted input connects (but for the address
    // that leads nowhere, and the names only the rule's look-up knows).
    if (name.contains(QLatin1String("192.0.2.77")) || name.contains(QLatin1String(".test")))
        return;
    OmtReceiver own2;
    Watch trusted(&own2);
    own2.start(optionsFor(name));
    QTRY_COMPARE(trusted.links, QList<bool>{true});
}

// A held receiver connects to a sender elsewhere, at the address its name
// was judged by.
void OmtReceiverTest::heldReceiverReachesElsewhere()
{
    const QHostAddress lan = tolv::test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    const platform::net::OwnAddressesForTests otherComputer({});
    ScriptedSender sender(QHostAddress(QHostAddress::Any));
    QVERIFY(sender.listening());
    const platform::net::HostTableForTests names({{QStringLiteral("far.test"), {lan}}});
    for (const QString& host : {lan.toString(), QStringLiteral("far.test")}) {
        OmtReceiver receiver;
        Watch watch(&receiver);
        ReceiverOptions options = optionsFor(makeUrl(host, sender.port()));
        options.elsewhereOnly = true;
        receiver.start(options);
        QTRY_COMPARE(watch.links, QList<bool>{true});
        QCOMPARE(receiver.peer(), QStringLiteral("%1:%2").arg(lan.toString()).arg(sender.port()));
        receiver.stop();
    }
}

void OmtReceiverTest::waitingForANameThenFindingIt()
{
    ScriptedSender sender;
    const QString name = QStringLiteral("LATER (Cam)");
    OmtReceiver receiver;
    Watch watch(&receiver);
    receiver.start(optionsFor(name));
    const QString waiting = QStringLiteral("waiting for %1 on the network").arg(name);
    QTRY_COMPARE(watch.statuses, QStringList{waiting});
    // The waiting repeats every retry, its status only once.
    QTest::qWait(350);
    QCOMPARE(watch.countOf(waiting), 1);
    // A sender of this process is found in the registry, at 127.0.0.1.
    const int id = OmtDiscovery::instance()->registerSource(name, sender.port(), {});
    QTRY_COMPARE(watch.links, QList<bool>{true});
    QCOMPARE(watch.statuses.at(1), QStringLiteral("connecting to 127.0.0.1:%1").arg(sender.port()));
    OmtDiscovery::instance()->unregisterSource(id);
}

void OmtReceiverTest::deviceEndpointsOverSource()
{
    ScriptedSender device;
    ScriptedSender named;
    OmtDiscovery* discovery = OmtDiscovery::instance();
    const QString id = QStringLiteral("pd_test%1").arg(device.port());

    // A device that published no port yet: the source is used instead.
    discovery->setDeviceEndpoint(id, {QStringLiteral("127.0.0.1")}, 0);
    ReceiverOptions options = optionsFor(named.url());
    options.device = id;
    OmtReceiver receiver;
    Watch watch(&receiver);
    receiver.start(options);
    QTRY_COMPARE(watch.links, QList<bool>{true});
    QVERIFY(named.count() > 0);

    // Published: used over the source at the next set-up.
    discovery->setDeviceEndpoint(id, {QStringLiteral("127.0.0.1")}, device.port());
    receiver.start(options);
    QTRY_COMPARE(watch.links, (QList<bool>{true, false, true}));
    QVERIFY(device.count() > 0);
    QCOMPARE(receiver.peer(), QStringLiteral("127.0.0.1:%1").arg(device.port()));

    // No source and no endpoint: waiting for the device until it sends.
    discovery->clearDeviceEndpoint(id);
    options.source.clear();
    OmtReceiver waiting;
    Watch waited(&waiting);
    waiting.start(options);
    const QString status = QStringLiteral("waiting for device %1 to send").arg(id);
    QTRY_COMPARE(waited.statuses, QStringList{status});
    discovery->setDeviceEndpoint(id, {QStringLiteral("127.0.0.1")}, device.port());
    QTRY_COMPARE(waited.links, QList<bool>{true});
    QCOMPARE(waited.countOf(status), 1);
    discovery->clearDeviceEndpoint(id);
}

void OmtReceiverTest::retryFloor()
{
    const quint16 nobody = unusedPort();
    ReceiverOptions options = optionsFor(makeUrl(QStringLiteral("127.0.0.1"), nobody));
    options.retryMs = 0;
    OmtReceiver receiver;
    Watch watch(&receiver);
    receiver.start(options);
    const QString connecting = QStringLiteral("connecting to 127.0.0.1:%1").arg(nobody);
    const QString failed = QStringLiteral("cannot reach %1").arg(options.source);
    QTRY_VERIFY(watch.countOf(connecting) >= 2);
    receiver.stop();
    // Each new attempt waited at least the floor after the failure before it.
    for (qsizetype i = 0; i + 1 < watch.statuses.size(); ++i) {
        if (watch.statuses.at(i) == failed && watch.statuses.at(i + 1) == connecting)
            // (less what the delivery of the two statuses may differ by)
            QVERIFY2(watch.times.at(i + 1) - watch.times.at(i) >= kMinRetryMs - 20,
                     qPrintable(QString::number(watch.times.at(i + 1) - watch.times.at(i))));
    }
}

void OmtReceiverTest::connectTimeoutFloor()
{
    SilentPort silent;
    ReceiverOptions options = optionsFor(makeUrl(QStringLiteral("127.0.0.1"), silent.port()));
    options.connectTimeoutMs = 50;
    OmtReceiver receiver;
    Watch watch(&receiver);
    receiver.start(options);
    const QString failed = QStringLiteral("cannot reach %1").arg(options.source);
    QTRY_VERIFY(watch.countOf(failed) == 1);
    const qint64 waited = watch.timeOf(failed) - watch.times.first();
    QVERIFY2(waited >= kMinConnectTimeoutMs - 20, qPrintable(QString::number(waited)));
}

void OmtReceiverTest::threeFramesInOneReadDecodeTheLast()
{
    QString reason;
    QVERIFY2(vmxAvailable(&reason), qPrintable(reason));
    Linked link;
    link.options.audio = false;
    link.receiver.start(link.options);
    QTRY_COMPARE(link.watch.links, QList<bool>{true});
    QTRY_COMPARE(link.sender.count(), 1); // the sender side may take the connection later
    const QSize size(32, 16);
    link.sender.write(0, videoFrame(encoded(plain(Qt::red)), size, 100) + videoFrame(encoded(plain(Qt::green)), size, 200)
                        + videoFrame(encoded(plain(Qt::blue)), size, 300));
    QTRY_COMPARE(link.sinks.pictureCount(), 1);
    const ReceiverStats stats = link.receiver.stats();
    QCOMPARE(stats.videoFrames, 1);
    QCOMPARE(stats.droppedFrames, 2);
    QCOMPARE(stats.badFrames, 0);
    QCOMPARE(stats.width, 32);
    QCOMPARE(stats.height, 16);
    QCOMPARE(stats.frameRateN, 50);
    QCOMPARE(stats.frameRateD, 1);
    QVERIFY(!stats.alpha);
    QVERIFY(stats.bytesReceived > 0);
    QCOMPARE(link.sinks.pictures.first().pixelColor(5, 5), QColor(Qt::blue));
    QCOMPARE(link.sinks.videoTimes.first(), 300);
    QCOMPARE(link.sinks.headers.first().width, 32);
}

void OmtReceiverTest::foreignCodecs()
{
    Linked link;
    link.options.audio = false;
    link.receiver.start(link.options);
    QTRY_COMPARE(link.watch.links, QList<bool>{true});
    QTRY_COMPARE(link.sender.count(), 1); // the sender side may take the connection later
    link.sender.write(0, videoFrame(QByteArray(64, 'x'), QSize(32, 16), 1, 0x44434241)); // "ABCD"
    QTRY_COMPARE(link.receiver.stats().badFrames, 1);
    // Sound of another codec is passed over without a count.
    link.sender.write(0, audioFrame(std::vector<float>(96, 0.5f), 2, 48000, 2, 0x44434241));
    link.sender.write(0, encodeMetadataFrame(QLatin1String(cmd::TallyPreview), 0)); // a marker read after it
    QTRY_COMPARE(link.receiver.senderTally(), (Tally{true, false}));
    QCOMPARE(link.receiver.stats().audioFrames, 0);
    QCOMPARE(link.sinks.pictureCount(), 0);
    QCOMPARE(link.sinks.soundCount(), 0);
}

void OmtReceiverTest::soundToTheSink()
{
    Linked link;
    link.receiver.start(link.options);
    QTRY_COMPARE(link.watch.links, QList<bool>{true});
    std::vector<float> planar(2 * 48, 0.0f); // left silent, right a ramp
    for (int i = 0; i < 48; ++i)
        planar[size_t(48 + i)] = float(i) / 48.0f;
    link.sender.subscribedTo(cmd::SubscribeAudio)->socket->write(audioFrame(planar, 2, 44100, 777));
    QTRY_COMPARE(link.sinks.soundCount(), 1);
    QCOMPARE(link.sinks.sounds.first(), planar);
    QCOMPARE(link.sinks.rates.first(), 44100);
    QCOMPARE(link.sinks.audioTimes.first(), 777);
    QCOMPARE(link.receiver.stats().audioFrames, 1);
}

void OmtReceiverTest::senderTallyAndInformation()
{
    Linked link;
    QSignalSpy tallies(&link.receiver, &OmtReceiver::senderTallyChanged);
    QSignalSpy infos(&link.receiver, &OmtReceiver::senderInfoChanged);
    link.options.audio = false;
    link.receiver.start(link.options);
    QTRY_COMPARE(link.watch.links, QList<bool>{true});
    QTRY_COMPARE(link.sender.count(), 1); // the sender side may take the connection later
    const SenderInfo info{QStringLiteral("Deck"), QStringLiteral("Maker & Co"), QStringLiteral("2.1")};
    link.sender.write(0, encodeMetadataFrame(tallyCommand(Tally{true, true}), 0));
    link.sender.write(0, encodeMetadataFrame(tallyCommand(Tally{true, true}), 0));
    link.sender.write(0, encodeMetadataFrame(senderInfoXml(info), 0));
    link.sender.write(0, encodeMetadataFrame(QStringLiteral("<Other />"), 0));
    QTRY_COMPARE(infos.count(), 1);
    QCOMPARE(tallies.count(), 1); // the same tally twice
    QCOMPARE(tallies.first(), (QVariantList{true, true}));
    QCOMPARE(link.receiver.senderTally(), (Tally{true, true}));
    QCOMPARE(link.receiver.senderInfo().manufacturer, QStringLiteral("Maker & Co"));

    // Kept after the link drops, cleared by a new start.
    link.sender.closeAll();
    QTRY_COMPARE(link.watch.links, (QList<bool>{true, false}));
    QCOMPARE(link.receiver.senderTally(), (Tally{true, true}));
    link.receiver.start(link.options);
    QCOMPARE(link.receiver.senderTally(), Tally());
    QCOMPARE(link.receiver.senderInfo().productName, QString());
}

void OmtReceiverTest::tallyBeforeAndAfterConnecting()
{
    Linked link;
    link.options.audio = false;
    // Set while stopped: lost.
    link.receiver.setTally(Tally{true, true});
    link.receiver.start(link.options);
    QTRY_COMPARE(link.watch.links, QList<bool>{true});
    QTRY_COMPARE(link.sender.at(0).texts.size(), 3);
    QCOMPARE(link.sender.at(0).texts.last(), qualityCommand(Quality::Default)); // no tally
    link.receiver.setTally(Tally{false, true});
    QTRY_COMPARE(link.sender.at(0).texts.size(), 4);
    QCOMPARE(link.sender.at(0).texts.last(), QLatin1String(cmd::TallyProgram));

    // The tally of the running receiver is sent again at every set-up;
    // after a stop the next start begins without one.
    link.sender.closeAll();
    QTRY_COMPARE(link.sender.count(), 2);
    QTRY_COMPARE(link.sender.at(1).texts.size(), 4);
    QCOMPARE(link.sender.at(1).texts.last(), QLatin1String(cmd::TallyProgram));
    link.receiver.stop();
    link.receiver.start(link.options);
    QTRY_COMPARE(link.sender.count(), 3);
    QTRY_COMPARE(link.sender.at(2).texts.size(), 3);
    QTest::qWait(50);
    QCOMPARE(link.sender.at(2).texts.size(), 3);
}

void OmtReceiverTest::runtimeChangesGoToTheRightConnection()
{
    Linked link;
    link.options.video = false; // one audio connection
    link.receiver.start(link.options);
    QTRY_COMPARE(link.watch.links, QList<bool>{true});
    QTRY_COMPARE(link.sender.at(0).texts.size(), 2);
    link.receiver.setSuggestedQuality(Quality::High); // nothing without video
    link.receiver.setPreview(true);
    link.receiver.setTally(Tally{true, false});
    QTRY_COMPARE(link.sender.at(0).texts.size(), 4);
    QCOMPARE(link.sender.at(0).texts.mid(2), (QStringList{cmd::PreviewOn, cmd::TallyPreview}));

    link.options.video = true;
    link.receiver.start(link.options);
    QTRY_COMPARE(link.watch.links, (QList<bool>{true, false, true}));
    QTRY_VERIFY(link.sender.subscribedTo(cmd::SubscribeVideo));
    omt::test::Recorded* video = link.sender.subscribedTo(cmd::SubscribeVideo);
    QTRY_COMPARE(video->texts.size(), 3);
    link.receiver.setSuggestedQuality(Quality::Low);
    link.receiver.setPreview(false);
    QTRY_COMPARE(video->texts.size(), 5);
    QCOMPARE(video->texts.mid(3), (QStringList{qualityCommand(Quality::Low), cmd::PreviewOff}));
}

void OmtReceiverTest::peerAndReconnecting()
{
    Linked link;
    link.options.retryMs = 1000;
    link.receiver.start(link.options);
    QTRY_COMPARE(link.watch.links, QList<bool>{true});
    const QString peer = QStringLiteral("127.0.0.1:%1").arg(link.sender.port());
    QCOMPARE(link.receiver.peer(), peer);
    link.sender.closeAll();
    QTRY_COMPARE(link.watch.links, (QList<bool>{true, false}));
    QCOMPARE(link.receiver.peer(), peer); // kept
    QTRY_COMPARE_WITH_TIMEOUT(link.watch.links, (QList<bool>{true, false, true}), 5000);
    // The retry delay between the loss and the next attempt.
    const QString away = QStringLiteral("%1 went away, reconnecting").arg(link.sender.url());
    const qint64 waited = link.watch.timeOf(QStringLiteral("connecting to %1").arg(peer), link.watch.statuses.indexOf(away))
        - link.watch.timeOf(away);
    QVERIFY2(waited >= 1000 - 20, qPrintable(QString::number(waited)));
    link.receiver.start(link.options);
    QCOMPARE(link.receiver.peer(), QString());
}

void OmtReceiverTest::protocolErrorReconnects()
{
    Linked link;
    link.options.audio = false;
    link.receiver.start(link.options);
    QTRY_COMPARE(link.watch.links, QList<bool>{true});
    QTRY_COMPARE(link.sender.count(), 1); // the sender side may take the connection later
    QByteArray broken = encodeMetadataFrame(QLatin1String(cmd::TallyNone), 0);
    broken[0] = 2;
    link.sender.write(0, broken);
    QTRY_COMPARE(link.watch.links, (QList<bool>{true, false}));
    const QString error = QStringLiteral("protocol error: unsupported OMT version 2");
    QTRY_VERIFY(link.watch.statuses.contains(error));
    const qsizetype at = link.watch.statuses.indexOf(error);
    QTRY_VERIFY(link.watch.statuses.size() > at + 1);
    QCOMPARE(link.watch.statuses.at(at + 1), QStringLiteral("%1 went away, reconnecting").arg(link.sender.url()));
    QTRY_COMPARE(link.watch.links, (QList<bool>{true, false, true}));
}

void OmtReceiverTest::stopWithoutStart()
{
    OmtReceiver receiver;
    QSignalSpy links(&receiver, &OmtReceiver::connectedChanged);
    receiver.stop();
    receiver.setTally(Tally{true, true});
    QCOMPARE(links.count(), 0);
    QCOMPARE(receiver.stats().frameRateD, 1);
}

void OmtReceiverTest::withoutLibvmx()
{
    if (vmxAvailable())
        QSKIP("the stand-in libvmx is loaded in this run; tst_omtreceiver_novmx runs this without it");
    Linked link;
    link.receiver.start(link.options);
    QTRY_COMPARE(link.watch.links, QList<bool>{true});
    // The subscription may come after the link is reported.
    QTRY_VERIFY(link.sender.subscribedTo(cmd::SubscribeVideo));
    omt::test::Recorded* video = link.sender.subscribedTo(cmd::SubscribeVideo);
    for (int i = 0; i < 3; ++i) {
        video->socket->write(videoFrame(QByteArray(256, 'v'), QSize(32, 16), i));
        video->socket->flush();
        QTRY_COMPARE(link.receiver.stats().badFrames + link.receiver.stats().droppedFrames, qint64(i + 1));
    }
    // The status reaches this thread queued, after the frame counters.
    const QString missing = QStringLiteral("VMX video cannot be decoded here: libvmx not found");
    QTRY_COMPARE(link.watch.countOf(missing), 1);
    QCOMPARE(link.sinks.pictureCount(), 0);
    // Sound plays all the same.
    link.sender.subscribedTo(cmd::SubscribeAudio)
        ->socket->write(audioFrame(std::vector<float>(96, 0.25f), 2, 48000, 5));
    QTRY_COMPARE(link.sinks.soundCount(), 1);
    // Said once for the three frames.
    QCOMPARE(link.watch.countOf(missing), 1);
    QVERIFY(link.watch.links == QList<bool>{true});
}

QTEST_GUILESS_MAIN(OmtReceiverTest)
#include "tst_omtreceiver.moc"
