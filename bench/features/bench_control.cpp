// bench_control: the trigger runtime on one core, the control area alone on a
// manual clock. Prints
//   tickControl 1000 inputs x 5 triggers: <us> us per frame
// the control area's frame step over 1000 playing inputs, each with an
// "OnCompletion", "OnTransitionIn", "OnOverlayIn", "OnPlaybackTime" and
// "OnAudioMeterDB6" trigger (positions moving, meters moving under the
// threshold, nothing due), the median of 15 runs of 200 frames; and
//   runDueTriggers 256 due: <us> us
// one pass over 256 due calls to a function that does nothing, so the figure
// is the runtime's and dispatch's own cost, the median of 15 passes. Exits
// with 0 when the frame step is under 500 us and the pass under 1000 us,
// else 1. Then, on two cores,
//   script bridge: <n> calls/s while rendering
// a JavaScript loop of API.Function("PreviewInput", ...) against an engine
// ticking at 60 fps on a manual clock (median of 5 runs of 2 s), and
//   script stop: <ms> ms from stop to idle
// the worst of a script blocked in Sleep and one in a tight loop. Goals: at
// least 300 calls per second; every stop within 50 ms (exit 1 otherwise).
// Then the web controller, on two cores:
//   tallyupdate: <n> requests/s, p99 <ms> ms
// 20 tally pages' pollers on a thread of their own, each on a keep-alive
// connection asking "/tallyupdate/" 100 ms after its last answer as the page
// does (about 200 requests per second), for 5 s against an engine ticking at
// 60 fps and the HTTP API server on loopback, with the frame ticks that ran
// more than a frame late; and
//   thumbnail 1920x1080: <ms> ms
// one "/thumbnail" picture scaled and encoded, the median of 15. Goals: p99
// under 20 ms with no late tick, a thumbnail under 10 ms (exit 1 otherwise).
// Beside the tally line,
//   tallyupdate bare Qt server: <n> requests/s, p99 <ms> ms
// the same pollers against a QTcpServer of the GUI thread that answers
// every request at once with a fixed answer, and nothing else running: the
// most the pollers' rhythm gives with Qt's sockets and timers alone.
#include "api/apiserver.h"
#include "bench/benchcore.h"
#include "control/controlarea.h"
#include "control/scriptrunner.h"
#include "control/web/webcontroller.h"
#include "engine/areacontext.h"
#include "engine/model/scriptdef.h"
#include "engine/tests/enginefixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLinearGradient>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <memory>

#include <cstdio>

using namespace tolv;

namespace {

constexpr int kInputs = 1000;
constexpr int kPasses = 15;

const bool kControlArea = [] {
    installAreas({[](AreaContext& context) { return std::make_unique<control::ControlArea>(context); }});
    return true;
}();

InputTrigger trigger(const char* event, int time = 0)
{
    InputTrigger t;
    t.event = QString::fromLatin1(event);
    t.function = QStringLiteral("Nothing");
    t.time = time;
    return t;
}

double tickControl()
{
    test::Rig rig;
    for (int i = 0; i < kInputs; ++i) {
        const QUuid key = rig.add(QStringLiteral("Clip %1").arg(i), InputType::Video);
        InputItem& item = rig.item(key);
        item.playing = true;
        item.duration = 3600000;
        item.triggers = {trigger("OnCompletion"), trigger("OnTransitionIn"), trigger("OnOverlayIn"),
                         trigger("OnPlaybackTime", 3500000), trigger("OnAudioMeterDB6")};
    }
    control::ControlArea* area = rig.engine.area<control::ControlArea>();
    std::vector<double> runs;
    bool moved = false;
    qint64 now = 0;
    for (int run = 0; run < kPasses; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int frame = 0; frame < 200; ++frame) {
            now += 16;
            // The sources' reports between frames: positions move, meters swing.
            const float level = (frame % 40) < 20 ? 0.05f : 0.3f;
            for (InputItem& item : rig.state().inputs) {
                item.position = now;
                item.meterF1 = level;
            }
            area->tick(TickStep::AfterFade, now, moved);
        }
        runs.push_back(double(timer.nsecsElapsed()) / 1e3 / 200.0);
    }
    return bench::median(runs);
}

double runDue()
{
    test::Rig rig;
    const QUuid key = rig.add(QStringLiteral("Owner"));
    rig.engine.reg(QStringLiteral("Nothing"), [](const FunctionCall&) { return FunctionResult::success(); });
    control::ControlArea* area = rig.engine.area<control::ControlArea>();
    const InputTrigger t = trigger("OnCompletion");
    std::vector<double> runs;
    for (int run = 0; run < kPasses; ++run) {
        for (int i = 0; i < control::TriggerRuntime::kPassLimit; ++i)
            area->queueTrigger(key, t.event, t, rig.clock->now());
        QElapsedTimer timer;
        timer.start();
        area->runDue();
        runs.push_back(double(timer.nsecsElapsed()) / 1e3);
        if (!area->runtime().dueTriggers().isEmpty())
            return -1;
    }
    return bench::median(runs);
}

ScriptDef jsScript(const QString& name, const QString& code)
{
    ScriptDef s;
    s.name = name;
    s.code = code;
    return s;
}

// Handles the GUI thread's events for `ms`, ticking the engine every 16.7 ms.
void renderFor(test::Rig& rig, qint64 ms)
{
    QElapsedTimer timer;
    timer.start();
    qint64 frames = 0;
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        const qint64 due = timer.elapsed() * 60 / 1000;
        while (frames < due) {
            ++frames;
            rig.tickAt(frames * 1000 / 60);
        }
    }
}

double bridgeCallsPerSecond()
{
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        test::Rig rig;
        rig.add(QStringLiteral("A"));
        rig.add(QStringLiteral("B"));
        int calls = 0;
        rig.engine.reg(QStringLiteral("Counted"), [&calls](const FunctionCall&) {
            ++calls;
            return FunctionResult::success();
        });
        control::ScriptRunnerImpl runner(rig.engine, {});
        QString error;
        runner.start(jsScript(QStringLiteral("Loop"), QStringLiteral("for (var i = 0; ; ++i) {\n"
                                                                     "  API.Function(\"PreviewInput\", i % 2 + 1);\n"
                                                                     "  API.Function(\"Counted\");\n"
                                                                     "}")),
                     error);
        renderFor(rig, 2000);
        runner.stopAll();
        runner.waitIdle(3000);
        // Two calls per round (the preview switch and the counted call) over 2 s.
        const double seconds = 2.0;
        runs.push_back(2 * calls / seconds);
    }
    return bench::median(runs);
}

double stopToIdleMs(const QString& code)
{
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        test::Rig rig;
        control::ScriptRunnerImpl runner(rig.engine, {});
        QString error;
        runner.start(jsScript(QStringLiteral("S"), code), error);
        renderFor(rig, 100);
        QElapsedTimer timer;
        timer.start();
        runner.stopAll();
        if (!runner.waitIdle(3000))
            return 1e9;
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return *std::max_element(runs.begin(), runs.end());
}

struct PollFigures {
    int answers = 0;
    int failures = 0;
    std::vector<double> latenciesMs;
};

// `count` pollers, each on one keep-alive connection: a request, its whole
// answer (by its Content-Length), 100 ms, the next request; for `ms`. Runs
// on the calling thread's event loop.
PollFigures poll(quint16 port, const QByteArray& target, int count, qint64 ms)
{
    PollFigures figures;
    const QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
                               + "\r\n\r\n";
    struct Poller {
        QTcpSocket socket;
        QByteArray received;
        QElapsedTimer sent;
    };
    std::vector<std::unique_ptr<Poller>> pollers;
    QEventLoop loop;
    bool running = true;
    for (int i = 0; i < count; ++i) {
        pollers.push_back(std::make_unique<Poller>());
        Poller* p = pollers.back().get();
        auto send = [p, request, &running] {
            if (!running || p->socket.state() != QAbstractSocket::ConnectedState)
                return;
            p->sent.start();
            p->socket.write(request);
        };
        QObject::connect(&p->socket, &QTcpSocket::connected, send);
        QObject::connect(&p->socket, &QTcpSocket::readyRead, [p, send, &figures] {
            p->received += p->socket.readAll();
            const qsizetype end = p->received.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const qsizetype at = p->received.indexOf("Content-Length:");
            const qsizetype length =
                at < 0 ? 0 : p->received.mid(at + 15, p->received.indexOf('\r', at) - at - 15).trimmed().toLongLong();
            if (p->received.size() < end + 4 + length)
                return;
            figures.latenciesMs.push_back(double(p->sent.nsecsElapsed()) / 1e6);
            if (p->received.startsWith("HTTP/1.1 200"))
                ++figures.answers;
            else
                ++figures.failures;
            p->received.remove(0, end + 4 + length);
            QTimer::singleShot(100, &p->socket, send);
        });
        QObject::connect(&p->socket, &QTcpSocket::disconnected, [&figures] { ++figures.failures; });
        p->socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    }
    QTimer::singleShot(ms, &loop, [&] {
        running = false;
        loop.quit();
    });
    loop.exec();
    for (auto& p : pollers)
        QObject::disconnect(&p->socket, nullptr, nullptr, nullptr);
    return figures;
}

struct TallyFigures {
    double requestsPerSecond = 0;
    double p99Ms = 0;
    int failures = 0;
    int lateTicks = 0;
};

TallyFigures tallyUpdates()
{
    test::Rig rig;
    QList<QUuid> keys;
    for (int i = 0; i < 10; ++i)
        keys.append(rig.add(QStringLiteral("Camera %1").arg(i + 1), InputType::Colour));
    rig.state().program = keys[0];
    rig.state().preview = keys[1];
    ApiServer server(rig.engine);
    control::WebController web(server);
    if (!server.start(QStringLiteral("127.0.0.1"), 0))
        return {};
    const quint16 port = server.port();
    const QByteArray target = "/tallyupdate/?key=" + keys[2].toString(QUuid::WithoutBraces).toLatin1()
                              + "&state=%231a3c75";
    constexpr qint64 kRunMs = 5000;
    PollFigures figures;
    std::unique_ptr<QThread> pollers(QThread::create([&] { figures = poll(port, target, 20, kRunMs); }));
    pollers->start();

    // The GUI thread serves the pages and ticks the engine at 60 fps; a tick
    // that runs more than a frame after its time is late.
    TallyFigures out;
    QElapsedTimer timer;
    timer.start();
    qint64 frames = 0;
    while (!pollers->isFinished()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        const qint64 now = timer.nsecsElapsed();
        const qint64 due = now * 60 / 1000000000;
        if (due > frames + 1)
            ++out.lateTicks;
        while (frames < due) {
            ++frames;
            // Programme and preview move, so the tally answers change.
            if (frames % 30 == 0)
                rig.state().program = keys[int(frames / 30 % 4)];
            rig.tickAt(frames * 1000 / 60);
        }
    }
    pollers->wait();
    std::sort(figures.latenciesMs.begin(), figures.latenciesMs.end());
    out.requestsPerSecond = figures.answers * 1000.0 / double(kRunMs);
    out.p99Ms = figures.latenciesMs.empty() ? 1e9 : figures.latenciesMs[figures.latenciesMs.size() * 99 / 100];
    out.failures = figures.failures;
    return out;
}

TallyFigures bareTallyUpdates()
{
    QTcpServer server;
    if (!server.listen(QHostAddress(QHostAddress::LocalHost), 0))
        return {};
    const QByteArray body = "{\"tally\":\"preview\",\"colour\":\"#1a3c75\"}";
    const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, answer] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, received, answer] {
                *received += socket->readAll();
                for (qsizetype end = received->indexOf("\r\n\r\n"); end >= 0; end = received->indexOf("\r\n\r\n")) {
                    received->remove(0, end + 4);
                    socket->write(answer);
                }
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    const quint16 port = server.serverPort();
    constexpr qint64 kRunMs = 5000;
    PollFigures figures;
    std::unique_ptr<QThread> pollers(QThread::create([&] { figures = poll(port, "/tallyupdate/", 20, kRunMs); }));
    pollers->start();
    while (!pollers->isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    pollers->wait();
    std::sort(figures.latenciesMs.begin(), figures.latenciesMs.end());
    TallyFigures out;
    out.requestsPerSecond = figures.answers * 1000.0 / double(kRunMs);
    out.p99Ms = figures.latenciesMs.empty() ? 1e9 : figures.latenciesMs[figures.latenciesMs.size() * 99 / 100];
    out.failures = figures.failures;
    return out;
}

double thumbnailMs()
{
    QImage picture(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 1920, 1080);
        gradient.setColorAt(0, Qt::darkBlue);
        gradient.setColorAt(1, Qt::yellow);
        painter.fillRect(picture.rect(), gradient);
    }
    std::vector<double> runs;
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer timer;
        timer.start();
        const control::WebController::Thumbnail thumbnail = control::WebController::thumbnail(picture);
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (thumbnail.body.isEmpty())
            return 1e9;
    }
    return bench::median(runs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::pinToCores(1);
    const double frame = tickControl();
    std::printf("tickControl 1000 inputs x 5 triggers: %.1f us per frame\n", frame);
    const double pass = runDue();
    if (pass < 0) {
        std::fprintf(stderr, "the pass left due calls behind\n");
        return 2;
    }
    std::printf("runDueTriggers 256 due: %.1f us\n", pass);
    bench::pinToCores(2);
    const double calls = bridgeCallsPerSecond();
    std::printf("script bridge: %.0f calls/s while rendering\n", calls);
    const double stop = std::max(stopToIdleMs(QStringLiteral("Sleep(100000);")),
                                 stopToIdleMs(QStringLiteral("var n = 0; for (;;) { ++n; }")));
    std::printf("script stop: %.1f ms from stop to idle\n", stop);
    const TallyFigures tally = tallyUpdates();
    std::printf("tallyupdate: %.0f requests/s, p99 %.1f ms (%d failed, %d late frame ticks)\n",
                tally.requestsPerSecond, tally.p99Ms, tally.failures, tally.lateTicks);
    const TallyFigures bare = bareTallyUpdates();
    std::printf("tallyupdate bare Qt server: %.0f requests/s, p99 %.1f ms\n", bare.requestsPerSecond, bare.p99Ms);
    const double thumbnail = thumbnailMs();
    std::printf("thumbnail 1920x1080: %.1f ms\n", thumbnail);
    const bool web = tally.p99Ms < 20 && tally.failures == 0 && tally.lateTicks == 0 && thumbnail < 10;
    return frame < 500.0 && pass < 1000.0 && calls >= 300 && stop <= 50 && web ? 0 : 1;
}
