// The frame clock catching up inside a job of the whole program: start-up
// gives the application object's watchdog the render engine's hook, so a
// tick that falls due while a job is at work in the event loop is drawn
// there and its frame reaches the programme sinks in order; the ticks a
// job held over in one delivery are drawn at the next, stamped with their
// ideal times; and shutdown, while recording and streaming, runs no frame
// step once it began.
#include "app/tests/startuprig.h"
#include "render/compositor.h"
#include "ui/kit/guiwatchdog.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace tolv;

class TestCatchUp : public QObject {
    Q_OBJECT

private slots:
    void tickDueInsideAJobIsDrawnThere()
    {
        test::StartupRig rig;
        RenderEngine* render = rig.launchWithClock();
        QVERIFY(render);
        QList<quint64> frames;
        const int sink = render->addProgramSink([&frames](const CpuFrame& frame) { frames << frame.frameNumber; });

        // The clock the test moves, from where the real one is now; one
        // full step with the sink in place.
        qint64 now = render->nowNs();
        render->setTimeSource([&now] { return now; });
        render->compositor().finishFrame();
        render->frameStep();
        const quint64 before = render->catchUpSteps();

        // A job at work (a queued call) for which three ticks fall due, and
        // which sends an event on the way, as a window's build does.
        // The job is delivered by an event loop, as every job of the program.
        QObject target;
        quint64 caughtUpAt = 0;
        bool ran = false;
        QEventLoop loop;
        QMetaObject::invokeMethod(
            &target,
            [&] {
                // Nothing in flight, so this tick's frame is drawn.
                render->compositor().finishFrame();
                now += qint64(3.0 * render->intervalMs() * 1e6);
                QEvent polish(QEvent::User);
                QCoreApplication::sendEvent(&target, &polish);
                caughtUpAt = render->frameNumber();
                ran = true;
                loop.quit();
            },
            Qt::QueuedConnection);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        QVERIFY(ran);
        QCOMPARE(render->catchUpSteps(), before + 1);

        // The next publish hands on what waited; the sink sees each frame
        // once, in order, the one drawn inside the job among them. (The
        // program's own timer may drop a tick meanwhile, so numbers may skip.)
        render->compositor().finishFrame();
        now += qint64(render->intervalMs() * 1e6);
        render->frameStep();
        render->compositor().finishFrame();
        QVERIFY(frames.contains(caughtUpAt));
        for (int i = 1; i < frames.size(); ++i)
            QVERIFY2(frames.at(i) > frames.at(i - 1), qPrintable(QStringLiteral("frame %1 after %2").arg(frames.at(i)).arg(frames.at(i - 1))));
        render->removeProgramSink(sink);

        // Outside the event loop (start-up's and shutdown's own code) the
        // same delivery runs no step, however late the tick.
        const quint64 steps = render->catchUpSteps();
        const quint64 frame = render->frameNumber();
        now += qint64(3.0 * render->intervalMs() * 1e6);
        QEvent outside(QEvent::User);
        QCoreApplication::sendEvent(&target, &outside);
        QCOMPARE(render->catchUpSteps(), steps);
        QCOMPARE(render->frameNumber(), frame);
        rig.stop();
    }

    void holdInOneDeliveryIsRiddenOut()
    {
        // A job that holds the GUI thread over five ticks and sends no event
        // meanwhile (as the web engine's first start does): the hook's step
        // at the next delivery draws the ticks it passed over, each with its
        // own frame number and its ideal time, before its own tick.
        // The ride-out draws no tick whose drawing takes an interval or more,
        // and the CPU compositor's drawing takes real time, whatever the
        // test's clock says: at one frame a second it fits in an interval
        // however busy the machine (a frame took 150 ms with nine other
        // copies of the test on the core; the 17 ms of 59.94 frames a
        // second let it ride out none).
        test::StartupRig rig;
        RenderEngine* render = rig.launchWithClock({QStringLiteral("--stress-fps"), QStringLiteral("1")});
        QVERIFY(render);
        QList<quint64> frames;
        QList<qint64> times;
        const int sink = render->addProgramSink([&](const CpuFrame& frame) {
            frames << frame.frameNumber;
            times << frame.timeNs;
        });
        qint64 now = render->nowNs();
        render->setTimeSource([&now] { return now; });
        render->compositor().finishFrame();
        render->frameStep();
        const quint64 before = render->rideOutTicks();
        const quint64 skipped = render->skippedTicks();
        const qint64 intervalNs = qint64(std::llround(render->intervalMs() * 1e6));
        QList<quint64> rodeNumbers;
        QList<qint64> rodeTimes;
        connect(render, &RenderEngine::catchUpTick, this, [&] {
            rodeNumbers << render->frameNumber();
            rodeTimes << render->tickNs();
        });

        QObject target;
        quint64 riddenOut = 0;
        QEventLoop loop;
        QMetaObject::invokeMethod(
            &target, [&] { now += 6 * intervalNs; }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            &target,
            [&] {
                riddenOut = render->rideOutTicks() - before;
                loop.quit();
            },
            Qt::QueuedConnection);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        // Five ticks passed inside it; the program's own timer may have run
        // one or two before it began, early on the test's clock.
        QVERIFY2(riddenOut >= 3, qPrintable(QString::number(riddenOut)));
        render->compositor().finishFrame();
        now += intervalNs;
        render->frameStep();
        render->compositor().finishFrame();
        render->removeProgramSink(sink);
        QCOMPARE(render->skippedTicks(), skipped);

        // The ridden-out ticks (as catchUpTick told them) reached the sink
        // in order, with consecutive numbers, a tick apart in time.
        QCOMPARE(quint64(rodeNumbers.size()), riddenOut);
        for (int i = 0; i < rodeNumbers.size(); ++i) {
            const int at = int(frames.indexOf(rodeNumbers.at(i)));
            QVERIFY2(at >= 0, qPrintable(QString::number(rodeNumbers.at(i))));
            QCOMPARE(times.at(at), rodeTimes.at(i));
            if (i > 0) {
                QCOMPARE(rodeNumbers.at(i), rodeNumbers.at(i - 1) + 1);
                QVERIFY(std::abs(rodeTimes.at(i) - rodeTimes.at(i - 1) - intervalNs) <= 1);
            }
        }
        for (int i = 1; i < frames.size(); ++i)
            QVERIFY(frames.at(i) > frames.at(i - 1));
        rig.stop();
    }

    void shutdownRunsNoFrameStep()
    {
        // A stream to a server that takes the connection and holds it.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QList<QTcpSocket*> held;
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                held << socket;
        });
        test::StartupRig rig;
        QVERIFY(rig.prepareHome());
        QVERIFY(rig.start({QStringLiteral("--renderer"), QStringLiteral("cpu"), QStringLiteral("--record-folder"),
                           rig.file(QStringLiteral("recordings"))}));
        rig.startup->launch();
        RenderEngine* render = rig.startup->renderEngine();
        QVERIFY(render && render->isRunning());
        rig.streamTo(QStringLiteral("rtmp://127.0.0.1:%1/live").arg(server.serverPort()), QStringLiteral("shutdown"));
        QVERIFY(rig.call(QStringLiteral("StartRecording"), QString()).ok);
        QVERIFY(rig.call(QStringLiteral("StartStreaming"), QString(), QStringLiteral("0")).ok);
        // The program runs both in its event loop for a while.
        QEventLoop loop;
        QTimer::singleShot(1500, &loop, &QEventLoop::quit);
        loop.exec();
        QVERIFY(rig.engine().state().recording);
        QVERIFY(!held.isEmpty());

        // From the moment shutdown begins, however late the clock is (every
        // hook call or timer would run a step), none runs.
        qint64 now = render->nowNs();
        render->setTimeSource([&now] { return now; });
        int steps = 0;
        connect(render, &RenderEngine::frameTick, &server, [&steps] { ++steps; });
        now += qint64(10.0 * render->intervalMs() * 1e6);
        rig.startup->shutdown(0);
        QCOMPARE(steps, 0);
        rig.startup.reset();
    }
};

int main(int argc, char** argv)
{
    ui::WatchedApplication app(argc, argv);
    TestCatchUp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_catchup.moc"
