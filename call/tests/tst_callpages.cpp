// The built-in call pages on the real web host (Qt WebEngine, offscreen).
// The host page runs in call sessions as the program runs it, watched by a
// document script of the tests' own that records what the page asks of the
// browser (candidates added, sender parameters, return sound handed to the
// player) and offers a second peer connection to answer its offers. The
// guest page is served as the guest server serves it, with a document
// script that stands in for the socket, the camera and the page's clock.
#include "call/callhostprotocol.h"
#include "call/callreturn.h"
#include "call/callserver.h"
#include "call/tests/callstudio.h"
#include "call/tests/pagescript.h"
#include "call/tests/testpagehost.h"
#include "platform/net/hostlookup.h"
#include "platform/net/outsidefetch.h"
#include "platform/net/thiscomputer.h"
#include "platform/web/webhost.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QUdpSocket>
#include <QTest>
#include <QtWebSockets/QWebSocket>
#include <QtWebSockets/QWebSocketServer>
#include <QtWidgets/QApplication>

#include <memory>
#include <vector>

using namespace tolv;
using namespace tolv::call;
using test::pageEval;
using test::pageUntil;
using test::quoted;
using test::unquoted;

namespace {

constexpr int kWait = test::kPageWait;
// The host page's body classes, in a fixed order.
const QString kBodyClasses = QStringLiteral("Array.from(document.body.classList).sort().join(' ')");

// Watches the host page: what it adds, sets, pumps and hands its return
// video track (each frame's format, size and first luma, chroma U and V
// bytes); a peer of the tests' own answers an offer text (window.__answer)
// into window.__answered, sending a picture and a sound of one stream.
const char* const kHostWatch = R"((function () {
  if (window.top !== window) return;
  var t = window.__t = { added: [], params: [], pumped: [], pcs: [], frames: [] };
  var write = WritableStreamDefaultWriter.prototype.write;
  WritableStreamDefaultWriter.prototype.write = function (chunk) {
    if (typeof VideoFrame === 'function' && chunk instanceof VideoFrame) {
      var w = chunk.codedWidth, h = chunk.codedHeight, bytes = new Uint8Array(chunk.allocationSize());
      var seen = chunk.format + ' ' + w + 'x' + h;
      chunk.copyTo(bytes).then(function () {
        t.frames.push(seen + ' ' + bytes[0] + ' ' + bytes[w * h] + ' ' + bytes[w * h + (w / 2) * (h / 2)]);
      });
    }
    return write.apply(this, arguments);
  };
  var Orig = window.RTCPeerConnection;
  var add = Orig.prototype.addIceCandidate;
  Orig.prototype.addIceCandidate = function (c) {
    t.added.push((c && c.candidate ? c.candidate : '') + (this.remoteDescription ? ' after' : ' before'));
    return add.apply(this, arguments);
  };
  var setParameters = RTCRtpSender.prototype.setParameters;
  RTCRtpSender.prototype.setParameters = function (p) {
    t.params.push(p && p.encodings && p.encodings[0] ? p.encodings[0].maxBitrate : -1);
    return setParameters.apply(this, arguments);
  };
  var post = MessagePort.prototype.postMessage;
  MessagePort.prototype.postMessage = function (m) {
    if (m instanceof Float32Array) t.pumped.push(m.length);
    return post.apply(this, arguments);
  };
  window.RTCPeerConnection = function (c) { var pc = new Orig(c); t.pcs.push(pc); return pc; };
  window.RTCPeerConnection.prototype = Orig.prototype;
  window.__answer = function (sdp) {
    var peer = new Orig();
    var canvas = document.createElement('canvas');
    canvas.width = 64;
    canvas.height = 36;
    canvas.getContext('2d').fillRect(0, 0, 64, 36);
    var sound = new AudioContext().createMediaStreamDestination().stream.getAudioTracks()[0];
    var stream = new MediaStream([canvas.captureStream(10).getVideoTracks()[0], sound]);
    peer.setRemoteDescription({ type: 'offer', sdp: sdp }).then(function () {
      peer.getTransceivers().forEach(function (tr) {
        var track = stream.getTracks().filter(function (x) { return x.kind === tr.receiver.track.kind; })[0];
        tr.sender.replaceTrack(track);
        tr.sender.setStreams(stream);
        tr.direction = 'sendrecv';
      });
      return peer.createAnswer();
    }).then(function (a) {
      return peer.setLocalDescription(a);
    }).then(function () {
      window.__answered = peer.localDescription.sdp;
    });
  };
})();)";

// Stands in for the guest page's camera and microphone (none with "nocam"
// in the query), after the clock and socket of pagescript.h;
// window.__offer makes an offer from a peer of the tests' own.
const char* const kGuestStandIns = R"((function () {
  if (window.top !== window) return;
  var Orig = window.RTCPeerConnection;
  var pcs = window.__pcs = [];
  var added = window.__added = [];
  var add = Orig.prototype.addIceCandidate;
  Orig.prototype.addIceCandidate = function (c) {
    added.push(c && c.candidate ? c.candidate : '');
    return add.apply(this, arguments);
  };
  window.RTCPeerConnection = function (c) { var pc = new Orig(c); pcs.push(pc); return pc; };
  window.RTCPeerConnection.prototype = Orig.prototype;
  window.__offer = function () {
    var peer = new Orig();
    peer.addTransceiver('video', { direction: 'sendrecv' });
    peer.addTransceiver('audio', { direction: 'sendrecv' });
    window.__offered = null;
    peer.createOffer().then(function (o) { return peer.setLocalDescription(o); }).then(function () {
      window.__offered = peer.localDescription.sdp;
    });
  };

  var noCamera = location.search.indexOf('nocam') >= 0;
  navigator.mediaDevices.enumerateDevices = function () { return Promise.resolve([]); };
  navigator.mediaDevices.getUserMedia = function (c) {
    if (c.video && noCamera) return Promise.reject(new DOMException('no camera', 'NotFoundError'));
    var ac = new AudioContext();
    var osc = ac.createOscillator();
    var out = ac.createMediaStreamDestination();
    osc.connect(out);
    osc.start();
    var stream = out.stream;
    if (c.video) {
      var canvas = document.createElement('canvas');
      canvas.width = 320;
      canvas.height = 180;
      canvas.getContext('2d').fillRect(0, 0, 320, 180);
      stream.addTrack(canvas.captureStream(30).getVideoTracks()[0]);
    }
    return Promise.resolve(stream);
  };
})();)";

// The media section of an SDP text that starts with "m=<kind>".
QString section(const QString& sdp, const QString& kind)
{
    const QStringList lines = sdp.split(QStringLiteral("\r\n"));
    QStringList out;
    bool inside = false;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("m=")))
            inside = line.startsWith(QLatin1String("m=") + kind);
        if (inside)
            out << line;
    }
    return out.join(QLatin1Char('\n'));
}

// The direction attribute of a media section.
QString direction(const QString& sdp, const QString& kind)
{
    for (const QString& line : section(sdp, kind).split(QLatin1Char('\n'))) {
        for (const char* d : {"sendrecv", "sendonly", "recvonly", "inactive"}) {
            if (line == QLatin1String("a=") + QLatin1String(d))
                return QLatin1String(d);
        }
    }
    return QString();
}

// The fmtp line of the Opus 48000/2 payload.
QString opusLine(const QString& sdp)
{
    const QStringList lines = sdp.split(QStringLiteral("\r\n"));
    QString payload;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("a=rtpmap:")) && line.contains(QLatin1String(" opus/48000/2"), Qt::CaseInsensitive)) {
            payload = line.mid(9, line.indexOf(QLatin1Char(' ')) - 9);
            break;
        }
    }
    for (const QString& line : lines) {
        if (!payload.isEmpty() && line.startsWith(QLatin1String("a=fmtp:") + payload + QLatin1Char(' ')))
            return line;
    }
    return QString();
}

// Whether the Opus line carries stereo at 64 kbit/s (in any order: the
// browser sorts the parameters).
bool stereoOpus(const QString& sdp)
{
    const QString line = opusLine(sdp);
    const QStringList params = line.mid(line.indexOf(QLatin1Char(' ')) + 1).split(QLatin1Char(';'));
    return params.contains(QLatin1String("stereo=1")) && params.contains(QLatin1String("sprop-stereo=1"))
           && params.contains(QLatin1String("maxaveragebitrate=64000"));
}

QJsonObject json(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Whether a picture holds the waiting card's coloured word (#855bfb).
bool showsTheWord(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - 0x85) < 24 && qAbs(c.green() - 0x5b) < 24 && qAbs(c.blue() - 0xfb) < 24)
                return true;
        }
    }
    return false;
}

bool allBlack(const QImage& image)
{
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 4 || c.green() > 4 || c.blue() > 4)
                return false;
        }
    }
    return true;
}

// The studio with the built-in host page, watched.
struct Studio : test::CallStudio {
    Studio()
    {
        context.guestWidth = 640;
        context.guestHeight = 360;
        context.makeWebHost = test::TestPageHost::factory({}, {QString::fromUtf8(kHostWatch)});
    }
    QImage liveFrame(const QUuid& key)
    {
        cache.pollLiveFrames();
        return cache.frame(key);
    }
};

// One session of the studio and what it sent its guest.
struct HostCall {
    std::unique_ptr<CallSession> session;
    QList<QJsonObject> toGuest;

    HostCall(Studio& studio, const QUuid& key)
    {
        session = std::make_unique<CallSession>(studio.desk.of(key), studio.context);
        QObject::connect(session.get(), &CallSession::sendToGuest,
                         [this](int, const QJsonObject& m) { toGuest << m; });
    }
    QString eval(const QString& script) { return pageEval(session->webHost(), script); }
    QString until(const QString& script, const QString& wanted)
    {
        return pageUntil(session->webHost(), script, wanted);
    }
    QList<QJsonObject> offers() const
    {
        QList<QJsonObject> out;
        for (const QJsonObject& m : toGuest) {
            if (m.value(QLatin1String("t")).toString() == QLatin1String("sdp"))
                out << m;
        }
        return out;
    }
};

// A guest page on a web host of its own, served as the guest server serves
// it (a relay copy's "/j/<room>" path too).
struct GuestPage {
    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
    platform::WebHost* host = nullptr;

    explicit GuestPage(const QString& pathAndQuery)
    {
        host = test::startServedPage(owner.get(), QStringLiteral("zevo-guest.example"), pathAndQuery, kGuestStandIns,
                                     [](const QString& path, QString* mime) {
                                         return CallServer::page(
                                             path.startsWith(QLatin1String("/j/")) ? QStringLiteral("/") : path, mime);
                                     });
    }
    QString eval(const QString& script) { return pageEval(host, script); }
    QString until(const QString& script, const QString& wanted) { return pageUntil(host, script, wanted); }
    bool ready() { return until(QStringLiteral("typeof window.zevoGuest"), quoted(QStringLiteral("object"))) == quoted(QStringLiteral("object")); }
    QString sent(int index) { return eval(QStringLiteral("window.__ws.sent()[%1] || ''").arg(index)); }
    void receive(const QString& message) { eval(QStringLiteral("window.__ws.receive(%1), 1").arg(message)); }
    void click(const char* id) { eval(QStringLiteral("document.getElementById('%1').click(), 1").arg(QLatin1String(id))); }
    QString text(const char* id) { return eval(QStringLiteral("document.getElementById('%1').textContent").arg(QLatin1String(id))); }
    // Makes an offer of the tests' own; its text.
    QString offer();
    // The last text sent on the socket as an object.
    QJsonObject lastSent()
    {
        return QJsonDocument::fromJson(unquoted(eval(QStringLiteral("window.__ws.sent()[window.__ws.sent().length - 1] || ''"))).toUtf8())
            .object();
    }
    // How many texts of a kind were sent, and the last one as an object.
    QString sentCount(const char* kind)
    {
        return eval(QStringLiteral("window.__ws.sent().filter(function (t) { return JSON.parse(t).t === '%1'; }).length")
                        .arg(QLatin1String(kind)));
    }
    QJsonObject lastOf(const char* kind)
    {
        return QJsonDocument::fromJson(
                   unquoted(eval(QStringLiteral("window.__ws.sent().filter(function (t) { return JSON.parse(t).t === '%1'; })"
                                                ".pop() || ''")
                                     .arg(QLatin1String(kind))))
                       .toUtf8())
            .object();
    }
};

QString GuestPage::offer()
{
    eval(QStringLiteral("window.__offer(), 1"));
    until(QStringLiteral("typeof window.__offered"), quoted(QStringLiteral("string")));
    return unquoted(eval(QStringLiteral("window.__offered")));
}

// An address that stands for another computer's in a test that holds
// OwnAddressesForTests({}): one of this machine's own besides loopback,
// so that what the page sends there stays on this machine; without one, a
// documentation address (no interface, no route).
QHostAddress standInElsewhere()
{
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && platform::net::isOutsideAddress(address))
            return address;
    }
    return QHostAddress(QStringLiteral("198.51.100.4"));
}

// A hostile guest's answer to an offer: every media section answered with
// ICE credentials and a fingerprint of its own choosing, and the candidates
// given as a=candidate lines of the first section.
QString hostileAnswer(const QString& offer, const QStringList& candidates)
{
    QStringList out{QStringLiteral("v=0"), QStringLiteral("o=- 4611731400430051336 2 IN IP4 127.0.0.1"), QStringLiteral("s=-"),
                    QStringLiteral("t=0 0")};
    QStringList mids;
    QStringList body;
    QStringList media;
    const QStringList lines = QString(offer).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    QString fingerprint;
    for (int i = 0; i < 32; ++i)
        fingerprint += (i ? QStringLiteral(":") : QString()) + QStringLiteral("%1").arg(i * 7 % 256, 2, 16, QLatin1Char('0')).toUpper();
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).startsWith(QLatin1String("m=")))
            continue;
        const QStringList m = lines.at(i).split(QLatin1Char(' '));
        QString mid = QString::number(mids.size());
        QStringList codec;
        for (int j = i + 1; j < lines.size() && !lines.at(j).startsWith(QLatin1String("m=")); ++j) {
            if (lines.at(j).startsWith(QLatin1String("a=mid:")))
                mid = lines.at(j).mid(6);
            if (m.size() > 3
                && (lines.at(j).startsWith(QStringLiteral("a=rtpmap:%1 ").arg(m.at(3)))
                    || lines.at(j).startsWith(QStringLiteral("a=fmtp:%1 ").arg(m.at(3)))))
                codec << lines.at(j);
        }
        mids << mid;
        body << QStringLiteral("%1 9 %2 %3").arg(m.at(0), m.value(2), m.value(3)) << QStringLiteral("c=IN IP4 0.0.0.0")
             << QStringLiteral("a=mid:") + mid << QStringLiteral("a=recvonly") << QStringLiteral("a=rtcp-mux") << codec
             << QStringLiteral("a=ice-ufrag:evil") << QStringLiteral("a=ice-pwd:evilevilevilevilevilevil")
             << QStringLiteral("a=fingerprint:sha-256 ") + fingerprint << QStringLiteral("a=setup:active");
        if (mids.size() == 1) {
            for (const QString& candidate : candidates)
                body << QStringLiteral("a=") + candidate;
        }
    }
    out << QStringLiteral("a=group:BUNDLE ") + mids.join(QLatin1Char(' ')) << QStringLiteral("a=msid-semantic: WMS") << body;
    return out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString offerMessage(int sid, const QString& sdp)
{
    return messageText(QJsonObject{{QStringLiteral("t"), QStringLiteral("sdp")},
                                   {QStringLiteral("sid"), sid},
                                   {QStringLiteral("sdp"), QJsonObject{{QStringLiteral("type"), QStringLiteral("offer")},
                                                                       {QStringLiteral("sdp"), sdp}}}});
}

} // namespace

class CallPagesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { functionsPage_.reset(); }
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
        QVERIFY2(platform::webHostStatus().startsWith(QLatin1String("Qt WebEngine")),
                 qPrintable(platform::webHostStatus()));
    }

    void hostOffersAndCandidates();
    void hostileGuestReachesNothingHere();
    void hostCountsPicturesItNeverShowed();
    void hostSaysWhenItHasNoAddress();
    void hostWithoutReturnAndBlank();
    void hostInTheRemoteRole();
    void guestFunctions_data();
    void guestFunctions();
    void guestJoinsAndAnswers();
    void guestErrorTexts_data();
    void guestErrorTexts();
    void guestRetriesAnOfflineRelay();
    void guestWithoutCamera();

private:
    std::unique_ptr<GuestPage> functionsPage_; // one page for every row of guestFunctions
};

// A call with return video and sound: the waiting card, the offer with both
// kinds sent, candidates before the answer added after it and an old call
// number's ignored, a bit-rate change without a new offer, and the return
// sound pump catching up after the ring ran a whole capacity ahead.
void CallPagesTest::hostOffersAndCandidates()
{
    Studio studio;
    const QUuid key = studio.desk.add(QStringLiteral("VideoCall|Password=abcd1234|VideoSource=Output1"));
    QVERIFY(!key.isNull());
    HostCall call(studio, key);
    QTRY_VERIFY_WITH_TIMEOUT(call.session->pageReady(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(showsTheWord(studio.liveFrame(key)), kWait);
    QCOMPARE(call.eval(QStringLiteral("document.getElementById('app').textContent")), quoted(QStringLiteral("ZEVOCONNECT")));
    QCOMPARE(call.eval(QStringLiteral("document.getElementById('status').textContent")),
             quoted(QStringLiteral("게스트를 기다리는 중")));

    call.session->guestJoined(5, QStringLiteral("Ana"));
    QTRY_COMPARE_WITH_TIMEOUT(call.offers().size(), 1, kWait);
    const QJsonObject offer = call.offers().at(0);
    QCOMPARE(offer.value(QLatin1String("sid")).toInt(), 1);
    const QString sdp = offer.value(QLatin1String("sdp")).toObject().value(QLatin1String("sdp")).toString();
    QCOMPARE(offer.value(QLatin1String("sdp")).toObject().value(QLatin1String("type")).toString(), QStringLiteral("offer"));
    QCOMPARE(direction(sdp, QStringLiteral("video")), QStringLiteral("sendrecv"));
    QCOMPARE(direction(sdp, QStringLiteral("audio")), QStringLiteral("sendrecv"));
    QVERIFY2(stereoOpus(sdp), qPrintable(opusLine(sdp)));
    QCOMPARE(call.eval(QStringLiteral("document.getElementById('name').textContent")), quoted(QStringLiteral("Ana")));
    QCOMPARE(call.eval(QStringLiteral("document.getElementById('status').textContent")), quoted(QStringLiteral("연결하는 중")));

    // The guest's candidates come before its answer; one of an older call is ignored.
    call.eval(QStringLiteral("window.__answer(%1), 1").arg(quoted(sdp)));
    QCOMPARE(call.until(QStringLiteral("typeof window.__answered"), quoted(QStringLiteral("string"))),
             quoted(QStringLiteral("string")));
    const QString answer = unquoted(call.eval(QStringLiteral("window.__answered")));
    // (Candidates elsewhere: the page is given no other.)
    const platform::net::OwnAddressesForTests otherComputer({});
    const QString elsewhere = standInElsewhere().toString();
    const QString early = QStringLiteral("candidate:1 1 udp 2122260223 %1 40000 typ host").arg(elsewhere);
    const QString old = QStringLiteral("candidate:2 1 udp 2122260223 %1 40002 typ host").arg(elsewhere);
    const QString late = QStringLiteral("candidate:3 1 udp 2122260223 %1 40004 typ host").arg(elsewhere);
    auto ice = [](const QString& candidate, int sid) {
        QJsonObject m{{QStringLiteral("t"), QStringLiteral("ice")},
                      {QStringLiteral("candidate"),
                       QJsonObject{{QStringLiteral("candidate"), candidate}, {QStringLiteral("sdpMid"), QStringLiteral("0")},
                                   {QStringLiteral("sdpMLineIndex"), 0}}}};
        if (sid >= 0)
            m.insert(QStringLiteral("sid"), sid);
        return m;
    };
    call.session->guestSignal(ice(early, 1));
    call.session->guestSignal(ice(old, 0));
    call.session->guestSignal(QJsonObject{{QStringLiteral("t"), QStringLiteral("sdp")},
                                          {QStringLiteral("sid"), 1},
                                          {QStringLiteral("sdp"), QJsonObject{{QStringLiteral("type"), QStringLiteral("answer")},
                                                                              {QStringLiteral("sdp"), answer}}}});
    const QString afterAnswer = QStringLiteral("JSON.stringify(window.__t.added)");
    QCOMPARE(call.until(afterAnswer, quoted(QStringLiteral(R"(["%1 after"])").arg(early))),
             quoted(QStringLiteral(R"(["%1 after"])").arg(early)));
    call.session->guestSignal(ice(late, -1));
    QCOMPARE(call.until(afterAnswer, quoted(QStringLiteral(R"(["%1 after","%2 after"])").arg(early, late))),
             quoted(QStringLiteral(R"(["%1 after","%2 after"])").arg(early, late)));
    // The guest's picture and sound came in one stream: the page takes the
    // sound as a stream of its own, so that the picture is not held back
    // to the sound's delay.
    const auto streams = [&call](const QString& sdpOf, const QString& audioIs) {
        return call.eval(QStringLiteral("(function () { var kind = '', out = {};"
                                        " %1.split('\\r\\n').forEach(function (l) {"
                                        "  if (l.indexOf('m=') === 0) kind = l.slice(2, 7);"
                                        "  var m = /^a=msid:(\\S+)/.exec(l); if (m) out[kind] = m[1]; });"
                                        " return out.video.length > 0 && out.audio === %2; })()")
                             .arg(sdpOf, audioIs));
    };
    QCOMPARE(streams(QStringLiteral("window.__answered"), QStringLiteral("out.video")), QStringLiteral("true"));
    QCOMPARE(streams(QStringLiteral("window.__t.pcs[0].remoteDescription.sdp"), QStringLiteral("out.video + '-sound'")),
             QStringLiteral("true"));

    // The sender starts at the bandwidth's rate; a new rate changes it without a new offer.
    QCOMPARE(call.until(QStringLiteral("window.__t.params.indexOf(1200000) >= 0"), QStringLiteral("true")),
             QStringLiteral("true"));
    studio.desk.engine.mutableInput(key)->call.bandwidth = QStringLiteral("High");
    call.session->apply(studio.desk.of(key));
    QCOMPARE(call.until(QStringLiteral("window.__t.params[window.__t.params.length - 1]"), QStringLiteral("2000000")),
             QStringLiteral("2000000"));
    QTest::qWait(300);
    QCOMPARE(call.offers().size(), 1);
    QCOMPARE(call.eval(QStringLiteral("window.__t.pcs.length")), QStringLiteral("1"));

    // A return picture reaches the track as I420 planes: red is luma 81, U
    // 90 and V 240.
    QImage red(test::CallStudio::outputSize(), QImage::Format_RGBA8888_Premultiplied);
    red.fill(Qt::red);
    for (quint64 n = 0; n < 2; ++n)
        studio.frames.onProgramFrame(CpuFrame{red, n, 0});
    studio.hub.waitForJobs();
    QCOMPARE(call.until(QStringLiteral("window.__t.frames[0]"), quoted(QStringLiteral("I420 1280x720 81 90 240"))),
             quoted(QStringLiteral("I420 1280x720 81 90 240")));

    // Return sound: new frames go to the player; after more than the ring's
    // capacity at once only the last 960 frames do.
    std::vector<float> block(2 * 50000, 0.25f);
    call.session->audioTarget()->write(block.data(), 480);
    QCOMPARE(call.until(QStringLiteral("window.__t.pumped[window.__t.pumped.length - 1]"), QStringLiteral("960")),
             QStringLiteral("960"));
    call.session->audioTarget()->write(block.data(), 50000);
    QCOMPARE(call.until(QStringLiteral("window.__t.pumped[window.__t.pumped.length - 1]"), QStringLiteral("1920")),
             QStringLiteral("1920"));
    QCOMPARE(call.eval(QStringLiteral("window.__t.pumped.join(',')")), quoted(QStringLiteral("960,1920")));

    // Hanging up shows the card again.
    call.session->guestLeft(5);
    QCOMPARE(call.until(kBodyClasses, quoted(QStringLiteral("configured idle"))),
             quoted(QStringLiteral("configured idle")));
    QCOMPARE(call.eval(QStringLiteral("window.__t.pcs[0].signalingState")), quoted(QStringLiteral("closed")));
}

// A hostile guest answers the real host page's offer with candidates of
// its choosing, in its answer and trickled: this computer's loopback in
// every spelling the browser reads as it (and would look up), by UDP and
// TCP, and a name that leads to it. Nothing reaches a canary there, while
// the page's checks do reach the stand-in for another computer, at a
// literal address and at the address of a name found there.
void CallPagesTest::hostileGuestReachesNothingHere()
{
    const platform::net::OwnAddressesForTests otherComputer({});
    const QHostAddress elsewhere = standInElsewhere();
    if (!QNetworkInterface::allAddresses().contains(elsewhere))
        QSKIP("this machine has no address besides loopback");
    // The canaries: every datagram and connection here is counted.
    int here = 0;
    QList<std::shared_ptr<QUdpSocket>> udp;
    const auto datagrams = [&udp](const QHostAddress& at, int* count) {
        auto socket = std::make_shared<QUdpSocket>();
        if (!socket->bind(at, 0))
            return quint16(0);
        QUdpSocket* raw = socket.get();
        QObject::connect(raw, &QUdpSocket::readyRead, [raw, count] {
            while (raw->hasPendingDatagrams()) {
                raw->receiveDatagram();
                ++*count;
            }
        });
        udp << socket;
        return socket->localPort();
    };
    const quint16 loopUdp = datagrams(QHostAddress::LocalHost, &here);
    QVERIFY(loopUdp > 0);
    const quint16 loop6Udp = datagrams(QHostAddress::LocalHostIPv6, &here);
    QTcpServer loopTcp;
    QVERIFY(loopTcp.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&loopTcp, &QTcpServer::newConnection, [&loopTcp, &here] {
        while (QTcpSocket* c = loopTcp.nextPendingConnection()) {
            ++here;
            c->deleteLater();
        }
    });
    int atAddress = 0;
    int atName = 0;
    const quint16 otherUdp = datagrams(elsewhere, &atAddress);
    const quint16 namedUdp = datagrams(elsewhere, &atName);
    QVERIFY(otherUdp > 0 && namedUdp > 0);
    const platform::net::HostTableForTests names({{QStringLiteral("5f0c1b2a-loop.local"), {QHostAddress(QHostAddress::LocalHost)}},
                                                  {QStringLiteral("8d3e4f5a-other.local"), {elsewhere}}});

    Studio studio;
    const QUuid key = studio.desk.add(QStringLiteral("VideoCall|Password=abcd1234"));
    QVERIFY(!key.isNull());
    HostCall call(studio, key);
    QTRY_VERIFY_WITH_TIMEOUT(call.session->pageReady(), kWait);
    call.session->guestJoined(5, QStringLiteral("Visitor"));
    QTRY_COMPARE_WITH_TIMEOUT(call.offers().size(), 1, kWait);
    const QString offer = call.offers().at(0).value(QLatin1String("sdp")).toObject().value(QLatin1String("sdp")).toString();
    const auto candidate = [](int n, const char* transport, const QString& address, quint16 port, const char* rest = "") {
        return QStringLiteral("candidate:%1 1 %2 2122260223 %3 %4 typ host%5")
            .arg(n)
            .arg(QLatin1String(transport), address)
            .arg(port)
            .arg(QLatin1String(rest));
    };
    const QStringList inAnswer{
        candidate(1, "udp", QStringLiteral("127.0.0.1"), loopUdp),
        candidate(2, "udp", QStringLiteral("127.1"), loopUdp),
        candidate(3, "udp", QStringLiteral("2130706433"), loopUdp),
        candidate(4, "tcp", QStringLiteral("127.0.0.1"), loopTcp.serverPort(), " tcptype passive"),
        candidate(5, "udp", QStringLiteral("::1"), loop6Udp),
        candidate(6, "udp", elsewhere.toString(), otherUdp)};
    call.session->guestSignal(QJsonObject{
        {QStringLiteral("t"), QStringLiteral("sdp")},
        {QStringLiteral("sid"), 1},
        {QStringLiteral("sdp"), QJsonObject{{QStringLiteral("type"), QStringLiteral("answer")},
                                            {QStringLiteral("sdp"), hostileAnswer(offer, inAnswer)}}}});
    const QStringList trickled{
        candidate(7, "udp", QStringLiteral("::ffff:127.0.0.1"), loopUdp),
        candidate(8, "udp", QStringLiteral("0x7f.1"), loopUdp),
        candidate(9, "tcp", QStringLiteral("localhost"), loopTcp.serverPort(), " tcptype passive"),
        candidate(10, "udp", QStringLiteral("5f0c1b2a-loop.local"), loopUdp),
        candidate(11, "udp", QStringLiteral("8d3e4f5a-other.local"), namedUdp)};
    for (const QString& line : trickled) {
        call.session->guestSignal(QJsonObject{
            {QStringLiteral("t"), QStringLiteral("ice")},
            {QStringLiteral("sid"), 1},
            {QStringLiteral("candidate"), QJsonObject{{QStringLiteral("candidate"), line}, {QStringLiteral("sdpMid"), QStringLiteral("0")},
                                                      {QStringLiteral("sdpMLineIndex"), 0}}}});
    }
    // The page checks the candidates it was given again and again: a few
    // rounds at each stand-in, and then a while longer, nothing here.
    QElapsedTimer waited;
    waited.start();
    while (atAddress < 3 && waited.elapsed() < kWait)
        QTest::qWait(50);
    QVERIFY2(atAddress >= 3, qPrintable(QStringLiteral("%1 checks at the address").arg(atAddress)));
    QTest::qWait(2000);
    QCOMPARE(here, 0);
    QVERIFY2(atName >= 3, qPrintable(QStringLiteral("%1 checks at the name's address").arg(atName)));
    const QString added = unquoted(call.eval(QStringLiteral("JSON.stringify(window.__t.added)")));
    QVERIFY2(!added.contains(QLatin1String("127.")) && !added.contains(QLatin1String("::1"))
                 && !added.contains(QLatin1String("local")),
             qPrintable(added));
    QVERIFY2(added.contains(elsewhere.toString() + QStringLiteral(" %1").arg(namedUdp)), qPrintable(added));
}

// A call without return video offers a receive-only video transceiver (and,
// without return sound, receive-only audio); "blank" shows black instead of
// the card.
// The guest's pictures the page never showed, from the RTP times of those
// it presented and how many it presented: a steady camera's missing
// pictures are counted across the 32-bit wrap, a picture again or an older
// one counts nothing, nor do pictures presented between two passes, a
// stream whose gaps are not steady or a gap of a new stream.
void CallPagesTest::hostCountsPicturesItNeverShowed()
{
    Studio studio;
    const QUuid key = studio.desk.add(QStringLiteral("VideoCall|Password=abcd1234|VideoSource=None"));
    HostCall call(studio, key);
    QTRY_VERIFY_WITH_TIMEOUT(call.session->pageReady(), kWait);
    // lost(steps): the counter's lost pictures after RTP times in steps of
    // 90 kHz ticks, from one 20 pictures before the wrap on.
    const auto lost = [&call](const QString& steps) {
        return call.eval(QStringLiteral("(function () { var p = new window.zevoHost.PresentedPictures(),"
                                        " t = 4294967295 - 20 * 3000; p.note(t);"
                                        " %1.forEach(function (d) { t = (t + d) >>> 0; p.note(t); });"
                                        " return p.lost; })()")
                             .arg(steps));
    };
    const QString steady = QStringLiteral("Array(30).fill(3000)");
    QCOMPARE(lost(steady), QStringLiteral("0"));
    // One picture missing, then three, across the wrap of the RTP time.
    QCOMPARE(lost(QStringLiteral("%1.concat([6000], Array(5).fill(3000), [12000])").arg(steady)), QStringLiteral("4"));
    // A capture a little late is no loss; a gap of one and a half is one.
    QCOMPARE(lost(QStringLiteral("%1.concat([4000, 2000, 4499, 4600])").arg(steady)), QStringLiteral("1"));
    // The same picture again and an older one count nothing and leave the
    // next gap as it is.
    QCOMPARE(lost(QStringLiteral("%1.concat([0, 4294964296, 9000])").arg(steady)), QStringLiteral("1"));
    // A three-second stop of a 30 fps camera: 89 pictures.
    QCOMPARE(lost(QStringLiteral("%1.concat([270000])").arg(steady)), QStringLiteral("89"));
    // A new stream's first picture far away counts nothing.
    QCOMPARE(lost(QStringLiteral("%1.concat([90000 * 11])").arg(steady)), QStringLiteral("0"));
    // Too few gaps yet, and a stream whose gaps are not steady (a screen
    // that sends when it changes): nothing.
    QCOMPARE(lost(QStringLiteral("Array(10).fill(3000).concat([9000])")), QStringLiteral("0"));
    QCOMPARE(lost(QStringLiteral("Array(10).fill([3000, 9000, 27000]).flat().concat([90000])")), QStringLiteral("0"));
    // Pictures the compositor presented between two passes of the page are
    // no loss: four intervals with three presented leave one.
    QCOMPARE(call.eval(QStringLiteral("(function () { var p = new window.zevoHost.PresentedPictures(), t = 0, n = 100;"
                                      " for (var i = 0; i < 30; ++i) { t += 3000; p.note(t, ++n); }"
                                      " t += 9000; n += 3; p.note(t, n); t += 12000; n += 3; p.note(t, n);"
                                      " return p.lost; })()")),
             QStringLiteral("1"));
    // Not a number: nothing.
    QCOMPARE(call.eval(QStringLiteral("(function () { var p = new window.zevoHost.PresentedPictures();"
                                      " p.note(undefined); p.note('x'); p.note(NaN); return p.last; })()")),
             QStringLiteral("-1"));
}

// A connection that finds no address of its own to offer (here: relayed
// connections only, and no relay) says so in plain words, and the call
// shows them instead of connecting for ever.
void CallPagesTest::hostSaysWhenItHasNoAddress()
{
    Studio studio;
    studio.context.forceRelay = true;
    studio.context.iceServers = QJsonArray();
    const QUuid key = studio.desk.add(QStringLiteral("VideoCall|Password=abcd1234|VideoSource=None"));
    HostCall call(studio, key);
    QTRY_VERIFY_WITH_TIMEOUT(call.session->pageReady(), kWait);
    call.session->guestJoined(5, QStringLiteral("Ana"));
    QTRY_COMPARE_WITH_TIMEOUT(call.offers().size(), 1, kWait);
    const QString noAddress = QStringLiteral("이 컴퓨터에서 통화에 쓸 네트워크 주소를 찾지 못했습니다 (네트워크 연결을 확인하세요)");
    QTRY_COMPARE_WITH_TIMEOUT(call.session->runtime().statusText, noAddress, kWait);
    QCOMPARE(call.session->runtime().state, CallState::Disconnected);
    QCOMPARE(call.eval(QStringLiteral("document.getElementById('status').textContent")), quoted(noAddress));
}

void CallPagesTest::hostWithoutReturnAndBlank()
{
    Studio studio;
    const QUuid key = studio.desk.add(QStringLiteral("VideoCall|Password=abcd1234|VideoSource=None"));
    QVERIFY(!key.isNull());
    studio.desk.engine.mutableInput(key)->call.blankOnDisconnect = true;
    HostCall call(studio, key);
    // From its first picture on, the call shows only black: not the card for
    // the moment before the page has its settings. Its pictures reach the
    // cache a little after it paints them, so it is watched until a run of
    // black ones after the page is ready. (QTest::qWait between polls, not
    // qWaitFor: the web engine runs its tasks on this thread's event loop,
    // and qWaitFor's sleeps starve them.)
    constexpr int kSettled = 60;
    bool onlyBlack = true;
    int blackSinceReady = 0;
    QElapsedTimer waited;
    waited.start();
    while (blackSinceReady < kSettled && waited.elapsed() < kWait) {
        QTest::qWait(10);
        const QImage image = studio.liveFrame(key);
        const bool black = !image.isNull() && allBlack(image);
        onlyBlack = onlyBlack && (image.isNull() || black);
        blackSinceReady = call.session->pageReady() && black ? blackSinceReady + 1 : 0;
    }
    QCOMPARE(blackSinceReady, kSettled);
    QVERIFY(onlyBlack);
    QCOMPARE(call.until(kBodyClasses, quoted(QStringLiteral("blank configured idle"))),
             quoted(QStringLiteral("blank configured idle")));

    call.session->guestJoined(7, QStringLiteral("Bo"));
    QTRY_COMPARE_WITH_TIMEOUT(call.offers().size(), 1, kWait);
    const QString sdp = call.offers().at(0).value(QLatin1String("sdp")).toObject().value(QLatin1String("sdp")).toString();
    QCOMPARE(direction(sdp, QStringLiteral("video")), QStringLiteral("recvonly"));
    QCOMPARE(direction(sdp, QStringLiteral("audio")), QStringLiteral("recvonly"));

    // Without "blank" the card is back.
    studio.desk.engine.mutableInput(key)->call.blankOnDisconnect = false;
    call.session->apply(studio.desk.of(key));
    call.session->guestLeft(7);
    QTRY_VERIFY_WITH_TIMEOUT(showsTheWord(studio.liveFrame(key)), kWait);
}

// In the "remote" role (Connect mode) a guest message shows the name but
// makes no offer: the other system's page offers.
void CallPagesTest::hostInTheRemoteRole()
{
    // The other system: a guest server that takes the join and stays silent.
    QWebSocketServer other(QStringLiteral("other"), QWebSocketServer::NonSecureMode);
    QVERIFY(other.listen(QHostAddress::LocalHost, 0));
    QStringList received;
    connect(&other, &QWebSocketServer::newConnection, this, [&] {
        while (QWebSocket* socket = other.nextPendingConnection())
            connect(socket, &QWebSocket::textMessageReceived, this, [&](const QString& text) { received << text; });
    });
    Studio studio;
    const QUuid key = studio.desk.add(
        QStringLiteral("VideoCall|Connect|Address=127.0.0.1:%1|Password=abcd1234|Name=B").arg(other.serverPort()));
    QVERIFY(!key.isNull());
    HostCall call(studio, key);
    QTRY_VERIFY_WITH_TIMEOUT(call.session->pageReady(), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, kWait);
    QCOMPARE(call.until(QStringLiteral("document.getElementById('status').textContent"), quoted(QStringLiteral("상대에게 연결하는 중"))),
             quoted(QStringLiteral("상대에게 연결하는 중")));

    call.session->postToPage(guestMessage(QStringLiteral("Studio A")));
    QCOMPARE(call.until(QStringLiteral("document.getElementById('name').textContent"), quoted(QStringLiteral("Studio A"))),
             quoted(QStringLiteral("Studio A")));
    QCOMPARE(call.eval(QStringLiteral("document.getElementById('status').textContent")), quoted(QStringLiteral("연결하는 중")));
    // The page would have offered by now; it made no connection and sent nothing.
    QTest::qWait(1000);
    QCOMPARE(call.eval(QStringLiteral("window.__t.pcs.length")), QStringLiteral("0"));
    QCOMPARE(received.size(), 1);
}

// The guest page's own rules: the language of the guest's preferences, its
// texts and the servers' error texts, the link's parameters and relay room,
// and the Opus parameters of an answer.
void CallPagesTest::guestFunctions_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("value");
    auto language = [](const char* name, const char* list, const char* code) {
        QTest::newRow(name) << QStringLiteral("zevoGuest.chooseLanguage(%1)").arg(QLatin1String(list)) << quoted(QLatin1String(code));
    };
    language("zh-TW, then en", R"(["zh-TW","en"])", "en");
    language("zh-Hans-HK", R"(["zh-Hans-HK"])", "zh");
    language("zh_hk then de", R"(["zh_hk","de-AT"])", "de");
    language("zh-Hant then ja", R"(["zh-Hant","ja-JP"])", "ja");
    language("plain zh", R"(["zh"])", "zh");
    language("Brazilian Portuguese only", R"(["pt-BR"])", "en");
    language("Korean", R"(["ko-KR","en"])", "ko");
    language("French in capitals", R"(["FR_ca"])", "fr");
    language("nothing", R"([])", "en");
    QTest::newRow("text falls back to English") << "zevoGuest.text('ko', 'err_password')"
                                                << quoted(QStringLiteral("The password is not correct."));
    QTest::newRow("unknown key") << "zevoGuest.text('de', 'nothing')" << quoted(QStringLiteral("nothing"));
    // The one text look-up of the guest and remote pages (common.js).
    QTest::newRow("Korean where English has none")
        << "zevoPages.textIn({ko: {k: '참여 %1'}, en: {}}, 'fr', 'k')" << quoted(QStringLiteral("참여 %1"));
    QTest::newRow("%1 given") << "zevoPages.textIn({ko: {}, en: {k: 'Join %1 %1'}}, 'en', 'k', 'B')"
                              << quoted(QStringLiteral("Join B B"));
    QTest::newRow("a language named as an object's member")
        << "zevoPages.textIn({ko: {}, en: {k: 'x'}}, 'constructor', 'k')" << quoted(QStringLiteral("x"));
    QTest::newRow("Korean guest gets the server's text")
        << "zevoGuest.errorText('ko', 'password', '비밀번호가 맞지 않습니다.')" << quoted(QStringLiteral("비밀번호가 맞지 않습니다."));
    QTest::newRow("German guest gets the German text")
        << "zevoGuest.errorText('de', 'password', '비밀번호가 맞지 않습니다.')" << quoted(QStringLiteral("Das Passwort ist nicht korrekt."));
    QTest::newRow("unknown code gets the server's text")
        << "zevoGuest.errorText('fr', 'busy', 'Busy')" << quoted(QStringLiteral("Busy"));
    QTest::newRow("fragment over query")
        << "JSON.stringify(zevoGuest.readParams('?p=query&name=Ana', '#p=fragment%20x'))"
        << quoted(QStringLiteral(R"({"p":"fragment x","name":"Ana"})"));
    QTest::newRow("relay room in lower case") << "zevoGuest.roomFromPath('/j/Abcdef12')" << quoted(QStringLiteral("abcdef12"));
    QTest::newRow("relay room with a final slash") << "zevoGuest.roomFromPath('/j/A1/')" << quoted(QStringLiteral("a1"));
    QTest::newRow("no relay path") << "zevoGuest.roomFromPath('/x/abc')" << quoted(QString());
    QTest::newRow("no room") << "zevoGuest.roomFromPath('/j/')" << quoted(QString());
    QTest::newRow("Opus gains stereo at 64 kbit/s")
        << "zevoGuest.opusAnswer('a=rtpmap:111 opus/48000/2\\r\\na=fmtp:111 minptime=10;useinbandfec=1\\r\\n')"
        << quoted(QStringLiteral("a=rtpmap:111 opus/48000/2\r\na=fmtp:111 minptime=10;useinbandfec=1;stereo=1;"
                                 "sprop-stereo=1;maxaveragebitrate=64000\r\n"));
    QTest::newRow("stereo=0 stays")
        << "zevoGuest.opusAnswer('a=rtpmap:109 OPUS/48000/2\\r\\na=fmtp:109 stereo=0\\r\\n')"
        << quoted(QStringLiteral("a=rtpmap:109 OPUS/48000/2\r\na=fmtp:109 stereo=0;sprop-stereo=1;maxaveragebitrate=64000\r\n"));
    QTest::newRow("no Opus") << "zevoGuest.opusAnswer('a=rtpmap:0 PCMU/8000\\r\\na=fmtp:0 x=1')"
                             << quoted(QStringLiteral("a=rtpmap:0 PCMU/8000\r\na=fmtp:0 x=1"));
    QTest::newRow("meter") << "[0, 0.25, 1, 4].map(zevoGuest.meterWidth).join(',')" << quoted(QStringLiteral("0,50,100,100"));
}

void CallPagesTest::guestFunctions()
{
    QFETCH(QString, script);
    QFETCH(QString, value);
    if (!functionsPage_) {
        functionsPage_ = std::make_unique<GuestPage>(QStringLiteral("/"));
        QVERIFY(functionsPage_->ready());
    }
    QCOMPARE(functionsPage_->eval(script), value);
}

// A guest from a link: the fragment's password, the page in the link's
// language, the German text of a refused join, then a join, the call
// screen, answers to two offers (the second replaces the connection) and
// candidates of an older offer ignored.
void CallPagesTest::guestJoinsAndAnswers()
{
    GuestPage page(QStringLiteral("/?lang=de&p=query#p=fragment&name=Ana"));
    QVERIFY(page.ready());
    QCOMPARE(page.eval(QStringLiteral("document.documentElement.lang")), quoted(QStringLiteral("de")));
    QCOMPARE(page.eval(QStringLiteral("document.getElementById('password').value")), quoted(QStringLiteral("fragment")));
    QCOMPARE(page.eval(QStringLiteral("document.getElementById('name').value")), quoted(QStringLiteral("Ana")));
    QCOMPARE(page.text("joinButton"), quoted(QStringLiteral("Teilnehmen")));
    QCOMPARE(page.until(QStringLiteral("document.getElementById('cameraOff').hidden"), QStringLiteral("true")),
             QStringLiteral("true"));

    page.click("joinButton");
    // The page's own host; "ws" as the web host's local pages are not https.
    QCOMPARE(page.eval(QStringLiteral("location.protocol === 'https:' ? 'https' : window.__ws.last().url")),
             quoted(QStringLiteral("ws://zevo-guest.example/ws")));
    page.click("joinButton"); // a second press while connecting does nothing
    QCOMPARE(page.eval(QStringLiteral("window.__ws.count()")), QStringLiteral("1"));
    page.eval(QStringLiteral("window.__ws.open(), 1"));
    QCOMPARE(page.lastSent(), json(QStringLiteral(R"({"t":"join","name":"Ana","password":"fragment"})")));
    page.receive(QStringLiteral(R"({"t":"error","code":"password","message":"비밀번호가 맞지 않습니다."})"));
    QCOMPARE(page.text("joinError"), quoted(QStringLiteral("Das Passwort ist nicht korrekt.")));
    QCOMPARE(page.eval(QStringLiteral("document.getElementById('joinButton').disabled")), QStringLiteral("false"));
    QCOMPARE(page.until(QStringLiteral("window.__ws.last().readyState"), QStringLiteral("3")), QStringLiteral("3"));
    page.eval(QStringLiteral("window.__clock.advance(10000), 1"));
    QCOMPARE(page.eval(QStringLiteral("window.__ws.count()")), QStringLiteral("1"));

    page.click("joinButton");
    page.eval(QStringLiteral("window.__ws.open(), 1"));
    page.receive(QStringLiteral(R"({"t":"joined","iceServers":[],"maxKbps":0,"lowLatency":false,"app":"Studio"})"));
    QCOMPARE(page.eval(QStringLiteral("document.getElementById('call').hidden")), QStringLiteral("false"));
    QCOMPARE(page.text("pill"), quoted(QStringLiteral("Warte auf Host")));
    QCOMPARE(page.text("chatLines"), quoted(QStringLiteral("Du nimmst am Anruf von Studio teil.")));

    const QString first = page.offer();
    QVERIFY(first.startsWith(QLatin1String("v=0")));
    page.receive(offerMessage(1, first));
    QTRY_COMPARE_WITH_TIMEOUT(page.sentCount("sdp"), QStringLiteral("1"), kWait);
    QJsonObject answer = page.lastOf("sdp");
    QCOMPARE(answer.value(QLatin1String("t")).toString(), QStringLiteral("sdp"));
    QCOMPARE(answer.value(QLatin1String("sid")).toInt(), 1);
    QString sdp = answer.value(QLatin1String("sdp")).toObject().value(QLatin1String("sdp")).toString();
    QCOMPARE(answer.value(QLatin1String("sdp")).toObject().value(QLatin1String("type")).toString(), QStringLiteral("answer"));
    QVERIFY2(stereoOpus(sdp), qPrintable(opusLine(sdp)));
    QCOMPARE(direction(sdp, QStringLiteral("video")), QStringLiteral("sendrecv"));
    QCOMPARE(direction(sdp, QStringLiteral("audio")), QStringLiteral("sendrecv"));

    // A new call number replaces the connection; a candidate of the old one is ignored.
    const QString second = page.offer();
    page.receive(offerMessage(2, second));
    QTRY_COMPARE_WITH_TIMEOUT(page.sentCount("sdp"), QStringLiteral("2"), kWait);
    QCOMPARE(page.eval(QStringLiteral("window.__pcs.length + ' ' + window.__pcs[0].signalingState")), quoted(QStringLiteral("2 closed")));
    QCOMPARE(page.lastOf("sdp").value(QLatin1String("sid")).toInt(), 2);
    page.receive(QStringLiteral(R"({"t":"ice","sid":1,"candidate":{"candidate":"candidate:1 1 udp 2122260223 127.0.0.1 40000 typ host","sdpMid":"0","sdpMLineIndex":0}})"));
    page.receive(QStringLiteral(R"({"t":"ice","sid":2,"candidate":{"candidate":"candidate:2 1 udp 2122260223 127.0.0.1 40002 typ host","sdpMid":"0","sdpMLineIndex":0}})"));
    QCOMPARE(page.until(QStringLiteral("window.__added.join('|')"), quoted(QStringLiteral("candidate:2 1 udp 2122260223 127.0.0.1 40002 typ host"))),
             quoted(QStringLiteral("candidate:2 1 udp 2122260223 127.0.0.1 40002 typ host")));

    // The pill follows the connection; a failed one asks for a fresh offer
    // after 3 s, and the statistics of a connection that is down do not
    // call it connected.
    page.eval(QStringLiteral("var pc = window.__pcs[1]; window.__state = 'connected';"
                             "Object.defineProperty(pc, 'connectionState', { get: function () { return window.__state; } });"
                             "pc.onconnectionstatechange(), 1"));
    QCOMPARE(page.text("pill"), quoted(QStringLiteral("Verbunden")));
    QCOMPARE(page.eval(QStringLiteral("document.getElementById('waiting').hidden")), QStringLiteral("true"));
    page.eval(QStringLiteral("window.__state = 'failed'; window.__pcs[1].onconnectionstatechange(), 1"));
    QCOMPARE(page.text("pill"), quoted(QStringLiteral("Verbindung fehlgeschlagen, neuer Versuch…")));
    page.eval(QStringLiteral("window.__clock.advance(2999), 1"));
    QCOMPARE(page.sentCount("restart"), QStringLiteral("0"));
    page.eval(QStringLiteral("window.__clock.advance(1), 1"));
    QCOMPARE(page.sentCount("restart"), QStringLiteral("1"));
    page.eval(QStringLiteral("window.__state = 'disconnected'; window.__pcs[1].onconnectionstatechange(), 1"));
    QCOMPARE(page.text("pill"), quoted(QStringLiteral("Verbinde erneut…")));
    page.eval(QStringLiteral("window.__clock.advance(3000), 1"));
    QTest::qWait(500); // the statistics answer on their own
    QCOMPARE(page.text("pill"), quoted(QStringLiteral("Verbinde erneut…")));
    QCOMPARE(page.sentCount("restart"), QStringLiteral("1"));

    // Chat, and the host ending the call.
    page.receive(QStringLiteral(R"({"t":"chat","from":"Host","text":"hallo"})"));
    QCOMPARE(page.eval(QStringLiteral("document.getElementById('unread').hidden")), QStringLiteral("false"));
    page.receive(QStringLiteral(R"({"t":"ended"})"));
    QCOMPARE(page.eval(QStringLiteral("document.getElementById('ended').hidden")), QStringLiteral("false"));
    QCOMPARE(page.text("endedText"), quoted(QStringLiteral("Der Host hat den Anruf beendet.")));
    QCOMPARE(page.eval(QStringLiteral("document.getElementById('pill').hidden")), QStringLiteral("true"));
    QCOMPARE(page.until(QStringLiteral("window.__pcs[1].signalingState"), quoted(QStringLiteral("closed"))), quoted(QStringLiteral("closed")));
}

// The text a refused guest reads, by the page's language.
void CallPagesTest::guestErrorTexts_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("text");
    QTest::newRow("Korean: the server's own") << "ko" << "비밀번호가 맞지 않습니다.";
    QTest::newRow("Spanish") << "es" << "La contraseña no es correcta.";
}

void CallPagesTest::guestErrorTexts()
{
    QFETCH(QString, lang);
    QFETCH(QString, text);
    GuestPage page(QStringLiteral("/?lang=%1&p=pw&name=N").arg(lang));
    QVERIFY(page.ready());
    page.click("joinButton");
    page.eval(QStringLiteral("window.__ws.open(), 1"));
    page.receive(QStringLiteral(R"({"t":"error","code":"password","message":"비밀번호가 맞지 않습니다."})"));
    QCOMPARE(page.text("joinError"), quoted(text));
}

// A relay copy joins with its room and, while the host is offline, tries
// again every 5000 ms until it is admitted.
void CallPagesTest::guestRetriesAnOfflineRelay()
{
    GuestPage page(QStringLiteral("/j/Abcdef12?lang=en#p=pw&name=B&autojoin=1"));
    QVERIFY(page.ready());
    QCOMPARE(page.until(QStringLiteral("window.__ws.count()"), QStringLiteral("1")), QStringLiteral("1"));
    for (int attempt = 1; attempt <= 3; ++attempt) {
        page.eval(QStringLiteral("window.__ws.open(), 1"));
        QCOMPARE(page.lastSent(), json(QStringLiteral(R"({"t":"join","name":"B","password":"pw","room":"abcdef12"})")));
        if (attempt == 3)
            break;
        page.receive(QStringLiteral(R"({"t":"error","code":"offline","message":"offline"})"));
        QCOMPARE(page.text("joinError"), quoted(QStringLiteral("The host has not opened the call yet, or the connection "
                                                               "to the host was interrupted. Trying again automatically…")));
        QCOMPARE(page.until(QStringLiteral("window.__ws.last().readyState"), QStringLiteral("3")), QStringLiteral("3"));
        page.eval(QStringLiteral("window.__clock.advance(4999), 1"));
        QCOMPARE(page.eval(QStringLiteral("window.__ws.count()")), QString::number(attempt));
        page.eval(QStringLiteral("window.__clock.advance(1), 1"));
        QCOMPARE(page.eval(QStringLiteral("window.__ws.count()")), QString::number(attempt + 1));
    }
    page.receive(QStringLiteral(R"({"t":"joined","iceServers":[]})"));
    QCOMPARE(page.eval(QStringLiteral("document.getElementById('call').hidden")), QStringLiteral("false"));
    page.eval(QStringLiteral("window.__clock.advance(20000), 1"));
    QCOMPARE(page.eval(QStringLiteral("window.__ws.count()")), QStringLiteral("3"));
}

// A guest without a camera joins with sound only and receives the return
// picture: its answer's video is receive-only.
void CallPagesTest::guestWithoutCamera()
{
    GuestPage page(QStringLiteral("/?nocam=1&lang=en&p=pw&name=C"));
    QVERIFY(page.ready());
    QCOMPARE(page.until(QStringLiteral("document.getElementById('cameraOff').hidden"), QStringLiteral("false")),
             QStringLiteral("false"));
    QCOMPARE(page.eval(QStringLiteral("document.getElementById('retryRow').hidden")), QStringLiteral("true"));
    page.click("joinButton");
    page.eval(QStringLiteral("window.__ws.open(), 1"));
    page.receive(QStringLiteral(R"({"t":"joined","iceServers":[]})"));
    page.receive(offerMessage(1, page.offer()));
    QTRY_COMPARE_WITH_TIMEOUT(page.sentCount("sdp"), QStringLiteral("1"), kWait);
    const QString sdp = page.lastOf("sdp").value(QLatin1String("sdp")).toObject().value(QLatin1String("sdp")).toString();
    QCOMPARE(direction(sdp, QStringLiteral("video")), QStringLiteral("recvonly"));
    QCOMPARE(direction(sdp, QStringLiteral("audio")), QStringLiteral("sendrecv"));
}

int main(int argc, char** argv)
{
    tolv::test::installCallsArea();
    platform::prepareWebHosts();
    QApplication app(argc, argv);
    CallPagesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_callpages.moc"
