// bench_livepen: the live pen's hot paths on one core, each the median of
// five runs. Prints
//   livepen eraseAlong 2000x100: <us> us per move
//   livepen serialise 200000 points: <ms> ms
//   livepen deserialise 200000 points: <ms> ms
//   livepen samples 20000 points: <ms> ms
//   canvas update 1080p pen +10 points, 2000 baked, 50 fading: median <ms> ms, p99 <ms> ms
//   canvas update 1080p pen +10 points, 0 baked, 50 fading: median <ms> ms, p99 <ms> ms
//   canvas update 2160p pen +10 points, 2000 baked, 50 fading: median <ms> ms, p99 <ms> ms
//   canvas update idle: <us> us
//   frame step 16 hostile strokes growing: median <us> us, max <us> us, <n> pictures handed on
//   paintDocument 2000 strokes x 200 points at 1280x720: <ms> ms
//   livepen addLivePenToScene 4 inputs: <us> us
//   livepen latestJpeg 8 threads: <ns> ns per read
//   livepen push 16 clients, 20000-point stroke growing: <us> us
//   livepen push 16 clients joining 1800 strokes: max <us> us
//   livepen push 16 clients drawing over 1800 strokes: median <us> us, max <us> us
//   livepen stateJson: <us> us
//   livepen jpeg 1920 wide: <ms> ms
//   livepen jpeg tick 1080p programme, GUI thread: median <us> us, max <us> us
//   toolbar rebuild full: <ms> ms
//   toolbar refresh: <us> us
//   drawing window repaint 1280x720 2000 strokes: median <ms> ms, p95 <ms> ms
//   drawing window rebuild 1280x720 2000 strokes: <ms> ms, GUI stall <ms> ms
//   monitor tool mouse move while drawing: <us> us
// The erase: a drawing of 2,000 finished pen strokes of 100 points each, one
// in every cell of a 50 x 40 grid over a 1920x1080 frame, and an eraser
// dragged across the whole frame in 10-pixel steps along a gap between two
// rows, touching nothing. The text: 2,000 strokes of 100 points with
// pressure. The samples: one smoothed pen stroke of 20,000 points on a
// 1920x1080 geometry, spacing 1.
// The canvas: a drawing of 2,000 finished pen strokes (the grid above, baked
// at the first update, which is not timed) and 50 finished strokes with a
// 60-second fade that is still to come, then a smoothed pen stroke that
// grows by ten points (3 pixels apart at 1080 lines, in rows across the
// frame) at each of 600 updates,
// 17 ms of the clock apart; the median and 99th percentile of those updates.
// The same without the 2,000 strokes shows that baked strokes cost nothing.
// Idle: the mean of 1,000 updates after that stroke ends and is baked.
// The frame step (livepen::OffClockCanvas, what the live pen source runs
// each tick): 16 open pen strokes at 1080p that zigzag 96 pixels to and fro
// across the frame (as long as a page may draw one), each growing by 30
// points a tick to 1,000, for 300 ticks 17 ms apart in real time while the
// painting runs on its own thread; the median and longest step, and how
// many ticks handed on a new picture.
// paintDocument: 2,000 smoothed pen strokes of 200 points one reference
// pixel apart, one starting in each cell of the grid, painted whole onto a
// 1280x720 picture; the median of 11. It is the reference painter, used
// where a picture is made once; its cost is QPainter's, so it has no goal.
// addLivePenToScene: a production of 44 inputs, four of them live pen
// inputs with backgrounds (two whose look the video step made, two without),
// and a programme scene holding the looks of ten other inputs; the mean of
// 2,000 fresh copies of that scene, the median of five runs.
// latestJpeg, on two cores: one entry holding a 960x540 JPEG that a writer
// thread encodes afresh and puts in every 150 ms, and eight threads reading
// it for 600 ms; each thread's time divided by its reads, the mean over the
// threads, the median of five runs.
// The web pages, each the median of 11 runs: one push tick of the live pen
// web pages' WebSocket for 16 clients of one input whose pen stroke grows
// by ten points a tick from 19,900 to 20,000 (the clients' sockets are not
// connected, so sending costs nothing); one "state" message; one JPEG of
// a 1920 x 1080 picture at 1920 wide.
// The JPEG tick: a tablet page asking for the picture under its drawing (a
// live pen input over a 1920x1080 input on programme, the media cache's
// picture as start-up hands it, through backgroundFor), the input's
// picture new at each of 200 ticks; the GUI thread's time of each tick's
// slot (makeJpegs), its median and longest. The encoding it starts on the
// pool is waited for after each tick, untimed, so that every tick has a new
// picture to start one for.
// The windows, offscreen: the full toolbar of the drawing window rebuilt,
// and refreshed (the mean of 100 refreshes a run), each the median of 11
// runs; the drawing window with a 1280x720 canvas over a camera's picture
// and the strokes of the paintDocument figure but the last: the repaint
// after a mouse move that adds one point to an open 2,000th stroke (the
// move and the paint it asks for, 101 of them), and the rebuild of its cached strokes that the
// undo of a clear asks for (from the undo to the paint that shows the
// strokes again, with the longest gap meanwhile between two runs of a 1 ms
// timer on the GUI thread); and a monitor tool on a 960x540 picture taking
// mouse moves of an open stroke (the mean of 500 moves a run, each adding a
// point, the median of 11 runs).
// Exits with 0 when every figure meets its goal (2000 us, 200 ms, 200 ms,
// 20 ms; canvas at 1080 lines median 2 ms and p99 6 ms, at 2160 lines median
// 6 ms, idle 50 us; 20 us a scene; 2000 ns a read; toolbar 5 ms and 200
// us, drawing window repaint median 8 ms and p95 20 ms, its rebuild 600 ms
// with a GUI stall of 20 ms, mouse move 100 us; push 2000 us, stateJson 50
// us, JPEG 30 ms, JPEG tick median 100 us and max 1000 us), else 1.
#include "api/apiserver.h"
#include "bench/benchcore.h"
#include "livepen/web/livepenweb.h"
#include "engine/area.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "livepen/canvas.h"
#include "livepen/document.h"
#include "livepen/livepenarea.h"
#include "livepen/livepenscene.h"
#include "livepen/offclockcanvas.h"
#include "livepen/painting.h"
#include "render/mediacache.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/windowservices.h"
#include "ui/livepen/drawingwindow.h"
#include "ui/livepen/monitortool.h"
#include "ui/livepen/toolbar.h"

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QThreadPool>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include "api/gate/websocketlink.h"

#include <QWebSocket>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

using namespace tolv;
using namespace tolv::livepen;

namespace {

constexpr int kColumns = 50;
constexpr int kRows = 40;
constexpr int kPointsPerStroke = 100;

// Milliseconds of the median of five runs.
double median(const std::function<void()>& run)
{
    QList<double> times;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(2);
}

// 2,000 finished strokes: in each cell a wavy line 30 pixels long and 2
// pixels high near the cell's top, leaving a gap of 24 pixels below it.
Document grid(bool pressure)
{
    Document document(1920.0 / 1080.0);
    const double cellWidth = 1920.0 / kColumns;
    const double cellHeight = 1080.0 / kRows;
    quint32 id = 1;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            Stroke stroke;
            stroke.id = id++;
            stroke.tool = Tool::Pen;
            stroke.colour = palette().at(id % 9);
            stroke.width = 6;
            stroke.pressure = pressure;
            stroke.finished = true;
            stroke.points.reserve(kPointsPerStroke);
            for (int i = 0; i < kPointsPerStroke; ++i) {
                const double x = column * cellWidth + 4 + 30.0 * i / (kPointsPerStroke - 1);
                const double y = row * cellHeight + 2 + std::sin(i * 0.4);
                stroke.points.append({float(x / 1920), float(y / 1080), float(0.3 + 0.5 * (i % 7) / 7.0), 0});
            }
            document.strokes.append(stroke);
        }
    }
    document.nextId = id;
    return document;
}

double percentile(QList<double> times, double share)
{
    std::sort(times.begin(), times.end());
    return times.at(std::min<qsizetype>(times.size() - 1, qsizetype(share * (times.size() - 1) + 0.5)));
}

// The canvas's drawing: the grid's strokes (when baked), then 50 strokes
// waiting for their fade, along the bottom of the frame.
Document canvasDrawing(bool baked)
{
    Document document = baked ? grid(false) : Document(1920.0 / 1080.0);
    quint32 id = document.nextId;
    for (int i = 0; i < 50; ++i) {
        Stroke stroke;
        stroke.id = id++;
        stroke.colour = palette().at(i % 9);
        stroke.finished = true;
        stroke.end = 0;
        stroke.fade = 60000;
        for (int k = 0; k < 40; ++k)
            stroke.points.append({float((20 + 38 * i + k) / 1920.0), float((1000 + 20 * std::sin(k * 0.3)) / 1080.0), -1, 0});
        document.strokes.append(stroke);
    }
    document.nextId = id;
    return document;
}

struct StepFigures {
    double medianUs = 0;
    double maxUs = 0;
    int handed = 0;
};

StepFigures frameStepRun()
{
    Document document;
    livepen::OffClockCanvas canvas(QSize(1920, 1080));
    livepen::Settings pen;
    pen.pressure = false;
    QList<quint32> open;
    for (int i = 0; i < 16; ++i)
        open.append(document.begin(pen, QPointF(0.02, 0.05 + 0.05 * i), -1, 0, QStringLiteral("web%1:s").arg(i)));
    QList<double> steps;
    StepFigures figures;
    qint64 now = 0;
    int point = 0;
    for (int tick = 0; tick < 300; ++tick) {
        now += 17;
        for (int k = 0; k < 30 && point < 1000; ++k, ++point) {
            for (int i = 0; i < open.size(); ++i)
                document.extend(open[i], QPointF(0.02 + 0.9 * point / 1000 + (point % 2 ? 0.05 : 0),
                                                 0.05 + 0.05 * i + point * 0.00003), -1, now);
        }
        QElapsedTimer timer;
        timer.start();
        figures.handed += canvas.update(document, now) ? 1 : 0;
        steps.append(double(timer.nsecsElapsed()) / 1e3);
        QThread::msleep(17);
    }
    figures.medianUs = percentile(steps, 0.5);
    figures.maxUs = *std::max_element(steps.cbegin(), steps.cend());
    return figures;
}

struct CanvasFigures {
    double median = 0;
    double p99 = 0;
    double idleUs = 0;
};

// A pen stroke growing by ten points per update, 3 pixels apart along rows
// that sweep the frame; then idle updates once it has ended.
CanvasFigures canvasRun(QSize size, bool baked, bool idle)
{
    Document document = canvasDrawing(baked);
    livepen::Canvas canvas(size);
    qint64 now = 1000;
    canvas.update(document, now);
    // Rows of 1,800 pixels, left to right then back, 95 pixels apart.
    const auto at = [](int i) {
        const double along = i * 3.0;
        const int row = int(along / 1895);
        const double rest = along - row * 1895.0;
        double x = rest < 1800 ? 60 + rest : 1860;
        if (row % 2)
            x = 1920 - x;
        const double y = 100 + 95 * row + std::max(rest - 1800, 0.0) + 10 * std::sin(i * 0.05);
        return QPointF(x / 1920, y / 1080);
    };
    // The drawing is full, so the stroke goes in as extend would grow it.
    Stroke growing;
    growing.id = document.nextId++;
    growing.colour = palette().constFirst();
    growing.start = now;
    growing.points.append({float(at(0).x()), float(at(0).y()), -1, 0});
    document.strokes.append(growing);
    Stroke& stroke = document.strokes.last();
    const quint32 id = stroke.id;
    QList<double> times;
    int point = 1;
    for (int update = 0; update < 600; ++update) {
        now += 17;
        for (int k = 0; k < 10; ++k, ++point) {
            stroke.points.append({float(at(point).x()), float(at(point).y()), -1, qint32(now - stroke.start)});
            ++stroke.revision;
            ++document.revision;
        }
        QElapsedTimer timer;
        timer.start();
        document.prune(now);
        if (!canvas.update(document, now)) {
            std::fprintf(stderr, "a growing stroke composed no frame\n");
            std::exit(1);
        }
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    CanvasFigures figures{percentile(times, 0.5), percentile(times, 0.99), 0};
    if (idle) {
        document.end(id, now);
        canvas.update(document, now += 17);
        if (canvas.bakedIds().size() != document.strokes.size() - 51) {
            std::fprintf(stderr, "the ended stroke was not baked\n");
            std::exit(1);
        }
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 1000; ++i) {
            now += 17;
            document.prune(now);
            if (canvas.update(document, now)) {
                std::fprintf(stderr, "an idle update composed a frame\n");
                std::exit(1);
            }
        }
        figures.idleUs = double(timer.nsecsElapsed()) / 1e3 / 1000;
    }
    return figures;
}

// Microseconds a scene of addLivePenToScene, on the production described above.
double sceneRun()
{
    installAreas({[](AreaContext& context) { return std::make_unique<LivePenArea>(context); }});
    Engine engine(std::make_shared<ManualClock>());
    QList<QUuid> others;
    for (int i = 0; i < 40; ++i) {
        FunctionCall add;
        add.function = QStringLiteral("AddInput");
        add.value = QStringLiteral("Colour|#%1").arg(0x102030 + i * 0x010101, 6, 16, QLatin1Char('0'));
        engine.dispatch(add);
        others.append(engine.lastAddedKey());
    }
    QList<QUuid> pens;
    for (int i = 0; i < 4; ++i) {
        FunctionCall add;
        add.function = QStringLiteral("AddInput");
        add.value = QStringLiteral("LivePen|Background=%1").arg(5 * i + 3);
        engine.dispatch(add);
        pens.append(engine.lastAddedKey());
    }
    Runtime& runtime = engine.area<LivePenArea>()->runtime();
    for (const QUuid& pen : pens)
        runtime.document(pen);

    Scene base = engine.switcherScene(true);
    InputLook moved;
    moved.position.zoomX = moved.position.zoomY = 0.8;
    for (int i = 0; i < 10; ++i)
        base.looks.insert(others.at(4 * i), moved);
    base.looks.insert(pens.at(0), moved);
    base.looks.insert(pens.at(2), moved);

    constexpr int kScenes = 2000;
    std::vector<Scene> scenes;
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        // Copies of their own, as a freshly built scene is.
        scenes.assign(kScenes, base);
        for (Scene& scene : scenes)
            scene.looks.detach();
        QElapsedTimer timer;
        timer.start();
        for (Scene& scene : scenes)
            addLivePenToScene(engine.state(), runtime, scene);
        runs.push_back(double(timer.nsecsElapsed()) / 1e3 / kScenes);
    }
    if (scenes.front().looks.size() != base.looks.size() + 6
        || scenes.front().looks.value(pens.at(1)).layers[1].input != drawingKey(pens.at(1))) {
        std::fprintf(stderr, "the live pen looks are missing\n");
        std::exit(1);
    }
    installAreas({});
    return bench::median(runs);
}

struct WebFigures {
    double pushUs = 0;
    double floodMedianUs = 0;
    double floodMaxUs = 0;
    double joinMaxUs = 0;
    double stateUs = 0;
    double jpegMs = 0;
};

// The web pages' push tick, state message and JPEG encoding.
WebFigures webRun()
{
    installAreas({[](AreaContext& context) { return std::make_unique<LivePenArea>(context); }});
    auto clock = std::make_shared<ManualClock>();
    Engine engine(clock);
    FunctionCall add;
    add.function = QStringLiteral("AddInput");
    add.value = QStringLiteral("LivePen");
    engine.dispatch(add);
    const QUuid key = engine.lastAddedKey();
    ApiServer server(engine);
    WebFigures figures;
    {
        control::LivePenWeb web(server);
        std::vector<std::unique_ptr<WebSocketLink>> sockets;
        for (int i = 0; i < 16; ++i) {
            sockets.push_back(WebSocketLink::unconnected());
            web.addClient(key, sockets.back().get());
        }
        Document& doc = *engine.area<LivePenArea>()->runtime().document(key);
        livepen::Settings pen;
        qint64 now = 0;
        int point = 0;
        const auto next = [&point] {
            const int row = point / 1800;
            const int column = point % 1800;
            ++point;
            return QPointF((60 + column) / 1920.0, (20 + row * 80) / 1080.0);
        };
        const quint32 id = doc.begin(pen, next(), -1, now, QStringLiteral("web1:s1"));
        while (point < 19900)
            doc.extend(id, next(), -1, now);
        // The whole stroke once to every page, not timed: a tick sends a
        // few hundred kilobytes, so the pages get it in turn.
        for (int i = 0; i < 16; ++i)
            web.push();
        QList<double> times;
        for (int run = 0; run < 11; ++run) {
            now += 40;
            clock->set(now);
            for (int i = 0; i < 10; ++i)
                doc.extend(id, next(), -1, now);
            QElapsedTimer timer;
            timer.start();
            web.push();
            times.append(double(timer.nsecsElapsed()) / 1e3);
        }
        if (doc.strokes.first().points.size() != 20000 || web.clients().first().sentStrokes.value(id).points != 20000) {
            std::fprintf(stderr, "the pushed stroke did not grow to 20000 points\n");
            std::exit(1);
        }
        figures.pushUs = percentile(times, 0.5);
        for (auto& socket : sockets)
            socket.reset();
    }
    {
        // Sixteen pages, each drawing its own stroke (20 points a tick: 8,000
        // points a second for all, the pace of all pages together) on a
        // drawing of 1,800 finished strokes; every fifth tick each page
        // lifts its pen and starts a new stroke.
        control::LivePenWeb web(server);
        std::vector<std::unique_ptr<WebSocketLink>> sockets;
        QList<int> ids;
        for (int i = 0; i < 16; ++i) {
            sockets.push_back(WebSocketLink::unconnected());
            ids.append(web.addClient(key, sockets.back().get()));
        }
        Document& doc = *engine.area<LivePenArea>()->runtime().document(key);
        qint64 now = clock->now();
        doc.endAll(now);
        doc.clear();
        livepen::Settings pen;
        QRandomGenerator random(7);
        const auto somewhere = [&random] { return QPointF(random.generateDouble(), random.generateDouble()); };
        for (int i = 0; i < 1800; ++i) {
            const quint32 stroke = doc.begin(pen, somewhere(), -1, now, QStringLiteral("web0:s%1").arg(i));
            for (int k = 0; k < 20; ++k)
                doc.extend(stroke, somewhere(), -1, now);
            doc.end(stroke, now);
        }
        QList<quint32> open(16, 0);
        // The whole drawing to every page (each of its ticks timed: a tick
        // makes 8,000 points into text and sends a few hundred kilobytes).
        for (int i = 0; i < 200; ++i) {
            QElapsedTimer timer;
            timer.start();
            web.push();
            figures.joinMaxUs = std::max(figures.joinMaxUs, double(timer.nsecsElapsed()) / 1e3);
        }
        QList<double> times;
        for (int tick = 0; tick < 50; ++tick) {
            now += 40;
            clock->set(now);
            for (int i = 0; i < 16; ++i) {
                if (tick % 5 == 0) {
                    if (open[i])
                        doc.end(open[i], now);
                    open[i] = doc.begin(pen, somewhere(), -1, now,
                                        QStringLiteral("web%1:t%2").arg(ids[i]).arg(tick));
                }
                for (int k = 0; k < 20; ++k)
                    doc.extend(open[i], somewhere(), -1, now);
            }
            QElapsedTimer timer;
            timer.start();
            web.push();
            times.append(double(timer.nsecsElapsed()) / 1e3);
        }
        figures.floodMedianUs = percentile(times, 0.5);
        figures.floodMaxUs = percentile(times, 1.0);
        for (auto& socket : sockets)
            socket.reset();
    }
    QList<double> states;
    qsizetype bytes = 0;
    for (int run = 0; run < 11; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 100; ++i)
            bytes += control::LivePenWeb::stateJson(engine, key).size();
        states.append(double(timer.nsecsElapsed()) / 1e3 / 100);
    }
    figures.stateUs = percentile(states, 0.5);
    QImage picture(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 1920, 1080);
        gradient.setColorAt(0, QColor(20, 60, 140));
        gradient.setColorAt(1, QColor(230, 180, 40));
        painter.fillRect(picture.rect(), gradient);
    }
    QList<double> encodes;
    for (int run = 0; run < 11; ++run) {
        QElapsedTimer timer;
        timer.start();
        bytes += control::LivePenWeb::encodeJpeg(picture, 1920).size();
        encodes.append(double(timer.nsecsElapsed()) / 1e6);
    }
    figures.jpegMs = percentile(encodes, 0.5);
    if (bytes == 0)
        std::exit(1);
    installAreas({});
    return figures;
}

// Nanoseconds a read of latestJpeg with eight readers and a writer.
double jpegRun()
{
    QImage picture(960, 540, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 960, 540);
    gradient.setColorAt(0, QColor(20, 60, 140));
    gradient.setColorAt(1, QColor(230, 180, 40));
    painter.fillRect(picture.rect(), gradient);
    painter.end();

    Engine engine(std::make_shared<ManualClock>());
    ApiServer server(engine);
    control::LivePenWeb page(server);
    const QUuid key = QUuid::createUuid();
    const auto encode = [&picture](int round) {
        QImage frame = picture;
        frame.setPixelColor(round % 960, 0, Qt::white);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        frame.save(&buffer, "JPG", 72);
        return bytes;
    };
    {
        const QMutexLocker lock(&page.store->mutex);
        control::LivePenWeb::Store::Frame& frame = page.store->frames[key];
        frame.key = key;
        frame.jpeg = encode(0);
    }

    constexpr int kReaders = 8;
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        std::atomic<bool> stop{false};
        std::atomic<int> started{0};
        std::vector<double> perRead(kReaders);
        std::vector<std::thread> threads;
        for (int t = 0; t < kReaders; ++t) {
            threads.emplace_back([&, t] {
                started.fetch_add(1);
                while (started.load() < kReaders)
                    std::this_thread::yield();
                qint64 reads = 0;
                qint64 bytes = 0;
                QElapsedTimer timer;
                timer.start();
                while (!stop.load(std::memory_order_relaxed)) {
                    bytes += page.latestJpeg(key).size();
                    ++reads;
                }
                perRead[std::size_t(t)] = bytes > 0 ? double(timer.nsecsElapsed()) / double(reads) : 1e9;
            });
        }
        // The encoding task: a fresh JPEG every 150 ms.
        std::thread writer([&] {
            int round = 0;
            while (!stop.load()) {
                const QByteArray bytes = encode(++round);
                {
                    const QMutexLocker lock(&page.store->mutex);
                    control::LivePenWeb::Store::Frame& frame = page.store->frames[key];
                    frame.jpeg = bytes;
                    frame.encoding = false;
                }
                for (int i = 0; i < 15 && !stop.load(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        stop.store(true);
        for (std::thread& thread : threads)
            thread.join();
        writer.join();
        double sum = 0;
        for (double ns : perRead)
            sum += ns;
        runs.push_back(sum / kReaders);
    }
    return bench::median(runs);
}

// A monitor of a 960x540 picture for the monitor tool.
class BenchMonitor : public QWidget, public ui::MonitorSurface {
public:
    BenchMonitor() { resize(960, 540); }
    QWidget* monitorWidget() override { return this; }
    QRect pictureArea() const override { return QRect(0, 0, 960, 540); }
    QWindow* pictureWindow() const override { return nullptr; }
    QRect stripRect() const override { return QRect(); }
    bool playbackBarShown() const override { return false; }
    bool showsProgramme() const override { return true; }
    void setPictureMark(const QRectF&, const QColor&, const QString&) override {}
    void setToolPainter(ToolPainter, const QString&) override {}
    QRect headerIconRect(const QString&) const override { return QRect(); }
    void setHeaderIconLit(const QString&, bool) override {}
};

struct WindowFigures {
    double rebuildMs = 0;
    double refreshUs = 0;
    double repaintMedianMs = 0;
    double repaintP95Ms = 0;
    double drawingRebuildMs = 0;
    double stallMs = 0;
    double moveUs = 0;
};

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Runs the event loop until done holds, at most ms milliseconds; whether it
// held. The loop sleeps between events, so a worker thread on the same core
// gets its time.
bool spinUntil(const std::function<bool()>& done, int ms)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    check.start(1);
    if (!done())
        loop.exec();
    return done();
}

double medianOf11(const std::function<double()>& run)
{
    std::vector<double> runs;
    for (int i = 0; i < 11; ++i)
        runs.push_back(run());
    return bench::median(runs);
}

// A colour input standing for a camera, on programme, and a live pen input
// over it: their keys.
std::pair<QUuid, QUuid> cameraUnderABoard(Engine& engine)
{
    FunctionCall add;
    add.function = QStringLiteral("AddInput");
    add.value = QStringLiteral("Colour|#203040");
    engine.dispatch(add);
    const QUuid camera = engine.lastAddedKey();
    add.value = QStringLiteral("LivePen");
    engine.dispatch(add);
    const QUuid board = engine.lastAddedKey();
    engine.dispatch(QStringLiteral("Cut"), camera.toString(QUuid::WithoutBraces));
    return {camera, board};
}

struct JpegTickFigures {
    double medianUs = 0;
    double maxUs = 0;
};

JpegTickFigures jpegTickRun()
{
    installAreas({[](AreaContext& context) { return std::make_unique<LivePenArea>(context); }});
    JpegTickFigures figures;
    {
        Engine engine(std::make_shared<ManualClock>());
        const auto [camera, board] = cameraUnderABoard(engine);
        MediaCache cache(engine, QSize(1920, 1080));
        cache.sync();
        ApiServer server(engine);
        control::LivePenWeb web(server);
        web.backgroundProvider = [&engine, &cache](const QUuid& key) {
            return ui::livepenui::backgroundFor(engine, cache, key, nullptr);
        };
        // Two pictures in turn, each a new one to the cache: the picture
        // changes at every tick.
        QImage pictures[2];
        for (int i = 0; i < 2; ++i) {
            pictures[i] = QImage(1920, 1080, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&pictures[i]);
            QLinearGradient gradient(0, 0, 1920, 1080);
            gradient.setColorAt(0, QColor(20, 60 + 100 * i, 140));
            gradient.setColorAt(1, QColor(230, 180, 40));
            painter.fillRect(pictures[i].rect(), gradient);
        }
        QList<double> times;
        for (int tick = 0; tick < 200; ++tick) {
            cache.setLiveFrame(camera, pictures[tick % 2]);
            cache.pollLiveFrames();
            {
                const QMutexLocker lock(&web.store->mutex);
                control::LivePenWeb::Store::Frame& frame = web.store->frames[board];
                frame.key = board;
                frame.lastRequest = QDateTime::currentMSecsSinceEpoch();
            }
            QElapsedTimer timer;
            timer.start();
            web.makeJpegs();
            times.append(double(timer.nsecsElapsed()) / 1e3);
            QThreadPool::globalInstance()->waitForDone();
        }
        if (web.latestJpeg(board).isEmpty()) {
            std::fprintf(stderr, "the JPEG tick made no picture\n");
            std::exit(1);
        }
        figures.medianUs = percentile(times, 0.5);
        figures.maxUs = percentile(times, 1.0);
    }
    installAreas({});
    return figures;
}

WindowFigures windowRun(const Document& strokes)
{
    installAreas({[](AreaContext& context) { return std::make_unique<LivePenArea>(context); }});
    WindowFigures figures;
    {
        tolv::Settings settings;
        settings.display.outputSize = QSize(1280, 720);
        Engine engine(std::make_shared<ManualClock>(), settings);
        const auto [camera, board] = cameraUnderABoard(engine);
        const QString boardText = board.toString(QUuid::WithoutBraces);
        engine.dispatch(QStringLiteral("OverlayInput1In"), boardText);
        ui::PanelContext context(engine);
        MediaCache cache(engine, QSize(1280, 720));
        cache.sync();
        context.provide(&cache);

        ui::livepenui::Toolbar toolbar(engine, nullptr, false, false);
        toolbar.setPen(board);
        figures.rebuildMs = medianOf11([&] {
            QElapsedTimer timer;
            timer.start();
            toolbar.rebuild();
            return double(timer.nsecsElapsed()) / 1e6;
        });
        figures.refreshUs = medianOf11([&] {
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < 100; ++i)
                toolbar.refresh();
            return double(timer.nsecsElapsed()) / 1e3 / 100;
        });

        // The drawing holds at most 2,000 strokes: 1,999 finished ones and the open one.
        Document& drawing = *engine.area<LivePenArea>()->runtime().document(board);
        drawing = strokes;
        drawing.strokes.removeLast();
        {
            ui::livepenui::DrawingWindow window(context, board, nullptr);
            QWidget* canvas = window.canvas();
            canvas->setFixedSize(1280, 720);
            window.show();
            PaintCounter counter(canvas);
            // The first picture of the strokes is built off the GUI thread.
            if (!spinUntil([&] { return !window.drawingPending() && counter.paints > 0; }, 20000)) {
                std::fprintf(stderr, "the drawing window never showed the drawing\n");
                std::exit(1);
            }
            if (ui::livepenui::backgroundFor(engine, cache, board, nullptr).isNull()) {
                std::fprintf(stderr, "the drawing window shows no picture\n");
                std::exit(1);
            }

            // One point more of an open stroke at each move, three pixels apart.
            const auto send = [canvas](QEvent::Type type, const QPointF& pos) {
                QMouseEvent event(type, pos, canvas->mapToGlobal(pos),
                                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(canvas, &event);
            };
            // The paint the window's next update request makes, at once
            // rather than at the platform's next update.
            const auto paint = [&window] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
                QEvent request(QEvent::UpdateRequest);
                QCoreApplication::sendEvent(window.windowHandle(), &request);
            };
            send(QEvent::MouseButtonPress, QPointF(300, 360));
            paint();
            QList<double> repaints;
            for (int i = 1; i <= 101; ++i) {
                const int before = counter.paints;
                QElapsedTimer timer;
                timer.start();
                send(QEvent::MouseMove, QPointF(300 + 3 * i, 360 + 20 * std::sin(i * 0.1)));
                paint();
                repaints.append(double(timer.nsecsElapsed()) / 1e6);
                if (counter.paints != before + 1) {
                    std::fprintf(stderr, "a mouse move gave %d repaints\n", counter.paints - before);
                    std::exit(1);
                }
            }
            send(QEvent::MouseButtonRelease, QPointF(603, 360));
            paint();
            figures.repaintMedianMs = percentile(repaints, 0.5);
            figures.repaintP95Ms = percentile(repaints, 0.95);

            // Clear (which repaints little), then its undo brings back every stroke.
            engine.dispatch(QStringLiteral("LivePenClear"), boardText);
            window.tick();
            paint();
            const int before = counter.paints;
            QTimer beat;
            beat.setTimerType(Qt::PreciseTimer);
            QElapsedTimer sinceBeat;
            double longest = 0;
            QObject::connect(&beat, &QTimer::timeout, [&] {
                longest = std::max(longest, double(sinceBeat.nsecsElapsed()) / 1e6);
                sinceBeat.start();
            });
            QElapsedTimer rebuild;
            rebuild.start();
            sinceBeat.start();
            engine.dispatch(QStringLiteral("LivePenUndo"), boardText);
            beat.start(1);
            const bool shown = spinUntil([&] { return !window.drawingPending() && counter.paints > before; }, 20000);
            figures.drawingRebuildMs = double(rebuild.nsecsElapsed()) / 1e6;
            beat.stop();
            figures.stallMs = std::max(longest, double(sinceBeat.nsecsElapsed()) / 1e6);
            if (!shown || drawing.strokeCount() != 2000) {
                std::fprintf(stderr, "the undone clear was not shown\n");
                std::exit(1);
            }
        }
        context.provide<MediaCache>(nullptr);

        engine.dispatch(QStringLiteral("LivePenClear"), boardText);
        engine.dispatch(QStringLiteral("LivePenDrawingOn"), boardText);
        BenchMonitor monitor;
        ui::livepenui::MonitorTool tool(&monitor, true, engine, &monitor);
        int step = 0;
        auto send = [&](QEvent::Type type, const QPointF& pos) {
            QMouseEvent event(type, pos, pos, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&monitor, &event);
        };
        figures.moveUs = medianOf11([&] {
            send(QEvent::MouseButtonPress, QPointF(480, 270));
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < 500; ++i, ++step) {
                const double angle = step * 0.05;
                send(QEvent::MouseMove, QPointF(480 + (100 + step * 0.02) * std::cos(angle),
                                                270 + (100 + step * 0.02) * std::sin(angle) * 0.9));
            }
            const double us = double(timer.nsecsElapsed()) / 1e3 / 500;
            send(QEvent::MouseButtonRelease, QPointF(480, 270));
            return us;
        });
        if (engine.area<LivePenArea>()->runtime().document(board)->strokeCount() != 11) {
            std::fprintf(stderr, "the monitor tool drew no strokes\n");
            std::exit(1);
        }
    }
    installAreas({});
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The readers' figure is taken on two cores; everything else on one.
    bench::pinToCores(2);
    const double jpegNs = jpegRun();
    bench::pinToOneCore();
    bool ok = true;

    {
        Document document = grid(false);
        livepen::Settings eraser;
        eraser.tool = Tool::Eraser;
        // Halfway down the gap under row 20: 12 pixels from either row.
        const double y = (20 * 1080.0 / kRows + 15) / 1080;
        int moves = 0;
        const double ms = median([&] {
            const quint32 id = document.begin(eraser, QPointF(0, y), -1, 0, QString());
            moves = 0;
            for (int x = 10; x <= 1920; x += 10, ++moves)
                document.extend(id, QPointF(x / 1920.0, y), -1, 0);
            document.end(id, 0);
        });
        if (document.strokes.size() != kRows * kColumns) {
            std::fprintf(stderr, "the eraser touched a stroke\n");
            return 1;
        }
        const double us = ms * 1000 / moves;
        std::printf("livepen eraseAlong 2000x100: %.1f us per move\n", us);
        ok = ok && us <= 2000;
    }

    {
        const Document document = grid(true);
        QString text;
        const double write = median([&] { text = document.serialise(); });
        std::printf("livepen serialise 200000 points: %.1f ms\n", write);
        Document back;
        bool read = false;
        const double load = median([&] { read = back.deserialise(text); });
        if (!read || back.strokes.size() != kRows * kColumns || back.serialise() != text) {
            std::fprintf(stderr, "the drawing text did not read back\n");
            return 1;
        }
        std::printf("livepen deserialise 200000 points: %.1f ms\n", load);
        ok = ok && write <= 200 && load <= 200;
    }

    {
        Stroke stroke;
        stroke.id = 1;
        stroke.colour = palette().constFirst();
        stroke.smoothing = true;
        stroke.finished = true;
        // A spiral whose points lie about 2 pixels apart.
        for (int i = 0; i < 20000; ++i) {
            const double angle = i * 0.004;
            const double radius = 100 + i * 0.02;
            stroke.points.append({float((960 + radius * std::cos(angle)) / 1920),
                                  float((540 + radius * std::sin(angle) * 0.9) / 1080), -1, 0});
        }
        qsizetype count = 0;
        const double ms = median([&] { count = samples(stroke, Geometry{1920, 1080, 0, 0}, 1).size(); });
        if (count < stroke.points.size()) {
            std::fprintf(stderr, "too few samples\n");
            return 1;
        }
        std::printf("livepen samples 20000 points: %.2f ms\n", ms);
        ok = ok && ms <= 20;
    }

    {
        const CanvasFigures hd = canvasRun(QSize(1920, 1080), true, true);
        std::printf("canvas update 1080p pen +10 points, 2000 baked, 50 fading: median %.2f ms, p99 %.2f ms\n",
                    hd.median, hd.p99);
        const CanvasFigures bare = canvasRun(QSize(1920, 1080), false, false);
        std::printf("canvas update 1080p pen +10 points, 0 baked, 50 fading: median %.2f ms, p99 %.2f ms\n",
                    bare.median, bare.p99);
        const CanvasFigures uhd = canvasRun(QSize(3840, 2160), true, false);
        std::printf("canvas update 2160p pen +10 points, 2000 baked, 50 fading: median %.2f ms, p99 %.2f ms\n",
                    uhd.median, uhd.p99);
        std::printf("canvas update idle: %.1f us\n", hd.idleUs);
        ok = ok && hd.median <= 2 && hd.p99 <= 6 && uhd.median <= 6 && hd.idleUs <= 50;
        const StepFigures step = frameStepRun();
        std::printf("frame step 16 hostile strokes growing: median %.0f us, max %.0f us, %d pictures handed on\n",
                    step.medianUs, step.maxUs, step.handed);
        ok = ok && step.maxUs <= 2000 && step.handed > 0;
    }

    {
        Document document(1280.0 / 720.0);
        const double cellWidth = 1920.0 / kColumns;
        const double cellHeight = 1080.0 / kRows;
        for (int cell = 0; cell < kColumns * kRows; ++cell) {
            Stroke stroke;
            stroke.id = quint32(cell + 1);
            stroke.colour = palette().at(cell % 9);
            stroke.finished = true;
            const double x = (cell % kColumns) * cellWidth;
            const double y = (cell / kColumns) * cellHeight + cellHeight / 2;
            for (int i = 0; i < 200; ++i)
                stroke.points.append({float((x + i * 0.9) / 1920), float((y + 8 * std::sin(i * 0.06 + cell)) / 1080), -1, 0});
            document.strokes.append(stroke);
        }
        QImage picture(1280, 720, QImage::Format_ARGB32_Premultiplied);
        QList<double> times;
        for (int run = 0; run < 11; ++run) {
            picture.fill(Qt::transparent);
            QElapsedTimer timer;
            timer.start();
            QPainter painter(&picture);
            paintDocument(painter, document, Geometry{1280, 720, 0, 0}, 0);
            painter.end();
            times.append(double(timer.nsecsElapsed()) / 1e6);
        }
        const double ms = percentile(times, 0.5);
        std::printf("paintDocument 2000 strokes x 200 points at 1280x720: %.1f ms\n", ms);

        const WindowFigures windows = windowRun(document);
        std::printf("toolbar rebuild full: %.2f ms\n", windows.rebuildMs);
        std::printf("toolbar refresh: %.1f us\n", windows.refreshUs);
        std::printf("drawing window repaint 1280x720 2000 strokes: median %.2f ms, p95 %.2f ms\n",
                    windows.repaintMedianMs, windows.repaintP95Ms);
        std::printf("drawing window rebuild 1280x720 2000 strokes: %.0f ms, GUI stall %.1f ms\n",
                    windows.drawingRebuildMs, windows.stallMs);
        std::printf("monitor tool mouse move while drawing: %.1f us\n", windows.moveUs);
        ok = ok && windows.rebuildMs <= 5 && windows.refreshUs <= 200 && windows.repaintMedianMs <= 8 &&
             windows.repaintP95Ms <= 20 && windows.drawingRebuildMs <= 600 && windows.stallMs <= 20 &&
             windows.moveUs <= 100;
    }

    {
        const double us = sceneRun();
        std::printf("livepen addLivePenToScene 4 inputs: %.2f us\n", us);
        ok = ok && us <= 20;
    }

    std::printf("livepen latestJpeg 8 threads: %.0f ns per read\n", jpegNs);
    ok = ok && jpegNs <= 2000;

    {
        const WebFigures web = webRun();
        std::printf("livepen push 16 clients, 20000-point stroke growing: %.0f us\n", web.pushUs);
        std::printf("livepen push 16 clients joining 1800 strokes: max %.0f us\n", web.joinMaxUs);
        std::printf("livepen push 16 clients drawing over 1800 strokes: median %.0f us, max %.0f us\n",
                    web.floodMedianUs, web.floodMaxUs);
        std::printf("livepen stateJson: %.1f us\n", web.stateUs);
        std::printf("livepen jpeg 1920 wide: %.1f ms\n", web.jpegMs);
        ok = ok && web.pushUs <= 2000 && web.joinMaxUs <= 4000 && web.floodMaxUs <= 4000 && web.stateUs <= 50 && web.jpegMs <= 30;
        const JpegTickFigures tick = jpegTickRun();
        std::printf("livepen jpeg tick 1080p programme, GUI thread: median %.0f us, max %.0f us\n", tick.medianUs,
                    tick.maxUs);
        ok = ok && tick.medianUs <= 100 && tick.maxUs <= 1000;
    }
    return ok ? 0 : 1;
}
