// The GUI-thread watchdog on a manual clock: which stretches of the GUI
// thread count as one job, which of them it reports and with what, first
// fed by hand, then through the application object's own deliveries and
// event loops.
#include "ui/kit/guiwatchdog.h"
#include "ui/kit/picturejobs.h"

#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace tolv;
using ui::GuiWatchdog;
using ui::HeldJob;

namespace {

constexpr qint64 kMs = 1000000;

// A watchdog on a clock the test moves, watching, with its reports kept.
struct Rig {
    GuiWatchdog watchdog;
    qint64 now = 0;
    qint64 cpu = 0; // the thread is scheduled half the time
    bool watching = true;
    QList<HeldJob> reports;

    Rig()
    {
        watchdog.setClock([this] { return now; });
        watchdog.setWatching([this] { return watching; });
        watchdog.setReporter([this](const HeldJob& job) { reports << job; });
        watchdog.setCpuClock([this] { return cpu; });
    }
    void pass(qint64 ms)
    {
        now += ms * kMs;
        cpu += ms * kMs / 2;
    }
};

} // namespace

class TestGuiWatchdog : public QObject {
    Q_OBJECT

private:
    int argc_ = 1;
    char name_[16] = "tst_guiwatchdog";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<ui::WatchedApplication> app_;

private slots:
    void initTestCase()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<ui::WatchedApplication>(argc_, argv_);
        QCOMPARE(GuiWatchdog::instance(), &app_->watchdog());
    }
    void cleanupTestCase()
    {
        app_.reset();
        QCOMPARE(GuiWatchdog::instance(), nullptr);
    }

    // One delivery by itself, with the sends it makes on the way.
    void jobs_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("childMs");
        QTest::addColumn<bool>("watching");
        QTest::addColumn<int>("reports");
        QTest::newRow("within the limit") << 16 << 0 << true << 0;
        QTest::newRow("over the limit") << 17 << 0 << true << 1;
        QTest::newRow("over, frame clock stopped") << 40 << 0 << false << 0;
        QTest::newRow("its sends are its own work") << 10 << 30 << true << 1;
    }
    void jobs()
    {
        QFETCH(int, ms);
        QFETCH(int, childMs);
        QFETCH(bool, watching);
        QFETCH(int, reports);
        Rig rig;
        rig.watching = watching;
        QPushButton button;
        button.setObjectName(QStringLiteral("settingsButton"));
        button.setWindowTitle(QStringLiteral("ZEVO"));
        QObject helper(&button);
        rig.watchdog.enter(&button, QEvent::MouseButtonRelease);
        rig.pass(ms);
        if (childMs > 0) {
            rig.watchdog.enter(&helper, QEvent::Polish);
            rig.pass(childMs);
            rig.watchdog.leave();
        }
        rig.watchdog.leave();
        QCOMPARE(rig.reports.size(), reports);
        QCOMPARE(int(rig.watchdog.reports()), reports);
        if (reports == 0)
            return;
        const HeldJob& job = rig.reports.first();
        QCOMPARE(job.ms, double(ms + childMs));
        QCOMPARE(job.event, QStringLiteral("MouseButtonRelease"));
        QCOMPARE(job.receiver, QStringLiteral("QPushButton \"settingsButton\""));
        QCOMPARE(job.window, QStringLiteral("ZEVO"));
        QVERIFY(!job.beforeLoop);
        QCOMPARE(job.cpuMs, (ms + childMs) / 2.0);
        QCOMPARE(job.text(), QStringLiteral("GUI thread held %1.0 ms: MouseButtonRelease to QPushButton "
                                            "\"settingsButton\" in window \"ZEVO\" (processor %2 ms)")
                                 .arg(ms + childMs)
                                 .arg((ms + childMs) / 2.0, 0, 'f', 1));
    }

    // A job that runs an event loop of its own: the work before the loop,
    // the jobs the loop delivers and the work after them are apart.
    void aJobWithALoopOfItsOwn()
    {
        Rig rig;
        QObject opener;
        opener.setObjectName(QStringLiteral("opener"));
        QObject tick;
        QObject slow;
        rig.watchdog.enter(&opener, QEvent::MetaCall);
        rig.pass(20); // builds a dialog
        rig.watchdog.loopTurned(); // its exec waits
        rig.pass(500); // waiting is no work
        rig.watchdog.loopTurned();
        rig.watchdog.enter(&tick, QEvent::Timer);
        rig.pass(5);
        rig.watchdog.leave();
        rig.watchdog.loopTurned();
        rig.watchdog.enter(&slow, QEvent::Paint);
        rig.pass(25);
        rig.watchdog.leave();
        rig.pass(3); // after the loop ended
        rig.watchdog.leave();
        QCOMPARE(rig.reports.size(), 2);
        QCOMPARE(rig.reports.at(0).ms, 20.0);
        QCOMPARE(rig.reports.at(0).receiver, QStringLiteral("QObject \"opener\""));
        QCOMPARE(rig.reports.at(0).window, QStringLiteral("-"));
        QVERIFY(rig.reports.at(0).beforeLoop);
        QVERIFY(rig.reports.at(0).text().endsWith(QStringLiteral("(before an event loop of its own)")));
        QCOMPARE(rig.reports.at(1).ms, 25.0);
        QCOMPARE(rig.reports.at(1).cpuMs, 12.5);
        QCOMPARE(rig.reports.at(1).event, QStringLiteral("Paint"));
        QVERIFY(!rig.reports.at(1).beforeLoop);
        QCOMPARE(rig.watchdog.longestMs(), 25.0);
    }

    // The frame clock's hook sees each delivery inside an event loop with
    // whether a job at work sends it; a report says whether the clock
    // waited in the job.
    void catchUpHookAndHeldClock()
    {
        Rig rig;
        QList<std::pair<const QObject*, bool>> calls;
        rig.watchdog.setCatchUp([&calls](const QObject* receiver, bool insideJob) { calls.append({receiver, insideJob}); });
        quint64 held = 0;
        rig.watchdog.setHeldTicks([&held] { return held; });
        int level = 1;
        rig.watchdog.setLoopLevel([&level] { return level; });
        QObject opener;
        QObject polished;
        QObject looped;
        QObject built;
        rig.watchdog.enter(&opener, QEvent::MouseButtonRelease);
        rig.watchdog.enter(&polished, QEvent::Polish);
        rig.pass(20);
        rig.watchdog.leave();
        level = 2; // a dialog's exec
        rig.watchdog.loopTurned();
        rig.watchdog.enter(&looped, QEvent::Timer);
        rig.pass(30);
        ++held; // a tick waited over its slot meanwhile
        rig.watchdog.leave();
        level = 1; // the loop ended: what the job sends now is its own work
        rig.watchdog.enter(&built, QEvent::ChildAdded);
        rig.watchdog.leave();
        rig.watchdog.leave();
        QCOMPARE(calls.size(), 4);
        QCOMPARE(calls.at(0), (std::pair<const QObject*, bool>{&opener, false}));
        QCOMPARE(calls.at(1), (std::pair<const QObject*, bool>{&polished, true}));
        QCOMPARE(calls.at(2), (std::pair<const QObject*, bool>{&looped, false}));
        QCOMPARE(calls.at(3), (std::pair<const QObject*, bool>{&built, true}));
        QCOMPARE(rig.reports.size(), 2);
        QVERIFY(!rig.reports.at(0).clockHeld);
        QVERIFY(!rig.reports.at(0).text().contains(QStringLiteral("frame clock")));
        QVERIFY(rig.reports.at(1).clockHeld);
        QVERIFY(rig.reports.at(1).text().contains(QStringLiteral(" (the frame clock waited)")));

        // Outside any event loop (start-up's and shutdown's own code, before
        // and after the application's loop) the hook is never called.
        level = 0;
        calls.clear();
        rig.watchdog.enter(&opener, QEvent::Show);
        rig.watchdog.enter(&polished, QEvent::Polish);
        rig.watchdog.leave();
        rig.watchdog.leave();
        QVERIFY(calls.isEmpty());
    }

    // Two deliveries of one turn of the loop are two jobs, and what the job
    // does after its loop is its own again.
    void theJobsOfOneLoopTurn()
    {
        Rig rig;
        QObject opener;
        QObject first;
        QObject second;
        rig.watchdog.enter(&opener, QEvent::MouseButtonRelease);
        rig.pass(2);
        rig.watchdog.loopTurned();
        for (QObject* object : {&first, &second}) {
            rig.watchdog.enter(object, QEvent::Timer);
            rig.pass(12);
            rig.watchdog.leave();
        }
        QVERIFY(rig.reports.isEmpty());
        rig.pass(18); // stores what the dialog answered
        rig.watchdog.leave();
        QCOMPARE(rig.reports.size(), 1);
        QCOMPARE(rig.reports.first().ms, 18.0);
        QVERIFY(rig.reports.first().afterLoop);
        QVERIFY(rig.reports.first().text().endsWith(QStringLiteral("(after an event loop of its own)")));
    }

    // Once a job's loop has ended, the events it sends (a dialog's children
    // leaving it as it is destroyed) are its own work: the work between
    // them is the work after the loop, reported as one stretch. Inside the
    // loop, a delivery is a job of its own.
    void aJobsSendsAfterItsLoopEnded()
    {
        Rig rig;
        int level = 1;
        rig.watchdog.setLoopLevel([&level] { return level; });
        QObject opener;
        opener.setObjectName(QStringLiteral("opener"));
        QObject dialog;
        QObject tick;
        rig.watchdog.enter(&opener, QEvent::Timer);
        rig.pass(5); // builds a file dialog
        level = 2; // its exec
        rig.watchdog.loopTurned();
        rig.watchdog.enter(&tick, QEvent::Timer);
        rig.pass(20);
        rig.watchdog.leave();
        rig.watchdog.loopTurned();
        rig.pass(100); // waiting is no work
        rig.watchdog.loopTurned();
        level = 1; // answered: the loop ended
        rig.pass(2);
        rig.watchdog.enter(&dialog, QEvent::ChildRemoved);
        rig.watchdog.leave();
        rig.pass(40); // the dialog writes its settings to disk
        rig.watchdog.enter(&dialog, QEvent::ChildRemoved);
        rig.pass(1);
        rig.watchdog.leave();
        rig.pass(3);
        rig.watchdog.leave();
        QCOMPARE(rig.reports.size(), 2);
        QCOMPARE(rig.reports.at(0).ms, 20.0); // the tick the loop delivered
        QCOMPARE(rig.reports.at(0).event, QStringLiteral("Timer"));
        QCOMPARE(rig.reports.at(1).ms, 46.0);
        QCOMPARE(rig.reports.at(1).cpuMs, 23.0);
        QCOMPARE(rig.reports.at(1).receiver, QStringLiteral("QObject \"opener\""));
        QVERIFY(rig.reports.at(1).afterLoop);
    }

    // Pictures asked for while a job is at work (a window opening, its
    // forms asking for thumbnails) start only once the loop is about to
    // wait with no job at work, or a quarter of a second later when it never
    // does; every one still arrives. Asked for between jobs, at once.
    void picturesAskedInAJobWaitForTheLoop_data()
    {
        QTest::addColumn<bool>("inAJob");
        QTest::addColumn<bool>("loopWaits");
        QTest::newRow("between jobs") << false << false;
        QTest::newRow("in a job, the loop waits after it") << true << true;
        QTest::newRow("in a job, the loop never waits") << true << false;
    }
    void picturesAskedInAJobWaitForTheLoop()
    {
        QFETCH(bool, inAJob);
        QFETCH(bool, loopWaits);
        GuiWatchdog& watchdog = app_->watchdog();
        int level = 1;
        watchdog.setLoopLevel([&level] { return level; });
        QObject window;
        QObject opener;
        QAtomicInt made = 0;
        int handed = 0;
        const auto ask = [&] {
            for (int i = 0; i < 3; ++i)
                ui::makePicture(
                    &window,
                    [&made] {
                        made.fetchAndAddOrdered(1);
                        return QImage(2, 2, QImage::Format_ARGB32);
                    },
                    [&handed](const QImage&) { ++handed; });
        };
        if (inAJob) {
            watchdog.enter(&opener, QEvent::MouseButtonRelease);
            QVERIFY(watchdog.jobAtWork());
            ask();
            QCOMPARE(ui::picturesHeld(), 3);
            level = 2; // a dialog's exec: its loop turns, then a delivery in it
            watchdog.loopTurned();
            QVERIFY(!watchdog.jobAtWork());
            watchdog.enter(&window, QEvent::UpdateRequest);
            QVERIFY(watchdog.jobAtWork());
            watchdog.aboutToWait(); // not while that paint is at work
            QCOMPARE(ui::picturesHeld(), 3);
            QCOMPARE(made.loadAcquire(), 0);
            watchdog.leave();
            if (loopWaits) {
                watchdog.aboutToWait();
                QCOMPARE(ui::picturesHeld(), 0);
            }
            level = 1;
            watchdog.leave();
        } else {
            QVERIFY(!watchdog.jobAtWork());
            ask();
            QCOMPARE(ui::picturesHeld(), 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 30000);
        QCOMPARE(ui::picturesHeld(), 0);
        QCOMPARE(made.loadAcquire(), 3);
        QCOMPARE(handed, 3);
        watchdog.setLoopLevel({});
    }

    // A receiver gone during its own delivery is still reported, by class.
    void aReceiverDeletedInItsDelivery()
    {
        Rig rig;
        auto* doomed = new QTimer;
        rig.watchdog.enter(doomed, QEvent::DeferredDelete);
        delete doomed;
        rig.pass(30);
        rig.watchdog.leave();
        QCOMPARE(rig.reports.size(), 1);
        QCOMPARE(rig.reports.first().receiver, QStringLiteral("QTimer"));
        QCOMPARE(rig.reports.first().window, QStringLiteral("-"));
    }

    // The application object feeds its watchdog every GUI-thread delivery,
    // and a nested event loop splits the job that runs it.
    void theApplicationFeedsIt()
    {
        GuiWatchdog& watchdog = app_->watchdog();
        qint64 now = 0;
        QList<HeldJob> reports;
        watchdog.setClock([&now] { return now; });
        watchdog.setWatching([] { return true; });
        watchdog.setReporter([&reports](const HeldJob& job) { reports << job; });

        QWidget window;
        window.setWindowTitle(QStringLiteral("Settings"));
        QPushButton button(&window);
        button.setObjectName(QStringLiteral("open"));
        QObject::connect(&button, &QPushButton::clicked, &button, [&now] {
            now += 40 * kMs; // the work of the click
            QEventLoop loop;
            QTimer::singleShot(0, &loop, [&now, &loop] {
                now += 2 * kMs;
                loop.quit();
            });
            loop.exec();
        });
        QTest::mouseClick(&button, Qt::LeftButton);
        watchdog.setReporter({});
        watchdog.setWatching({});
        watchdog.setClock({});

        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first().ms, 40.0);
        QCOMPARE(reports.first().event, QStringLiteral("MouseButtonRelease"));
        QCOMPARE(reports.first().receiver, QStringLiteral("QPushButton \"open\""));
        QCOMPARE(reports.first().window, QStringLiteral("Settings"));
        QVERIFY(reports.first().beforeLoop);
    }
};

QTEST_APPLESS_MAIN(TestGuiWatchdog)
#include "tst_guiwatchdog.moc"
