// Web page audio end to end: a local page playing a 1 kHz oscillator at gain
// 0.5 through Web Audio is heard on programme at a meter of about 0.5 (its
// own gain stays in the sound) and a volume of 50 lowers it by the fader
// law; the log names the capture mode. An input that asks for process
// loopback sound is served by the page tap. A page that plays an audio element is
// heard, a muted element adds silence, a silent page sends nothing, and the
// sound of a child frame reaches the input while the port message that
// carries it never reaches the page's own listeners.
//
// The production runs as the start-up wires it, over the HTTP API, with a
// real web engine offscreen playing into its fake audio output.
#include "audio/audioring.h"
#include "extras/extrasarea.h"
#include "media/pageaudio.h"
#include "media/tests/loglines.h"
#include "platform/web/webhost.h"
#include "sources/browsersource.h"
#include "sources/sourcekinds.h"
#include "sources/tests/production.h"

#include <QApplication>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cmath>

// The input kinds of sources/, as the application installs them.
static const bool kSourceKinds = (tolv::media::installSourceKinds(tolv::media::standardSourceKinds()), true);

using namespace tolv;

namespace {

constexpr int kWait = 30000;
constexpr int kBlock = 480;
const QSize kOutput(1920, 1080);

const bool kExtrasArea = [] {
    installAreas({[](AreaContext& context) { return std::make_unique<extras::ExtrasArea>(context); }});
    return true;
}();

struct Production : test::Production {
    Production()
        : test::Production(kOutput)
    {
    }

    QUuid add(const QString& value)
    {
        const FunctionResult r = engine.dispatch(QStringLiteral("AddInput"), QString(), value);
        if (!r.ok)
            qWarning("AddInput %s: %s", qPrintable(value), qPrintable(r.message));
        return r.ok ? engine.lastAddedKey() : QUuid();
    }

    media::BrowserSource* browser(const QUuid& key) { return qobject_cast<media::BrowserSource*>(sources.source(key)); }
    float meter(const QUuid& key) { return engine.input(key) ? engine.input(key)->meterF1 : -1.0f; }

    // Mixes ms of the input's sound block by block as it arrives (with the
    // ring's start level buffered, as the audio thread would find it), a
    // frame step every 40 ms; false when the page's sound stopped coming for
    // 2 s. The loudest meter of its second half is what was heard: a page
    // starved of processor time (or a media element looping) leaves short
    // gaps in its own sound, and the last meter may fall into one.
    bool listen(const QUuid& key, int ms)
    {
        heard = 0.0f;
        media::BrowserSource* source = browser(key);
        if (!source || !source->ring())
            return false;
        audio::AudioRing& ring = *source->ring();
        const int level = ring.targetLevel() + kBlock;
        for (int t = 0; t < ms; t += 10) {
            // The first sound may take the page's load and the engine's start.
            if (!QTest::qWaitFor([&] { return ring.bufferedFrames() >= level; }, ring.stats().written ? 2000 : kWait)) {
                qWarning("No sound; the page's lines: %s",
                         qPrintable(test::linesWith(QStringLiteral("Web Browser")).join(QLatin1Char('\n'))));
                return false;
            }
            audio.mixer().mixAll(kBlock);
            if (t % 40 == 0) {
                render.frameStep();
                if (t >= ms / 2)
                    heard = std::max(heard, meter(key));
            }
        }
        return true;
    }
    float heard = 0.0f;
};

// One second of a 1 kHz sine of amplitude 0.5, 48 kHz stereo 16-bit WAV.
QByteArray toneWav()
{
    const int frames = 48000;
    QByteArray data(frames * 4, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i) {
        const auto s = qint16(std::lround(0.5 * 32767.0 * std::sin(2.0 * M_PI * 1000.0 * i / 48000.0)));
        qToLittleEndian(s, data.data() + i * 4);
        qToLittleEndian(s, data.data() + i * 4 + 2);
    }
    QByteArray wav("RIFF");
    auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    u32(quint32(36 + data.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(2);
    u32(48000);
    u32(48000 * 4);
    u16(4);
    u16(16);
    wav.append("data");
    u32(quint32(data.size()));
    return wav + data;
}

const char* const kTonePage
    = "<!doctype html><html><body><script>"
      "var ctx=new AudioContext();var osc=ctx.createOscillator();osc.frequency.value=1000;"
      "var gain=ctx.createGain();gain.gain.value=0.5;osc.connect(gain);gain.connect(ctx.destination);osc.start();"
      "</script></body></html>";

} // namespace

class BrowserAudioTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        write(QStringLiteral("tone.wav"), toneWav());
        test::keepLines();
    }

    void cleanupTestCase() { test::restoreLog(); }

    void aWebAudioToneIsHeardOnProgramme()
    {
        Production p;
        const QString page = write(QStringLiteral("tone.html"), kTonePage);
        const QUuid key = p.add(QStringLiteral("Browser|%1|1000x1000").arg(page));
        QVERIFY(!key.isNull());
        QVERIFY(p.browser(key) && p.browser(key)->pageAudio());
        QVERIFY(p.engine.dispatch(QStringLiteral("CutDirect"), key.toString(QUuid::WithoutBraces)).ok);

        QVERIFY(p.listen(key, 1000));
        QVERIFY2(std::abs(p.heard - 0.5f) < 0.05f, qPrintable(QString::number(p.heard)));
        QVERIFY(p.listen(key, 2000));
        QVERIFY2(std::abs(p.heard - 0.5f) < 0.05f, qPrintable(QString::number(p.heard)));
        QCOMPARE(p.browser(key)->pageAudio()->captureMode(), QStringLiteral("worklet"));
        QVERIFY(!test::linesWith(QStringLiteral("Web Browser sound: mode:worklet")).isEmpty());

        // 50 is (50/100)^4 = 1/16 of the level.
        QVERIFY(p.engine.dispatch(QStringLiteral("SetVolume"), key.toString(QUuid::WithoutBraces), QStringLiteral("50"))
                    .ok);
        QVERIFY(p.listen(key, 2000));
        QVERIFY2(std::abs(p.heard - 0.5f / 16) < 0.005f, qPrintable(QString::number(p.heard)));
    }

    void processLoopbackSoundIsServedByTheTap()
    {
        Production p;
        const QString page = write(QStringLiteral("loopback.html"), kTonePage);
        const QUuid key = p.add(QStringLiteral("Browser|%1|320x180").arg(page));
        QVERIFY(!key.isNull());
        p.engine.mutableInput(key)->audioCapture = true;
        p.sources.sync();
        QVERIFY(p.browser(key) && p.browser(key)->pageAudio());
        QCOMPARE(test::linesWith(QStringLiteral("Web Browser input %1: process loopback sound is not available on Linux, "
                                          "using the page tap")
                               .arg(key.toString(QUuid::WithoutBraces)))
                     .size(),
                 1);
        QVERIFY(p.engine.dispatch(QStringLiteral("CutDirect"), key.toString(QUuid::WithoutBraces)).ok);
        QVERIFY(p.listen(key, 1000));
        QVERIFY2(std::abs(p.heard - 0.5f) < 0.05f, qPrintable(QString::number(p.heard)));
    }

    void mediaElementsAreHeardAndMutedOnesAreSilent_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<float>("level");
        QTest::newRow("playing") << QString() << 0.5f;
        QTest::newRow("at half volume") << QStringLiteral("data-volume=0.5") << 0.25f;
        QTest::newRow("muted") << QStringLiteral("muted") << 0.0f;
    }
    void mediaElementsAreHeardAndMutedOnesAreSilent()
    {
        QFETCH(QString, attributes);
        QFETCH(float, level);
        Production p;
        const QString page = write(QStringLiteral("element.html"),
                                   QStringLiteral("<!doctype html><html><body><audio id=a src=tone.wav loop %1></audio>"
                                                  "<script>var a=document.getElementById('a');"
                                                  "if(a.dataset.volume)a.volume=Number(a.dataset.volume);a.play();"
                                                  "</script></body></html>")
                                       .arg(attributes)
                                       .toUtf8());
        const QUuid key = p.add(QStringLiteral("Browser|%1|320x180").arg(page));
        QVERIFY(!key.isNull());
        QVERIFY(p.engine.dispatch(QStringLiteral("CutDirect"), key.toString(QUuid::WithoutBraces)).ok);
        QVERIFY(p.listen(key, 2000));
        QVERIFY2(std::abs(p.heard - level) < 0.05f, qPrintable(QString::number(p.heard)));
        QVERIFY(test::linesWith(QStringLiteral("element not capturable")).isEmpty());
    }

    void aSilentPageSendsNothing()
    {
        Production p;
        const QString page = write(QStringLiteral("silent.html"), "<!doctype html><p>quiet</p>");
        const QUuid key = p.add(QStringLiteral("Browser|%1|320x180").arg(page));
        QVERIFY(!key.isNull());
        QSignalSpy loads(p.browser(key)->host(), &platform::WebHost::loadFinished);
        QTRY_VERIFY_WITH_TIMEOUT(!loads.isEmpty(), kWait);
        QTest::qWait(1000);
        QCOMPARE(p.browser(key)->pageAudio()->framesTakenIn(), qint64(0));
        QCOMPARE(p.browser(key)->pageAudio()->captureMode(), QString());
        QCOMPARE(p.browser(key)->ring()->stats().written, qint64(0));
    }

    void aChildFramesSoundArrivesAndItsPortStaysHidden()
    {
        Production p;
        write(QStringLiteral("child.html"), kTonePage);
        const QString page = write(QStringLiteral("parent.html"),
                                   "<!doctype html><html><body><script>window.seen=[];"
                                   "window.addEventListener('message',function(e){seen.push(e.data)});"
                                   "window.addEventListener('message',function(e){seen.push(e.data)},true);"
                                   "window.onmessage=function(e){seen.push(e.data)};"
                                   "</script><iframe src=child.html></iframe></body></html>");
        const QUuid key = p.add(QStringLiteral("Browser|%1|320x180").arg(page));
        QVERIFY(!key.isNull());
        QVERIFY(p.engine.dispatch(QStringLiteral("CutDirect"), key.toString(QUuid::WithoutBraces)).ok);
        QVERIFY(p.listen(key, 2000));
        QVERIFY2(std::abs(p.heard - 0.5f) < 0.05f, qPrintable(QString::number(p.heard)));

        platform::WebHost* host = p.browser(key)->host();
        QSignalSpy results(host, &platform::WebHost::scriptResult);
        host->runScript(QStringLiteral("JSON.stringify(window.seen)"), 7);
        QTRY_VERIFY_WITH_TIMEOUT(!results.isEmpty(), kWait);
        QCOMPARE(results.first().at(0).toInt(), 7);
        QCOMPARE(results.first().at(1).toString(), QStringLiteral("\"[]\""));
    }

private:
    QString write(const QString& name, const QByteArray& text)
    {
        QFile file(dir_.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        return QUrl::fromLocalFile(file.fileName()).toString();
    }

    QTemporaryDir dir_;
};

int main(int argc, char** argv)
{
    platform::prepareWebHosts();
    QApplication app(argc, argv);
    BrowserAudioTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browseraudio.moc"
