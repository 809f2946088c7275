#include "ui/kit/picturejobs.h"

#include "platform/lowpriority.h"
#include "ui/kit/guiwatchdog.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <vector>

namespace tolv::ui {

namespace {

platform::LowPriorityPool& picturePool()
{
    static platform::LowPriorityPool pool(2);
    // Made on the GUI thread with the application object there: the
    // pictures that wait are dropped, and those in hand finished, before
    // the application object (and with it the fonts they paint with) goes.
    static const bool drained = [] {
        qAddPostRoutine([] {
            picturePool().clear();
            picturePool().waitForDone();
        });
        return true;
    }();
    Q_UNUSED(drained);
    return pool;
}

std::atomic<int> g_picturesPending{0};

// Work asked for while a GUI-thread job was at work, waiting to start.
struct Held {
    std::vector<std::function<void()>> jobs;
    bool limitArmed = false;
};

Held& held()
{
    static Held waiting;
    return waiting;
}

void startHeld()
{
    std::vector<std::function<void()>> jobs;
    jobs.swap(held().jobs);
    for (std::function<void()>& job : jobs)
        picturePool().start(std::move(job));
}

// Asked for inside a GUI-thread job (a window opening: its forms ask for
// their thumbnails as they are shown), the work starts once the GUI
// thread's loop is about to wait, after the window's layout and first
// paint: the pool's text shares Qt's font database lock with the GUI
// thread's, and a pool thread at its low priority that holds it while the
// window lays out its own text would hold the window, and the frame clock
// with it. At most kLongestHoldMs later in any case (a loop that never
// waits).
constexpr int kLongestHoldMs = 250;

void start(std::function<void()> job)
{
    GuiWatchdog* watchdog = GuiWatchdog::instance();
    QCoreApplication* app = QCoreApplication::instance();
    if (!watchdog || !app || QThread::currentThread() != app->thread() || !watchdog->jobAtWork()) {
        picturePool().start(std::move(job));
        return;
    }
    held().jobs.push_back(std::move(job));
    watchdog->setIdle(&startHeld);
    if (!held().limitArmed) {
        held().limitArmed = true;
        QTimer::singleShot(kLongestHoldMs, app, [] {
            held().limitArmed = false;
            startHeld();
        });
    }
}

} // namespace

void runOffGuiThread(QObject* context, std::function<void()> work, std::function<void()> done)
{
    ++g_picturesPending;
    QPointer<QObject> guard(context);
    start([work = std::move(work), done = std::move(done), guard]() mutable {
        work();
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) {
            --g_picturesPending;
            return;
        }
        QMetaObject::invokeMethod(
            app,
            [done = std::move(done), guard] {
                --g_picturesPending;
                if (guard && done)
                    done();
            },
            Qt::QueuedConnection);
    });
}

void makePicture(QObject* context, std::function<QImage()> make, std::function<void(const QImage&)> done)
{
    auto picture = std::make_shared<QImage>();
    runOffGuiThread(
        context, [make = std::move(make), picture] { *picture = make(); },
        [done = std::move(done), picture] { done(*picture); });
}

int picturesPending()
{
    return g_picturesPending.load();
}

int picturesHeld()
{
    return int(held().jobs.size());
}

} // namespace tolv::ui
