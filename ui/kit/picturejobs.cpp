#include "ui/kit/picturejobs.h"

#include "platform/lowpriority.h"

#include <QCoreApplication>
#include <QPointer>

#include <atomic>
#include <memory>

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

} // namespace

void runOffGuiThread(QObject* context, std::function<void()> work, std::function<void()> done)
{
    ++g_picturesPending;
    QPointer<QObject> guard(context);
    picturePool().start([work = std::move(work), done = std::move(done), guard]() mutable {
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

} // namespace tolv::ui
