// The call guest server's work on one core, the return-video hub's on one
// and on two, the call page's pictures both ways:
//   makeSelfSignedCertificate: <ms> ms   the median of 5 makings of the
//                                        server's key and certificate
//   relay onText guest msg: <us> us      the median of 5 runs of the mean
//                                        time to handle one relay "msg" for
//                                        a known guest, 32 guests known
//   return audio write 480 frames: <t> ns
//                                        the median of 5 runs of the mean
//                                        time of one write of a 480-frame
//                                        block into the return-audio ring
//   return hub 1920x1080 -> 1280x720: <ms> ms per job, <ms> ms on the GUI thread, <ms> ms CPU
//                                        on one core, the median of 51 jobs:
//                                        from the frame's hand-over to its
//                                        planes written in the slot, the
//                                        frame's hand-over on the GUI thread
//                                        (no pixel copy), and the program's
//                                        CPU time for one frame
//   swscale 1920x1080 RGBA -> 1280x720 I420: bilinear <ms> ms, fast bilinear <ms> ms
//                                        the same conversion by swscale on
//                                        the same core (median of 51 each)
//   return hub 2 feeds x 2 sessions at 59.94: <n> jobs/s, <n> dropped
//                                        programme frames at 59.94 a second
//                                        for 5 s to two feeds (1280x720 and
//                                        640x360) of two sessions each
//   guest server 300 stalled readers: +<MB> MB
//                                        the program's resident memory
//                                        while 300 clients on loopback ask
//                                        the guest server for its largest
//                                        built-in file (the Regular font)
//                                        and read nothing, over what it was
//                                        before they came; the next line
//                                        gives it once they have closed and
//                                        the time a page took meanwhile
//   plain pages 1280x720 30 fps, <kind>: receive buffer <ms> ms a frame at the start, <ms> after <S> s (target ...);
//   drawn to shown <ms> ms (<n> pictures); the sender's pacer <ms> ms a packet (<n> packets a frame), encode <ms> ms a frame
//                                        with --plain-pages S only: two plain
//                                        pages of the web engine in a call on
//                                        loopback (a canvas sent at 30 fps,
//                                        1200 kbit/s at most), the receiving
//                                        one's buffer (getStats) over its
//                                        first 5 s and its last 10 of S, for
//                                        the picture alone, with a sound in
//                                        its stream, with the sound taken as
//                                        a stream of its own, and as the host
//                                        page sends (that, H.264 first and
//                                        the pictures written to a track
//                                        generator); over the
//                                        last 10 s the median time from a
//                                        picture's drawing in the sending
//                                        page to its first presentation in
//                                        the receiving one (its number in
//                                        cells along the bottom), and the
//                                        sending page's pacer and encode
//                                        times (getStats)
//   call page snapshots 1280x720: <fps> fps, <percent> % of one core
//                                        one call session on the web host,
//                                        its host page showing a moving test
//                                        video in place of the guest, for
//                                        20 s (--page-seconds N): the page
//                                        pictures that became the input's
//                                        live frame a second, and the CPU of
//                                        the program with the web engine's
//                                        processes.
//   guest picture to input 1280x720: <ms> ms
//                                        the same session, everything on one
//                                        core: the median of 200 pictures of
//                                        the time from the page's view
//                                        drawing a picture to the picture
//                                        being the input's live frame
//   return picture to page 1280x720: <ms> ms, <ms> ms CPU a picture (<n> of 220 reads through the scheme)
//                                        on one core: the median of 200
//                                        return pictures (4:2:0 planes), 30
//                                        a second, of the time from the
//                                        page's "vf" message being sent to
//                                        the page having read the slot's
//                                        bytes and handed them to its video
//                                        track as a frame, as the host page
//                                        does (a page of the benchmark's own
//                                        on the host's scheme, reading
//                                        through the bridge, which takes the
//                                        host's loopback socket, answering
//                                        "drawn"), and the CPU of the
//                                        process tree a picture
//   return picture to page 1280x720 through the host's scheme: <ms> ms, <ms> ms CPU a picture
//                                        the same pictures read from the
//                                        host's scheme instead
//   return picture in the page 1280x720: read <ms> ms, frame <ms> ms; messages there and back <ms> ms
//                                        the socket's pictures in the page
//                                        (the medians from asking the bridge
//                                        for the slot to having its bytes,
//                                        and of making the frame and handing
//                                        it over) and the median of 100
//                                        messages answered at once
//   return picture, bare loopback WebSocket: <ms> ms, <ms> ms CPU a reply; 16 bytes <ms> ms, <ms> ms CPU
//                                        the engine alone, on the same core:
//                                        a bare page on the host's scheme
//                                        sends a short message to a loopback
//                                        WebSocket server that answers with
//                                        the 1,382,416 bytes of a slot in one
//                                        write, 30 a second; the median of
//                                        200 from the asking to the message,
//                                        and the CPU a reply; the same for
//                                        16 bytes
//   return picture, Qt WebSockets server: <ms> ms, <ms> ms CPU a reply
//                                        the same with Qt WebSockets' server
//   return picture, bare Qt scheme: <ms> ms, headers after <ms> ms, <ms> ms CPU a reply, <n> reads of at most <bytes> bytes
//                                        Qt WebEngine's scheme alone: a
//                                        profile of its own whose handler
//                                        of the host's scheme answers the
//                                        same bytes from memory (a QBuffer)
//                                        to an XMLHttpRequest of a bare page,
//                                        30 a second; the median of 200 from
//                                        the request to its load event (and
//                                        to its headers), the CPU a reply,
//                                        and the engine's reads of the device
//   bare Qt scheme reply 16 bytes: <ms> ms, headers after <ms> ms, <ms> ms CPU a reply
//                                        the same for 16 bytes: the cost of
//                                        a request whatever its size
//   Chromium blob reply 1280x720 I420: <ms> ms, headers after <ms> ms, <ms> ms CPU a reply
//                                        the same bytes from a blob the page
//                                        made once: Chromium's loader alone,
//                                        nothing of Qt's scheme
//   page fresh 1280x720 I420 array: <ms> ms
//                                        the page making an array of that
//                                        size and touching each of its
//                                        pages, as every reply needs at
//                                        least one fresh array
// Run it offscreen (QT_QPA_PLATFORM=offscreen).
// With "--certificate DIR" it also writes one certificate there, as the
// server does ("selfsigned-cert.pem", and "selfsigned-key.pem" owner-only),
// for the common name Studio "A" Mac and the names localhost, 127.0.0.1,
// 192.168.1.20 and a name of three blanks, so the openssl command can read
// them.
#include "bench/benchcore.h"
#include "call/callreturn.h"
#include "call/callserver.h"
#include "call/callsession.h"
#include "call/relayclient.h"
#include "call/returnvideohub.h"
#include "call/tests/testpagehost.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "platform/files.h"
#include "platform/secrets.h"
#include "platform/tls.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/outputframes.h"
#include "platform/web/pagesocket.h"
#include "platform/web/webenginehost.h"
#include "platform/web/webhost.h"
#include "render/renderengine.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineCore/QWebEngineProfile>
#include <QtWebEngineCore/QWebEngineUrlRequestJob>
#include <QtWebEngineCore/QWebEngineUrlSchemeHandler>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtWebSockets/QWebSocket>
#include <QtWebSockets/QWebSocketServer>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <atomic>
#include <functional>
#include <cstdio>
#include <cstring>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}

#include <arpa/inet.h>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace tolv;

// A programme frame with some detail for the scaler.
QImage programmeFrame()
{
    QImage image(1920, 1080, QImage::Format_RGBA8888_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1920, 1080);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    for (int x = 0; x < 1920; x += 37)
        painter.drawLine(x, 0, 1919 - x, 1079);
    return image;
}

// Runs the event loop (sleeping while nothing happens) until done() holds,
// checked every `every` ms, or `ms` passed; whether done() holds.
bool runUntil(const std::function<bool()>& done, int ms, int every = 10)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    check.setInterval(every);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    check.start();
    loop.exec();
    return done();
}

// The engine, the render engine on a CPU compositor and the output frames,
// whose outputs 1 and 2 show the plain programme.
struct Studio {
    Engine engine{std::make_shared<ManualClock>()};
    MediaCache cache{engine, QSize(1920, 1080)};
    CpuCompositor compositor{cache, QSize(1920, 1080)};
    RenderEngine render{engine, cache, compositor, 59.94};
    OutputFrames frames{engine, cache, render};
};

// A session's target with its buffer.
struct Session {
    std::vector<uchar> buffer;
    std::shared_ptr<call::VideoTarget> target = std::make_shared<call::VideoTarget>();

    explicit Session(QSize size)
        : buffer(std::size_t(call::videoBufferSize(size.width(), size.height())))
    {
        call::writeVideoBufferHeader(buffer.data(), size.width(), size.height());
        target->buffer = buffer.data();
        target->slotWidth = size.width();
        target->slotHeight = size.height();
    }
    int sequence()
    {
        QMutexLocker lock(&target->mutex);
        return target->sequence;
    }
};

// The CPU time of every thread of this process so far, in ms.
double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void returnHubJobs(Studio& studio, const QImage& frame)
{
    call::ReturnVideoHub hub(&studio.frames, 30.0); // every frame makes a job
    Session session(QSize(1280, 720));
    hub.subscribe(1, QSize(1280, 720), session.target);
    std::vector<double> job, handOver, cpu;
    for (int i = 0; i < 51; ++i) {
        const double cpuStart = processCpuMs();
        QElapsedTimer timer;
        timer.start();
        studio.frames.onProgramFrame(CpuFrame{frame, quint64(i), 0});
        const qint64 handedOver = timer.nsecsElapsed();
        hub.waitForJobs();
        handOver.push_back(double(handedOver) / 1e6);
        job.push_back(double(timer.nsecsElapsed() - handedOver) / 1e6);
        cpu.push_back(processCpuMs() - cpuStart);
    }
    if (session.sequence() != 51)
        std::fprintf(stderr, "return hub: %d of 51 frames written\n", session.sequence());
    std::printf("return hub 1920x1080 -> 1280x720: %.2f ms per job, %.2f ms on the GUI thread, %.2f ms CPU\n",
                bench::median(job), bench::median(handOver), bench::median(cpu));
}

// The same picture made the same planes by swscale, on the same core: its
// bilinear scaler (the one that reads every source pixel at this ratio) and
// its fast bilinear one, the median of 51 each, to set beside the hub's job.
void swscaleJobs(const QImage& frame)
{
    std::vector<uchar> planes(std::size_t(call::returnPictureBytes(1280, 720)));
    uint8_t* to[3] = {planes.data(), planes.data() + 1280 * 720, planes.data() + 1280 * 720 + 640 * 360};
    const int toStrides[3] = {1280, 640, 640};
    const uint8_t* from[1] = {frame.constBits()};
    const int fromStrides[1] = {int(frame.bytesPerLine())};
    double ms[2] = {0, 0};
    const int flags[2] = {SWS_BILINEAR, SWS_FAST_BILINEAR};
    for (int f = 0; f < 2; ++f) {
        SwsContext* context = sws_getContext(1920, 1080, AV_PIX_FMT_RGBA, 1280, 720, AV_PIX_FMT_YUV420P, flags[f],
                                             nullptr, nullptr, nullptr);
        if (!context)
            return;
        std::vector<double> each;
        for (int i = 0; i < 51; ++i) {
            QElapsedTimer timer;
            timer.start();
            sws_scale(context, from, fromStrides, 0, 1080, to, toStrides);
            each.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        sws_freeContext(context);
        ms[f] = bench::median(each);
    }
    std::printf("swscale 1920x1080 RGBA -> 1280x720 I420: bilinear %.2f ms, fast bilinear %.2f ms\n", ms[0], ms[1]);
}

void returnHubLoad(Studio& studio, const QImage& frame)
{
    const double rate = 59.94;
    const int seconds = 5;
    call::ReturnVideoHub hub(&studio.frames, rate);
    Session a1(QSize(1280, 720)), a2(QSize(1280, 720)), b1(QSize(640, 360)), b2(QSize(640, 360));
    hub.subscribe(1, QSize(1280, 720), a1.target);
    hub.subscribe(1, QSize(1280, 720), a2.target);
    hub.subscribe(2, QSize(640, 360), b1.target);
    hub.subscribe(2, QSize(640, 360), b2.target);
    const int frames = int(rate * seconds);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < frames; ++i) {
        const qint64 due = qint64(double(i) * 1e9 / rate);
        const qint64 wait = due - clock.nsecsElapsed();
        if (wait > 0)
            QThread::usleep(quint64(wait / 1000));
        studio.frames.onProgramFrame(CpuFrame{frame, quint64(i), due});
    }
    hub.waitForJobs();
    const double elapsed = double(clock.nsecsElapsed()) / 1e9;
    // Every second frame is a candidate of each feed; a feed's job writes
    // both of its sessions.
    const int candidates = 2 * ((frames + hub.divider() - 1) / hub.divider());
    const int jobs = a1.sequence() + b1.sequence();
    if (a1.sequence() != a2.sequence() || b1.sequence() != b2.sequence())
        std::fprintf(stderr, "return hub: the sessions of a feed got different frames\n");
    std::printf("return hub 2 feeds x 2 sessions at 59.94: %.1f jobs/s, %d dropped\n", jobs / elapsed,
                candidates - jobs);
}

// Plays a moving test video in the host page's "remote" element, where the
// guest's video plays: a canvas drawn 30 times a second, as a camera sends
// its pictures, whose frames go into a video track as a remote track's
// decoded frames do (a track generator; a captured canvas stream where the
// engine has none).
const char* const kMovingVideo = R"((function () {
  var c = document.createElement('canvas');
  c.width = 1280; c.height = 720;
  var g = c.getContext('2d'), t0 = performance.now(), last = -1, writer = null;
  var v = document.getElementById('remote');
  if (typeof MediaStreamTrackGenerator === 'function') {
    var track = new MediaStreamTrackGenerator({ kind: 'video' });
    writer = track.writable.getWriter();
    v.srcObject = new MediaStream([track]);
  } else {
    v.srcObject = c.captureStream(30);
  }
  function draw() {
    requestAnimationFrame(draw);
    var t = (performance.now() - t0) / 1000;
    var n = Math.floor(t * 30);
    if (n === last) return;
    last = n;
    g.fillStyle = 'hsl(' + Math.floor(t * 60) % 360 + ',60%,35%)';
    g.fillRect(0, 0, 1280, 720);
    g.fillStyle = '#fff';
    g.fillRect(Math.floor(t * 400) % 1120, 260 + 120 * Math.sin(t * 3), 160, 160);
    g.font = '64px sans-serif';
    g.fillText(t.toFixed(2), 40, 100);
    if (writer && writer.desiredSize > 0)
      writer.write(new VideoFrame(c, { timestamp: Math.round(performance.now() * 1000) }));
  }
  draw();
  v.play();
  document.body.classList.add('live');
  return true;
})())";

bool guestPictureToInput(test::TestPageHost* host);

// One session's page for `seconds` after 5 s of settling: pictures that
// became live frames a second and the CPU of the whole process tree.
bool callPageSnapshots(Studio& studio, int seconds)
{
    // The session's own host page (call/pages/host.html), as the program runs it.
    const QHash<QString, test::TestPageHost::Page> pages;
    call::SessionContext context;
    context.engine = &studio.engine;
    context.cache = &studio.cache;
    context.makeWebHost = test::TestPageHost::factory(pages);
    InputItem input;
    input.key = QUuid::createUuid();
    input.type = InputType::VideoCall;
    input.title = call::connectBrand();
    call::CallSession session(input, context);
    auto* host = static_cast<test::TestPageHost*>(session.webHost());
    if (!host) {
        std::fprintf(stderr, "call page: %s\n", qPrintable(platform::webHostStatus()));
        return false;
    }
    if (!runUntil([&session] { return session.pageReady(); }, 30000)) {
        std::fprintf(stderr, "call page: no \"ready\" (%s)\n", qPrintable(session.runtime().statusText));
        return false;
    }
    bool playing = false;
    QObject::connect(host, &platform::WebHost::scriptResult, host,
                     [&playing](int, const QString& result, bool ok) { playing = ok && result == QLatin1String("true"); });
    host->runScript(QString::fromLatin1(kMovingVideo), 1);

    QEventLoop loop;
    double cpuStart = 0;
    qint64 picturesStart = 0;
    QElapsedTimer measured;
    QTimer::singleShot(5000, &loop, [&] {
        cpuStart = bench::treeCpuSeconds();
        picturesStart = host->pictures();
        measured.start();
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    });
    loop.exec();
    const double wall = double(measured.nsecsElapsed()) / 1e9;
    const double cpu = bench::treeCpuSeconds() - cpuStart;
    if (!playing)
        std::fprintf(stderr, "call page: the test video did not start\n");
    std::printf("call page snapshots 1280x720: %.1f fps, %.0f %% of one core\n",
                double(host->pictures() - picturesStart) / wall, 100.0 * cpu / wall);
    return playing && guestPictureToInput(host);
}

// The session's page from above, moved with the web engine's processes to
// one core: the delays of 200 pictures from the view's drawing to the
// input's live frame, once it settled.
bool guestPictureToInput(test::TestPageHost* host)
{
    const auto* web = qobject_cast<const platform::web::WebEngineHost*>(host->inner());
    if (!web) {
        std::fprintf(stderr, "guest picture: the page is not on the Qt WebEngine host\n");
        return false;
    }
    bench::pinTreeToCores(1);
    runUntil([] { return false; }, 3000, 1000);
    const qint64 start = host->pictures();
    runUntil([&] { return host->pictures() - start >= 200; }, 60000, 100);
    const QList<double> delays = web->deliveryDelaysMs();
    if (host->pictures() - start < 200 || delays.size() < 200) {
        std::fprintf(stderr, "guest picture: %lld pictures in 60 s\n", qlonglong(host->pictures() - start));
        return false;
    }
    std::printf("guest picture to input 1280x720: %.2f ms\n",
                bench::median(std::vector<double>(delays.cend() - 200, delays.cend())));
    return true;
}

// The host page's return-picture path in a page of the benchmark's own on
// the host's scheme: a "vf" reads the slot (through the bridge, which takes
// the host's loopback socket; with "scheme" in the message straight from the
// host's scheme, as the bridge does without the socket), checks its sequence
// number and hands the planes to a track generator as a frame (as the peer
// connection's encoder takes them), then answers "drawn <seq>". It keeps the
// time of each read (from asking for the slot to having its bytes) and of
// each frame's making and hand-over, and counts the reads that went through
// the scheme; a "ping" is answered at once.
const char* const kReturnPage = R"(<!doctype html><html><body><script>
var bridge = window.__zevoWebView, buffer = null, desc = null, reads = [], frames = [];
function planes(w, h) { return w * h + 2 * Math.ceil(w / 2) * Math.ceil(h / 2); }
function schemeReads() {
  return performance.getEntriesByType('resource').filter(function (r) { return r.name.indexOf('/__zevo/buffer/') > 0; }).length;
}
function fromScheme(id, at, n) {
  return new Promise(function (resolve, reject) {
    var r = new XMLHttpRequest();
    r.open('GET', location.origin + '/__zevo/buffer/' + id + '?o=' + at + '&n=' + n);
    r.responseType = 'arraybuffer';
    r.onload = function () { if (r.status === 200) resolve(r.response); else reject(new Error('buffer ' + r.status)); };
    r.onerror = function () { reject(new Error('buffer 404')); };
    r.send();
  });
}
var generator = new MediaStreamTrackGenerator({ kind: 'video' }), writer = generator.writable.getWriter();
bridge.addEventListener('sharedbufferreceived', function (e) { buffer = e.getBuffer(); desc = e.additionalData; });
bridge.addEventListener('message', function (e) {
  var m = JSON.parse(e.data);
  if (m.t === 'ping') { bridge.postMessage('pong ' + m.seq); return; }
  var at = 64 + m.s * (16 + planes(desc.w, desc.h)), n = 16 + planes(m.w, m.h), asked = performance.now();
  (m.scheme ? fromScheme(m.id, at, n) : bridge.readSharedBuffer(buffer, at, n)).then(function (bytes) {
    var read = performance.now();
    reads.push(read - asked);
    if (new DataView(bytes).getUint32(0, true) !== m.seq >>> 0) { bridge.postMessage('skipped ' + m.seq); return; }
    var cw = Math.ceil(m.w / 2);
    var frame = new VideoFrame(new Uint8Array(bytes, 16, n - 16), { format: 'I420', codedWidth: m.w, codedHeight: m.h,
      layout: [{ offset: 0, stride: m.w }, { offset: m.w * m.h, stride: cw }, { offset: m.w * m.h + cw * Math.ceil(m.h / 2), stride: cw }],
      timestamp: Math.round(performance.now() * 1000) });
    if (writer.desiredSize > 0) writer.write(frame); else frame.close();
    frames.push(performance.now() - read);
    bridge.postMessage('drawn ' + m.seq);
  }, function (e) { bridge.postMessage('failed ' + e.message); });
});
bridge.postMessage('ready');
</script></body></html>)";

// The median of the last n numbers of a JSON array's text (0 when it has
// fewer).
double medianOfLast(const QJsonArray& values, int n)
{
    if (values.size() < n || n < 1)
        return 0;
    std::vector<double> last;
    for (qsizetype i = values.size() - n; i < values.size(); ++i)
        last.push_back(values.at(i).toDouble());
    return bench::median(last);
}

// The page above on a web host of its own, ready, with a return-video
// buffer of 1280 x 720.
struct ReturnPage {
    std::unique_ptr<platform::WebHost> host{platform::createWebHost(nullptr)};
    QStringList answers;
    QString awaited;
    QEventLoop* waiting = nullptr;
    call::VideoTarget target;
    uchar* memory = nullptr;

    bool start()
    {
        if (!host) {
            std::fprintf(stderr, "return picture: %s\n", qPrintable(platform::webHostStatus()));
            return false;
        }
        host->setLocalContent(QStringLiteral("bench.example"), [](const QString& path, QString* mime) {
            if (path != QLatin1String("/return.html"))
                return QByteArray();
            *mime = QStringLiteral("text/html; charset=utf-8");
            return QByteArray(kReturnPage);
        });
        QObject::connect(host.get(), &platform::WebHost::messageReceived, host.get(), [this](const QString& text) {
            answers.append(text);
            if (waiting && text == awaited)
                waiting->quit();
        });
        host->start(QSize(320, 180), QStringLiteral("https://bench.example/return.html"), QString());
        if (!waitFor(QStringLiteral("ready"), 30000)) {
            std::fprintf(stderr, "return picture: the page did not start\n");
            return false;
        }
        memory = static_cast<uchar*>(host->createSharedBuffer(
            call::videoBufferSize(1280, 720), QStringLiteral(R"({"kind":"video","w":1280,"h":720,"slots":3,"format":"I420"})"),
            false));
        if (!memory)
            return false;
        call::writeVideoBufferHeader(memory, 1280, 720);
        target.buffer = memory;
        target.slotWidth = 1280;
        target.slotHeight = 720;
        // The socket opens once the page's channel is up.
        runUntil([] { return false; }, 1000, 1000);
        return true;
    }

    // Sleeps in the event loop until the page posts the text (or ms pass).
    bool waitFor(const QString& text, int ms)
    {
        if (answers.contains(text))
            return true;
        QEventLoop loop;
        awaited = text;
        waiting = &loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        waiting = nullptr;
        return answers.contains(text);
    }

    QJsonObject eval(const QString& script)
    {
        QJsonObject value;
        bool answered = false;
        const auto connection = QObject::connect(host.get(), &platform::WebHost::scriptResult, host.get(),
                                                 [&](int, const QString& result, bool ok) {
                                                     value = ok ? QJsonDocument::fromJson(result.toUtf8()).object()
                                                                : QJsonObject();
                                                     answered = true;
                                                 });
        host->runScript(script, 1);
        runUntil([&answered] { return answered; }, 10000);
        QObject::disconnect(connection);
        return value;
    }

    // 220 return pictures, 30 a second, each written as the hub writes it and
    // announced; the first 20 warm up. The median from the announcement to
    // "drawn", and the CPU of the process tree a picture.
    bool pictures(bool scheme, double* ms, double* cpuMs)
    {
        const call::ReturnPicture picture = call::makeReturnPicture(programmeFrame(), QSize(1280, 720), false);
        std::vector<double> delays;
        bench::TreeTicks cpuStart;
        QElapsedTimer paced;
        paced.start();
        for (int i = 0; i < 220; ++i) {
            const qint64 due = qint64(i) * 33;
            if (paced.elapsed() < due)
                runUntil([] { return false; }, int(due - paced.elapsed()), 1000);
            int slot = 0;
            {
                QMutexLocker lock(&target.mutex);
                slot = target.nextSlot;
            }
            call::ReturnVideoHub::writeFrame(picture, target);
            const int seq = target.sequence;
            QJsonObject message{{"t", "vf"}, {"s", slot}, {"seq", seq}, {"w", 1280}, {"h", 720}};
            if (scheme)
                message.insert(QStringLiteral("scheme"), true), message.insert(QStringLiteral("id"), 1);
            QElapsedTimer timer;
            timer.start();
            host->postMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
            if (!waitFor(QStringLiteral("drawn %1").arg(seq), 10000)) {
                std::fprintf(stderr, "return picture: no \"drawn %d\" (%s)\n", seq,
                             qPrintable(answers.join(QStringLiteral(", ")).right(200)));
                return false;
            }
            if (i >= 20) // the first ones warm the page up
                delays.push_back(double(timer.nsecsElapsed()) / 1e6);
            else if (i == 19)
                cpuStart = bench::treeTicks();
        }
        *cpuMs = bench::treeCpuSecondsSince(cpuStart) * 1000 / 200;
        *ms = bench::median(delays);
        return true;
    }
};

bool returnPictureToPage()
{
    ReturnPage page;
    if (!page.start())
        return false;
    double ms = 0, cpu = 0, schemeMs = 0, schemeCpu = 0;
    if (!page.pictures(false, &ms, &cpu))
        return false;
    const int viaScheme = page.eval(QStringLiteral("({n: schemeReads()})")).value(QLatin1String("n")).toInt();
    const QJsonObject inPage = page.eval(QStringLiteral("({reads: reads, frames: frames})"));
    std::printf("return picture to page 1280x720: %.2f ms, %.2f ms CPU a picture (%d of 220 reads through the scheme)\n",
                ms, cpu, viaScheme);
    if (!page.pictures(true, &schemeMs, &schemeCpu))
        return false;
    std::printf("return picture to page 1280x720 through the host's scheme: %.2f ms, %.2f ms CPU a picture\n", schemeMs,
                schemeCpu);

    // The page's own part of the socket's pictures, and the two messages
    // alone (a "ping" there and its answer back), paced as the pictures.
    std::vector<double> pings;
    for (int i = 0; i < 100; ++i) {
        runUntil([] { return false; }, 33, 1000);
        QElapsedTimer timer;
        timer.start();
        page.host->postMessage(QStringLiteral(R"({"t":"ping","seq":%1})").arg(i));
        if (!page.waitFor(QStringLiteral("pong %1").arg(i), 10000)) {
            std::fprintf(stderr, "return picture: no \"pong %d\"\n", i);
            return false;
        }
        pings.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const QJsonArray reads = inPage.value(QLatin1String("reads")).toArray();
    const QJsonArray frames = inPage.value(QLatin1String("frames")).toArray();
    std::printf("return picture in the page 1280x720: read %.2f ms, frame %.2f ms; messages there and back %.2f ms\n",
                medianOfLast(reads, 200), medianOfLast(frames, 200), bench::median(pings));
    page.host->releaseSharedBuffers();
    return true;
}


// --- Qt's and Chromium's parts alone ------------------------------------------
// The same 1,382,416 bytes (a slot of a 1280 x 720 picture) with nothing of
// the web host's: through Qt WebEngine's scheme, a profile of its own whose
// handler for the host's scheme answers from memory; or over a loopback
// WebSocket whose server writes each message in one write, or Qt WebSockets'
// server. Pages ask 30 times a second, as the host page reads the return
// pictures, on the same core.

constexpr qint64 kPictureBytes = 16 + 1280 * 720 * 3 / 2;

// A WebSocket server on loopback as bare as one can be: the handshake of the
// first connection, then for each message from the page one binary message
// of `size` bytes, head and payload in one write (a socket without Qt's
// write buffer, a send buffer the size of several pictures).
class BareSocketServer final : public QTcpServer {
public:
    explicit BareSocketServer(qint64 size) : message_(tolv::platform::web::serverFrameHead(2, quint64(size)))
    {
        message_.append(QByteArray(size, '\x40'));
        listen(QHostAddress::LocalHost, 0);
    }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle, QAbstractSocket::ConnectedState, QIODevice::ReadWrite | QIODevice::Unbuffered);
        socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 4 * 1024 * 1024);
        auto shaken = std::make_shared<bool>(false);
        auto head = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, shaken, head] {
            const QByteArray bytes = socket->readAll();
            if (*shaken) {
                // Every request of the page is a short masked frame: count
                // the frames, answer each.
                *head += bytes;
                while (head->size() >= 2 && head->size() >= 6 + (head->at(1) & 0x7f)) {
                    head->remove(0, 6 + (head->at(1) & 0x7f));
                    socket->write(message_);
                }
                return;
            }
            *head += bytes;
            const qsizetype end = head->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            tolv::platform::web::SocketRequest request;
            tolv::platform::web::parseSocketRequest(QByteArrayView(*head).first(end), &request);
            head->remove(0, end + 4);
            socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                          "Sec-WebSocket-Accept: " + tolv::platform::web::socketAccept(request.key) + "\r\n\r\n");
            *shaken = true;
        });
    }

private:
    QByteArray message_;
};

// Qt WebSockets' server answering each message of the page with the bytes.
class QtSocketServer final : public QWebSocketServer {
public:
    explicit QtSocketServer(qint64 size)
        : QWebSocketServer(QStringLiteral("bench"), QWebSocketServer::NonSecureMode), bytes_(size, '\x40')
    {
        listen(QHostAddress::LocalHost, 0);
        QObject::connect(this, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket* socket = nextPendingConnection()) {
                QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                                 [this, socket](const QString&) { socket->sendBinaryMessage(bytes_); });
            }
        });
    }

private:
    QByteArray bytes_;
};

// The bare page as "/bare.html"; for "/picture?size=<bytes>&p=<i>&of=<n>"
// the i-th of n equal ranges of the first `size` bytes of a picture made
// once, each through a QBuffer over those bytes that counts the engine's
// reads of it (on the engine's I/O thread) and the largest one.
class BareScheme final : public QWebEngineUrlSchemeHandler {
public:
    QByteArray page;
    const QByteArray picture = QByteArray(kPictureBytes, '\x40');
    std::atomic<qint64> reads{0};
    std::atomic<qint64> largest{0};

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QUrl url = job->requestUrl();
        if (url.path() == QLatin1String("/bare.html")) {
            auto* device = new QBuffer(job);
            device->setData(page);
            job->reply(QByteArrayLiteral("text/html; charset=utf-8"), device);
            return;
        }
        const QUrlQuery query(url);
        const qint64 size = qBound<qint64>(0, query.queryItemValue(QStringLiteral("size")).toLongLong(), picture.size());
        const int parts = qMax(1, query.queryItemValue(QStringLiteral("of")).toInt());
        const int part = qBound(0, query.queryItemValue(QStringLiteral("p")).toInt(), parts - 1);
        const qint64 from = size * part / parts;
        const qint64 to = size * (part + 1) / parts;
        auto* device = new CountingBuffer(this, job);
        device->setData(from == 0 && to == picture.size() ? picture
                                                          : QByteArray::fromRawData(picture.constData() + from, to - from));
        job->reply(QByteArrayLiteral("application/octet-stream"), device);
    }

private:
    class CountingBuffer final : public QBuffer {
    public:
        CountingBuffer(BareScheme* scheme, QObject* parent) : QBuffer(parent), scheme_(scheme) {}

    protected:
        qint64 readData(char* data, qint64 maxSize) override
        {
            scheme_->reads.fetch_add(1);
            qint64 seen = scheme_->largest.load();
            while (maxSize > seen && !scheme_->largest.compare_exchange_weak(seen, maxSize)) {
            }
            return QBuffer::readData(data, maxSize);
        }

    private:
        BareScheme* scheme_;
    };
};

// What the bare page does 220 times, 30 a second (the first 20 warm up):
// ask for the picture as the host page does (an XMLHttpRequest for an array
// buffer), in `parts` ranges at once; or ask for it from a blob of the
// page's own (Chromium's loader alone, the bytes in the browser process);
// or make a fresh array of its size and touch each of its pages, as a reply
// needs at least one; or send a short message on a loopback WebSocket that
// answers with the bytes. Each time from the asking to the load event or the
// message (and to the headers); the title says "measuring" after the
// warm-up, then "done".
enum class BareAsk { Scheme, Blob, Array, Socket, QtSocket };

const char* const kBarePage = R"(<!doctype html><html><body><script>
var ask = '%ASK%', size = %SIZE%, parts = %PARTS%, runs = 220, n = 0, t0 = performance.now();
var delays = [], headers = [], socket = null, sent = 0;
var blob = ask === 'blob' ? URL.createObjectURL(new Blob([new Uint8Array(size)])) : null;
if (ask === 'socket') {
  socket = new WebSocket('%SOCKET%');
  socket.binaryType = 'arraybuffer';
  socket.onmessage = function (e) {
    if (e.data.byteLength !== size) { document.title = 'failed: ' + e.data.byteLength + ' bytes'; return; }
    if (n >= 20) delays.push(performance.now() - sent);
    next();
  };
  socket.onerror = function () { document.title = 'failed: socket'; };
}
function next() {
  if (++n === runs) { document.title = 'done'; return; }
  if (n === 20) document.title = 'measuring';
  setTimeout(one, Math.max(0, t0 + n * 33 - performance.now()));
}
function one() {
  var start = performance.now(), left = parts, bytes = 0;
  if (socket) {
    if (socket.readyState !== 1) return setTimeout(one, 100);
    sent = start;
    socket.send('next');
    return;
  }
  if (ask === 'array') {
    var a = new Uint8Array(size);
    for (var i = 0; i < size; i += 4096) a[i] = 1;
    if (n >= 20) delays.push(performance.now() - start);
    return next();
  }
  for (var p = 0; p < parts; ++p) {
    var r = new XMLHttpRequest();
    r.open('GET', blob || location.origin + '/picture?size=' + size + '&p=' + p + '&of=' + parts);
    r.responseType = 'arraybuffer';
    r.onreadystatechange = function () {
      if (this.readyState === 2 && left === parts && n >= 20) headers.push(performance.now() - start);
    };
    r.onload = function () {
      bytes += this.response.byteLength;
      if (--left) return;
      if (bytes !== size) { document.title = 'failed: ' + bytes + ' bytes'; return; }
      if (n >= 20) delays.push(performance.now() - start);
      next();
    };
    r.onerror = function () { document.title = 'failed'; };
    r.send();
  }
}
one();
</script></body></html>)";

struct BareFigures {
    double ms = 0;        // the median time to the load event
    double headersMs = 0; // the median time to the headers
    double cpuMs = 0;     // the CPU of the process tree a reply
    double reads = 0;     // the engine's reads of a reply's device
    qint64 largestRead = 0;
};

// The bare page's figures in a view of its own, drawn as the web host's
// views are; false when the page did not get its bytes.
bool bareReplies(BareAsk ask, qint64 size, int parts, BareFigures* figures)
{
    std::unique_ptr<BareSocketServer> bare;
    std::unique_ptr<QtSocketServer> qt;
    quint16 port = 0;
    if (ask == BareAsk::Socket) {
        bare = std::make_unique<BareSocketServer>(size);
        port = bare->serverPort();
    } else if (ask == BareAsk::QtSocket) {
        qt = std::make_unique<QtSocketServer>(size);
        port = qt->serverPort();
    }
    const bool socket = ask == BareAsk::Socket || ask == BareAsk::QtSocket;
    BareScheme scheme;
    scheme.page = QByteArray(kBarePage)
                      .replace("%ASK%", socket ? "socket" : ask == BareAsk::Scheme ? "scheme" : ask == BareAsk::Blob ? "blob" : "array")
                      .replace("%SIZE%", QByteArray::number(size))
                      .replace("%PARTS%", QByteArray::number(parts))
                      .replace("%SOCKET%", "ws://127.0.0.1:" + QByteArray::number(port) + "/bare");
    QWebEngineProfile profile;
    profile.installUrlSchemeHandler("zevo-host", &scheme);
    auto* page = new QWebEnginePage(&profile);
    QWebEngineView view;
    view.setPage(page);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(320, 180);
    view.show();
    QString title;
    bench::TreeTicks cpuStart;
    double cpu = 0;
    qint64 readsStart = 0;
    QObject::connect(page, &QWebEnginePage::titleChanged, page, [&](const QString& text) {
        title = text;
        if (text == QLatin1String("measuring")) {
            cpuStart = bench::treeTicks();
            readsStart = scheme.reads.load();
        } else if (text == QLatin1String("done")) {
            cpu = bench::treeCpuSecondsSince(cpuStart);
        }
    });
    page->load(QUrl(QStringLiteral("zevo-host://bench.example/bare.html")));
    runUntil([&title] { return title == QLatin1String("done") || title.startsWith(QLatin1String("failed")); }, 60000, 50);
    bool ok = title == QLatin1String("done");
    if (ok) {
        QJsonObject times;
        bool answered = false;
        page->runJavaScript(QStringLiteral("JSON.stringify({delays: delays, headers: headers})"), [&](const QVariant& value) {
            times = QJsonDocument::fromJson(value.toString().toUtf8()).object();
            answered = true;
        });
        runUntil([&answered] { return answered; }, 10000);
        figures->ms = medianOfLast(times.value(QLatin1String("delays")).toArray(), 200);
        figures->headersMs = medianOfLast(times.value(QLatin1String("headers")).toArray(), 200);
        figures->cpuMs = cpu * 1000 / 200;
        figures->reads = double(scheme.reads.load() - readsStart) / 200;
        figures->largestRead = scheme.largest.load();
        ok = figures->ms > 0;
    }
    if (!ok)
        std::fprintf(stderr, "bare replies: %s\n", qPrintable(title.isEmpty() ? QStringLiteral("no answer") : title));
    view.setPage(nullptr);
    delete page;
    return ok;
}

// Qt's part of a return picture and Chromium's, each alone, to set beside
// "return picture to page".
bool bareReplies()
{
    BareFigures socket, qtSocket, small16, whole, small, blob, array;
    if (!bareReplies(BareAsk::Socket, kPictureBytes, 1, &socket) || !bareReplies(BareAsk::Socket, 16, 1, &small16)
        || !bareReplies(BareAsk::QtSocket, kPictureBytes, 1, &qtSocket)
        || !bareReplies(BareAsk::Scheme, kPictureBytes, 1, &whole) || !bareReplies(BareAsk::Scheme, 16, 1, &small)
        || !bareReplies(BareAsk::Blob, kPictureBytes, 1, &blob) || !bareReplies(BareAsk::Array, kPictureBytes, 1, &array))
        return false;
    std::printf("return picture, bare loopback WebSocket: %.2f ms, %.2f ms CPU a reply; 16 bytes %.2f ms, %.2f ms CPU\n",
                socket.ms, socket.cpuMs, small16.ms, small16.cpuMs);
    std::printf("return picture, Qt WebSockets server: %.2f ms, %.2f ms CPU a reply\n", qtSocket.ms, qtSocket.cpuMs);
    std::printf("return picture, bare Qt scheme: %.2f ms, headers after %.2f ms, %.2f ms CPU a reply, "
                "%.1f reads of at most %lld bytes\n",
                whole.ms, whole.headersMs, whole.cpuMs, whole.reads, qlonglong(whole.largestRead));
    std::printf("bare Qt scheme reply 16 bytes: %.2f ms, headers after %.2f ms, %.2f ms CPU a reply\n", small.ms,
                small.headersMs, small.cpuMs);
    std::printf("Chromium blob reply 1280x720 I420: %.2f ms, headers after %.2f ms, %.2f ms CPU a reply\n", blob.ms,
                blob.headersMs, blob.cpuMs);
    std::printf("page fresh 1280x720 I420 array: %.2f ms\n", array.ms);
    return true;
}

} // namespace

// One relay "msg" for a known guest: parsed, dispatched and handed to a
// listener, as the call service listens.
void relayGuestMessages()
{
    tolv::call::RelayClient client;
    client.setRooms({{QStringLiteral("room1"), QStringLiteral("pass1")}});
    for (int id = 1; id <= 32; ++id)
        client.onText(QStringLiteral(R"({"t":"guest","g":%1,"room":"room1","name":"Guest %1","ip":"203.0.113.%1"})").arg(id));
    qint64 handled = 0;
    QObject::connect(&client, &tolv::call::RelayClient::guestMessage, [&handled](int, const QJsonObject& m) {
        handled += m.size();
    });
    const QString message = QStringLiteral(
        R"({"t":"msg","g":17,"m":{"t":"ice","candidate":{"candidate":"candidate:1 1 udp 2122260223 192.168.1.20 54321 typ host","sdpMid":"0","sdpMLineIndex":0}}})");
    constexpr int kMessages = 20000;
    std::vector<double> us;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kMessages; ++i)
            client.onText(message);
        us.push_back(double(timer.nsecsElapsed()) / 1e3 / kMessages);
    }
    if (handled != qint64(5) * kMessages * 2)
        std::fprintf(stderr, "relay: %lld message members handed on, not %d\n", handled, 5 * kMessages * 2);
    std::printf("relay onText guest msg: %.2f us\n", bench::median(us));
}

// One 480-frame block of the mix-minus tap into a call's return-audio ring
// (384,064 bytes), as the audio thread writes it.

// A client socket on loopback with a small receive buffer, its request sent.
int stalledReader(quint16 port, const QByteArray& request)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int small = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0
        || ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size()) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    return fd;
}

void guestServerStalledReaders()
{
    const QString fontPath = QStringLiteral("/fonts/otf/NotoSansKR-Regular.otf");
    if (call::CallServer::page(fontPath).isEmpty()) {
        std::fprintf(stderr, "guest server: the Regular face is not built in\n");
        return;
    }
    call::CallServer server;
    call::ServerConfig config;
    config.lanEnabled = false;
    config.https = false;
    config.port = 0;
    QString error;
    if (!server.start(config, &error)) {
        std::fprintf(stderr, "guest server: %s\n", qPrintable(error));
        return;
    }
    const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n";
    runUntil([] { return false; }, 500, 500);
    const double before = bench::residentMb();
    std::vector<int> readers;
    for (int i = 0; i < 300; ++i) {
        const int fd = stalledReader(server.port(), "GET " + fontPath.toLatin1() + " HTTP/1.1\r\n" + host + "\r\n");
        if (fd >= 0)
            readers.push_back(fd);
        QCoreApplication::processEvents();
    }
    runUntil([] { return false; }, 3000, 1000);
    const double held = bench::residentMb();

    // A page meanwhile, from a client that reads.
    QElapsedTimer page;
    page.start();
    const int client = stalledReader(server.port(), "GET / HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n");
    QByteArray answer;
    runUntil(
        [&] {
            char buffer[65536];
            const ssize_t n = client >= 0 ? ::recv(client, buffer, sizeof buffer, 0) : -1;
            if (n > 0)
                answer.append(buffer, n);
            return client < 0 || answer.contains("</html>");
        },
        5000, 1);
    const double pageMs = double(page.nsecsElapsed()) / 1e6;
    if (client >= 0)
        ::close(client);

    for (const int fd : readers)
        ::close(fd);
    runUntil([] { return false; }, 5000, 1000);
    const double after = bench::residentMb();
    std::printf("guest server 300 stalled readers: +%.1f MB\n", held - before);
    std::printf("guest server after they closed: %+.1f MB; a page meanwhile: %.1f ms (%s)\n", after - before, pageMs,
                answer.startsWith("HTTP/1.1 200") ? "200" : "no answer");
    if (int(readers.size()) != 300)
        std::fprintf(stderr, "guest server: %zu of 300 readers connected\n", readers.size());
}

void returnAudioWrites()
{
    std::vector<uchar> ring(std::size_t(tolv::call::kReturnAudioBytes), 0);
    tolv::call::writeReturnAudioHeader(ring.data());
    tolv::call::AudioTarget target;
    target.buffer = ring.data();
    std::vector<float> block(2 * 480);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = float(i % 97) / 97.0f;
    constexpr int kWrites = 200000;
    std::vector<double> ns;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kWrites; ++i)
            target.write(block.data(), 480);
        ns.push_back(double(timer.nsecsElapsed()) / kWrites);
    }
    quint32 counter = 0;
    std::memcpy(&counter, ring.data() + 4, 4);
    if (counter != quint32(quint64(5) * kWrites * 480))
        std::fprintf(stderr, "return audio: counter %u after %d writes\n", counter, 5 * kWrites);
    std::printf("return audio write 480 frames: %.0f ns\n", bench::median(ns));
}

// Two plain pages of the web engine in a call on loopback, signalled
// through their web hosts' bridges: one sends a 1280x720 canvas drawn at 30
// fps (each picture's number in 16 cells along the bottom, with when it was
// drawn, and its pacer and encode times, said every second; for "host" as
// the host page sends: H.264 first, each picture written to a track
// generator) (with a tone in the same stream for "sound" and "apart"; with "apart"
// the receiving page takes the sound as a stream of its own, as the host
// page does), capped at 1200 kbit/s (the Default return preset's); the
// other shows it and says every second how long its frames waited in its
// receive buffer (getStats), with the parts of the buffer's target where
// the engine's legacy statistics have them.
const char* const kPlainPage = R"(<!doctype html><html><body style="margin:0;background:#000">
<video id="v" autoplay muted playsinline style="width:100%;height:100%"></video><script>
(function () {
  var bridge = window.__zevoWebView || (window.chrome && window.chrome.webview);
  var q = location.search, send = q.indexOf('send') >= 0, sound = q.indexOf('sound') >= 0, apart = q.indexOf('apart') >= 0;
  var host = q.indexOf('host') >= 0; // as the host page sends: H.264 first, pictures written to a track generator
  var post = function (m) { bridge.postMessage(JSON.stringify(m)); };
  var pc = new RTCPeerConnection({ bundlePolicy: 'max-bundle' });
  pc.onicecandidate = function (e) { if (e.candidate) post({ t: 'ice', c: e.candidate.toJSON() }); };
  var ownSound = function (sdp) {
    var audio = false;
    return sdp.split('\r\n').map(function (l) {
      if (l.indexOf('m=') === 0) audio = l.indexOf('m=audio') === 0;
      return audio ? l.replace(/^(a=msid:|a=ssrc:\d+ msid:)(\S+)/, '$1$2-sound') : l;
    }).join('\r\n');
  };
  bridge.addEventListener('message', async function (ev) {
    var m = JSON.parse(ev.data);
    if (m.t === 'sdp') {
      await pc.setRemoteDescription(apart ? { type: m.d.type, sdp: ownSound(m.d.sdp) } : m.d);
      if (m.d.type === 'offer') {
        await pc.setLocalDescription(await pc.createAnswer());
        post({ t: 'sdp', d: pc.localDescription.toJSON() });
      }
    } else if (m.t === 'ice') {
      pc.addIceCandidate(m.c).catch(function () {});
    }
  });
  if (send) {
    var c = document.createElement('canvas'); c.width = 1280; c.height = 720;
    var g = c.getContext('2d'), n = 0, drawn = [];
    setInterval(function () {
      ++n;
      g.fillStyle = 'hsl(' + (n * 3 % 360) + ',60%,40%)'; g.fillRect(0, 0, 1280, 720);
      for (var i = 0; i < 40; ++i) {
        g.fillStyle = 'rgb(' + ((n * 7 + i * 31) % 255) + ',' + ((i * 53) % 255) + ',' + ((n * 11) % 255) + ')';
        g.fillRect((n * 13 + i * 97) % 1280, (i * 71 + n * 5) % 720, 120, 90);
      }
      g.fillStyle = '#fff'; g.font = '80px sans-serif'; g.fillText(String(n), 40, 120);
      // The picture's number in 16 cells of 80 px along the bottom, and when it was drawn.
      for (var b = 0; b < 16; ++b) { g.fillStyle = (n >> b) & 1 ? '#fff' : '#000'; g.fillRect(b * 80, 640, 80, 80); }
      drawn.push([n & 0xffff, performance.timeOrigin + performance.now()]);
      if (genWriter && genWriter.desiredSize > 0) genWriter.write(new VideoFrame(c, { timestamp: Math.round(performance.now() * 1000) }));
    }, 1000 / 30);
    // Every second: the pictures drawn, and the sender's pacer and encode times a packet and a frame.
    var sentBefore = null;
    setInterval(async function () {
      var r = await pc.getStats(), o = null;
      r.forEach(function (x) { if (x.type === 'outbound-rtp' && x.kind === 'video') o = x; });
      var out = { t: 'drawn', d: drawn };
      drawn = [];
      if (o && sentBefore && o.packetsSent > sentBefore.packetsSent && o.framesEncoded > sentBefore.framesEncoded) {
        out.pacer = 1000 * (o.totalPacketSendDelay - sentBefore.totalPacketSendDelay) / (o.packetsSent - sentBefore.packetsSent);
        out.encode = 1000 * (o.totalEncodeTime - sentBefore.totalEncodeTime) / (o.framesEncoded - sentBefore.framesEncoded);
        out.packets = (o.packetsSent - sentBefore.packetsSent) / (o.framesEncoded - sentBefore.framesEncoded);
      }
      if (o) sentBefore = o;
      post(out);
    }, 1000);
    var gen = host ? new MediaStreamTrackGenerator({ kind: 'video' }) : null;
    var genWriter = gen ? gen.writable.getWriter() : null;
    var stream = gen ? new MediaStream([gen]) : c.captureStream(30);
    if (sound) {
      var ac = new AudioContext(), o = ac.createOscillator(), d = ac.createMediaStreamDestination();
      o.connect(d); o.start(); stream.addTrack(d.stream.getAudioTracks()[0]);
    }
    stream.getTracks().forEach(function (t) { pc.addTrack(t, stream); });
    // H.264 (packetization mode 1, constrained baseline) first, as the call's host pages have it.
    if (host) pc.getTransceivers().forEach(function (t) {
      if (t.sender.track && t.sender.track.kind === 'video') {
        var rank = function (c) { return !/h264/i.test(c.mimeType) ? 2 : /packetization-mode=1/.test(c.sdpFmtpLine || '') && /profile-level-id=42e0/i.test(c.sdpFmtpLine || '') ? 0 : 1; };
        t.setCodecPreferences(RTCRtpReceiver.getCapabilities('video').codecs.slice().sort(function (a, b) { return rank(a) - rank(b); }));
      }
    });
    pc.getSenders().forEach(function (s) {
      if (!s.track || s.track.kind !== 'video') return;
      var p = s.getParameters(); if (!p.encodings || !p.encodings.length) p.encodings = [{}];
      p.encodings[0].maxBitrate = 1200000; p.encodings[0].maxFramerate = 30; s.setParameters(p).catch(function () {});
    });
    pc.createOffer().then(function (o) { return pc.setLocalDescription(o); }).then(function () {
      post({ t: 'sdp', d: pc.localDescription.toJSON() });
    });
  } else {
    pc.ontrack = function (e) {
      var v = document.getElementById('v');
      if (!v.srcObject) v.srcObject = new MediaStream();
      v.srcObject.addTrack(e.track); v.play().catch(function () {});
    };
    // Every picture the video element presents: its number, read from a 320x180 copy, and when.
    var v = document.getElementById('v'), copy = document.createElement('canvas'), shown = [];
    copy.width = 320; copy.height = 180;
    var cg = copy.getContext('2d', { willReadFrequently: true });
    var onPicture = function () {
      try {
        cg.drawImage(v, 0, 0, 320, 180);
        var d = cg.getImageData(0, 170, 320, 1).data, num = 0;
        for (var b = 0; b < 16; ++b) if (d[(b * 20 + 10) * 4 + 1] > 128) num += 1 << b;
        shown.push([num, performance.timeOrigin + performance.now()]);
      } catch (x) {}
      v.requestVideoFrameCallback(onPicture);
    };
    v.requestVideoFrameCallback(onPicture);
    var before = null;
    setInterval(async function () {
      var r = await pc.getStats(), now = null;
      r.forEach(function (x) { if (x.type === 'inbound-rtp' && x.kind === 'video') now = x; });
      if (!now) return;
      var out = { t: 'stats' };
      out.shown = shown;
      shown = [];
      if (before && now.jitterBufferEmittedCount > before.jitterBufferEmittedCount)
        out.buffer = 1000 * (now.jitterBufferDelay - before.jitterBufferDelay) / (now.jitterBufferEmittedCount - before.jitterBufferEmittedCount);
      before = now;
      try {
        await new Promise(function (done) {
          pc.getStats(function (res) {
            res.result().forEach(function (x) {
              if (x.type === 'ssrc' && x.stat('googTargetDelayMs')) {
                ['googTargetDelayMs', 'googJitterBufferMs', 'googMaxDecodeMs', 'googRenderDelayMs', 'googMinPlayoutDelayMs']
                  .forEach(function (k) { out[k] = Number(x.stat(k)); });
              }
            });
            done();
          });
          setTimeout(done, 2000);
        });
      } catch (e) {}
      post(out);
    }, 1000);
  }
  post({ t: 'ready' });
})();
</script></body></html>)";

// One run of the two plain pages, `seconds` after the first frame came:
// the receive buffer a frame over the first 5 s and over the last 10.
bool plainPages(int seconds, const QString& kind)
{
    std::unique_ptr<platform::WebHost> receiver{platform::createWebHost(nullptr)};
    std::unique_ptr<platform::WebHost> sender{platform::createWebHost(nullptr)};
    if (!receiver || !sender) {
        std::fprintf(stderr, "plain pages: %s\n", qPrintable(platform::webHostStatus()));
        return false;
    }
    QList<QJsonObject> stats;
    QList<QJsonObject> sent;          // the sending page's seconds: pacer and encode times
    QHash<int, double> drawnAt;       // when each picture number was drawn (ms of the wall clock)
    bool receiverReady = false;
    bool senderReady = false;
    QStringList toSender; // what the receiver said before the sender was there
    for (platform::WebHost* host : {receiver.get(), sender.get()}) {
        platform::WebHostOptions options;
        options.muted = true;
        host->setOptions(options);
        host->setLocalContent(QStringLiteral("bench.example"), [](const QString& path, QString* mime) {
            if (path != QLatin1String("/plain.html"))
                return QByteArray();
            *mime = QStringLiteral("text/html; charset=utf-8");
            return QByteArray(kPlainPage);
        });
    }
    QObject::connect(receiver.get(), &platform::WebHost::messageReceived, receiver.get(), [&](const QString& text) {
        const QJsonObject m = QJsonDocument::fromJson(text.toUtf8()).object();
        const QString t = m.value(QLatin1String("t")).toString();
        if (t == QLatin1String("ready"))
            receiverReady = true;
        else if (t == QLatin1String("stats"))
            stats.append(m);
        else if (senderReady)
            sender->postMessage(text);
        else
            toSender.append(text);
    });
    QObject::connect(sender.get(), &platform::WebHost::messageReceived, sender.get(), [&](const QString& text) {
        const QJsonObject m = QJsonDocument::fromJson(text.toUtf8()).object();
        if (m.value(QLatin1String("t")).toString() == QLatin1String("drawn")) {
            for (const QJsonValue& picture : m.value(QLatin1String("d")).toArray())
                drawnAt.insert(picture.toArray().at(0).toInt(), picture.toArray().at(1).toDouble());
            if (m.contains(QLatin1String("pacer")))
                sent.append(m);
        } else if (m.value(QLatin1String("t")).toString() == QLatin1String("ready")) {
            senderReady = true;
            for (const QString& queued : std::as_const(toSender))
                sender->postMessage(queued);
            toSender.clear();
        } else {
            receiver->postMessage(text);
        }
    });
    const QString query = kind == QLatin1String("picture") ? QString()
                          : kind == QLatin1String("sound") ? QStringLiteral("&sound")
                          : kind == QLatin1String("apart") ? QStringLiteral("&sound&apart")
                                                           : QStringLiteral("&sound&apart&host");
    receiver->start(QSize(1280, 720), QStringLiteral("https://bench.example/plain.html?recv") + query, QString());
    if (!runUntil([&] { return receiverReady; }, 30000)) {
        std::fprintf(stderr, "plain pages: the receiving page did not start\n");
        return false;
    }
    sender->start(QSize(320, 180), QStringLiteral("https://bench.example/plain.html?send") + query, QString());
    if (!runUntil([&] { return !stats.isEmpty() && stats.last().contains(QLatin1String("buffer")); }, 30000)) {
        std::fprintf(stderr, "plain pages: no picture came\n");
        return false;
    }
    const qsizetype first = stats.size() - 1;
    runUntil([] { return false; }, seconds * 1000, 1000);
    const auto mean = [&stats](qsizetype from, qsizetype to) {
        double sum = 0;
        int n = 0;
        for (qsizetype i = std::max<qsizetype>(0, from); i < std::min(to, stats.size()); ++i) {
            if (stats.at(i).contains(QLatin1String("buffer"))) {
                sum += stats.at(i).value(QLatin1String("buffer")).toDouble();
                ++n;
            }
        }
        return n ? sum / n : -1.0;
    };
    const QJsonObject last = stats.last();
    const auto part = [&last](const char* name) { return last.value(QLatin1String(name)).toInt(-1); };
    // Page to page over the last 10 s: each picture's first presentation in
    // the receiving page after its drawing in the sending one.
    std::vector<double> toShown;
    QSet<int> seen;
    for (qsizetype i = std::max<qsizetype>(0, stats.size() - 10); i < stats.size(); ++i) {
        for (const QJsonValue& picture : stats.at(i).value(QLatin1String("shown")).toArray()) {
            const int number = picture.toArray().at(0).toInt();
            const auto drawn = drawnAt.constFind(number);
            if (drawn != drawnAt.constEnd() && !seen.contains(number)) {
                seen.insert(number);
                toShown.push_back(picture.toArray().at(1).toDouble() - *drawn);
            }
        }
    }
    std::vector<double> pacer, encode, packets;
    for (qsizetype i = std::max<qsizetype>(0, sent.size() - 10); i < sent.size(); ++i) {
        pacer.push_back(sent.at(i).value(QLatin1String("pacer")).toDouble());
        encode.push_back(sent.at(i).value(QLatin1String("encode")).toDouble());
        packets.push_back(sent.at(i).value(QLatin1String("packets")).toDouble());
    }
    const auto medianOr = [](const std::vector<double>& values) { return values.empty() ? -1.0 : bench::median(values); };
    std::printf("plain pages 1280x720 30 fps, %s: receive buffer %.1f ms a frame at the start, %.1f after %d s "
                "(target %d ms: jitter %d, decode %d, render %d, minimum playout %d); drawn to shown %.1f ms "
                "(%zu pictures); the sender's pacer %.1f ms a packet (%.1f packets a frame), encode %.1f ms a frame\n",
                kind == QLatin1String("picture") ? "picture only"
                : kind == QLatin1String("sound") ? "picture and sound in one stream"
                : kind == QLatin1String("apart") ? "picture and sound, the sound a stream of its own"
                                                 : "as the host page sends: the sound apart, H.264 first, a track generator",
                mean(first, first + 5), mean(stats.size() - 10, stats.size()), seconds, part("googTargetDelayMs"),
                part("googJitterBufferMs"), part("googMaxDecodeMs"), part("googRenderDelayMs"),
                part("googMinPlayoutDelayMs"), medianOr(toShown), toShown.size(), medianOr(pacer), medianOr(packets),
                medianOr(encode));
    std::fflush(stdout);
    return true;
}

int main(int argc, char** argv)
{
    tolv::platform::prepareWebHosts();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString dir;
    int pageSeconds = 20;
    int plainSeconds = 0;
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--certificate") && i + 1 < args.size()) {
            dir = args.at(++i);
        } else if (args.at(i) == QLatin1String("--page-seconds") && i + 1 < args.size()) {
            pageSeconds = qMax(1, args.at(++i).toInt());
        } else if (args.at(i) == QLatin1String("--plain-pages") && i + 1 < args.size()) {
            plainSeconds = qMax(10, args.at(++i).toInt());
        } else {
            std::fprintf(stderr, "usage: bench_call [--certificate DIR] [--page-seconds N] [--plain-pages S]\n");
            return 2;
        }
    }
    if (plainSeconds > 0) {
        // Only the two plain pages, on the cores the benchmark was given.
        bool ok = true;
        for (const QString& kind :
             {QStringLiteral("picture"), QStringLiteral("sound"), QStringLiteral("apart"), QStringLiteral("host")})
            ok = plainPages(plainSeconds, kind) && ok;
        return ok ? 0 : 1;
    }
    tolv::bench::pinToOneCore();

    const QString commonName = QStringLiteral("Studio \"A\" Mac");
    const QStringList names{QStringLiteral("localhost"), QStringLiteral("127.0.0.1"), QStringLiteral("192.168.1.20"),
                            QStringLiteral("   ")};
    std::vector<double> ms;
    QByteArray cert, key;
    for (int i = 0; i < 5; ++i) {
        QString error;
        QElapsedTimer timer;
        timer.start();
        if (!tolv::platform::makeSelfSignedCertificate(commonName, names, cert, key, &error)) {
            std::fprintf(stderr, "makeSelfSignedCertificate: %s\n", qPrintable(error));
            return 1;
        }
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("makeSelfSignedCertificate: %.1f ms\n", bench::median(ms));
    relayGuestMessages();
    returnAudioWrites();
    guestServerStalledReaders();

    if (!dir.isEmpty()) {
        QString error;
        if (!QDir().mkpath(dir)
            || !tolv::platform::files::writeAtomic(QDir(dir).filePath(QStringLiteral("selfsigned-cert.pem")), cert, &error)
            || !tolv::platform::secrets::writePrivateFile(QDir(dir).filePath(QStringLiteral("selfsigned-key.pem")),
                                                          key, &error)) {
            std::fprintf(stderr, "could not write the certificate to %s: %s\n", qPrintable(dir), qPrintable(error));
            return 1;
        }
    }

    // The hub's jobs on one core, every thread of the program with them (the
    // conversion spreads its rows over the global pool); the load on two.
    bench::pinTreeToCores(1);
    Studio studio;
    const QImage frame = programmeFrame();
    returnHubJobs(studio, frame);
    swscaleJobs(frame);
    bench::pinTreeToCores(2);
    returnHubLoad(studio, frame);
    // The web engine's processes start from here on, on the same two cores;
    // the transfers then run with all of them on one.
    const bool page = callPageSnapshots(studio, pageSeconds);
    bench::pinTreeToCores(1);
    const bool returned = returnPictureToPage();
    return bareReplies() && returned && page ? 0 : 1;
}
