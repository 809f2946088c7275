#pragma once
// Ends the run in order on SIGTERM: the signal handler only writes one byte
// to a pipe; a socket notifier on the GUI thread reads it and quits the
// application's event loop, whose return starts the ordered shutdown.
//
// Threads: created and destroyed on the GUI thread; the handler runs on
// whichever thread the signal arrives and makes no framework call.

#include <QObject>

class QSocketNotifier;

namespace tolv::app {

class TerminationWatcher : public QObject {
    Q_OBJECT

public:
    // Installs the SIGTERM handler; at most one watcher exists at a time.
    explicit TerminationWatcher(QObject* parent = nullptr);
    // Restores the default SIGTERM action.
    ~TerminationWatcher() override;

    bool installed() const { return notifier_ != nullptr; }

signals:
    void terminationRequested();

private:
    void drain();

    int fds_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace tolv::app
