// The vision service on its worker thread, with a scripted analyser and the
// vision clock held by the test: the rates and when pictures are fetched,
// the one-picture slots and the slowdown of a worker that falls behind, the
// order of service, the tracking steps, the results and statistics, a
// factory that makes nothing, failed analyses and waiting for idleness.
#include "ai/tests/visionfakes.h"
#include "ai/vision/tracker.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tolv::vision;
using namespace tolv::vision::test;

namespace {

// True when a thread of this process is named "ZEVO vision".
bool visionThreadRuns()
{
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "ZEVO vision")
            return true;
    }
    return false;
}

// A service with a scripted analyser whose frame source hands out one
// picture per input, counting the fetches.
struct Rig {
    std::shared_ptr<Script> script = std::make_shared<Script>();
    VisionService service;
    QHash<QUuid, QImage> pictures;
    QHash<QUuid, quint64> revisions;
    bool withRevisions = false;
    QList<qint64> fetchedAt;

    Rig()
    {
        VisionService::holdClock(0);
        service.setAnalyzerFactory(scriptedFactory(script));
        service.setFrameSource(
            [this](const QUuid& key) {
                fetchedAt.append(VisionService::nowMs());
                return pictures.value(key);
            },
            [this](const QUuid& key) { return withRevisions ? revisions.value(key) : quint64(0); });
    }
    ~Rig()
    {
        // A held analysis must end for the worker to stop.
        script->setHold(false);
        script->release();
        VisionService::holdClock(-1);
    }
    QUuid add(double fps, QSize size = QSize(64, 36))
    {
        const QUuid key = QUuid::createUuid();
        pictures.insert(key, picture(size.width(), size.height()));
        service.setAnalysed(key, fps);
        return key;
    }
    // Polls at each ms from `from` to `to` in steps, waiting for the worker
    // after each poll when asked.
    void pollOver(qint64 from, qint64 to, qint64 step, bool wait)
    {
        for (qint64 t = from; t <= to; t += step) {
            VisionService::holdClock(t);
            service.poll();
            if (wait)
                QVERIFY(service.waitIdle(5000));
        }
    }
};

QList<qint64> gaps(const QList<qint64>& times)
{
    QList<qint64> out;
    for (qsizetype i = 1; i < times.size(); ++i)
        out.append(times[i] - times[i - 1]);
    return out;
}

} // namespace

class TestVisionService : public QObject {
    Q_OBJECT

private slots:
    void rates_data();
    void rates();
    void noThreadUntilAnInputIsAnalysed();
    void reRegisteringDropsTheRunningResult();
    void slowdownSettles_data();
    void slowdownSettles();
    void unchangedPictureOncePerSecond();
    void neverAnalysedFirst();
    void trackingSteps();
    void sequenceAverageAndWindow();
    void factoryWithoutAnalyzer();
    void failedAnalysis();
    void waitIdle();
    void defaultResult();
};

void TestVisionService::rates_data()
{
    QTest::addColumn<double>("fps");
    QTest::addColumn<double>("stored");
    QTest::newRow("above 60") << 100.0 << 60.0;
    QTest::newRow("below 0.5") << 0.1 << 0.5;
    QTest::newRow("inside") << 12.5 << 12.5;
    QTest::newRow("zero removes") << 0.0 << 0.0;
    QTest::newRow("negative removes") << -3.0 << 0.0;
}

void TestVisionService::rates()
{
    QFETCH(double, fps);
    QFETCH(double, stored);
    Rig rig;
    const QUuid key = rig.add(5);
    rig.service.setAnalysed(key, fps);
    QCOMPARE(rig.service.requestedFps(key), stored);
    QCOMPARE(rig.service.analysedInputs().contains(key), stored > 0);
    QCOMPARE(rig.service.stats().inputCount, stored > 0 ? 1 : 0);
}

void TestVisionService::noThreadUntilAnInputIsAnalysed()
{
    QTRY_VERIFY(!visionThreadRuns());
    {
        Rig rig;
        rig.service.setAnalysed(QUuid::createUuid(), 0);
        rig.service.poll();
        QVERIFY(!visionThreadRuns());
        QCOMPARE(rig.service.state(), VisionService::Idle);
        rig.add(5);
        QTRY_VERIFY(visionThreadRuns());
        // No picture yet: the analyser is made only for the first one.
        QCOMPARE(rig.service.state(), VisionService::Idle);
        QVERIFY(rig.service.analysedInputs().size() == 1);
    }
    QTRY_VERIFY(!visionThreadRuns());
}

void TestVisionService::reRegisteringDropsTheRunningResult()
{
    Rig rig;
    rig.script->set(faceLeft());
    rig.script->setHold(true);
    const QUuid key = rig.add(5);
    QVERIFY(rig.service.submit(key, rig.pictures.value(key)));
    QVERIFY(rig.script->waitBegan());
    // Removed and registered anew while its picture is analysed.
    rig.service.setAnalysed(key, 0);
    rig.service.setAnalysed(key, 5);
    rig.script->setHold(false);
    rig.script->release();
    QVERIFY(rig.service.waitIdle(5000));
    QCOMPARE(rig.service.result(key).sequence, 0);
    QCOMPARE(rig.service.stats().inputs.value(0).analysed, 0);

    // The new registration is analysed from its first result on.
    QVERIFY(rig.service.submit(key, rig.pictures.value(key)));
    QVERIFY(rig.service.waitIdle(5000));
    const FrameResult result = rig.service.result(key);
    QCOMPARE(result.sequence, 1);
    QVERIFY(result.ok);
    QCOMPARE(result.subjects.size(), 1);

    // Removed while held: nothing of it is stored anywhere.
    rig.script->setHold(true);
    QVERIFY(rig.service.submit(key, rig.pictures.value(key)));
    QVERIFY(rig.script->waitBegan());
    rig.service.setAnalysed(key, 0);
    rig.script->setHold(false);
    rig.script->release();
    QVERIFY(rig.service.waitIdle(5000));
    QCOMPARE(rig.service.result(key).sequence, 0);
    QVERIFY(rig.service.analysedInputs().isEmpty());
    QVERIFY(!rig.service.submit(key, rig.pictures.value(key)));
}

void TestVisionService::slowdownSettles_data()
{
    QTest::addColumn<double>("fps");
    QTest::addColumn<qint64>("settled");
    QTest::newRow("10 fps: cap 5, 500 ms") << 10.0 << qint64(500);
    QTest::newRow("1 fps: cap 1, 1000 ms") << 1.0 << qint64(1000);
}

void TestVisionService::slowdownSettles()
{
    QFETCH(double, fps);
    QFETCH(qint64, settled);
    Rig rig;
    rig.script->setHold(true);
    rig.add(fps);
    // The worker takes the first picture and stays on it; every later
    // picture waits in the one slot, and each newer one replaces it.
    VisionService::holdClock(0);
    rig.service.poll();
    QVERIFY(rig.script->waitBegan());
    rig.pollOver(1, 8000, 1, false);
    const QList<qint64> g = gaps(rig.fetchedAt);
    QVERIFY(g.size() > 6);
    // At 10 fps: 100, 100 (the slot fills), 100 (the first drop), then
    // 125, 156, 195, 244, 305, 381, 476 and 500 from there on.
    if (fps == 10.0) {
        QCOMPARE(g.mid(0, 12), (QList<qint64>{100, 100, 100, 125, 156, 195, 244, 305, 381, 476, 500, 500}));
    }
    for (qsizetype i = g.size() - 4; i < g.size(); ++i)
        QCOMPARE(g[i], settled);
    // Everything but the analysed picture and the one in the slot was dropped.
    const VisionService::Stats stats = rig.service.stats();
    QCOMPARE(stats.dropped, qint64(rig.fetchedAt.size() - 2));
    QCOMPARE(stats.inputs.value(0).dropped, stats.dropped);
    QCOMPARE(rig.script->pictures().size(), 1);
}

void TestVisionService::unchangedPictureOncePerSecond()
{
    Rig rig;
    rig.script->set(faceLeft());
    const QUuid key = rig.add(10);
    rig.withRevisions = true;
    rig.revisions.insert(key, 7);
    rig.pollOver(0, 2500, 10, true);
    QCOMPARE(rig.fetchedAt, (QList<qint64>{0, 1000, 2000}));
    QCOMPARE(rig.service.result(key).sequence, 3);

    // A new picture is fetched at the next turn.
    rig.fetchedAt.clear();
    rig.revisions.insert(key, 8);
    rig.pollOver(2510, 2700, 10, true);
    QCOMPARE(rig.fetchedAt, (QList<qint64>{2600}));

    // Without revisions every turn fetches.
    rig.fetchedAt.clear();
    rig.withRevisions = false;
    rig.pollOver(2710, 3000, 10, true);
    QCOMPARE(rig.fetchedAt, (QList<qint64>{2800, 2900, 3000}));
}

void TestVisionService::neverAnalysedFirst()
{
    Rig rig;
    const QUuid a = rig.add(5, QSize(10, 10));
    const QUuid b = rig.add(5, QSize(20, 20));
    const QUuid c = rig.add(5, QSize(30, 30));
    QVERIFY(rig.service.submit(a, rig.pictures.value(a)));
    QVERIFY(rig.service.waitIdle(5000));
    // The worker is held on c while a (analysed before, queued first) and b
    // (never analysed, queued later) wait.
    rig.script->setHold(true);
    VisionService::holdClock(5);
    QVERIFY(rig.service.submit(c, rig.pictures.value(c)));
    QVERIFY(rig.script->waitBegan());
    VisionService::holdClock(10);
    QVERIFY(rig.service.submit(a, rig.pictures.value(a)));
    VisionService::holdClock(20);
    QVERIFY(rig.service.submit(b, rig.pictures.value(b)));
    rig.script->setHold(false);
    rig.script->release();
    QVERIFY(rig.service.waitIdle(5000));
    QCOMPARE(rig.script->pictures(), (QList<QSize>{QSize(10, 10), QSize(30, 30), QSize(20, 20), QSize(10, 10)}));
}

void TestVisionService::trackingSteps()
{
    // A person walking right, seen at 0, 100 and 200 ms, and then 5 s later
    // where a step of 1 s (5 s clamped) predicts it: it keeps its id. With
    // steps of 0.1 s it would be a new subject beside the old one, missed.
    const auto walker = [](double centre) {
        Detections d;
        d.persons.append(Person{QRectF(centre - 0.1, 0.2, 0.2, 0.6), 0.9f});
        return d;
    };
    QList<Detections> seen{walker(0.2), walker(0.25), walker(0.3)};
    Tracker probe;
    for (const Detections& d : std::as_const(seen))
        probe.update(d, 0.1);
    QCOMPARE(probe.tracks.size(), 1);
    seen.append(walker(probe.tracks[0].cx.x + probe.tracks[0].cx.v * 1.0));
    const auto ids = [&seen](const QList<double>& steps) {
        Tracker tracker;
        QList<int> out;
        for (int i = 0; i < seen.size(); ++i) {
            out.clear();
            for (const Subject& s : tracker.update(seen[i], steps[i]))
                out.append(s.id);
        }
        return out;
    };
    QCOMPARE(ids({0.1, 0.1, 0.1, 1.0}), QList<int>{1});
    QCOMPARE(ids({0.1, 0.1, 0.1, 0.1}), (QList<int>{1, 2}));

    Rig rig;
    const QUuid key = rig.add(5);
    const QList<qint64> times{0, 100, 200, 5200};
    for (int i = 0; i < seen.size(); ++i) {
        rig.script->set(seen[i]);
        VisionService::holdClock(times[i]);
        QVERIFY(rig.service.submit(key, rig.pictures.value(key)));
        QVERIFY(rig.service.waitIdle(5000));
    }
    QList<int> got;
    for (const Subject& s : rig.service.result(key).subjects)
        got.append(s.id);
    QCOMPARE(got, QList<int>{1});
}

void TestVisionService::sequenceAverageAndWindow()
{
    Rig rig;
    rig.script->set(faceLeft());
    QSignalSpy ready(&rig.service, &VisionService::resultReady);
    const QUuid key = rig.add(5);
    // Analyses of 10 and 20 ms from 100 ms on, then of 300 ms each from
    // 400 ms on, one after the other.
    rig.script->setTook({10, 20, 300, 300, 300, 300});
    const QList<qint64> startAt{100, -1, 400, -1, -1, -1};
    QList<double> averages;
    for (int i = 0; i < 6; ++i) {
        if (startAt[i] >= 0)
            VisionService::holdClock(startAt[i]);
        QVERIFY(rig.service.submit(key, rig.pictures.value(key)));
        QVERIFY(rig.service.waitIdle(5000));
        const FrameResult r = rig.service.result(key);
        QCOMPARE(r.sequence, qint64(i + 1));
        QCOMPARE(r.resultMs, VisionService::nowMs());
        averages.append(rig.service.stats().inputs.value(0).avgMs);
        if (i == 1) {
            QCOMPARE(r.inferenceMs, 20.0);
            QCOMPARE(r.frameMs, 110);
            QCOMPARE(r.resultMs, 130);
            QCOMPARE(r.size, QSize(64, 36));
            QVERIFY(r.ok);
            QCOMPARE(r.input, key);
        }
    }
    QCOMPARE(averages[0], 10.0);
    QCOMPARE(averages[1], 11.0);
    QVERIFY(qAbs(averages[2] - (11.0 * 0.9 + 30.0)) < 1e-9);
    QTRY_COMPARE(ready.size(), 6);
    QCOMPARE(ready.at(0).at(0).value<QUuid>(), key);

    // The window began with the first analysis at 100 and closed with the
    // fifth at 1300 ms: 930 of 1200 ms busy, 5 analyses; the sixth opened
    // the next one.
    const VisionService::Stats stats = rig.service.stats();
    QVERIFY(qAbs(stats.busyPercent - 77.5) < 1e-9);
    QVERIFY(qAbs(stats.msPerFrame - 186.0) < 1e-9);
    QVERIFY(stats.cpuPercent >= 0.0);
    QCOMPARE(stats.backend, QStringLiteral("Scripted"));
    QCOMPARE(rig.service.backend(), QStringLiteral("Scripted"));
    QCOMPARE(rig.service.state(), VisionService::Ready);
    // The analyses that ended in the last second (at 700, 1000, 1300, 1600).
    QCOMPARE(stats.inputs.value(0).measuredFps, 4.0);
    QCOMPARE(stats.inputs.value(0).subjects, 1);
    QCOMPARE(stats.inputs.value(0).analysed, 6);
    VisionService::holdClock(2000);
    QCOMPARE(rig.service.stats().inputs.value(0).measuredFps, 3.0);
}

void TestVisionService::factoryWithoutAnalyzer()
{
    Rig rig;
    rig.service.setAnalyzerFactory([](QString*) { return std::unique_ptr<Analyzer>(); });
    QSignalSpy changed(&rig.service, &VisionService::stateChanged);
    const QUuid key = rig.add(5);
    QTest::ignoreMessage(QtWarningMsg, "AI vision unavailable: no analyzer");
    QVERIFY(rig.service.submit(key, rig.pictures.value(key)));
    QVERIFY(rig.service.waitIdle(5000));
    QTRY_COMPARE(changed.size(), 2);
    QCOMPARE(rig.service.state(), VisionService::Unavailable);
    QCOMPARE(rig.service.error(), QStringLiteral("no analyzer"));
    QCOMPARE(rig.service.stats().error, QStringLiteral("no analyzer"));
    QVERIFY(rig.service.stats().backend.isEmpty());
    // Later pictures are taken and thrown away.
    QVERIFY(rig.service.submit(key, rig.pictures.value(key)));
    QVERIFY(rig.service.waitIdle(5000));
    QCOMPARE(rig.service.result(key).sequence, 0);
    QCOMPARE(rig.service.state(), VisionService::Unavailable);

    // The factory's own reason is kept.
    Rig other;
    other.service.setAnalyzerFactory([](QString* error) {
        *error = QStringLiteral("no models here");
        return std::unique_ptr<Analyzer>();
    });
    const QUuid k = other.add(5);
    QTest::ignoreMessage(QtWarningMsg, "AI vision unavailable: no models here");
    QVERIFY(other.service.submit(k, other.pictures.value(k)));
    QVERIFY(other.service.waitIdle(5000));
    QCOMPARE(other.service.error(), QStringLiteral("no models here"));
}

void TestVisionService::failedAnalysis()
{
    Rig rig;
    rig.script->setFail(true);
    rig.script->setTook({5});
    QSignalSpy ready(&rig.service, &VisionService::resultReady);
    const QUuid key = rig.add(5);
    QTest::ignoreMessage(QtWarningMsg, "AI vision: analysis failed: scripted failure");
    QVERIFY(rig.service.submit(key, rig.pictures.value(key)));
    QVERIFY(rig.service.waitIdle(5000));
    const FrameResult r = rig.service.result(key);
    QCOMPARE(r.sequence, 1);
    QVERIFY(!r.ok);
    QVERIFY(r.subjects.isEmpty());
    QCOMPARE(r.inferenceMs, 5.0);
    QCOMPARE(ready.size(), 0);
    QCOMPARE(rig.service.state(), VisionService::Ready);
}

void TestVisionService::waitIdle()
{
    Rig rig;
    QVERIFY(rig.service.waitIdle(0));
    const QUuid key = rig.add(5);
    rig.script->setHold(true);
    QVERIFY(rig.service.submit(key, rig.pictures.value(key)));
    QVERIFY(rig.script->waitBegan());
    QVERIFY(!rig.service.waitIdle(0));
    rig.script->setHold(false);
    rig.script->release();
    QVERIFY(rig.service.waitIdle(5000));

    // While the analyser is being made the wait goes on: it ends at its
    // limit, or as soon as the analyser is made and the picture analysed.
    QSemaphore made;
    Rig starting;
    const auto unblock = qScopeGuard([&made] { made.release(); });
    starting.service.setAnalyzerFactory([&made, script = starting.script](QString*) {
        made.acquire();
        return std::make_unique<ScriptedAnalyzer>(script);
    });
    const QUuid k = starting.add(5);
    QVERIFY(starting.service.submit(k, starting.pictures.value(k)));
    QTRY_COMPARE(starting.service.state(), VisionService::Starting);
    QVERIFY(!starting.service.waitIdle(60));
    QCOMPARE(starting.service.state(), VisionService::Starting);
    // The analyser is made only once the wait has begun (the timer runs in
    // its event loop): a wait that gave up on a starting service would end
    // with the picture still pending.
    QTimer::singleShot(0, [&made] { made.release(); });
    QVERIFY(starting.service.waitIdle(60000));
    QCOMPARE(starting.service.state(), VisionService::Ready);
}

void TestVisionService::defaultResult()
{
    Rig rig;
    const FrameResult r = rig.service.result(QUuid::createUuid());
    QCOMPARE(r.sequence, 0);
    QVERIFY(!r.ok);
    QVERIFY(!r.size.isValid());
    QCOMPARE(r.size, QSize(-1, -1));
    QVERIFY(r.subjects.isEmpty());
    QVERIFY(r.input.isNull());
    QCOMPARE(rig.service.requestedFps(QUuid::createUuid()), 0.0);
    QVERIFY(!rig.service.submit(QUuid::createUuid(), picture()));
    const QUuid key = rig.add(5);
    QVERIFY(!rig.service.submit(key, QImage()));
}

QTEST_GUILESS_MAIN(TestVisionService)
#include "tst_visionservice.moc"
