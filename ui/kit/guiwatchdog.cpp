#include "ui/kit/guiwatchdog.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QThread>
#include <QWidget>

#include <time.h>

namespace tolv::ui {

namespace {

Q_LOGGING_CATEGORY(lcWatchdog, "zevo.watchdog")

GuiWatchdog* g_watchdog = nullptr;

QString describeReceiver(const QObject* object, const char* className)
{
    QString text = QString::fromLatin1(className ? className : "QObject");
    if (object && !object->objectName().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(object->objectName());
    return text;
}

// The window of the nearest widget among the object and its parents.
QString receiverWindow(const QObject* object)
{
    for (; object; object = object->parent()) {
        if (!object->isWidgetType())
            continue;
        const QWidget* window = static_cast<const QWidget*>(object)->window();
        const QString title = window->windowTitle();
        return title.isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : title;
    }
    return QStringLiteral("-");
}

} // namespace

QString HeldJob::text() const
{
    QString line = QStringLiteral("GUI thread held %1 ms: %2 to %3 in window \"%4\"")
                       .arg(ms, 0, 'f', 1)
                       .arg(event, receiver, window);
    if (cpuMs >= 0.0)
        line += QStringLiteral(" (processor %1 ms)").arg(cpuMs, 0, 'f', 1);
    if (clockHeld)
        line += QStringLiteral(" (the frame clock waited)");
    if (beforeLoop)
        line += QStringLiteral(" (before an event loop of its own)");
    else if (afterLoop)
        line += QStringLiteral(" (after an event loop of its own)");
    return line;
}

GuiWatchdog::GuiWatchdog()
{
    stack_.reserve(64);
}

GuiWatchdog* GuiWatchdog::instance()
{
    return g_watchdog;
}

GuiWatchdog::Reporter GuiWatchdog::logReporter()
{
    struct Rate {
        QElapsedTimer second;
        int lines = 0;
        int skipped = 0;
    };
    auto rate = std::make_shared<Rate>();
    return [rate](const HeldJob& job) {
        if (!rate->second.isValid() || rate->second.elapsed() >= 1000) {
            rate->second.start();
            rate->lines = 0;
        }
        if (rate->lines >= 10) {
            ++rate->skipped;
            return;
        }
        ++rate->lines;
        if (rate->skipped > 0) {
            qCWarning(lcWatchdog, "%s (%d more not logged)", qPrintable(job.text()), rate->skipped);
            rate->skipped = 0;
        } else {
            qCWarning(lcWatchdog, "%s", qPrintable(job.text()));
        }
    };
}

qint64 GuiWatchdog::now() const
{
    if (clock_)
        return clock_();
    static QElapsedTimer steady = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return steady.nsecsElapsed();
}

int GuiWatchdog::loopLevel() const
{
    if (loopLevel_)
        return loopLevel_();
    return QThread::currentThread()->loopLevel();
}

qint64 GuiWatchdog::threadCpuNs()
{
    timespec spent{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
    return qint64(spent.tv_sec) * 1000000000 + spent.tv_nsec;
}

void GuiWatchdog::enter(QObject* receiver, QEvent::Type type)
{
    const int level = loopLevel();
    // Only inside an event loop: what start-up and shutdown run outside
    // it is their own code, where no frame step may run.
    if (catchUp_ && level > 0)
        catchUp_(receiver, !stack_.empty() && level <= stack_.back().loopLevel);
    Delivery delivery;
    delivery.startNs = now();
    delivery.loopLevel = level;
    delivery.turnedLevel = level;
    // The job below ran a loop of its own that has ended: the job itself
    // sends this one.
    delivery.sentAfterLoop = !stack_.empty() && stack_.back().ownLoopEnded(level);
    // The processor clock is a system call, the held-ticks probe a clock
    // read: read only for a delivery that may be a job of its own (a nested
    // one is its sender's work).
    if (stack_.empty() || (stack_.back().inLoop && !delivery.sentAfterLoop)) {
        if (cpuClock_)
            delivery.cpuStartNs = cpuClock_();
        if (heldTicks_)
            delivery.heldAtStart = heldTicks_();
    }
    delivery.receiver = receiver;
    delivery.className = receiver ? receiver->metaObject()->className() : nullptr;
    delivery.type = type;
    stack_.push_back(std::move(delivery));
}

void GuiWatchdog::leave()
{
    if (stack_.empty())
        return;
    const qint64 end = now();
    const Delivery delivery = std::move(stack_.back());
    stack_.pop_back();
    // A delivery sent by a job still at work is that job's own work; one
    // that the event loop of the job below delivered is a job of its own.
    if (delivery.sentAfterLoop)
        return;
    const bool ownJob = stack_.empty() || stack_.back().inLoop;
    if (ownJob)
        finish(delivery, end, delivery.inLoop ? Stretch::AfterLoop : Stretch::Whole);
    // The job below that runs the loop: what it does from here on until
    // the loop turns again, or it returns, is its own.
    if (!stack_.empty() && stack_.back().inLoop) {
        stack_.back().startNs = end;
        if (cpuClock_)
            stack_.back().cpuStartNs = cpuClock_();
        if (heldTicks_)
            stack_.back().heldAtStart = heldTicks_();
    }
}

void GuiWatchdog::loopTurned()
{
    if (stack_.empty())
        return;
    const qint64 end = now();
    const qint64 cpu = cpuClock_ ? cpuClock_() : 0;
    const quint64 held = heldTicks_ ? heldTicks_() : 0;
    const int level = loopLevel();
    bool first = true;
    for (Delivery& delivery : stack_) {
        delivery.turnedLevel = level;
        // The outermost delivery still at work is the job that ran the
        // loop; those above it are its synchronous work.
        if (!delivery.inLoop && first) {
            finish(delivery, end, Stretch::BeforeLoop);
            first = false;
        }
        delivery.inLoop = true;
        delivery.startNs = end;
        delivery.cpuStartNs = cpu;
        delivery.heldAtStart = held;
    }
}

bool GuiWatchdog::jobAtWork() const
{
    if (stack_.empty())
        return false;
    // Not waiting in a loop of its own: never ran one, or works on after it.
    const Delivery& top = stack_.back();
    return !top.inLoop || top.ownLoopEnded(loopLevel());
}

void GuiWatchdog::aboutToWait()
{
    if (idle_ && !jobAtWork())
        idle_();
}

void GuiWatchdog::finish(const Delivery& delivery, qint64 endNs, Stretch stretch)
{
    const qint64 held = endNs - delivery.startNs;
    if (!watching_ || !watching_())
        return;
    const double ms = double(held) / 1e6;
    if (ms > longestMs_)
        longestMs_ = ms;
    if (held <= limitNs_)
        return;
    ++reports_;
    if (!reporter_)
        return;
    HeldJob job;
    job.ms = ms;
    if (cpuClock_)
        job.cpuMs = double(cpuClock_() - delivery.cpuStartNs) / 1e6;
    job.clockHeld = heldTicks_ && heldTicks_() > delivery.heldAtStart;
    job.beforeLoop = stretch == Stretch::BeforeLoop;
    job.afterLoop = stretch == Stretch::AfterLoop;
    const QObject* receiver = delivery.receiver.data();
    job.receiver = describeReceiver(receiver, delivery.className);
    job.window = receiver ? receiverWindow(receiver) : QStringLiteral("-");
    const char* name = QMetaEnum::fromType<QEvent::Type>().valueToKey(delivery.type);
    job.event = name ? QString::fromLatin1(name) : QString::number(int(delivery.type));
    reporter_(job);
}

WatchedApplication::WatchedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    g_watchdog = &watchdog_;
#ifdef ZEVO_WATCHDOG
    watchdog_.setReporter(GuiWatchdog::logReporter());
#endif
    if (QAbstractEventDispatcher* dispatcher = eventDispatcher()) {
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { watchdog_.loopTurned(); });
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            watchdog_.loopTurned();
            watchdog_.aboutToWait();
        });
    }
}

WatchedApplication::~WatchedApplication()
{
    g_watchdog = nullptr;
}

bool WatchedApplication::notify(QObject* receiver, QEvent* event)
{
    if (QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);
    struct Leave {
        GuiWatchdog& watchdog;
        ~Leave() { watchdog.leave(); }
    };
    watchdog_.enter(receiver, event->type());
    const Leave leave{watchdog_};
    return QApplication::notify(receiver, event);
}

} // namespace tolv::ui

#include "moc_guiwatchdog.cpp"
