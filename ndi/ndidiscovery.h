#pragma once
// tolv::ndi::Discovery: the one process-wide list of NDI sources on the
// network. While at least one user holds it (acquire/release) a finder of
// the NDI backend (ndibackend.h) runs on a thread of its own ("NDI finder"),
// wakes at least every 200 ms and publishes the sorted list (by machine,
// then source, ignoring case, then the whole name) when it changed. The
// finder is made with the settings (groups, extra sender addresses) plus the
// addresses added for this run only; a change of either restarts it. When
// NDI cannot be used the problem says why and the list stays empty.
//
// Threads: the object lives on the GUI thread. User counting, settings,
// session addresses, refresh, starting and stopping the finder run on the
// GUI thread without locks. sources, names, urlOf and problem may be called
// from any thread (under the mutex the finder thread writes them with).
// sourcesChanged and problemChanged arrive on the GUI thread.

#include "ndi/ndibackend.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class QThread;

namespace tolv::ndi {

class Discovery : public QObject {
    Q_OBJECT

public:
    // Made on the first call, never destroyed.
    static Discovery* instance();

    // One user more; the first starts the finder.
    void acquire();
    // One user less (nothing without users); the last stops the finder,
    // empties the list, clears the problem and emits sourcesChanged.
    void release();
    int users() const { return users_; }
    // Whether a finder thread exists.
    bool running() const { return thread_ != nullptr; }

    // Stores new settings and restarts a running finder; equal settings
    // change nothing.
    void setSettings(const FinderSettings& settings);
    // Adds the addresses of text (split at commas, semicolons and blanks)
    // not added yet, for this run; restarts a running finder when any was new.
    void addSessionIps(const QString& text);
    void clearSessionIps();
    // The addresses added for this run, joined with ",".
    QString sessionIps() const { return sessionIps_; }
    // What the finder is made with: the groups cleaned, the extra addresses
    // followed by the session addresses not among them.
    FinderSettings effectiveSettings() const;
    // With users: empties the list (emitting sourcesChanged) and restarts
    // the finder.
    void refresh();

    QList<Source> sources() const;
    QStringList names() const;
    // The address of the first source named so, ignoring case; else empty.
    QString urlOf(const QString& name) const;
    Problem problem() const;

signals:
    void sourcesChanged();
    void problemChanged();

private:
    Discovery();
    void startThread();
    void stopThread();
    void restartIfRunning();
    void run(const std::shared_ptr<Backend>& backend, const FinderSettings& settings);
    void publish(const QList<Source>& sources);
    void setProblem(const Problem& problem);
    void clearList();

    int users_ = 0;
    FinderSettings settings_;
    QString sessionIps_;
    QThread* thread_ = nullptr;
    std::atomic<bool> stop_{false};
    mutable QMutex mutex_; // guards the two below
    QList<Source> sources_;
    Problem problem_;
};

} // namespace tolv::ndi
