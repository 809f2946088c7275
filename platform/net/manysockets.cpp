#include "platform/net/manysockets.h"

#if defined(Q_OS_LINUX)

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <vector>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace tolv::platform::net {

namespace {

class EpollDispatcher final : public QAbstractEventDispatcher {
public:
    EpollDispatcher()
        : epoll_(::epoll_create1(EPOLL_CLOEXEC))
        , wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        clock_.start();
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = wake_;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
    }

    ~EpollDispatcher() override
    {
        ::close(wake_);
        ::close(epoll_);
    }

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override
    {
        interrupted_ = false;
        emit awake();
        QCoreApplication::sendPostedEvents();
        const bool includeTimers = !(flags & QEventLoop::X11ExcludeTimers);
        const bool includeSockets = !(flags & QEventLoop::ExcludeSocketNotifiers);
        const bool canWait = (flags & QEventLoop::WaitForMoreEvents) && !interrupted_;
        if (canWait)
            emit aboutToBlock();
        if (interrupted_)
            return false;
        // What was posted while the posted events were sent woke the loop
        // up: the wait below then ends at once.
        int wait = canWait ? -1 : 0;
        if (canWait && includeTimers) {
            const qint64 next = nextTimerIn();
            if (next >= 0)
                wait = int(std::min<qint64>(next, INT_MAX));
        }
        ready_.resize(1024);
        int count = 0;
        do {
            count = ::epoll_wait(epoll_, ready_.data(), int(ready_.size()), wait);
        } while (count < 0 && errno == EINTR && wait != 0 && !interrupted_);
        int handled = 0;
        for (int i = 0; i < count; ++i) {
            const int fd = ready_[size_t(i)].data.fd;
            const quint32 events = ready_[size_t(i)].events;
            if (fd == wake_) {
                quint64 value = 0;
                while (::read(wake_, &value, sizeof value) > 0) {
                }
                ++handled;
                continue;
            }
            // Each ready socket is looked up as it comes: an earlier one's
            // handling may have changed or removed its notifiers.
            if (includeSockets)
                handled += activate(fd, events);
        }
        if (includeTimers)
            handled += activateTimers();
        return handled > 0;
    }

    void registerSocketNotifier(QSocketNotifier* notifier) override
    {
        const qintptr fd = notifier->socket();
        Watch& watch = watches_[fd];
        const bool added = !watch.read && !watch.write && !watch.exception;
        slot(watch, notifier->type()) = notifier;
        update(fd, watch, added);
    }

    void unregisterSocketNotifier(QSocketNotifier* notifier) override
    {
        const qintptr fd = notifier->socket();
        const auto it = watches_.find(fd);
        if (it == watches_.end())
            return;
        QSocketNotifier*& held = slot(*it, notifier->type());
        if (held != notifier)
            return;
        held = nullptr;
        if (!it->read && !it->write && !it->exception) {
            ::epoll_ctl(epoll_, EPOLL_CTL_DEL, int(fd), nullptr);
            watches_.erase(it);
            return;
        }
        update(fd, *it, false);
    }

    void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject* object) override
    {
        Timer timer;
        timer.id = timerId;
        timer.interval = std::max<qint64>(0, interval);
        timer.type = timerType;
        timer.object = object;
        timer.due = dueAfter(now(), timer.interval, timerType);
        timers_.push_back(timer);
    }

    bool unregisterTimer(int timerId) override
    {
        const auto it = std::find_if(timers_.begin(), timers_.end(), [timerId](const Timer& t) { return t.id == timerId; });
        if (it == timers_.end())
            return false;
        timers_.erase(it);
        return true;
    }

    bool unregisterTimers(QObject* object) override
    {
        const auto before = timers_.size();
        timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                     [object](const Timer& timer) { return timer.object == object; }),
                      timers_.end());
        return timers_.size() != before;
    }

    QList<TimerInfo> registeredTimers(QObject* object) const override
    {
        QList<TimerInfo> list;
        for (const Timer& timer : timers_) {
            if (timer.object == object)
                list.append(TimerInfo(timer.id, int(timer.interval), timer.type));
        }
        return list;
    }

    int remainingTime(int timerId) override
    {
        for (const Timer& timer : timers_) {
            if (timer.id == timerId)
                return int(std::max<qint64>(0, timer.due - now()));
        }
        return -1;
    }

    void wakeUp() override
    {
        const quint64 one = 1;
        // A full counter means a wake-up is waiting already.
        [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
    }

    void interrupt() override
    {
        interrupted_ = true;
        wakeUp();
    }

private:
    struct Watch {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
        QSocketNotifier* exception = nullptr;
    };
    struct Timer {
        int id = 0;
        qint64 interval = 0;
        Qt::TimerType type = Qt::CoarseTimer;
        QObject* object = nullptr;
        qint64 due = 0;
        bool running = false; // its event is being sent
    };

    static QSocketNotifier*& slot(Watch& watch, QSocketNotifier::Type type)
    {
        switch (type) {
        case QSocketNotifier::Read:
            return watch.read;
        case QSocketNotifier::Write:
            return watch.write;
        case QSocketNotifier::Exception:
            break;
        }
        return watch.exception;
    }

    void update(qintptr fd, const Watch& watch, bool added)
    {
        epoll_event event{};
        event.events = (watch.read ? EPOLLIN : 0u) | (watch.write ? EPOLLOUT : 0u) | (watch.exception ? EPOLLPRI : 0u);
        event.data.fd = int(fd);
        if (::epoll_ctl(epoll_, added ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, int(fd), &event) != 0) {
            // A descriptor closed and opened again under the same number
            // while watched: watched afresh.
            if (errno == ENOENT)
                ::epoll_ctl(epoll_, EPOLL_CTL_ADD, int(fd), &event);
            else if (errno == EEXIST)
                ::epoll_ctl(epoll_, EPOLL_CTL_MOD, int(fd), &event);
        }
    }

    // As Qt's own loop does: a hang-up or an error wakes the reader (and an
    // error the writer), so that the socket finds out.
    int activate(int fd, quint32 events)
    {
        int handled = 0;
        const auto send = [&](QSocketNotifier::Type type) {
            const auto it = watches_.find(fd);
            if (it == watches_.end())
                return;
            if (QSocketNotifier* notifier = slot(*it, type)) {
                QEvent event(QEvent::SockAct);
                QCoreApplication::sendEvent(notifier, &event);
                ++handled;
            }
        };
        if (events & (EPOLLIN | EPOLLHUP | EPOLLERR))
            send(QSocketNotifier::Read);
        if (events & (EPOLLOUT | EPOLLERR))
            send(QSocketNotifier::Write);
        if (events & EPOLLPRI)
            send(QSocketNotifier::Exception);
        return handled;
    }

    qint64 now() const { return clock_.elapsed(); }

    // When a timer of interval falls due from start: very coarse ones on
    // whole seconds, the others at their time.
    static qint64 dueAfter(qint64 start, qint64 interval, Qt::TimerType type)
    {
        if (type == Qt::VeryCoarseTimer && interval >= 1000)
            return (start + interval + 500) / 1000 * 1000;
        return start + interval;
    }

    // Milliseconds until the next timer is due; -1 with none.
    qint64 nextTimerIn() const
    {
        qint64 next = -1;
        const qint64 time = now();
        for (const Timer& timer : timers_) {
            if (timer.running)
                continue;
            const qint64 in = std::max<qint64>(0, timer.due - time);
            if (next < 0 || in < next)
                next = in;
        }
        return next;
    }

    int activateTimers()
    {
        const qint64 time = now();
        std::vector<int> due;
        for (const Timer& timer : timers_) {
            if (!timer.running && timer.due <= time)
                due.push_back(timer.id);
        }
        int handled = 0;
        for (const int id : due) {
            // An earlier timer's event may have stopped this one, or stopped
            // and started others.
            Timer* timer = find(id);
            if (!timer || timer->running)
                continue;
            // The next time from the one due, or from now when that passed.
            timer->due = timer->due + timer->interval > time ? timer->due + timer->interval
                                                             : dueAfter(time, timer->interval, timer->type);
            timer->running = true;
            QTimerEvent event(id);
            QCoreApplication::sendEvent(timer->object, &event);
            if (Timer* still = find(id))
                still->running = false;
            ++handled;
        }
        return handled;
    }

    Timer* find(int id)
    {
        const auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
        return it == timers_.end() ? nullptr : &*it;
    }

    const int epoll_;
    const int wake_;
    std::atomic<bool> interrupted_{false};
    QElapsedTimer clock_;
    QHash<qintptr, Watch> watches_;
    std::vector<Timer> timers_;
    std::vector<epoll_event> ready_;
};

} // namespace

QAbstractEventDispatcher* eventDispatcherForManySockets()
{
    return new EpollDispatcher();
}

} // namespace tolv::platform::net

#else

namespace tolv::platform::net {

QAbstractEventDispatcher* eventDispatcherForManySockets()
{
    return nullptr;
}

} // namespace tolv::platform::net

#endif
