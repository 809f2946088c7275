#include "api/gate/networkthread.h"

#include "platform/net/manysockets.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <memory>

namespace tolv {

namespace {

std::unique_ptr<QThread>& sharedThread(int n)
{
    static std::unique_ptr<QThread> threads[NetworkThread::kThreads];
    return threads[std::clamp(n, 0, NetworkThread::kThreads - 1)];
}

} // namespace

QThread* NetworkThread::shared(int n)
{
    std::unique_ptr<QThread>& thread = sharedThread(n);
    if (!thread) {
        thread = std::make_unique<QThread>();
        // The HTTP API's thread and the TCP API's, by name in a thread list.
        if (n <= 0)
            thread->setObjectName(QStringLiteral("ZEVO network HTTP"));
        else
            thread->setObjectName(QStringLiteral("ZEVO network TCP"));
        // A loop that asks the system only about the sockets that are ready:
        // Qt's own asks about every one it holds each time it waits.
        if (QAbstractEventDispatcher* dispatcher = platform::net::eventDispatcherForManySockets())
            thread->setEventDispatcher(dispatcher);
        thread->start();
        // Stopped with the application at the latest, before the statics go.
        static const bool registered = [] {
            qAddPostRoutine(&NetworkThread::stopShared);
            return true;
        }();
        Q_UNUSED(registered);
    }
    return thread.get();
}

void NetworkThread::stopShared()
{
    for (int n = 0; n < kThreads; ++n) {
        std::unique_ptr<QThread>& thread = sharedThread(n);
        if (!thread)
            continue;
        thread->quit();
        thread->wait();
        thread.reset();
    }
}

} // namespace tolv
