#include "api/gate/networkthread.h"

#include <QtCore/QCoreApplication>

#include <memory>

namespace tolv {

namespace {

std::unique_ptr<QThread>& sharedThread()
{
    static std::unique_ptr<QThread> thread;
    return thread;
}

} // namespace

QThread* NetworkThread::shared()
{
    std::unique_ptr<QThread>& thread = sharedThread();
    if (!thread) {
        thread = std::make_unique<QThread>();
        thread->setObjectName(QStringLiteral("network"));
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
    std::unique_ptr<QThread>& thread = sharedThread();
    if (!thread)
        return;
    thread->quit();
    thread->wait();
    thread.reset();
}

} // namespace tolv
