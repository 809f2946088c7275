// The OMT sender with scripted receivers on loopback ports: ports, names
// and advertising, what a new receiver gets, combined tallies and
// qualities, the send calls' refusals, video and preview frames, sound and
// metadata to their subscribers, receivers that stall, misbehave or stay
// silent, stop while sending, and one link with the real receiver. Video
// goes through the stand-in libvmx on the library path of this run.
#include "omt/omtdiscovery.h"
#include "omt/omtreceiver.h"
#include "omt/omtsender.h"
#include "omt/tests/fakevmx.h"
#include "omt/tests/omtpeers.h"
#include "platform/tests/timerphase.h"

#include <QElapsedTimer>
#include <QLibrary>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <mutex>
#include <thread>

using namespace tolv;
using namespace tolv::omt;
using omt::test::Recorded;
using omt::test::ScriptedReceiver;

// Lets Quality be a column type in encodeQuality_data and be read back by QFETCH. The macro has to
// stand outside any namespace, so the type is written in full.
Q_DECLARE_METATYPE(tolv::omt::Quality)

namespace {

const QHostAddress kLoopback(QHostAddress::LocalHost);

// The first of n consecutive ports that are free on 127.0.0.1 when asked.
quint16 freePorts(int n)
{
    // The system picks a starting port, then each port of the block is bound once to see that it
    // is free. A block with a taken port is given up and a new start is asked for.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QTcpServer probe;
        probe.listen(kLoopback, 0);
        const quint16 first = probe.serverPort();
        // Closed before the check, which binds this same port again at i = 0 and would otherwise
        // fail on the probe itself.
        probe.close();
        // Keeps the cast to quint16 below from wrapping. With n = 4, a start of 65530 gives 65534
        // and goes on, while 65533 gives 65537 and is tried anew.
        if (first + n > 65535)
            continue;
        bool free = true;
        for (int i = 0; i < n && free; ++i) {
            QTcpServer check;
            free = check.listen(kLoopback, quint16(first + i));
        }
        if (free)
            return first;
    }
    // Zero means that no block was found; ports() checks for it before using the number.
    return 0;
}

// The base for nearly every test: reachable only on this machine, on a port the system picks, and
// not advertised. Tests that need a fixed range, advertising, information or a quality change
// their copy before start().
SenderOptions loopbackOptions()
{
    SenderOptions options;
    options.address = kLoopback;
    options.portFirst = 0;
    options.advertise = false;
    options.machine = QStringLiteral("DESK");
    options.name = QStringLiteral("Test");
    return options;
}

// One colour all over, so a decoded picture can be checked at any pixel. The default of 64 x 32
// gives an aspect ratio of exactly 2.
QImage plain(QColor colour, QSize size = QSize(64, 32), QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

// A receiver that asked for what the texts say, once the sender counted it
// and its subscriptions to video and audio.
std::unique_ptr<ScriptedReceiver> subscribed(OmtSender& sender, const QStringList& texts, qint64 readBuffer = 0)
{
    // The counts to wait for build on those of the moment, so the helper can be called again for
    // further receivers. With one video subscriber connected, a second one waits for 2 connections
    // and 2 video subscribers.
    const int connections = sender.connections() + 1;
    const int video = sender.videoSubscribers() + (texts.contains(QLatin1String(cmd::SubscribeVideo)) ? 1 : 0);
    const int audio = sender.audioSubscribers() + (texts.contains(QLatin1String(cmd::SubscribeAudio)) ? 1 : 0);
    auto receiver = std::make_unique<ScriptedReceiver>(sender.port(), readBuffer);
    for (const QString& text : texts)
        receiver->send(text);
    // Waits for the sender's own counts, because its send calls refuse while it knows of no
    // subscriber. Metadata subscriptions, tallies and qualities are not waited for; a test that
    // depends on them has to poll for their effect. When the wait times out the result is null,
    // which callers check.
    if (!QTest::qWaitFor([&] {
            return sender.connections() == connections && sender.videoSubscribers() == video
                && sender.audioSubscribers() == audio;
        }))
        return nullptr;
    return receiver;
}

// The state lives in the loaded library and so outlasts a single test. Counters in it are only
// meaningful against a value read earlier in the same test, as refusals() does with creates.
FakeVmxState* fakeState()
{
    return reinterpret_cast<FakeVmxStateFunction>(QLibrary::resolve(QStringLiteral("libvmx.so"), "FakeVmx_State"))();
}

} // namespace

class OmtSenderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void defaults();
    void ports_data();
    void ports();
    void systemPort();
    void namesAndAdvertising_data();
    void namesAndAdvertising();
    void newReceiverGetsInformationThenTally();
    void combinedTallies();
    void encodeQuality_data();
    void encodeQuality();
    void refusals();
    void audioRefusals_data();
    void audioRefusals();
    void videoAndPreviewFrames();
    void frameRates();
    void handedPicturesAreSentOrSkipped();
    void soundAndMetadataToSubscribers();
    void stalledReceiverLosesWholeFrames();
    void tallyWaitsForABackedUpReceiver();
    void misbehavingReceivers();
    void silenceIsNeverCutEarly();
    void stopWhileSending();
    void withTheReceiver();
};

void OmtSenderTest::initTestCase()
{
    // Has to come before any sender advertises, so that names are kept and looked up within this
    // process alone, whatever discovery service the machine runs.
    OmtDiscovery::setOsBackendEnabled(false);
    QString reason;
    // A failure here keeps Qt Test from running the other tests, which would otherwise fail one by
    // one for want of the codec.
    QVERIFY2(vmxAvailable(&reason), qPrintable(reason));
}

void OmtSenderTest::defaults()
{
    // The other tests replace the address and the first port, so the defaults are checked here on
    // untouched options.
    const SenderOptions options;
    QCOMPARE(options.portFirst, 6400);
    QCOMPARE(options.portLast, 6600);
    QCOMPARE(options.address, QHostAddress(QHostAddress::Any));
    QVERIFY(options.advertise);
    QCOMPARE(options.quality, Quality::Default);
    OmtSender sender;
    // Port 0 stands for a sender that is not listening, here because it was never started.
    QCOMPARE(sender.port(), quint16(0));
}

void OmtSenderTest::ports_data()
{
    QTest::addColumn<int>("taken"); // the first ports of the block held by others
    QTest::addColumn<int>("last"); // portLast as an offset from portFirst
    QTest::addColumn<int>("listens"); // the offset listened on, -1 for none
    // Ports are tried upwards from the first: with the first two held, the sender ends up on first
    // + 2.
    QTest::newRow("first two taken") << 2 << 10 << 2;
    QTest::newRow("none taken") << 0 << 10 << 0;
    // The range includes its last port: first to first + 2 are three ports, all held, so start()
    // has to fail.
    QTest::newRow("all taken") << 3 << 2 << -1;
    // With portLast below portFirst the first port is still tried, but no other: free, it is used;
    // taken, as in the next row, the start fails.
    QTest::newRow("last below first, first free") << 0 << -2 << 0;
    QTest::newRow("last below first, first taken") << 1 << -2 << -1;
}

void OmtSenderTest::ports()
{
    QFETCH(int, taken);
    QFETCH(int, last);
    QFETCH(int, listens);
    // Asks for one port more than will be held, so the port the sender should move on to, first +
    // taken, was free as well.
    const quint16 first = freePorts(qMax(taken, 1) + 1);
    QVERIFY(first != 0);
    // The servers have to stay alive until the end of the test to hold their ports. They are kept
    // by pointer because a QTcpServer can be neither copied nor moved.
    std::vector<std::unique_ptr<QTcpServer>> others;
    for (int i = 0; i < taken; ++i) {
        others.push_back(std::make_unique<QTcpServer>());
        QVERIFY(others.back()->listen(kLoopback, quint16(first + i)));
    }
    SenderOptions options = loopbackOptions();
    options.portFirst = first;
    options.portLast = first + last;
    OmtSender sender;
    QString error;
    const bool started = sender.start(options, &error);
    QCOMPARE(started, listens >= 0);
    if (started) {
        QCOMPARE(sender.port(), quint16(first + listens));
        QCOMPARE(sender.localUrl(), QStringLiteral("omt://127.0.0.1:%1").arg(first + listens));
    } else {
        // The message repeats the range as it was given, even where the last port lies below the
        // first.
        QCOMPARE(error, QStringLiteral("no free port in %1-%2").arg(first).arg(first + last));
        QCOMPARE(sender.port(), quint16(0));
        // After a failed start the sender acts like a stopped one and refuses sound, here two
        // samples of a single channel.
        QVERIFY(!sender.sendAudio(std::vector<float>(2, 0.5f).data(), 1, 2, 48000, -1));
    }
}

void OmtSenderTest::systemPort()
{
    OmtSender sender;
    QVERIFY(sender.start(loopbackOptions()));
    QVERIFY(sender.port() != 0);
    ScriptedReceiver receiver(sender.port());
    QTRY_COMPARE(sender.connections(), 1);
    // Created once the receiver is counted, so what it records comes from the changes stop()
    // brings about.
    QSignalSpy connections(&sender, &OmtSender::connectionsChanged);
    sender.stop();
    // Compared without waiting: by the time stop() returns, the signal with 0 has been emitted and
    // the count is reset. Only the receiver's side of the close takes a while to show.
    QCOMPARE(connections.last(), QVariantList{0});
    QCOMPARE(sender.connections(), 0);
    QTRY_VERIFY(receiver.peer().closed);
    sender.stop(); // again: nothing
}

void OmtSenderTest::namesAndAdvertising_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ownN"); // the options' TXT "n", none when empty
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("n");
    QTest::newRow("given") << "DESK" << "Program" << "" << "DESK (Program)"
                           << "DESK (Program)";
    QTest::newRow("empty name") << "DESK" << "" << ""
                                << "DESK (ZEVO)"
                                << "DESK (ZEVO)";
    // The expected text is built from machineName(), since it depends on the machine the test runs
    // on.
    QTest::newRow("empty machine") << "" << "Out" << "" << fullName(machineName(), QStringLiteral("Out"))
                                   << fullName(machineName(), QStringLiteral("Out"));
    // The advertised name is made from machine and name, while an "n" given in the options is left
    // alone. The different case, DESK and Desk, shows which of the two each value came from.
    QTest::newRow("own n kept") << "DESK" << "Cam" << "Desk (Cam)"
                                << "DESK (Cam)"
                                << "Desk (Cam)";
}

void OmtSenderTest::namesAndAdvertising()
{
    QFETCH(QString, machine);
    QFETCH(QString, name);
    QFETCH(QString, ownN);
    QFETCH(QString, full);
    QFETCH(QString, n);
    SenderOptions options = loopbackOptions();
    options.machine = machine;
    options.name = name;
    options.advertise = true;
    options.txt.insert(QStringLiteral("k"), QStringLiteral("v"));
    // The key is left out altogether when empty, so that the sender fills in its full name.
    if (!ownN.isEmpty())
        options.txt.insert(QStringLiteral("n"), ownN);
    OmtSender sender;
    QVERIFY(sender.start(options));
    QCOMPARE(sender.fullName(), full);
    SourceInfo found;
    QVERIFY(OmtDiscovery::instance()->lookup(full, &found));
    QCOMPARE(found.port, sender.port());
    QVERIFY(found.local);
    QCOMPARE(found.txt.value(QStringLiteral("n")), n);
    // Other TXT entries of the options pass through beside the "n".
    QCOMPARE(found.txt.value(QStringLiteral("k")), QStringLiteral("v"));
    sender.stop();
    // The name has to be gone as soon as stop() returns, so there is no polling here.
    QVERIFY(!OmtDiscovery::instance()->lookup(full, nullptr));
}

void OmtSenderTest::newReceiverGetsInformationThenTally()
{
    SenderOptions options = loopbackOptions();
    options.info = SenderInfo{QStringLiteral("ZEVO"), QStringLiteral("Maker"), QStringLiteral("1.0")};
    OmtSender sender;
    QVERIFY(sender.start(options));
    ScriptedReceiver first(sender.port());
    QTRY_COMPARE(first.texts().size(), 2); // before it said anything
    // The information goes first and the tally second, and neither needs a metadata subscription.
    QCOMPARE(first.texts(), (QStringList{senderInfoXml(options.info), cmd::TallyNone}));
    first.send(QLatin1String(cmd::SubscribeMetadata));
    first.send(QLatin1String(cmd::TallyProgram));
    // Has to hold before the second receiver connects, or that one could still be greeted with
    // TallyNone. In a Tally the first value is preview, the second program.
    QTRY_COMPARE(sender.tally(), (Tally{false, true}));
    ScriptedReceiver second(sender.port());
    QTRY_COMPARE(second.texts().size(), 2);
    // A newcomer learns the tally that stands, set here by another receiver, and not a default.
    QCOMPARE(second.texts().last(), QLatin1String(cmd::TallyProgram));
    // Texts carry a time of the sender's own clock, so none may lie ahead of clockTicks().
    for (const FrameReader::Frame& frame : second.peer().frames)
        QVERIFY(frame.timestamp >= 0 && frame.timestamp <= sender.clockTicks());

    // Without information the tally comes first.
    OmtSender bare;
    QVERIFY(bare.start(loopbackOptions()));
    ScriptedReceiver third(bare.port());
    QTRY_COMPARE(third.texts(), QStringList{cmd::TallyNone});
}

void OmtSenderTest::combinedTallies()
{
    OmtSender sender;
    QVERIFY(sender.start(loopbackOptions()));
    QSignalSpy tallies(&sender, &OmtSender::tallyChanged);
    auto onPreview = subscribed(sender, {cmd::SubscribeMetadata, cmd::TallyPreview});
    auto onProgram = subscribed(sender, {cmd::SubscribeMetadata, cmd::TallyProgram});
    QVERIFY(onPreview && onProgram);
    // The tally is the union of what the receivers ask for: preview from one and program from the
    // other give both.
    QTRY_COMPARE(sender.tally(), (Tally{true, true}));
    QTRY_COMPARE(tallies.last(), (QVariantList{true, true}));
    // The combined tally goes back to the subscribers, so a receiver that asked for preview hears
    // that the source is on program too.
    QTRY_COMPARE(onPreview->texts().last(), QLatin1String(cmd::TallyBoth));
    // Destroying the receiver drops its connection, and its share of the tally has to go with it.
    onProgram.reset();
    QTRY_COMPARE(sender.tally(), (Tally{true, false}));
    QTRY_COMPARE(tallies.last(), (QVariantList{true, false}));
    QTRY_COMPARE(onPreview->texts().last(), QLatin1String(cmd::TallyPreview));
    // Stopping clears a standing tally.
    tallies.clear();
    sender.stop();
    // Cleared just before, the spy must hold exactly one signal, emitted before stop() returns.
    QCOMPARE(tallies.count(), 1);
    QCOMPARE(tallies.first(), (QVariantList{false, false}));
}

void OmtSenderTest::encodeQuality_data()
{
    QTest::addColumn<Quality>("fixed");
    QTest::addColumn<QStringList>("first"); // what each receiver sends
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<Quality>("encoded");
    const QString video = QLatin1String(cmd::SubscribeVideo);
    // The rows cover the rule from its plain cases to its exceptions: the highest quality
    // suggested by a video subscriber is used, unless the options fix one.
    QTest::newRow("none") << Quality::Default << QStringList{video} << QStringList{video} << Quality::Default;
    QTest::newRow("low and medium") << Quality::Default << QStringList{video, qualityCommand(Quality::Low)}
                                    << QStringList{video, qualityCommand(Quality::Medium)} << Quality::Medium;
    QTest::newRow("high wins") << Quality::Default << QStringList{video, qualityCommand(Quality::High)}
                               << QStringList{video, qualityCommand(Quality::Low)} << Quality::High;
    // The second receiver asks for High but takes only audio, so the Low of the one that watches
    // stands.
    QTest::newRow("audio subscribers do not suggest")
        << Quality::Default << QStringList{video, qualityCommand(Quality::Low)}
        << QStringList{cmd::SubscribeAudio, qualityCommand(Quality::High)} << Quality::Low;
    QTest::newRow("fixed wins") << Quality::Low << QStringList{video, qualityCommand(Quality::High)}
                                << QStringList{video} << Quality::Low;
}

void OmtSenderTest::encodeQuality()
{
    QFETCH(Quality, fixed);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(Quality, encoded);
    SenderOptions options = loopbackOptions();
    options.quality = fixed;
    OmtSender sender;
    QVERIFY(sender.start(options));
    auto a = subscribed(sender, first);
    auto b = subscribed(sender, second);
    QVERIFY(a && b);
    // Polled because subscribed() does not wait for the quality commands to be taken in.
    QTRY_COMPARE(sender.encodeQuality(), encoded);
    // The encoder works at that quality's profile.
    QVERIFY(sender.sendImage(plain(Qt::red), 60, 1, -1));
    // Can be read straight away, since the picture is encoded before sendImage() returns.
    QCOMPARE(fakeState()->lastProfile, vmxProfileFor(encoded));
}

void OmtSenderTest::refusals()
{
    OmtSender sender;
    const QImage picture = plain(Qt::red);
    QVERIFY(!sender.sendImage(picture, 60, 1, -1)); // stopped
    QVERIFY(sender.start(loopbackOptions()));
    // Earlier tests have already created encoders, so the check below is for no change, not for
    // zero.
    const int creates = fakeState()->creates;
    auto listener = subscribed(sender, {cmd::SubscribeAudio, cmd::SubscribeMetadata});
    QVERIFY(listener);
    // Sound and metadata subscribers do not count as an audience for video, so the calls refuse
    // before any encoding is done.
    QVERIFY(!sender.sendImage(picture, 60, 1, -1)); // nobody watches
    QVERIFY(!sender.sendVideo(picture.constBits(), int(picture.bytesPerLine()), 64, 32, false, 60, 1, -1));
    QVERIFY(!sender.deliverVideo(QByteArray(100, 'x'), 10, 64, 32, false, 60, 1, -1));
    QCOMPARE(fakeState()->creates, creates); // and nothing was encoded
    QCOMPARE(sender.stats().encodeMs, 0.0);

    // From here on somebody watches, so each refusal below is due to the input alone.
    auto watcher = subscribed(sender, {cmd::SubscribeVideo});
    QVERIFY(watcher);
    QVERIFY(!sender.sendImage(QImage(), 60, 1, -1));
    QVERIFY(!sender.sendVideo(nullptr, 256, 64, 32, false, 60, 1, -1));
    // NV12 needs both planes; here the second is null.
    QVERIFY(!sender.sendVideoNv12(picture.constBits(), 64, nullptr, 64, 64, 32, 60, 1, -1));
    QVERIFY(!sender.deliverVideo(QByteArray(), 0, 64, 32, false, 60, 1, -1));
    QVERIFY(!sender.sendImage(plain(Qt::red, QSize(8, 8)), 60, 1, -1)); // below the codec's size
    QCOMPARE(sender.stats().videoFramesSent, 0);
    // The refusals leave nothing behind: the next valid picture goes through and is the only video
    // frame the watcher gets.
    QVERIFY(sender.sendImage(picture, 60, 1, -1));
    QTRY_COMPARE(watcher->peer().framesOf(FrameType::Video).size(), 1);
    QVERIFY(listener->peer().framesOf(FrameType::Video).isEmpty());
}

void OmtSenderTest::audioRefusals_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("rate");
    QTest::addColumn<bool>("sent");
    QTest::newRow("stereo") << 2 << 480 << 48000 << true;
    // 32 x 8192 floats are 262144 values, or exactly 1 MiB of sound. The row with 8193 samples is
    // one more per channel and is refused.
    QTest::newRow("32 channels at the cap") << 32 << 8192 << 48000 << true;
    // With only 16 samples a channel the size is far below the cap, so it is the channel count
    // that is refused.
    QTest::newRow("33 channels") << 33 << 16 << 48000 << false;
    QTest::newRow("32 x 8193 samples") << 32 << 8193 << 48000 << false;
    QTest::newRow("no channel") << 0 << 16 << 48000 << false;
    QTest::newRow("no sample") << 2 << 0 << 48000 << false;
    QTest::newRow("no rate") << 2 << 16 << 0 << false;
}

void OmtSenderTest::audioRefusals()
{
    QFETCH(int, channels);
    QFETCH(int, samples);
    QFETCH(int, rate);
    QFETCH(bool, sent);
    OmtSender sender;
    QVERIFY(sender.start(loopbackOptions()));
    // At least one value even in the rows with a zero, so data() points to real memory and the
    // refusal comes from the count, not from a null pointer.
    const std::vector<float> planar(size_t(qMax(channels, 1)) * size_t(qMax(samples, 1)), 0.25f);
    QVERIFY(!sender.sendAudio(planar.data(), channels, samples, rate, -1)); // nobody listens
    auto listener = subscribed(sender, {cmd::SubscribeAudio});
    QVERIFY(listener);
    QCOMPARE(sender.sendAudio(planar.data(), channels, samples, rate, -1), sent);
    // Everything but the pointer is valid here, and the listener is subscribed.
    QVERIFY(!sender.sendAudio(nullptr, 2, 16, 48000, -1));
    if (sent)
        QTRY_COMPARE(listener->peer().framesOf(FrameType::Audio).size(), 1);
}

void OmtSenderTest::videoAndPreviewFrames()
{
    OmtSender sender;
    QVERIFY(sender.start(loopbackOptions()));
    // PreviewOn stands ahead of SubscribeVideo because subscribed() waits for the video
    // subscription only. Texts are read in order, so once that is counted the preview request has
    // been taken in too.
    auto small = subscribed(sender, {cmd::SubscribeMetadata, cmd::PreviewOn, cmd::SubscribeVideo});
    auto full = subscribed(sender, {cmd::SubscribeVideo});
    auto listener = subscribed(sender, {cmd::SubscribeAudio});
    QVERIFY(small && full && listener);
    // The time given, 4242, reaches the receivers unchanged, as does the rate of 30000/1001.
    QVERIFY(sender.sendImage(plain(QColor(10, 20, 30)), 30000, 1001, 4242));
    QTRY_COMPARE(full->peer().framesOf(FrameType::Video).size(), 1);
    QTRY_COMPARE(small->peer().framesOf(FrameType::Video).size(), 1);
    const FrameReader::Frame whole = full->peer().framesOf(FrameType::Video).first();
    const FrameReader::Frame preview = small->peer().framesOf(FrameType::Video).first();
    QCOMPARE(whole.timestamp, 4242);
    QCOMPARE(whole.video.codec, kCodecVmx1);
    QCOMPARE(whole.video.width, 64);
    QCOMPARE(whole.video.height, 32);
    QCOMPARE(whole.video.frameRateN, 30000);
    QCOMPARE(whole.video.frameRateD, 1001);
    QCOMPARE(whole.video.aspectRatio, 2.0f);
    QCOMPARE(whole.video.flags, 0u);
    QCOMPARE(preview.video.flags, kVideoPreview);
    // The preview is the first bytes of the same encoded picture.
    QVERIFY(preview.data.size() < whole.data.size());
    QCOMPARE(whole.data.left(preview.data.size()), preview.data);
    VmxDecoder decoder;
    QCOMPARE(decoder.decode(whole.data, whole.video).pixelColor(3, 3), QColor(10, 20, 30));
    QCOMPARE(decoder.decode(preview.data, preview.video).size(), vmxPreviewSize(64, 32));

    const SenderStats stats = sender.stats();
    // One picture counts as one frame, although two receivers got it.
    QCOMPARE(stats.videoFramesSent, 1);
    // The size kept is that of the full frame with its header, not of the shorter preview.
    QCOMPARE(stats.lastFrameBytes, qint32(kFrameHeaderSize + whole.dataLength));
    // Bytes add up over the receivers: one full frame and one preview, each with its header. The
    // tally texts sent on connecting are not part of it. The stats are read anew on each try, as
    // the count may trail the arrival.
    QTRY_COMPARE(sender.stats().bytesSent, qint64(2 * kFrameHeaderSize + whole.dataLength + preview.dataLength));
    QVERIFY(stats.encodeMs > 0);

    // A picture with alpha says so; premultiplied pictures are sent straight.
    QVERIFY(sender.sendImage(plain(QColor(255, 0, 0, 128), QSize(64, 32), QImage::Format_ARGB32_Premultiplied), 60,
                             1, -1));
    QTRY_COMPARE(full->peer().framesOf(FrameType::Video).size(), 2);
    QCOMPARE(full->peer().framesOf(FrameType::Video).last().video.flags, kVideoAlpha);
    // A time of -1 asks the sender to stamp the frame from its own clock.
    QVERIFY(full->peer().framesOf(FrameType::Video).last().timestamp <= sender.clockTicks());
    QVERIFY(listener->peer().framesOf(FrameType::Video).isEmpty());
}

void OmtSenderTest::frameRates()
{
    OmtSender sender;
    QVERIFY(sender.start(loopbackOptions()));
    auto watcher = subscribed(sender, {cmd::SubscribeVideo});
    QVERIFY(watcher);
    using Threads = int (*)(void*);
    const auto threads = reinterpret_cast<Threads>(QLibrary::resolve(QStringLiteral("libvmx.so"), "VMX_GetThreads"));
    const int plainThreads = fakeState()->defaultThreads;
    // Above 60 frames a second the codec gets twice its threads.
    QVERIFY(sender.sendImage(plain(Qt::red), 120, 1, -1));
    // The count is asked of the instance last used by the library, so it shows what the sender set
    // up for this very rate.
    QCOMPARE(threads(fakeState()->lastInstance), 2 * plainThreads);
    QTRY_COMPARE(watcher->peer().framesOf(FrameType::Video).size(), 1);
    // No denominator: 60 for the encoder, 1 in the header.
    QVERIFY(sender.sendImage(plain(Qt::red), 50, 0, -1));
    // The rate may change between pictures: back at the ordinary rate, the threads return to the
    // plain number.
    QCOMPARE(threads(fakeState()->lastInstance), plainThreads);
    QTRY_COMPARE(watcher->peer().framesOf(FrameType::Video).size(), 2);
    const FrameReader::Frame second = watcher->peer().framesOf(FrameType::Video).at(1);
    QCOMPARE(second.video.frameRateN, 50);
    QCOMPARE(second.video.frameRateD, 1);
    // 60000/1001 rounds to 60.
    QVERIFY(sender.sendImage(plain(Qt::red), 60000, 1001, -1));
    // 59.94 frames a second is taken as 60, which is not above the limit, so the threads are not
    // doubled.
    QCOMPARE(threads(fakeState()->lastInstance), plainThreads);
}

void OmtSenderTest::handedPicturesAreSentOrSkipped()
{
    // Pictures handed over faster than the network thread takes them
    // replace each other; none is lost from the count, none queues up.
    OmtSender sender;
    QVERIFY(sender.start(loopbackOptions()));
    auto watcher = subscribed(sender, {cmd::SubscribeVideo});
    QVERIFY(watcher);
    const QImage picture = plain(Qt::magenta, QSize(320, 180));
    const int handed = 200;
    // The index serves as time, so the order can be checked on arrival. Each call returns true,
    // even for a picture that a later one then replaces.
    for (int i = 0; i < handed; ++i)
        QVERIFY(sender.sendImage(picture, 60, 1, i));
    // Every picture ends up in one of the two counts: if 150 were sent, 50 must have been skipped.
    // Polled, since the last picture may still be on its way to the network thread.
    QTRY_COMPARE(sender.stats().videoFramesSent + sender.stats().skippedSends, qint64(handed));
    QTRY_COMPARE(qint64(watcher->peer().framesOf(FrameType::Video).size()), sender.stats().videoFramesSent);
    // What arrives keeps the order it was handed over in.
    const QList<FrameReader::Frame> frames = watcher->peer().framesOf(FrameType::Video);
    // Strictly rising times also rule out a picture sent twice.
    for (qsizetype i = 1; i < frames.size(); ++i)
        QVERIFY(frames[i].timestamp > frames[i - 1].timestamp);
}

void OmtSenderTest::soundAndMetadataToSubscribers()
{
    OmtSender sender;
    QVERIFY(sender.start(loopbackOptions()));
    auto listener = subscribed(sender, {cmd::SubscribeAudio, cmd::SubscribeMetadata});
    auto watcher = subscribed(sender, {cmd::SubscribeVideo});
    QVERIFY(listener && watcher);
    // Planar layout: values 0 to 99 are the first channel, 100 to 199 the second and 200 to 299
    // the third. The last two stay at zero.
    std::vector<float> planar(3 * 100, 0.0f);
    for (int i = 0; i < 100; ++i)
        planar[size_t(i)] = float(i) / 100.0f; // the first of three channels sounds
    QVERIFY(sender.sendAudio(planar.data(), 3, 100, 44100, 99));
    sender.sendMetadata(QStringLiteral("<Custom value=\"1\" />"));
    QTRY_COMPARE(listener->texts().last(), QStringLiteral("<Custom value=\"1\" />"));
    QTRY_COMPARE(listener->peer().framesOf(FrameType::Audio).size(), 1);
    const FrameReader::Frame frame = listener->peer().framesOf(FrameType::Audio).first();
    QCOMPARE(frame.timestamp, 99);
    QCOMPARE(frame.audio.codec, kCodecFpa1);
    QCOMPARE(frame.audio.sampleRate, 44100);
    QCOMPARE(frame.audio.channels, 3);
    QCOMPARE(frame.audio.samplesPerChannel, 100);
    // One bit per channel: only the lowest is set, as the other two channels are silent.
    QCOMPARE(frame.audio.activeChannels, 1u);
    std::vector<float> decoded;
    QVERIFY(decodeFpa1(frame.data, 3, 100, frame.audio.activeChannels, &decoded));
    // The decoder puts the silent channels back as zeros, so all 300 values have to match and not
    // only those of the first channel.
    QCOMPARE(decoded, planar);
    QCOMPARE(sender.stats().audioFramesSent, 1);
    // Neither reaches the receiver that asked only for video.
    QTest::qWait(50);
    QVERIFY(watcher->peer().framesOf(FrameType::Audio).isEmpty());
    // The tally it was greeted with remains its only text.
    QCOMPARE(watcher->texts(), QStringList{cmd::TallyNone});
}

void OmtSenderTest::stalledReceiverLosesWholeFrames()
{
    OmtSender sender;
    QVERIFY(sender.start(loopbackOptions()));
    auto reading = subscribed(sender, {cmd::SubscribeVideo});
    // The small read buffer, along with the halt in reading, makes the data back up towards the
    // sender after a few frames at most.
    auto stalled = subscribed(sender, {cmd::SubscribeVideo}, 4096);
    QVERIFY(reading && stalled);
    stalled->setReading(false);
    const QImage picture = plain(Qt::darkCyan, QSize(512, 512)); // about 1 MiB a frame
    const int frames = 40;
    for (int i = 0; i < frames; ++i) {
        QVERIFY(sender.sendImage(picture, 60, 1, i));
        // Waiting for each frame keeps pictures from replacing each other on the way to the
        // network thread. The skipped sends counted below are therefore all due to the stalled
        // receiver.
        QTRY_COMPARE(reading->peer().framesOf(FrameType::Video).size(), i + 1);
    }
    const SenderStats stats = sender.stats();
    QCOMPARE(stats.videoFramesSent, frames);
    QVERIFY2(stats.skippedSends > 0, "the stalled receiver was never skipped");
    // What it gets once it reads again is whole frames, fewer than were sent.
    stalled->setReading(true);
    // Nothing more is sent, so the earlier count still holds. With 37 skips, say, exactly 3 frames
    // must arrive once the receiver reads again.
    QTRY_COMPARE(stalled->peer().framesOf(FrameType::Video).size() + stats.skippedSends, qint64(frames));
    // A frame cut off halfway would put the reader out of step with the stream, so frames have to
    // be dropped whole or not at all.
    QVERIFY(stalled->peer().reader.error.isEmpty());
    for (const FrameReader::Frame& frame : stalled->peer().framesOf(FrameType::Video))
        QCOMPARE(frame.data.size(), reading->peer().framesOf(FrameType::Video).first().data.size());
}

void OmtSenderTest::tallyWaitsForABackedUpReceiver()
{
    OmtSender sender;
    QVERIFY(sender.start(loopbackOptions()));
    auto stalled = subscribed(sender, {cmd::SubscribeMetadata}, 4096);
    auto flipper = subscribed(sender, {cmd::SubscribeVideo});
    QVERIFY(stalled && flipper);
    stalled->setReading(false);
    // Each change of the combined tally is a text for every metadata
    // subscriber; one that does not read must not keep them all.
    const int flips = 400000;
    QByteArray burst;
    // Even texts set preview and odd ones clear it. A burst starts with preview and ends with
    // none, so every text changes the tally, also where one burst follows another.
    for (int i = 0; i < 1000; ++i)
        burst += encodeMetadataFrame(QLatin1String(i % 2 ? cmd::TallyNone : cmd::TallyPreview), 0);
    for (int i = 0; i < flips / 1000; ++i)
        flipper->sendBytes(burst);
    // A tally that the bursts never use, so its arrival shows that all of them have been worked
    // through.
    flipper->send(QLatin1String(cmd::TallyProgram));
    QTRY_COMPARE_WITH_TIMEOUT(sender.tally(), (Tally{false, true}), 30000);
    stalled->setReading(true);
    // Drained, it ends with the tally that stands.
    QTRY_COMPARE_WITH_TIMEOUT(stalled->texts().last(), QLatin1String(cmd::TallyProgram), 30000);
    // Having received fewer texts than there were changes shows that tallies out of date were left
    // out rather than stored for it.
    QVERIFY2(stalled->texts().size() < flips, qPrintable(QString::number(stalled->texts().size())));
}

void OmtSenderTest::misbehavingReceivers()
{
    OmtSender sender;
    // Set before start(), and short enough for the silent receiver to be closed quickly.
    sender.setRequestTimeout(150);
    QVERIFY(sender.start(loopbackOptions()));
    auto good = subscribed(sender, {cmd::SubscribeMetadata});
    QVERIFY(good);

    // Silent: closed once the time is up.
    ScriptedReceiver silent(sender.port());
    QTRY_VERIFY(silent.peer().closed);

    // Past the cap of unread requests: a video frame of 100 KB.
    ScriptedReceiver heavy(sender.port());
    // A valid request first, so that the close is for the size of what follows and not for
    // silence.
    heavy.send(QLatin1String(cmd::SubscribeMetadata));
    VideoHeader header = videoHeaderFor(64, 32, 60, 1, false);
    const QByteArray payload(100000, 'x');
    heavy.sendBytes(encodeVideoFrame(header, 0, payload.constData(), int(payload.size()), QByteArray()));
    QTRY_VERIFY(heavy.peer().closed);

    // A broken stream.
    ScriptedReceiver broken(sender.port());
    broken.send(QLatin1String(cmd::SubscribeMetadata));
    QByteArray bad = encodeMetadataFrame(QLatin1String(cmd::TallyProgram), 0);
    // Spoils the first byte of an otherwise valid tally frame, so the reader has to reject it.
    bad[0] = 2;
    broken.sendBytes(bad);
    QTRY_VERIFY(broken.peer().closed);

    // The receiver that behaves stays, past its own time-out.
    QTest::qWait(200);
    QVERIFY(good->connected());
    QCOMPARE(sender.connections(), 1);
    // The spoilt frame asked for program, so an empty tally also shows that its text was not acted
    // on.
    QCOMPARE(sender.tally(), Tally());
}

void OmtSenderTest::silenceIsNeverCutEarly()
{
    OmtSender sender;
    sender.setRequestTimeout(2000);
    QVERIFY(sender.start(loopbackOptions()));
    // Connected 40 ms into a second, a coarse two-second timer would end on
    // the whole second, 40 ms and more before its time.
    QVERIFY(tolv::test::waitForSecondPhase(40, 45));
    QElapsedTimer clock;
    // Started before connecting, so the measured time can only be longer than the sender's own
    // wait. A result below 2000 is therefore a real early close.
    clock.start();
    QTcpSocket silent;
    qint64 closedAfter = -1;
    connect(&silent, &QTcpSocket::disconnected, this, [&] { closedAfter = clock.elapsed(); });
    silent.connectToHost(kLoopback, sender.port());
    // The limit leaves ample room above the two seconds the close is expected to take.
    QTRY_VERIFY_WITH_TIMEOUT(closedAfter >= 0, 6000);
    QVERIFY2(closedAfter >= 2000, qPrintable(QString::number(closedAfter)));
}

void OmtSenderTest::stopWhileSending()
{
    OmtSender sender;
    QVERIFY(sender.start(loopbackOptions()));
    // Both subscriptions are needed, as the loop below ends when either call refuses.
    auto watcher = subscribed(sender, {cmd::SubscribeVideo, cmd::SubscribeAudio});
    QVERIFY(watcher);
    QSignalSpy connections(&sender, &OmtSender::connectionsChanged);
    std::atomic<int> sent{0};
    std::atomic<bool> refused{false};
    const QImage picture = plain(Qt::yellow, QSize(256, 128));
    // Sends from a second thread while this one keeps its event loop running in QTRY_VERIFY. The
    // loop has no other end than a refused call.
    std::thread sending([&] {
        const std::vector<float> sound(2 * 480, 0.5f);
        while (!refused.load()) {
            const bool video = sender.sendImage(picture, 60, 1, -1);
            const bool audio = sender.sendAudio(sound.data(), 2, 480, 48000, -1);
            if (video && audio)
                ++sent;
            else
                refused.store(true);
        }
    });
    // Makes sure that sending is well under way, so that stop() meets calls in progress.
    QTRY_VERIFY(sent.load() >= 20);
    sender.stop();
    // Read before the thread is joined: a send that finishes after stop() must not raise the
    // count, which is compared again below.
    const qint64 framesAtStop = sender.stats().videoFramesSent;
    // Only after stop(), since it is the refusal that ends the thread. The thread uses locals of
    // this test, so it has to be joined before they go.
    sending.join();
    QVERIFY(refused.load());
    QCOMPARE(connections.last(), QVariantList{0});
    QVERIFY(!sender.sendImage(picture, 60, 1, -1));
    QCOMPARE(sender.stats().videoFramesSent, framesAtStop);
    QTRY_VERIFY(watcher->peer().closed);
}

void OmtSenderTest::withTheReceiver()
{
    // The sender advertised in the process registry, found by name.
    SenderOptions options = loopbackOptions();
    options.advertise = true;
    options.name = QStringLiteral("Link");
    OmtSender sender;
    QVERIFY(sender.start(options));
    // What the sinks keep outlives the receiver that calls them.
    std::mutex mutex;
    QList<QImage> pictures;
    QList<float> firstSamples;
    OmtReceiver receiver;
    receiver.setVideoSink([&](const QImage& picture, const VideoHeader&, qint64) {
        std::lock_guard lock(mutex);
        pictures.append(picture);
    });
    receiver.setAudioSink([&](const float* samples, int, int, int, qint64) {
        std::lock_guard lock(mutex);
        firstSamples.append(samples[0]);
    });
    QSignalSpy senderTallies(&receiver, &OmtReceiver::senderTallyChanged);
    ReceiverOptions wanted;
    wanted.source = sender.fullName();
    receiver.start(wanted);
    receiver.setTally(Tally{false, true});
    // The real receiver makes two connections to a source, so 2 here is a single receiver.
    QTRY_COMPARE(sender.connections(), 2);
    QTRY_COMPARE(sender.tally(), (Tally{false, true}));
    QTRY_VERIFY(senderTallies.count() >= 1);
    // The tally has gone full circle: set on the receiver, combined by the sender and sent back as
    // its own.
    QTRY_COMPARE(receiver.senderTally(), (Tally{false, true}));
    QCOMPARE(receiver.peer(), QStringLiteral("127.0.0.1:%1").arg(sender.port()));

    const QImage picture = plain(QColor(200, 100, 50), QSize(96, 54));
    // The macro evaluates its expression anew on each try, so more than one picture may go out.
    // The checks below look at the first, and all are alike.
    QTRY_VERIFY(sender.sendImage(picture, 50, 1, -1)); // once the subscription has arrived
    const std::vector<float> sound(2 * 480, 0.75f);
    QTRY_VERIFY(sender.sendAudio(sound.data(), 2, 480, 48000, -1));
    // The lambda holds the lock only while it looks, so the sinks can add to the lists between
    // tries.
    QTRY_VERIFY([&] {
        std::lock_guard lock(mutex);
        return !pictures.isEmpty() && !firstSamples.isEmpty();
    }());
    {
        // The block ends the lock before the receiver is used again, as a sink waiting for the
        // mutex could hold it up.
        std::lock_guard lock(mutex);
        QCOMPARE(pictures.first().size(), QSize(96, 54));
        QCOMPARE(pictures.first().pixelColor(40, 20), QColor(200, 100, 50));
        QCOMPARE(firstSamples.first(), 0.75f);
    }
    const ReceiverStats stats = receiver.stats();
    QCOMPARE(stats.width, 96);
    QCOMPARE(stats.frameRateN, 50);

    // Preview-size pictures on request, from the same encode.
    receiver.setPreview(true);
    // Each try sends another picture, because the request takes effect only once it has reached
    // the sender. Until then the last picture still has the full size.
    QTRY_VERIFY(sender.sendImage(picture, 50, 1, -1) && [&] {
        std::lock_guard lock(mutex);
        return pictures.last().size() == vmxPreviewSize(96, 54);
    }());
    receiver.stop();
    // Polled, as the sender learns of the closed connections only through its own sockets.
    QTRY_COMPARE(sender.connections(), 0);
}

// A main without a GUI application: QImage works without one, so the test needs no display.
QTEST_GUILESS_MAIN(OmtSenderTest)
#include "tst_omtsender.moc"
