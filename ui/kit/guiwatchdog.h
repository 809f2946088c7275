#pragma once
// tolv::ui::GuiWatchdog: times every job the GUI thread runs and reports
// each one that holds the thread longer than its limit (16 ms) while the
// frame clock runs. The frame clock shares the GUI thread with the
// windows, so such a job delays a tick past its slot: the recording
// repeats a picture, the stream gets none.
//
// A job is one delivery of an event (an input event, a paint, a timer, a
// queued call) with everything it does synchronously; the deliveries it
// sends on the way (a show's polish and resize events, say) are its own
// work and are not reported apart. A job that runs an event loop of its
// own (a modal dialog's exec, processEvents) lets the clock run there: the
// loop's first turn ends the job's stretch (reported, when over the limit,
// as the work before the loop), the jobs the loop delivers are jobs of
// their own, and what the job does after the loop's last turn (or its last
// delivery) until it returns is reported as the work after the loop. Once
// the loop has ended (the event loop level is back to the job's), the
// deliveries the job sends are its own work again, inside that stretch (a
// dialog's destruction sends its parent an event a child: the work between
// two of them is still the job's).
//
// A job's own deliveries are also where the frame clock catches up
// (setCatchUp): a tick due while a job runs is drawn there.
//
// The report names the window the receiver lies in (its title, else its
// class), the event and the receiver (class and object name) and the time
// held. The application object (WatchedApplication) feeds the watchdog of
// the run; a test build logs its reports (category "zevo.watchdog", at
// most ten lines a second); the window benchmark collects them.
//
// Threads: GUI thread only (the application object feeds it only the GUI
// thread's deliveries).

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QObject;

namespace tolv::ui {

// One job held the GUI thread longer than the limit.
struct HeldJob {
    double ms = 0.0;
    QString window;   // the receiver's window: its title, else its class; "-" for none
    QString event;    // the event type's name ("MouseButtonRelease", "Timer", "MetaCall")
    QString receiver; // the receiver's class and object name
    bool beforeLoop = false; // the stretch before the job ran an event loop of its own
    bool afterLoop = false;  // the stretch after the last turn of that loop
    double cpuMs = -1.0;     // the GUI thread's processor time in it; -1: not measured
    // The frame clock ran late in it (a tick waited over an interval); known
    // only with a held-ticks probe (setHeldTicks), else false.
    bool clockHeld = false;

    // "GUI thread held 43.2 ms: MouseButtonRelease to tolv::ui::PanelButton
    // "settingsButton" in window "ZEVO 1.0"".
    QString text() const;
};

class GuiWatchdog {
public:
    // Nanoseconds on a steady clock.
    using Clock = std::function<qint64()>;
    using Reporter = std::function<void(const HeldJob&)>;

    GuiWatchdog();

    // The watchdog the application object feeds; null without one.
    static GuiWatchdog* instance();

    void setLimitMs(double ms) { limitNs_ = qint64(ms * 1e6); }
    double limitMs() const { return double(limitNs_) / 1e6; }
    // Jobs are reported only while watching answers true (the frame clock
    // runs); without it nothing is reported.
    void setWatching(std::function<bool()> watching) { watching_ = std::move(watching); }
    // Receives each report; empty: the reports are only counted.
    void setReporter(Reporter reporter) { reporter_ = std::move(reporter); }
    // Replaces the steady clock; for tests.
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // Also measures the processor time the GUI thread spent in each job (a
    // loaded machine stretches the time held beyond the work done); the
    // benchmark's reports carry it. Off by default: it costs a system call
    // a delivery. Nanoseconds of the thread's processor time.
    void setCpuClock(Clock clock) { cpuClock_ = std::move(clock); }
    // The GUI thread's processor-time clock (CLOCK_THREAD_CPUTIME_ID) for
    // setCpuClock, read on the thread that calls it.
    static qint64 threadCpuNs();
    // The reporter that writes each report to the log, at most ten lines a
    // second (the lines left out are counted in the next one).
    static Reporter logReporter();

    // Called before each delivery while an event loop runs (the loop level
    // is 1 or more), with its receiver and whether a job at work sends it
    // (else an event loop delivers it): the frame clock catches up there
    // (RenderEngine::catchUp), so that no job and no run of jobs holds a
    // tick. Deliveries outside any event loop (start-up's and shutdown's
    // own code, before and after the application's loop) call nothing. A
    // delivery is a job's own when the event loop level is no deeper than
    // when the job began: the work a job does after its own loop (a menu's,
    // a modal dialog's) ended is its own again. Any time the watchdog
    // exists, not only while watching.
    using CatchUp = std::function<void(const QObject* receiver, bool insideJob)>;
    void setCatchUp(CatchUp catchUp) { catchUp_ = std::move(catchUp); }
    // Replaces the event loop level (QThread::loopLevel of this thread);
    // for tests.
    void setLoopLevel(std::function<int()> level) { loopLevel_ = std::move(level); }
    // A count that moves when the frame clock is held (RenderEngine::heldTicks):
    // reports say whether the job held it.
    void setHeldTicks(std::function<quint64()> heldTicks) { heldTicks_ = std::move(heldTicks); }

    // A job is at work now: a delivery (with what it sends) holds the GUI
    // thread, not an event loop of its own that waits for the next one.
    bool jobAtWork() const;
    // Called each time the GUI thread's event loop is about to wait with no
    // job at work (after the events posted meanwhile, a new window's layout
    // and first paint among them, were delivered); the picture jobs start
    // there (picturejobs.h).
    void setIdle(std::function<void()> idle) { idle_ = std::move(idle); }

    // A delivery to receiver starts and ends (the application object's
    // notify); the GUI thread's event loop wakes or is about to wait
    // (loopTurned each time, aboutToWait then too).
    void enter(QObject* receiver, QEvent::Type type);
    void leave();
    void loopTurned();
    void aboutToWait();

    quint64 reports() const { return reports_; }
    // The longest job seen while watching, reported or not, in ms.
    double longestMs() const { return longestMs_; }
    void resetLongest() { longestMs_ = 0.0; }

private:
    enum class Stretch { Whole, BeforeLoop, AfterLoop };
    struct Delivery {
        qint64 startNs = 0; // the start of the stretch now running
        qint64 cpuStartNs = 0; // the thread's processor time then
        quint64 heldAtStart = 0; // the held-ticks probe then
        int loopLevel = 0;       // the event loop level it began at
        bool inLoop = false; // it ran an event loop of its own
        int turnedLevel = 0; // the event loop level at the last loop turn in it
        // It ran an event loop deeper than its own level, which has ended
        // (the level is back to its own).
        bool ownLoopEnded(int level) const { return inLoop && turnedLevel > loopLevel && level <= loopLevel; }
        // Sent by the job below after that job's own loop ended: that job's
        // own work, neither reported apart nor restarting its stretch.
        bool sentAfterLoop = false;
        QPointer<QObject> receiver;
        const char* className = nullptr;
        QEvent::Type type = QEvent::None;
    };

    qint64 now() const;
    int loopLevel() const;
    void finish(const Delivery& delivery, qint64 endNs, Stretch stretch);

    qint64 limitNs_ = 16000000;
    Clock clock_;
    Clock cpuClock_;
    std::function<bool()> watching_;
    CatchUp catchUp_;
    std::function<int()> loopLevel_;
    std::function<quint64()> heldTicks_;
    std::function<void()> idle_;
    Reporter reporter_;
    std::vector<Delivery> stack_;
    quint64 reports_ = 0;
    double longestMs_ = 0.0;
};

// The application object of a run that has the GUI-thread watchdog: every
// delivery on the GUI thread passes its watchdog, and its event loop's
// turns end the stretches of jobs that run a loop of their own. A test
// build (ZEVO_WATCHDOG) logs the reports. Threads: as QApplication.
class WatchedApplication : public QApplication {
    Q_OBJECT

public:
    WatchedApplication(int& argc, char** argv);
    ~WatchedApplication() override;

    GuiWatchdog& watchdog() { return watchdog_; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    GuiWatchdog watchdog_;
};

} // namespace tolv::ui
