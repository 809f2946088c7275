// The built-in remote camera and screen page on the real web host (Qt
// WebEngine, offscreen), served as the guest server serves it (a relay
// copy's "/cam/<room>" path too), with a document script that stands in for
// the socket and the page's clock (pagescript.h), the camera, the screen
// picker, the wake lock and the page's visibility, and records what the page asks of its senders.
#include "call/callserver.h"
#include "call/tests/pagescript.h"
#include "platform/web/webhost.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QtWidgets/QApplication>

#include <memory>

using namespace tolv;
using namespace tolv::call;
using test::pageEval;
using test::pageUntil;
using test::quoted;
using test::unquoted;

namespace {

// Real time, passed to QTRY_VERIFY_WITH_TIMEOUT while WebRTC works asynchronously; advance() moves
// only the page's own clock and does not shorten it.
constexpr int kWait = test::kPageWait;

// Has to be in place before the page's scripts take hold of the browser functions. The records sit
// in window.__t: gum holds constraints as JSON, params "bits per second/preference", replaced
// "kind:facing". __offer builds its peer with the saved Orig constructor, so the host's side does
// not count in t.pcs. canvasTrack marks each track with the facing that was asked for, which is
// how replaceTrack can log "video:user". The text keeps to single quotes, because a closing
// parenthesis followed by a double quote would end the raw literal.
const char* const kStandIns = R"((function () {
  if (window.top !== window) return;
  var t = window.__t = { gum: [], gdm: 0, params: [], replaced: [], locks: 0, pcs: [] };
  var Orig = window.RTCPeerConnection;
  window.RTCPeerConnection = function (c) { var pc = new Orig(c); t.pcs.push(pc); return pc; };
  window.RTCPeerConnection.prototype = Orig.prototype;
  var setParameters = RTCRtpSender.prototype.setParameters;
  RTCRtpSender.prototype.setParameters = function (p) {
    if (p && p.encodings && p.encodings[0]) t.params.push(p.encodings[0].maxBitrate + '/' + p.degradationPreference);
    return setParameters.apply(this, arguments);
  };
  var replaceTrack = RTCRtpSender.prototype.replaceTrack;
  RTCRtpSender.prototype.replaceTrack = function (track) {
    t.replaced.push(track ? track.kind + ':' + (track.__facing || '') : 'none');
    return replaceTrack.apply(this, arguments);
  };
  window.__offer = function () {
    var peer = new Orig();
    peer.addTransceiver('video', { direction: 'sendrecv' });
    peer.addTransceiver('audio', { direction: 'sendrecv' });
    window.__offered = null;
    peer.createOffer().then(function (o) { return peer.setLocalDescription(o); }).then(function () {
      window.__offered = peer.localDescription.sdp;
    });
  };

  function canvasTrack(facing) {
    var canvas = document.createElement('canvas');
    canvas.width = 320;
    canvas.height = 180;
    canvas.getContext('2d').fillRect(0, 0, 320, 180);
    var track = canvas.captureStream(30).getVideoTracks()[0];
    track.__facing = facing || '';
    return track;
  }
  var noCamera = location.search.indexOf('nocam') >= 0;
  // An off-screen page is hidden; a device's page is in front of its user.
  Object.defineProperty(document, 'visibilityState', { get: function () { return 'visible'; } });
  Object.defineProperty(navigator, 'wakeLock', { value: { request: function () {
    ++t.locks;
    return Promise.resolve({ addEventListener: function () {}, release: function () { return Promise.resolve(); } });
  } } });
  navigator.mediaDevices.getUserMedia = function (c) {
    t.gum.push(JSON.stringify(c));
    if (c.video && noCamera) return Promise.reject(new DOMException('no camera', 'NotFoundError'));
    var stream = new MediaStream();
    if (c.audio) {
      var ac = new AudioContext();
      var osc = ac.createOscillator();
      var out = ac.createMediaStreamDestination();
      osc.connect(out);
      osc.start();
      stream.addTrack(out.stream.getAudioTracks()[0]);
    }
    if (c.video) stream.addTrack(canvasTrack(c.video.facingMode && c.video.facingMode.ideal));
    return Promise.resolve(stream);
  };
  navigator.mediaDevices.getDisplayMedia = function (c) {
    ++t.gdm;
    var stream = new MediaStream();
    stream.addTrack(canvasTrack('screen'));
    return Promise.resolve(stream);
  };
})();)";

// The compact JSON is pasted into a script by receive() as a JavaScript expression, so line breaks
// inside an SDP must arrive escaped, which the JSON writer does.
QString text(const QJsonObject& message)
{
    return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

// The SDP is nested: the outer "sdp" member is an object with a type and the text in its own "sdp"
// member. The tests expect the page's answer to carry the same sid as the offer.
QString offerMessage(int sid, const QString& sdp)
{
    return text(QJsonObject{{QStringLiteral("t"), QStringLiteral("sdp")},
                            {QStringLiteral("sid"), sid},
                            {QStringLiteral("sdp"), QJsonObject{{QStringLiteral("type"), QStringLiteral("offer")},
                                                                {QStringLiteral("sdp"), sdp}}}});
}

// The direction attribute of the first media section of a kind.
QString direction(const QString& sdp, const QString& kind)
{
    // Becomes true at an m= line of the wanted kind and false at one of another kind, so
    // attributes ahead of the first media section are not considered.
    bool inside = false;
    for (const QString& line : sdp.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QLatin1String("m=")))
            inside = line.startsWith(QLatin1String("m=") + kind);
        if (inside) {
            // The whole line has to match, so a line that merely contains such a word, as an
            // extmap line may, is not taken for the direction.
            for (const char* d : {"sendrecv", "sendonly", "recvonly", "inactive"}) {
                if (line == QLatin1String("a=") + QLatin1String(d))
                    return QLatin1String(d);
            }
        }
    }
    // No direction found gives an empty string, which fails the callers' comparisons.
    return QString();
}

// The remote page on a web host of its own; every path under "/cam" or
// "/screen" gets that page, as from a relay.
struct RemotePage {
    // Handed to startServedPage() and destroyed with this struct; host is a plain pointer that the
    // struct itself does not delete.
    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
    platform::WebHost* host = nullptr;

    explicit RemotePage(const QString& pathAndQuery)
    {
        // pathAndQuery may also carry a fragment, as in "/cam?lang=en#p=tok12345". The constructor
        // does not wait for the page to load, so tests call ready() before they use it.
        host = test::startServedPage(owner.get(), QStringLiteral("zevo-remote.example"), pathAndQuery, kStandIns,
                                     [](const QString& path, QString* mime) {
                                         // A prefix is enough here: "/cam/Room42" is served as
                                         // "/cam", and the page reads the room from its own
                                         // address. Paths with neither prefix are looked up under
                                         // their own name.
                                         for (const char* page : {"/cam", "/screen"}) {
                                             if (path.startsWith(QLatin1String(page)))
                                                 return CallServer::page(QLatin1String(page), mime);
                                         }
                                         return CallServer::page(path, mime);
                                     });
    }
    // Results come back as JSON text: a string carries its quotes and is compared with quoted(),
    // while numbers and booleans are bare, such as 1 or false.
    QString eval(const QString& script) { return pageEval(host, script); }
    // Callers compare the returned value again, so a wait that ends without the wanted value fails
    // and shows what was there instead.
    QString until(const QString& script, const QString& wanted) { return pageUntil(host, script, wanted); }
    // The zevoRemote object exists once the page's script has run, so its type serves as the sign
    // that the page can be tested.
    bool ready()
    {
        return until(QStringLiteral("typeof window.zevoRemote"), quoted(QStringLiteral("object")))
               == quoted(QStringLiteral("object"));
    }
    // The trailing ", 1" makes the script's value a plain number, whatever the call itself
    // returns. The message is inserted unquoted and must therefore be a valid JavaScript
    // expression.
    void receive(const QString& message) { eval(QStringLiteral("window.__ws.receive(%1), 1").arg(message)); }
    void click(const char* id) { eval(QStringLiteral("document.getElementById('%1').click(), 1").arg(QLatin1String(id))); }
    QString textOf(const char* id) { return eval(QStringLiteral("document.getElementById('%1').textContent").arg(QLatin1String(id))); }
    QString hidden(const char* id) { return eval(QStringLiteral("document.getElementById('%1').hidden").arg(QLatin1String(id))); }
    // Counts the sockets opened so far, closed ones included: after a drop the number stays, and
    // it rises by one with the next attempt.
    QString sockets() { return eval(QStringLiteral("window.__ws.count()")); }
    // Moves the page's timers on without real waiting, so a pause of a minute can be tested at
    // once. Work outside that clock, such as WebRTC, still needs until() or a real wait.
    void advance(int ms) { eval(QStringLiteral("window.__clock.advance(%1), 1").arg(ms)); }
    // The kinds of the texts sent on the last socket ("status:idle" for a
    // status), candidates left out.
    QString kinds() { return unquoted(eval(QStringLiteral("window.__ws.kinds().join(' ')"))); }
    // Picks the newest sent text whose "t" equals kind. If there is none, the empty string parses
    // to an empty object, whose members read as 0, empty or false.
    QJsonObject lastOf(const char* kind)
    {
        return QJsonDocument::fromJson(
                   unquoted(eval(QStringLiteral("window.__ws.sent().filter(function (t) { return JSON.parse(t).t === '%1'; })"
                                                ".pop() || ''")
                                     .arg(QLatin1String(kind))))
                       .toUtf8())
            .object();
    }
    // The offer is a real one from the browser, made asynchronously. __offer first sets __offered
    // to null, whose typeof is "object", so waiting for "string" cannot pick up the SDP of an
    // earlier call.
    QString offer()
    {
        eval(QStringLiteral("window.__offer(), 1"));
        until(QStringLiteral("typeof window.__offered"), quoted(QStringLiteral("string")));
        return unquoted(eval(QStringLiteral("window.__offered")));
    }
    // Opens the socket and answers the join.
    void join(const QString& joined)
    {
        // The page sends its join when the socket opens, so the opening has to come before the
        // host's reply.
        eval(QStringLiteral("window.__ws.open(), 1"));
        receive(joined);
    }
};

// The two raw literals join into one JSON text. Its 2500 kbps is what cameraCall() later finds as
// 2500000 in the sender's parameters.
const QString kCamJoined = QStringLiteral(
    R"({"t":"joined","iceServers":[],"kind":"Camera","tally":{"t":"tally","state":"preview"},)"
    R"("media":{"w":1280,"h":720,"fps":30,"kbps":2500,"audio":true,"ret":{"enabled":true,"label":"PGM","view":"Program"}}})");

} // namespace

// Qt Test runs the private slots in the order of their declaration and takes the rows of a test
// from the slot with the same name plus "_data". The rows of functions() share one page, as they
// only call helper functions and compare the results; the other tests load fresh pages, because
// sockets, timers and recorded calls must start from nothing.
class RemotePageTest : public QObject {
    Q_OBJECT

private slots:
    // A failure here keeps Qt Test from running the test functions at all, so a build without the
    // WebEngine host reports its status text once instead of failing in each test.
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
        QVERIFY2(platform::webHostStatus().startsWith(QLatin1String("Qt WebEngine")),
                 qPrintable(platform::webHostStatus()));
    }
    // Drops the shared page before qExec() returns; otherwise it would live until the test object
    // is destroyed at the end of main().
    void cleanupTestCase() { functionsPage_.reset(); }
    void functions_data();
    void functions();
    void invalidLinks_data();
    void invalidLinks();
    void backOff();
    void errors();
    void screenBeforeSharing();
    void cameraCall();

private:
    // Null until the first row of functions() creates it.
    std::unique_ptr<RemotePage> functionsPage_;
};

void RemotePageTest::functions_data()
{
    // script is a JavaScript expression and value its expected result as JSON text. Objects are
    // passed through JSON.stringify, so the order of their members counts too.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("value");
    QTest::newRow("camera path") << "JSON.stringify(zevoRemote.parsePath('/cam'))"
                                 << quoted(QStringLiteral(R"({"page":"cam","room":""})"));
    // The room is lowered and the final slash dropped: "/screen/AbC123/" gives "abc123".
    QTest::newRow("relay screen path, final slash") << "JSON.stringify(zevoRemote.parsePath('/screen/AbC123/'))"
                                                    << quoted(QStringLiteral(R"({"page":"screen","room":"abc123"})"));
    // JSON.stringify turns a null result into the string "null", hence the quoted value.
    QTest::newRow("room with a dash") << "JSON.stringify(zevoRemote.parsePath('/cam/ab-c'))" << quoted(QStringLiteral("null"));
    // The served prefix would let "/camera" through, but parsePath takes the page name as a whole.
    QTest::newRow("other page") << "JSON.stringify(zevoRemote.parsePath('/camera'))" << quoted(QStringLiteral("null"));
    // Both places name p; the fragment's value replaces the query's, while lang, given in the
    // query alone, is kept.
    QTest::newRow("token from the fragment wins")
        << "JSON.stringify(zevoRemote.readParams('?p=query&lang=de', '#p=frag'))"
        << quoted(QStringLiteral(R"({"p":"frag","lang":"de"})"));
    // The wait doubles up to a ceiling: 8000 would become 16000 but is held at 10000, and 10000
    // stays there.
    QTest::newRow("back-off") << "[1000, 2000, 4000, 8000, 10000].map(zevoRemote.nextDelay).join(',')"
                              << quoted(QStringLiteral("2000,4000,8000,10000,10000"));
    // The second argument is the fallback. Only the six-digit colour is taken over, in its
    // original letter case; the short form, a colour name and a number give the fallback.
    QTest::newRow("tally colours: three digits ignored")
        << "[zevoRemote.tallyColour('#f00', '#ff2d3d'), zevoRemote.tallyColour('#00FF00', '#ff2d3d'),"
           " zevoRemote.tallyColour('red', '#1fe06a'), zevoRemote.tallyColour(7, '#1fe06a')].join(',')"
        << quoted(QStringLiteral("#ff2d3d,#00FF00,#1fe06a,#1fe06a"));
    QTest::newRow("quality label") << "[zevoRemote.qualityLabel({h:1080,fps:60}), zevoRemote.qualityLabel({h:720,fps:30})].join('|')"
                                   << quoted(QStringLiteral("1080p · 60fps|720p · 30fps"));
    // A camera is "balanced" even at 60 fps. For a screen the rate decides: at 60 motion is kept,
    // at 30 the sharpness of the picture.
    QTest::newRow("degradation") << "[zevoRemote.degradation('cam', 60), zevoRemote.degradation('screen', 60),"
                                    " zevoRemote.degradation('screen', 30)].join(',')"
                                 << quoted(QStringLiteral("balanced,maintain-framerate,maintain-resolution"));
    // Members missing from the second object keep their old value, here w, h and fps. This is what
    // allows a config message of a single member, as cameraCall() sends.
    QTest::newRow("media merged member by member")
        << "JSON.stringify(zevoRemote.mergeMedia({w:1280,h:720,fps:30,kbps:2500,audio:true,ret:{enabled:false,label:'',view:''}},"
           " {kbps:4000, audio:false, ret:{enabled:true,label:'PGM',view:'Program'}}))"
        << quoted(QStringLiteral(R"({"w":1280,"h":720,"fps":30,"kbps":4000,"audio":false,"ret":{"enabled":true,"label":"PGM","view":"Program"}})"));
    QTest::newRow("device label iPhone Safari")
        << "zevoRemote.deviceLabel('Mozilla/5.0 (iPhone; CPU iPhone OS 17_4 like Mac OS X) AppleWebKit/605.1.15 Version/17.4 Mobile/15E148 Safari/604.1', 5)"
        << quoted(QStringLiteral("iPhone 17.4 Safari"));
    // This user agent also names Chrome and Safari, so the more specific browser name has to win
    // over both.
    QTest::newRow("device label Android Samsung")
        << "zevoRemote.deviceLabel('Mozilla/5.0 (Linux; Android 14; SM-S918B) AppleWebKit/537.36 SamsungBrowser/24.0 Chrome/117.0 Mobile Safari/537.36', 5)"
        << quoted(QStringLiteral("Android 14 Samsung"));
    // Safari on an iPad can present itself as a Macintosh. The 5 in the second argument tells the
    // two apart, and the label leaves out the version, since 10_15_7 is a Mac number.
    QTest::newRow("device label touch Mac is an iPad")
        << "zevoRemote.deviceLabel('Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 Version/17.4 Safari/605.1.15', 5)"
        << quoted(QStringLiteral("iPad Safari"));
    // Edge names Chrome and Safari as well, so "Edg/" has to take precedence over them.
    QTest::newRow("device label Windows Edge")
        << "zevoRemote.deviceLabel('Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Chrome/124.0 Safari/537.36 Edg/124.0', 0)"
        << quoted(QStringLiteral("Windows Edge"));
    // Android counts by its name, a Macintosh only with a non-zero second argument, and a '1' as
    // the third argument makes even Windows count as a phone.
    QTest::newRow("phone detection")
        << "[zevoRemote.isPhone('X Android 14', 0, ''), zevoRemote.isPhone('Macintosh', 5, ''), zevoRemote.isPhone('Macintosh', 0, ''),"
           " zevoRemote.isPhone('Windows', 0, '1')].join(',')"
        << quoted(QStringLiteral("true,true,false,true"));
    QTest::newRow("return picture sizes")
        << "[zevoRemote.pipWidth(1000, 800, false, 8), zevoRemote.pipWidth(300, 800, false, 8), zevoRemote.pipWidth(1600, 1000, true, 8),"
           " zevoRemote.pipWidth(400, 800, true, 8), zevoRemote.pipWidth(120, 800, false, 8)].join(',')"
        << quoted(QStringLiteral("240,136,560,368,96"));
    // H.264 by score, then the others in order; levels below 4.2 raised.
    const QString offer = QStringLiteral(
        "v=0\\r\\nm=audio 9 UDP/TLS/RTP/SAVPF 111\\r\\na=rtpmap:111 opus/48000/2\\r\\n"
        "m=video 9 UDP/TLS/RTP/SAVPF 96 97 98 99 100 101\\r\\n"
        "a=rtpmap:96 VP8/90000\\r\\n"
        "a=rtpmap:97 H264/90000\\r\\na=fmtp:97 level-asymmetry-allowed=1;packetization-mode=0;profile-level-id=42e01f\\r\\n"
        "a=rtpmap:98 H264/90000\\r\\na=fmtp:98 level-asymmetry-allowed=1;packetization-mode=1;profile-level-id=42e01f\\r\\n"
        "a=rtpmap:99 rtx/90000\\r\\na=fmtp:99 apt=98\\r\\n"
        "a=rtpmap:100 H264/90000\\r\\na=fmtp:100 level-asymmetry-allowed=1;packetization-mode=1;profile-level-id=640c1f\\r\\n"
        "a=rtpmap:101 H264/90000\\r\\na=fmtp:101 packetization-mode=1;profile-level-id=640c34\\r\\n");
    // Index 3 is the video line, after v=0, the audio line and its rtpmap. Profile 64 goes ahead
    // of 42, so 100 and 101 lead; packetization mode 1 goes ahead of mode 0, so 98 precedes 97; 96
    // and 99 follow in their old order. The offer's line breaks are doubly escaped because
    // JavaScript, not C++, has to turn them into CR and LF.
    QTest::newRow("H.264 payload order")
        << QStringLiteral("zevoRemote.preferH264('%1').split('\\r\\n')[3]").arg(offer)
        << quoted(QStringLiteral("m=video 9 UDP/TLS/RTP/SAVPF 100 101 98 97 96 99"));
    // The last two hex digits of profile-level-id are ten times the level: 1f is 31, level 3.1,
    // and becomes 2a, 42, level 4.2. The 34 of payload 101 is 52, level 5.2, and stays. The rtx
    // line has no profile and is left as it is.
    QTest::newRow("H.264 levels raised, others kept")
        << QStringLiteral("zevoRemote.preferH264('%1').split('\\r\\n').filter(function (l) { return l.indexOf('a=fmtp:') === 0; }).join('|')")
               .arg(offer)
        << quoted(QStringLiteral("a=fmtp:97 level-asymmetry-allowed=1;packetization-mode=0;profile-level-id=42e02a|"
                                 "a=fmtp:98 level-asymmetry-allowed=1;packetization-mode=1;profile-level-id=42e02a|"
                                 "a=fmtp:99 apt=98|"
                                 "a=fmtp:100 level-asymmetry-allowed=1;packetization-mode=1;profile-level-id=640c2a|"
                                 "a=fmtp:101 packetization-mode=1;profile-level-id=640c34"));
    QTest::newRow("no video section unchanged") << "zevoRemote.preferH264('v=0\\r\\nm=audio 9 X 111\\r\\n')"
                                                << quoted(QStringLiteral("v=0\r\nm=audio 9 X 111\r\n"));
    // A key that no language knows comes back as itself; an unknown language gives the English
    // text.
    QTest::newRow("texts fall back to English") << "zevoRemote.text('ja', 'nope') + '|' + zevoRemote.text('xx', 'ok')"
                                                << quoted(QStringLiteral("nope|OK"));
}

void RemotePageTest::functions()
{
    QFETCH(QString, script);
    QFETCH(QString, value);
    // The first row that runs loads the page, so a single row picked on the command line works as
    // well. lang=en fixes the language of the texts.
    if (!functionsPage_) {
        functionsPage_ = std::make_unique<RemotePage>(QStringLiteral("/cam?lang=en#p=tok12345"));
        QVERIFY(functionsPage_->ready());
    }
    QCOMPARE(functionsPage_->eval(script), value);
}

void RemotePageTest::invalidLinks_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("no token") << "/cam?lang=en";
    // The fragment wins even when its token is empty, so the usable "tok" in the query does not
    // rescue this link.
    QTest::newRow("empty token in the fragment") << "/screen?lang=en&p=tok#p=";
    // The token is fine here; the room name alone makes the link invalid.
    QTest::newRow("room with a dash") << "/cam/ab-c?lang=en#p=tok12345";
}

// The invalid-link notice, and the page never connects.
void RemotePageTest::invalidLinks()
{
    QFETCH(QString, path);
    RemotePage page(path);
    QVERIFY(page.ready());
    QCOMPARE(page.hidden("notice"), QStringLiteral("false"));
    QCOMPARE(page.textOf("noticeTitle"), quoted(QStringLiteral("This link is not valid")));
    QCOMPARE(page.textOf("noticeText"),
             quoted(QStringLiteral("Scan the QR code shown in ZEVO or open the link exactly as you received it.")));
    // Longer than the largest back-off of 10 s and as long as the wait after "blocked", so a retry
    // that had been scheduled would show up as a socket.
    page.advance(60000);
    QCOMPARE(page.sockets(), QStringLiteral("0"));
    // A valid camera link asks for the camera even before its socket opens, so an empty list shows
    // that the page stopped earlier.
    QCOMPARE(page.eval(QStringLiteral("window.__t.gum.length")), QStringLiteral("0"));
}

// Without a reachable server: 1, 2, 4, 8 and then every 10 s, and the
// status line says why; "joined" returns the wait to 1 s.
void RemotePageTest::backOff()
{
    RemotePage page(QStringLiteral("/cam/Room42?lang=en#p=tok12345"));
    QVERIFY(page.ready());
    // The first socket comes from the page's start-up and not from a timer, so it is awaited in
    // real time instead of by advance().
    QCOMPARE(page.until(QStringLiteral("window.__ws.count()"), QStringLiteral("1")), QStringLiteral("1"));
    // Over https the script gives "https" and the comparison fails, so this checks the plain http
    // origin as well as the address. Neither room nor token is part of the socket's URL; both
    // travel in the join message.
    QCOMPARE(page.eval(QStringLiteral("location.protocol === 'https:' ? 'https' : window.__ws.last().url")),
             quoted(QStringLiteral("ws://zevo-remote.example/ws")));
    int sockets = 1;
    // The second 10000 shows that the wait stays at its ceiling. The sockets are dropped without
    // having been joined, so nothing resets the wait between rounds.
    for (int wait : {1000, 2000, 4000, 8000, 10000, 10000}) {
        page.eval(QStringLiteral("window.__ws.drop(), 1"));
        QCOMPARE(page.textOf("pill"), quoted(QStringLiteral("Reconnecting…")));
        QCOMPARE(page.textOf("statusLine"),
                 quoted(QStringLiteral("ZEVO cannot be reached. Check that this device is on the same network (Wi-Fi). Retrying…")));
        // One millisecond short of the wait there must be no new socket, and the next millisecond
        // must bring it. Together the two steps pin the exact delay, not just an upper bound.
        page.advance(wait - 1);
        QCOMPARE(page.sockets(), QString::number(sockets));
        page.advance(1);
        QCOMPARE(page.sockets(), QString::number(++sockets));
    }
    page.join(kCamJoined);
    QCOMPARE(page.hidden("statusLine"), QStringLiteral("true"));
    // The join is the first text on the socket. It carries the link's token as "password" and the
    // room in lower case, although the link said "Room42".
    const QJsonObject joinMessage = QJsonDocument::fromJson(
        unquoted(page.eval(QStringLiteral("window.__ws.sent()[0]"))).toUtf8()).object();
    QCOMPARE(joinMessage.value("password").toString(), QStringLiteral("tok12345"));
    QCOMPARE(joinMessage.value("role").toString(), QStringLiteral("cam"));
    QCOMPARE(joinMessage.value("room").toString(), QStringLiteral("room42"));
    // Before the join the next wait would have been 10 s; a new socket after 1 s shows that
    // "joined" reset it.
    page.eval(QStringLiteral("window.__ws.drop(), 1"));
    page.advance(1000);
    QCOMPARE(page.sockets(), QString::number(++sockets));
}

// "password" stops for good; "blocked" waits 60 s; any other code 5 s.
void RemotePageTest::errors()
{
    RemotePage page(QStringLiteral("/cam?lang=en#p=tok12345"));
    QVERIFY(page.ready());
    QCOMPARE(page.until(QStringLiteral("window.__ws.count()"), QStringLiteral("1")), QStringLiteral("1"));

    page.eval(QStringLiteral("window.__ws.open(), 1"));
    page.receive(QStringLiteral(R"({"t":"error","code":"blocked"})"));
    QCOMPARE(page.textOf("statusLine"), quoted(QStringLiteral("Too many wrong attempts. Retrying automatically.")));
    // State 3 is CLOSED. The test itself does not call drop() here; it waits for the close to
    // finish before moving the clock.
    QCOMPARE(page.until(QStringLiteral("window.__ws.last().readyState"), QStringLiteral("3")), QStringLiteral("3"));
    page.advance(59999);
    QCOMPARE(page.sockets(), QStringLiteral("1"));
    page.advance(1);
    QCOMPARE(page.sockets(), QStringLiteral("2"));

    // attempt equals the number of sockets opened so far, 2 and then 3. The second round shows
    // that this wait stays at 5 s and does not grow as the back-off does.
    for (int attempt = 2; attempt <= 3; ++attempt) {
        page.eval(QStringLiteral("window.__ws.open(), 1"));
        page.receive(QStringLiteral(R"({"t":"error","code":"offline"})"));
        QCOMPARE(page.textOf("statusLine"),
                 quoted(QStringLiteral("This input is not open in ZEVO yet. Trying again in a moment.")));
        QCOMPARE(page.until(QStringLiteral("window.__ws.last().readyState"), QStringLiteral("3")), QStringLiteral("3"));
        page.advance(4999);
        QCOMPARE(page.sockets(), QString::number(attempt));
        page.advance(1);
        QCOMPARE(page.sockets(), QString::number(attempt + 1));
    }

    page.eval(QStringLiteral("window.__ws.open(), 1"));
    page.receive(QStringLiteral(R"({"t":"error","code":"password"})"));
    QCOMPARE(page.hidden("notice"), QStringLiteral("false"));
    QCOMPARE(page.textOf("noticeTitle"), quoted(QStringLiteral("This link no longer works")));
    QCOMPARE(page.textOf("noticeText"), quoted(QStringLiteral(
        "A new link was made or the input was removed. Scan the new QR code shown in ZEVO.")));
    // Twice the longest wait, and still the four sockets from before: the first one, one after
    // "blocked" and two after "offline".
    page.advance(120000);
    QCOMPARE(page.sockets(), QStringLiteral("4"));
}

// The screen page connects before sharing, reports "idle", shows the tally
// (a three-digit colour ignored) and answers the host's offer only once
// sharing starts.
void RemotePageTest::screenBeforeSharing()
{
    RemotePage page(QStringLiteral("/screen?lang=en#p=tok12345"));
    QVERIFY(page.ready());
    QCOMPARE(page.until(QStringLiteral("window.__ws.count()"), QStringLiteral("1")), QStringLiteral("1"));
    QCOMPARE(page.hidden("intro"), QStringLiteral("false"));
    QCOMPARE(page.hidden("shareButton"), QStringLiteral("false"));
    // Shown before the host has said anything, so this is the page's own default; the 60 fps
    // arrive with "joined".
    QCOMPARE(page.textOf("qualityLabel"), quoted(QStringLiteral("1080p · 30fps")));
    page.join(QStringLiteral(R"({"t":"joined","iceServers":[],"kind":"Screen","tally":{"t":"tally","state":"program",)"
                             R"("program":"#f00","programText":"#000000"},"media":{"w":1920,"h":1080,"fps":60,"kbps":8000,"audio":true}})"));
    QCOMPARE(page.kinds(), QStringLiteral("join status:idle"));
    QCOMPARE(page.textOf("pill"), quoted(QStringLiteral("Connected")));
    QCOMPARE(page.textOf("kindTitle"), quoted(QStringLiteral("PC screen")));
    QCOMPARE(page.textOf("badge"), quoted(QStringLiteral("ON AIR")));
    // The short "#f00" is ignored in favour of the default #ff2d3d, which is 255, 45, 61, while
    // the six-digit text colour next to it is used. Each colour is judged by itself.
    QCOMPARE(page.eval(QStringLiteral("document.getElementById('badge').style.background + '|' + document.getElementById('badge').style.color")),
             quoted(QStringLiteral("rgb(255, 45, 61)|rgb(0, 0, 0)")));
    QCOMPARE(page.textOf("qualityLabel"), quoted(QStringLiteral("1080p · 60fps")));
    QCOMPARE(page.textOf("introNote"),
             quoted(QStringLiteral("To send sound too, switch on tab or system sound in the picker.")));
    page.receive(QStringLiteral(R"({"t":"tally","state":"preview","preview":"#00ff00"})"));
    QCOMPARE(page.textOf("badge"), quoted(QStringLiteral("PREVIEW")));
    QCOMPARE(page.eval(QStringLiteral("document.getElementById('tally').style.borderColor")), quoted(QStringLiteral("rgb(0, 255, 0)")));

    // The offer arrives while nothing is shared, so the page has to keep it until the button is
    // clicked.
    page.receive(offerMessage(1, page.offer()));
    // That nothing happens cannot be polled for, so the test gives the page real time in which a
    // premature answer would appear.
    QTest::qWait(300);
    QCOMPARE(page.kinds(), QStringLiteral("join status:idle"));
    // The peer that made the offer is not in this list, so 0 means that the page has not yet
    // created a connection of its own.
    QCOMPARE(page.eval(QStringLiteral("window.__t.pcs.length")), QStringLiteral("0"));

    page.click("shareButton");
    QTRY_VERIFY_WITH_TIMEOUT(page.kinds().contains(QLatin1String("sdp")), kWait);
    // Only the first three entries are compared, because the answer and anything after it follow
    // them. "live" must be reported ahead of the answer.
    QCOMPARE(page.kinds().section(QLatin1Char(' '), 0, 2), QStringLiteral("join status:idle status:live"));
    // The kept offer is answered as it is; the page does not ask the host for a new one.
    QVERIFY(!page.kinds().contains(QLatin1String("restart")));
    const QString sdp = page.lastOf("sdp").value("sdp").toObject().value("sdp").toString();
    QCOMPARE(page.lastOf("sdp").value("sid").toInt(), 1);
    QCOMPARE(direction(sdp, QStringLiteral("video")), QStringLiteral("sendrecv"));
    // The screen picker's stream has no sound track, so the page can only receive audio, even
    // though the host's media settings allow it.
    QCOMPARE(direction(sdp, QStringLiteral("audio")), QStringLiteral("recvonly"));
    // The 8000 kbps from "joined" times 1000, with the preference of a screen at 60 fps.
    QCOMPARE(page.until(QStringLiteral("window.__t.params.join(',')"), quoted(QStringLiteral("8000000/maintain-framerate"))),
             quoted(QStringLiteral("8000000/maintain-framerate")));
    QCOMPARE(page.eval(QStringLiteral("window.__t.locks")), QStringLiteral("1"));

    // The browser ends the share: "stopped" and the share-again notice.
    page.eval(QStringLiteral("document.getElementById('local').srcObject.getVideoTracks()[0].dispatchEvent(new Event('ended')), 1"));
    // dispatchEvent() runs the listeners before it returns, so the status can be read straight
    // away, without until().
    QCOMPARE(page.lastOf("status").value("state").toString(), QStringLiteral("stopped"));
    QCOMPARE(page.textOf("noticeTitle"), quoted(QStringLiteral("Sharing stopped")));
    QCOMPARE(page.textOf("noticeButton"), quoted(QStringLiteral("Share again")));
}

// A camera call: the join, an answer to the host's offer, a camera switch
// in the same connection (no new offer), a config of only the bit rate
// that changes the sender's limit without restarting the camera, and a
// sound change that asks for a new offer.
void RemotePageTest::cameraCall()
{
    RemotePage page(QStringLiteral("/cam?lang=en#p=tok12345"));
    QVERIFY(page.ready());
    QCOMPARE(page.until(QStringLiteral("window.__ws.count()"), QStringLiteral("1")), QStringLiteral("1"));
    // The camera is requested while the socket is still waiting to open, so the picture does not
    // depend on the host.
    QCOMPARE(page.eval(QStringLiteral("window.__t.gum.length")), QStringLiteral("1"));
    QCOMPARE(page.eval(QStringLiteral("JSON.parse(window.__t.gum[0]).video.facingMode.ideal")), quoted(QStringLiteral("environment")));
    QCOMPARE(page.eval(QStringLiteral("JSON.parse(window.__t.gum[0]).audio.echoCancellation")), QStringLiteral("false"));
    page.join(kCamJoined);
    QCOMPARE(page.kinds(), QStringLiteral("join"));
    QCOMPARE(page.textOf("badge"), quoted(QStringLiteral("PREVIEW")));
    // The settings in "joined" do not make the page ask for the camera a second time.
    QCOMPARE(page.eval(QStringLiteral("window.__t.gum.length")), QStringLiteral("1"));

    page.receive(offerMessage(3, page.offer()));
    QTRY_VERIFY_WITH_TIMEOUT(page.kinds().contains(QLatin1String("sdp")), kWait);
    const QString sdp = page.lastOf("sdp").value("sdp").toObject().value("sdp").toString();
    QCOMPARE(page.lastOf("sdp").value("sid").toInt(), 3);
    QCOMPARE(direction(sdp, QStringLiteral("video")), QStringLiteral("sendrecv"));
    // Unlike on the screen page, the stream has a microphone track, so sound goes both ways.
    QCOMPARE(direction(sdp, QStringLiteral("audio")), QStringLiteral("sendrecv"));
    QCOMPARE(page.until(QStringLiteral("window.__t.params.join(',')"), quoted(QStringLiteral("2500000/balanced"))),
             quoted(QStringLiteral("2500000/balanced")));

    page.click("switchButton");
    // Waits for the sender to receive the new track, since the request for the other camera ends
    // asynchronously. The checks after it rely on the switch being complete.
    QCOMPARE(page.until(QStringLiteral("window.__t.replaced.filter(function (r) { return r === 'video:user'; }).length"),
                        QStringLiteral("1")),
             QStringLiteral("1"));
    QCOMPARE(page.eval(QStringLiteral("window.__t.pcs.length")), QStringLiteral("1"));
    QCOMPARE(page.eval(QStringLiteral("JSON.parse(window.__t.gum[1]).video.facingMode.ideal")), quoted(QStringLiteral("user")));
    // The key must be missing altogether: the switch asks for a picture only, and the microphone
    // is not requested again.
    QCOMPARE(page.eval(QStringLiteral("'audio' in JSON.parse(window.__t.gum[1])")), QStringLiteral("false"));
    QCOMPARE(page.eval(QStringLiteral("document.getElementById('local').className")), quoted(QStringLiteral("mirror")));
    QCOMPARE(page.kinds(), QStringLiteral("join sdp"));

    // Width, height and rate repeat the current values, so the bit rate is the only difference.
    // The sender gets a second setParameters call, while the camera requests stay at two and no
    // new offer is asked for.
    page.receive(QStringLiteral(R"({"t":"config","media":{"w":1280,"h":720,"fps":30,"kbps":4000,"audio":true}})"));
    QCOMPARE(page.until(QStringLiteral("window.__t.params.join(',')"), quoted(QStringLiteral("2500000/balanced,4000000/balanced"))),
             quoted(QStringLiteral("2500000/balanced,4000000/balanced")));
    QCOMPARE(page.eval(QStringLiteral("window.__t.gum.length")), QStringLiteral("2"));
    QCOMPARE(page.kinds(), QStringLiteral("join sdp"));

    // Only audio is named and the other members keep their values. The "restart" is expected at
    // once, whereas the new media request without sound is awaited.
    page.receive(QStringLiteral(R"({"t":"config","media":{"audio":false}})"));
    QCOMPARE(page.kinds(), QStringLiteral("join sdp restart"));
    QCOMPARE(page.until(QStringLiteral("window.__t.gum.length"), QStringLiteral("3")), QStringLiteral("3"));
    QCOMPARE(page.eval(QStringLiteral("JSON.parse(window.__t.gum[2]).audio")), QStringLiteral("false"));

    // The microphone button reports its state; "ended" stops for good.
    page.click("micButton");
    QCOMPARE(page.lastOf("status").value("mic").toBool(), false);
    page.receive(QStringLiteral(R"({"t":"ended"})"));
    QCOMPARE(page.textOf("noticeTitle"), quoted(QStringLiteral("The input was closed")));
    // Longer than the ordinary retry waits; the count stays at the one socket of the whole call.
    page.advance(60000);
    QCOMPARE(page.sockets(), QStringLiteral("1"));
}

int main(int argc, char** argv)
{
    // Comes ahead of QApplication because Qt WebEngine has start-up settings that take effect only
    // if made before the application object exists.
    platform::prepareWebHosts();
    QApplication app(argc, argv);
    // Declared after app and therefore destroyed before it, so anything the test still holds goes
    // while the application exists.
    RemotePageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_remotepage.moc"
