// The frame clock catching up inside a job of the whole program: start-up
// gives the application object's watchdog the render engine's hook, so a
// tick that falls due while a job is at work is drawn there and its frame
// reaches the programme sinks in order.
#include "app/tests/startuprig.h"
#include "render/compositor.h"
#include "ui/kit/guiwatchdog.h"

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
        QObject target;
        quint64 caughtUpAt = 0;
        bool ran = false;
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
            },
            Qt::QueuedConnection);
        for (int i = 0; i < 100 && !ran; ++i)
            QCoreApplication::processEvents();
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
        rig.stop();
    }
};

int main(int argc, char** argv)
{
    ui::WatchedApplication app(argc, argv);
    TestCatchUp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_catchup.moc"
