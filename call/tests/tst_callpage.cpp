// Call sessions on the real web host (Qt WebEngine, offscreen), with a host
// page of the tests' own that speaks the protocol: the page is served and
// filled, says "ready" and gets its configuration and both shared buffers,
// its pictures become the input's live frames, its sound reaches the mixer,
// return pictures and return sound reach the page, guests and signalling
// pass both ways, and two sessions run side by side.
#include "call/callhostprotocol.h"
#include "call/callmedia.h"
#include "call/callreturn.h"
#include "call/tests/callstudio.h"
#include "call/tests/pagescript.h"
#include "call/tests/testpagehost.h"
#include "platform/web/webhost.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QtWidgets/QApplication>

#include <memory>
#include <vector>

using namespace tolv;
using namespace tolv::call;

namespace {

constexpr int kWait = test::kPageWait;
const QSize kOutputSize = test::CallStudio::outputSize();

// The tests' host page: a blue page that keeps what it is told, reads the
// header of each shared buffer and each announced return frame.
const char* const kHostPage = R"(<!doctype html><html lang="{{LANG}}"><head><meta charset="utf-8">
<title>{{APP}} CONNECT host</title>
<style>html,body{margin:0;height:100%;background:rgb(0,128,255)}</style></head>
<body><div id="status">{{tr:게스트를 기다리는 중}}</div><script src="host.js"></script></body></html>)";

const char* const kHostScript = R"((function () {
  var bridge = window.__zevoWebView;
  window.got = [];
  window.buffers = [];
  window.shared = {};
  window.lastFrame = null;
  window.statusText = '{{trjs:연결하는 중}}';
  bridge.addEventListener('message', function (e) {
    window.got.push(e.data);
    var m = JSON.parse(e.data);
    if (m.t !== 'vf' || !window.shared.video) return;
    var d = window.shared.video.meta;
    var planes = function (w, h) { return w * h + 2 * Math.ceil(w / 2) * Math.ceil(h / 2); };
    var at = 64 + m.s * (16 + planes(d.w, d.h));
    bridge.readSharedBuffer(window.shared.video.buffer, at, 16 + planes(m.w, m.h)).then(function (bytes) {
      var v = new DataView(bytes), b = new Uint8Array(bytes), luma = m.w * m.h;
      window.lastFrame = { seq: v.getUint32(0, true), w: v.getUint32(4, true), h: v.getUint32(8, true),
                           y: b[16], u: b[16 + luma], v: b[16 + luma + luma / 4] };
    });
  });
  bridge.addEventListener('sharedbufferreceived', function (e) {
    var meta = e.additionalData, buffer = e.getBuffer();
    window.shared[meta.kind] = { buffer: buffer, meta: meta };
    bridge.readSharedBuffer(buffer, 0, 16).then(function (bytes) {
      var u = new Uint8Array(bytes);
      window.buffers.push(meta.kind + ' ' + String.fromCharCode(u[0], u[1], u[2], u[3]) + ' ' + JSON.stringify(meta));
    });
  });
  window.ringCounter = function () {
    var a = window.shared.audio;
    return a ? new Uint32Array(a.buffer, 0, 16)[1] : -1;
  };
  bridge.postMessage(JSON.stringify({ t: 'ready' }));
})();)";

// The studio with the tests' host page in front of the session's files.
struct Studio : test::CallStudio {
    Studio()
    {
        context.guestWidth = 320;
        context.guestHeight = 180;
        context.makeWebHost = test::TestPageHost::factory({
            {QStringLiteral("/host.html"), {QStringLiteral("text/html; charset=utf-8"), kHostPage}},
            {QStringLiteral("/host.js"), {QStringLiteral("text/javascript; charset=utf-8"), kHostScript}},
        });
    }
};

QString eval(CallSession& session, const QString& script)
{
    return test::pageEval(session.webHost(), script);
}

QString until(CallSession& session, const QString& script, const QString& wanted)
{
    return test::pageUntil(session.webHost(), script, wanted);
}

using test::quoted;

} // namespace

class CallPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
        QVERIFY2(platform::webHostStatus().startsWith(QLatin1String("Qt WebEngine")),
                 qPrintable(platform::webHostStatus()));
    }

    void pageOnTheWebHost();
};

void CallPageTest::pageOnTheWebHost()
{
    Studio studio;
    const QUuid key = studio.desk.add(QStringLiteral("VideoCall|Password=abcd1234|VideoSource=Output1"));
    QVERIFY(!key.isNull());
    auto session = std::make_unique<CallSession>(studio.desk.of(key), studio.context);
    QStringList toGuest;
    QStringList dropped;
    connect(session.get(), &CallSession::sendToGuest, this, [&](int guest, const QJsonObject& m) {
        toGuest << QString::number(guest) + QLatin1Char(' ') + messageText(m);
    });
    connect(session.get(), &CallSession::dropGuest, this, [&](int guest, const QJsonObject& m) {
        dropped << QString::number(guest) + QLatin1Char(' ') + messageText(m);
    });
    QVERIFY(session->webHost());
    QTRY_VERIFY_WITH_TIMEOUT(session->pageReady(), kWait);
    QTRY_COMPARE(studio.desk.of(key).call.runtime.state, CallState::Waiting);

    // The page's files were filled before they were served.
    QCOMPARE(eval(*session, QStringLiteral("document.title")), quoted(QStringLiteral("ZEVO CONNECT host")));
    QCOMPARE(eval(*session, QStringLiteral("document.getElementById('status').textContent")),
             quoted(QStringLiteral("게스트를 기다리는 중")));
    QCOMPARE(eval(*session, QStringLiteral("window.statusText")), quoted(QStringLiteral("연결하는 중")));

    // The configuration came first, and both buffers with their descriptions.
    QCOMPARE(until(*session, QStringLiteral("window.got.length > 0 && JSON.parse(window.got[0]).t"),
                   quoted(QStringLiteral("config"))),
             quoted(QStringLiteral("config")));
    QCOMPARE(eval(*session, QStringLiteral("JSON.parse(window.got[0]).title")), quoted(connectBrand()));
    const QString buffers = QStringLiteral(R"(audio ZCAL {"kind":"audio","frames":48000}|)"
                                           R"(video ZCVI {"kind":"video","w":1280,"h":720,"slots":3,"format":"I420"})");
    QCOMPARE(until(*session, QStringLiteral("window.buffers.slice().sort().join('|')"), quoted(buffers)), quoted(buffers));

    // The page's pictures are the input's live frames.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            studio.cache.pollLiveFrames();
            const QImage& frame = studio.cache.frame(key);
            return frame.size() == QSize(320, 180) && frame.pixel(160, 120) == qRgb(0, 128, 255);
        }(),
        kWait);

    // The guest's sound, as the page posts it, reaches the input's ring.
    std::vector<float> tone(960 * 2, 0.25f);
    const QString pcm = QLatin1Char('A') + QString::fromLatin1(encodePcm16(tone.data(), 960));
    eval(*session, QStringLiteral("window.__zevoWebView.postMessage(%1), 1").arg(quoted(pcm)));
    QTRY_COMPARE_WITH_TIMEOUT(session->framesReceived(), quint64(960), kWait);

    // A programme frame reaches the page as a return picture.
    QImage red(kOutputSize, QImage::Format_RGBA8888_Premultiplied);
    red.fill(Qt::red);
    studio.frames.onProgramFrame(CpuFrame{red, 0, 0});
    studio.hub.waitForJobs();
    // Red in BT.601 planes of limited range.
    const QString frame = QStringLiteral(R"({"seq":1,"w":1280,"h":720,"y":81,"u":90,"v":240})");
    QCOMPARE(until(*session, QStringLiteral("JSON.stringify(window.lastFrame)"), quoted(frame)), quoted(frame));

    // Return sound written by the tap reaches the page's ring.
    std::vector<float> block(480 * 2, 0.5f);
    session->audioTarget()->write(block.data(), 480);
    QCOMPARE(until(*session, QStringLiteral("window.ringCounter()"), QStringLiteral("480")), QStringLiteral("480"));

    // A guest: the page hears of it, its signalling goes to the guest.
    session->guestJoined(5, QStringLiteral("Ana"));
    QCOMPARE(until(*session, QStringLiteral("window.got[window.got.length - 1]"), quoted(R"({"name":"Ana","t":"guest"})")),
             quoted(R"({"name":"Ana","t":"guest"})"));
    eval(*session, QStringLiteral(R"(window.__zevoWebView.postMessage(JSON.stringify({t:'signal',data:{t:'sdp',sid:1}})), )"
                                  R"(window.__zevoWebView.postMessage(JSON.stringify({t:'state',state:'connected'})), 1)"));
    QTRY_COMPARE_WITH_TIMEOUT(session->runtime().state, CallState::Connected, kWait);
    QCOMPARE(toGuest, QStringList{QStringLiteral(R"(5 {"sid":1,"t":"sdp"})")});
    QTRY_COMPARE(studio.desk.of(key).title, connectBrand() + QStringLiteral(" - Ana"));

    // A second session runs beside the first on the same web data.
    const QUuid second = studio.desk.add(QStringLiteral("RemoteCamera"));
    auto other = std::make_unique<CallSession>(studio.desk.of(second), studio.context);
    QTRY_VERIFY_WITH_TIMEOUT(other->pageReady(), kWait);
    QCOMPARE(until(*other, QStringLiteral("window.buffers.join('|')"),
                   quoted(R"(video ZCVI {"kind":"video","w":640,"h":360,"slots":3,"format":"I420"})")),
             quoted(R"(video ZCVI {"kind":"video","w":640,"h":360,"slots":3,"format":"I420"})"));
    other.reset();

    // The end tells the guest and takes the page away.
    QPointer<platform::WebHost> host = session->webHost();
    session.reset();
    QCOMPARE(dropped, QStringList{QStringLiteral(R"(5 {"t":"ended"})")});
    QVERIFY(host.isNull());
    QVERIFY(!studio.audio.mixer().hasSource(key));
}

int main(int argc, char** argv)
{
    tolv::test::installCallsArea();
    platform::prepareWebHosts();
    QApplication app(argc, argv);
    CallPageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_callpage.moc"
