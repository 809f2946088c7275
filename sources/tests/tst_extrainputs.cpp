// Video list and video delay inputs end to end, driven over the HTTP API on
// loopback. A list of two files made in the test (red, then green, each with
// a tone) shows and sounds like its selected entry under the list's key,
// plays, moves on to the second file when the first ends and is "Completed"
// at the end of the second; a picture entry shows fitted, a missing file is
// refused. A two-second delay input shows nothing for two seconds, then the
// programme two seconds late, so a cut reaches it two seconds after it was
// made; bad seconds and sources are refused. A photos folder shows its first
// picture fitted; an image sequence plays one file per frame to "Completed".
// A stream input added with AddInput and fed over UDP on loopback shows its
// sender's picture and, on programme, its sound in its meters. A stream
// aimed at the program's own API (an operator's: one from a caller on the
// network is refused as it is added) calls it as the program itself, which
// is no caller on this computer: the preset it asks for is not written.
// OMT and NDI inputs are added with their options and, without a receiver
// that can connect here, say so in their message and log.
//
// The production runs as the application wires it (media/tests/production.h,
// the engine with the extras area), on manual clocks: the engine's, the file
// players' and the render engine's, with frame steps when the test asks.
#include "extras/extrasarea.h"
#include "media/tests/loglines.h"
#include "ndi/ndisource.h"
#include "omt/omtsource.h"
#include "sources/listsource.h"
#include "sources/sourcekinds.h"
#include "sources/tests/production.h"
#include "sources/tests/testmedia.h"
#include "sources/videodelaysource.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QUdpSocket>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

extern "C" {
#include <libavutil/log.h>
}

#include <cmath>

// The input kinds of sources/ with those of OMT and NDI inputs, as the
// application installs them.
static void installTestSourceKinds()
{
    tolv::media::installSourceKinds(tolv::media::standardSourceKinds()
                                    << tolv::omt::omtSourceKind() << tolv::ndi::ndiSourceKind());
}

using namespace tolv;

namespace {

const QSize kOutput(160, 90);
constexpr qint64 kFrameMs = 40;

void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<extras::ExtrasArea>(context); }});
}

bool isRed(QRgb p)
{
    return qAlpha(p) == 255 && qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}
bool isGreen(QRgb p)
{
    return qAlpha(p) == 255 && qGreen(p) > 100 && qRed(p) < 60 && qBlue(p) < 60;
}
bool isBlue(QRgb p)
{
    return qAlpha(p) == 255 && qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
}

struct Production : test::Production {
    qint64 renderNs = 0;

    Production()
        : test::Production(kOutput)
    {
        render.setTimeSource([this] { return renderNs; });
    }
    QUuid add(const QString& value)
    {
        const test::Reply reply = call(QStringLiteral("AddInput"), QString(), value);
        if (reply.status != 200)
            qWarning("AddInput %s: %d %s", qPrintable(value), reply.status, reply.body.constData());
        return reply.status == 200 ? engine.lastAddedKey() : QUuid();
    }
    QString attribute(const QUuid& key, const QString& name) { return input(key).value(name); }
    // One frame step at the next 40 ms, its delay jobs finished.
    void step()
    {
        clock->advance(kFrameMs);
        renderNs += kFrameMs * 1'000'000;
        render.frameStep();
        compositor.finishFrame();
        media::VideoDelaySource::waitUntilJobsStarted();
        QThreadPool::globalInstance()->waitForDone();
    }
    QRgb centre(const QUuid& key)
    {
        const QImage& picture = cache.frame(key);
        return picture.isNull() ? 0 : picture.pixel(picture.width() / 2, picture.height() / 2);
    }
    media::FileSource* file(const QUuid& key)
    {
        auto* list = qobject_cast<media::ListSource*>(sources.source(key));
        return list ? list->player() : nullptr;
    }
    // Plays the list on with its sound mixed and frame steps.
    void playAndMix(const QUuid& key, qint64 ms)
    {
        test::Production::playAndMix([this, key] { return file(key); }, ms);
    }
};

} // namespace

class ExtraInputsTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain()
    {
        installTestAreas();
        installTestSourceKinds();
    }

private slots:
    void initTestCase();
    void aVideoListPlaysItsEntriesToTheEnd();
    void aVideoListShowsPicturesAndRefusesMissingFiles();
    void aVideoDelayShowsTheProgrammeLate();
    void photosShowTheirFirstPictureFitted();
    void anImageSequencePlaysToTheEnd();
    void aStreamInputShowsAndSoundsOnProgramme();
    void aStreamAimedAtTheApiCallsItAsTheProgramItself();
    void omtAndNdiInputsAreAddedAndSayWhyNothingComes();

private:
    QTemporaryDir dir_;
    QString red_;
    QString green_;
};

void ExtraInputsTest::initTestCase()
{
    av_log_set_level(AV_LOG_ERROR);
    QVERIFY(dir_.isValid());
    red_ = dir_.filePath(QStringLiteral("a.mp4"));
    green_ = dir_.filePath(QStringLiteral("b.mp4"));
    QString error;
    QVERIFY2(test::makeMedia(red_, {QStringLiteral("color=c=red:s=160x90:r=25:d=1"), test::toneGraph(1)}, &error),
             qPrintable(error));
    QVERIFY2(
        test::makeMedia(green_, {QStringLiteral("color=c=0x00c000:s=160x90:r=25:d=1"), test::toneGraph(1)}, &error),
        qPrintable(error));
}

void ExtraInputsTest::aVideoListPlaysItsEntriesToTheEnd()
{
    Production p;
    QVERIFY(p.api.start(QStringLiteral("127.0.0.1"), 0));
    const QUuid key = p.add(QStringLiteral("VideoList|%1|%2").arg(red_, green_));
    QVERIFY(!key.isNull());
    QCOMPARE(p.attribute(key, QStringLiteral("type")), QStringLiteral("VideoList"));
    // Watched by a guarded pointer: its successor may take its address.
    QPointer<media::FileSource> first = p.file(key);
    QVERIFY(first);
    QCOMPARE(first->key(), key);
    QTRY_VERIFY(first->player()->mediaStatus() == media::FilePlayer::Status::Loaded);
    QVERIFY(QTest::qWaitFor([&] {
        p.render.frameStep();
        p.compositor.finishFrame();
        return isRed(p.centre(key));
    }));

    // On programme it plays, and its sound is the input's.
    QCOMPARE(p.call(QStringLiteral("CutDirect"), key.toString(QUuid::WithoutBraces)).status, 200);
    QCOMPARE(p.call(QStringLiteral("Play"), key.toString(QUuid::WithoutBraces)).status, 200);
    QCOMPARE(p.attribute(key, QStringLiteral("state")), QStringLiteral("Running"));
    p.playAndMix(key, 500);
    const double meter = p.attribute(key, QStringLiteral("meterF1")).toDouble();
    QVERIFY2(std::abs(meter - 0.5) < 0.05, qPrintable(QString::number(meter)));

    // The first file ends: the list selects the second and the source follows.
    for (int i = 0; i < 40 && first; ++i) {
        p.playClock->advance(100000);
        p.clock->advance(100);
        (void)QTest::qWaitFor([&] { return !first; }, 100);
    }
    QVERIFY(!first);
    QPointer<media::FileSource> second = p.file(key);
    QVERIFY(second);
    QCOMPARE(p.engine.input(key)->listSelected, 1);
    QCOMPARE(second->key(), key);
    QVERIFY(QTest::qWaitFor([&] {
        p.render.frameStep();
        p.compositor.finishFrame();
        return isGreen(p.centre(key));
    }));
    QVERIFY(p.audio.mixer().hasSource(key));

    // The second ends: the list is completed.
    for (int i = 0; i < 40 && p.attribute(key, QStringLiteral("state")) != QLatin1String("Completed"); ++i) {
        p.playClock->advance(100000);
        p.clock->advance(100);
        (void)QTest::qWaitFor([&] { return !p.engine.input(key)->playing; }, 100);
    }
    QCOMPARE(p.attribute(key, QStringLiteral("state")), QStringLiteral("Completed"));
    QCOMPARE(p.engine.input(key)->listSelected, 1);
    QVERIFY(second);
    QCOMPARE(p.file(key), second.data());
}

void ExtraInputsTest::aVideoListShowsPicturesAndRefusesMissingFiles()
{
    const QString picturePath = dir_.filePath(QStringLiteral("tall.png"));
    QImage tall(90, 180, QImage::Format_RGB32);
    tall.fill(Qt::blue);
    QVERIFY(tall.save(picturePath));

    Production p;
    QVERIFY(p.api.start(QStringLiteral("127.0.0.1"), 0));
    const QUuid key = p.add(QStringLiteral("List|%1").arg(picturePath));
    QVERIFY(!key.isNull());
    QVERIFY(!p.file(key));
    p.step();
    // 45x90 in the middle of 160x90, transparent beside it.
    const QImage& picture = p.cache.frame(key);
    QCOMPARE(picture.size(), kOutput);
    QVERIFY(isBlue(picture.pixel(80, 45)));
    QCOMPARE(qAlpha(picture.pixel(10, 45)), 0);
    QCOMPARE(qAlpha(picture.pixel(150, 45)), 0);

    const QString missing = dir_.filePath(QStringLiteral("missing.mp4"));
    const test::Reply reply
        = p.call(QStringLiteral("AddInput"), QString(), QStringLiteral("VideoList|%1|%2").arg(red_, missing));
    QCOMPARE(reply.status, 500);
    QCOMPARE(QString::fromUtf8(reply.body), QStringLiteral("List file not found: %1").arg(missing));
    QCOMPARE(p.engine.state().inputs.size(), 1);
}

void ExtraInputsTest::aVideoDelayShowsTheProgrammeLate()
{
    Production p;
    QVERIFY(p.api.start(QStringLiteral("127.0.0.1"), 0));
    // Bad seconds and sources are refused, and add nothing.
    const QList<QPair<QString, QString>> refused{
        {QStringLiteral("VideoDelay|0"), QStringLiteral("Video Delay seconds must be 1-120.")},
        {QStringLiteral("VideoDelay|2s"), QStringLiteral("Video Delay seconds must be 1-120.")},
        {QStringLiteral("VideoDelay|2|Preview"),
         QStringLiteral("Video Delay source Preview is not supported yet (Output).")},
    };
    for (const auto& [value, message] : refused) {
        const test::Reply reply = p.call(QStringLiteral("AddInput"), QString(), value);
        QCOMPARE(reply.status, 500);
        QCOMPARE(QString::fromUtf8(reply.body), message);
    }
    QVERIFY(p.engine.state().inputs.isEmpty());

    const QUuid red = p.add(QStringLiteral("Colour|FF0000"));
    const QUuid blue = p.add(QStringLiteral("Colour|0000FF"));
    QCOMPARE(p.call(QStringLiteral("CutDirect"), red.toString(QUuid::WithoutBraces)).status, 200);
    const QUuid delay = p.add(QStringLiteral("VideoDelay|2"));
    QVERIFY(!delay.isNull());
    QCOMPARE(p.attribute(delay, QStringLiteral("type")), QStringLiteral("VideoDelay"));
    QCOMPARE(p.engine.input(delay)->duration, qint64(2000));

    int firstRed = -1;
    int firstBlue = -1;
    for (int frame = 1; frame <= 100; ++frame) {
        // The cut lands in the programme frame at 1 s. Made on the engine:
        // an HTTP call runs the event loop, where the render engine's own
        // timer would add frame steps at the same time.
        if (frame == 25)
            QVERIFY(p.engine.dispatch(QStringLiteral("CutDirect"), blue.toString(QUuid::WithoutBraces)).ok);
        p.step();
        const QRgb shown = p.centre(delay);
        if (firstRed < 0 && isRed(shown))
            firstRed = frame;
        if (firstBlue < 0 && isBlue(shown))
            firstBlue = frame;
        if (firstRed < 0)
            QVERIFY2(qAlpha(shown) == 0, qPrintable(QString::number(frame))); // nothing for the first 2 s
    }
    // Each picture is decided at one frame and shows from the next: the
    // first stored frame (at 40 ms, or at 0 when the render engine's timer
    // stepped while the calls above ran) is due 2 s later and shows a frame
    // after that.
    QVERIFY2(firstRed * kFrameMs >= 2040 && firstRed * kFrameMs <= 2080, qPrintable(QString::number(firstRed)));
    QCOMPARE(firstBlue * kFrameMs, qint64(1000 + 2000 + kFrameMs));
    QVERIFY(isBlue(p.centre(delay)));
}

void ExtraInputsTest::photosShowTheirFirstPictureFitted()
{
    Production p;
    QVERIFY(p.api.start(QStringLiteral("127.0.0.1"), 0));
    const QString folder = dir_.filePath(QStringLiteral("Album"));
    QVERIFY(QDir().mkpath(folder));
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(folder + QStringLiteral("/p10.png")));
    picture.fill(Qt::red);
    QVERIFY(picture.save(folder + QStringLiteral("/p9.png")));
    const QUuid key = p.add(QStringLiteral("Photos|%1").arg(folder));
    QVERIFY(!key.isNull());
    QCOMPARE(p.attribute(key, QStringLiteral("type")), QStringLiteral("Photos"));
    p.step();
    QVERIFY(isRed(p.centre(key))); // p9 before p10
    // Fitted: a 2:1 picture in a 16:9 output leaves bands above and below.
    const QImage& shown = p.cache.frame(key);
    QCOMPARE(shown.size(), kOutput);
    QCOMPARE(qAlpha(shown.pixel(80, 2)), 0);
    QCOMPARE(p.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Photos|%1").arg(dir_.filePath("none"))).status,
             500);
}

void ExtraInputsTest::anImageSequencePlaysToTheEnd()
{
    Production p;
    QVERIFY(p.api.start(QStringLiteral("127.0.0.1"), 0));
    const QString folder = dir_.filePath(QStringLiteral("sequence"));
    QVERIFY(QDir().mkpath(folder));
    QImage picture(kOutput, QImage::Format_RGB32);
    for (int n = 1; n <= 6; ++n) {
        picture.fill(n % 2 ? Qt::red : Qt::blue);
        QVERIFY(picture.save(folder + QStringLiteral("/frame%1.jpg").arg(n, 3, 10, QLatin1Char('0'))));
    }
    const QUuid key = p.add(QStringLiteral("ImageSequence|%1/frame001.jpg").arg(folder));
    QVERIFY(!key.isNull());
    QCOMPARE(p.attribute(key, QStringLiteral("duration")), QStringLiteral("5"));
    QThreadPool::globalInstance()->waitForDone(); // the first frames decoded
    p.step();
    QVERIFY(isRed(p.centre(key)));
    QCOMPARE(p.call(QStringLiteral("Play"), key.toString(QUuid::WithoutBraces)).status, 200);
    QList<bool> red;
    // The engine is read directly between the steps: a request over the API
    // runs the event loop, where the render engine's own timer may step once
    // more on a busy machine.
    for (int i = 0; i < 8 && !p.engine.input(key)->completed; ++i) {
        p.step();
        red.append(isRed(p.centre(key)));
    }
    QCOMPARE(p.attribute(key, QStringLiteral("state")), QStringLiteral("Completed"));
    QCOMPARE(p.attribute(key, QStringLiteral("position")), QStringLiteral("5"));
    // One file a frame: blue, red, blue, red, blue, then the end.
    QCOMPARE(red, (QList<bool>{false, true, false, true, false, false}));
}

void ExtraInputsTest::aStreamAimedAtTheApiCallsItAsTheProgramItself()
{
    Production p;
    p.api.setFindsOwnConnections(true);
    QVERIFY(p.api.start(QStringLiteral("127.0.0.1"), 0));
    FunctionCall probed;
    int probes = 0;
    p.engine.reg(QStringLiteral("Probe"), [&](const FunctionCall& call) {
        probed = call;
        ++probes;
        return FunctionResult::success();
    });
    const QString preset = dir_.filePath(QStringLiteral("any/path.zevo"));
    QVERIFY(QDir().mkpath(QFileInfo(preset).path()));
    const QString api = QStringLiteral("http://127.0.0.1:%1/api?Function=").arg(p.api.port());

    // From a caller on the network, refused as it is added.
    FunctionCall network;
    network.function = QStringLiteral("AddInput");
    network.value = QStringLiteral("Stream|") + api + QStringLiteral("SavePreset&Value=") + preset;
    network.untrustedPeer = true;
    network.peer = QStringLiteral("10.0.0.9");
    QVERIFY(!p.engine.dispatch(network).ok);

    // The operator's own: FFmpeg calls the API, as the program.
    FunctionCall own;
    own.function = QStringLiteral("AddInput");
    own.origin = Origin::Operator;
    own.value = QStringLiteral("Stream|") + api + QStringLiteral("SavePreset&Value=") + preset;
    QVERIFY(p.engine.dispatch(own).ok);
    own.value = QStringLiteral("Stream|") + api + QStringLiteral("Probe");
    QVERIFY(p.engine.dispatch(own).ok);
    QVERIFY(QTest::qWaitFor([&] { return probes > 0; }, 15000));
    QVERIFY(probed.untrustedPeer);
    QCOMPARE(probed.peer, QStringLiteral("127.0.0.1"));
    // The save was asked for first, and answered by now.
    QTest::qWait(500);
    QVERIFY(!QFile::exists(preset));
}

void ExtraInputsTest::aStreamInputShowsAndSoundsOnProgramme()
{
    QUdpSocket probe;
    QVERIFY(probe.bind(QHostAddress::LocalHost, 0));
    const int port = probe.localPort();
    probe.close();
    Production p;
    QVERIFY(p.api.start(QStringLiteral("127.0.0.1"), 0));
    const QUuid key
        = p.add(QStringLiteral("Stream|%1|Transport Stream over UDP|300|False|0|True|0|127.0.0.1").arg(port));
    QVERIFY(!key.isNull());
    QCOMPARE(p.attribute(key, QStringLiteral("type")), QStringLiteral("Stream"));
    const QString clip = dir_.filePath(QStringLiteral("red.ts"));
    QString error;
    QVERIFY2(test::makeMedia(clip, {QStringLiteral("color=c=red:s=160x90:r=25:d=4"), test::toneGraph(4)}, &error),
             qPrintable(error));
    test::StreamSender sender(clip, QStringLiteral("udp://127.0.0.1:%1?pkt_size=1316").arg(port));
    QVERIFY(QTest::qWaitFor(
        [&] {
            p.step();
            return isRed(p.centre(key));
        },
        10000));

    // On programme its sound reaches its meters, the stream's sound arriving
    // in real time and mixed block by block.
    QCOMPARE(p.call(QStringLiteral("CutDirect"), key.toString(QUuid::WithoutBraces)).status, 200);
    double meter = 0;
    QVERIFY(QTest::qWaitFor(
        [&] {
            p.audio.mixer().mixAll(test::Production::kBlock);
            p.step();
            meter = p.attribute(key, QStringLiteral("meterF1")).toDouble();
            return meter > 0.3;
        },
        10000));
    QVERIFY2(meter < 0.55, qPrintable(QString::number(meter)));
}

void ExtraInputsTest::omtAndNdiInputsAreAddedAndSayWhyNothingComes()
{
    Production p;
    QVERIFY(p.api.start(QStringLiteral("127.0.0.1"), 0));
    const QList<QPair<QString, QString>> refused{
        {QStringLiteral("OMT|camera"), QStringLiteral("OMT source must be \"HOST (Name)\" or omt://host:port.")},
        {QStringLiteral("OMT|omt://host"), QStringLiteral("OMT address must be omt://host:port.")},
        {QStringLiteral("NDI|camera"), QStringLiteral("NDI source must be \"MACHINE (Source)\" or host:port.")},
        {QStringLiteral("NDI|M (C)|Url=x/y:1"), QStringLiteral("NDI address must be host:port.")},
        {QStringLiteral("NDI|M (C)|Fast"), QStringLiteral("Unknown NDI option: Fast")},
    };
    for (const auto& [value, message] : refused) {
        const test::Reply reply = p.call(QStringLiteral("AddInput"), QString(), value);
        QCOMPARE(reply.status, 500);
        QCOMPARE(QString::fromUtf8(reply.body), message);
    }
    QVERIFY(p.engine.state().inputs.isEmpty());

    // The inputs' receivers report from their own threads: their lines are
    // kept and waited for, whenever they arrive.
    test::keepLines();
    const auto restore = qScopeGuard([] { test::restoreLog(); });
    const QUuid omt = p.add(QStringLiteral("OMT|HOST (Cam)|LowBandwidth|Quality=High|Name=Stage"));
    QVERIFY(!omt.isNull());
    QCOMPARE(p.attribute(omt, QStringLiteral("type")), QStringLiteral("OMT"));
    QCOMPARE(p.attribute(omt, QStringLiteral("state")), QStringLiteral("Running"));
    QCOMPARE(p.attribute(omt, QStringLiteral("title")), QStringLiteral("Stage"));
    QCOMPARE(p.engine.input(omt)->mediaError, QStringLiteral("OMT 소스에 연결하는 중: HOST (Cam)"));
    QVERIFY(p.sources.source(omt));
    QTRY_VERIFY(!test::linesWith(QStringLiteral("OMT input %1: ").arg(omt.toString(QUuid::WithoutBraces))).isEmpty());

    const QUuid ndi = p.add(QStringLiteral("NDI|MACHINE (Cam)|LowBandwidth|NoAudio"));
    QVERIFY(!ndi.isNull());
    QCOMPARE(p.attribute(ndi, QStringLiteral("type")), QStringLiteral("NDI"));
    QCOMPARE(p.attribute(ndi, QStringLiteral("state")), QStringLiteral("Running"));
    QCOMPARE(p.attribute(ndi, QStringLiteral("ndiSource")), QStringLiteral("MACHINE (Cam)"));
    QCOMPARE(p.attribute(ndi, QStringLiteral("ndiBandwidth")), QStringLiteral("Lowest"));
    QCOMPARE(p.attribute(ndi, QStringLiteral("ndiAudio")), QStringLiteral("False"));
    QVERIFY(p.sources.source(ndi));
    QTRY_VERIFY(!test::linesWith(QStringLiteral("NDI input %1: Unavailable").arg(ndi.toString(QUuid::WithoutBraces))).isEmpty());
    // No backend is installed here, so NDI is not switched on: the receiver
    // says so from its thread and the input shows it.
    QTRY_COMPARE(p.engine.input(ndi)->mediaError, QStringLiteral("이 프로그램에서는 NDI를 켜지 않았습니다"));
}

QTEST_MAIN(ExtraInputsTest)
#include "tst_extrainputs.moc"
