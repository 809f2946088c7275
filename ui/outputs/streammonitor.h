#pragma once
// tolv::ui::StreamMonitor: the one model of live stream health that every
// stream health view reads (the transition column's status panel, the
// status bar's stream chips, the alerts, the stream health window). It
// watches the five stream slots (0 to 4): once a second while anything
// streams, and at once on every outputsChanged of the engine, it reads each
// slot's status and statistics (from the information source when one is
// installed, else from the engine's own stream state), asks the slot's
// health tracker for a verdict, keeps a 61-second history of samples and a
// log of the last 200 events per slot, then emits updated() and, for each
// slot that came back Live after being down, recovered().
//
// Monitor time is the installed clock's value, else the milliseconds of an
// elapsed timer started with the monitor.
//
// Threads: GUI thread only (the timer, the engine signal and every reader).

#include "outputs/streamhealth.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <deque>
#include <functional>

namespace tolv {

class Engine;

namespace ui {

class StreamMonitor : public QObject {
    Q_OBJECT

public:
    // What the information source tells of one slot at one moment; the
    // first four fields are what the health tracker reads.
    struct Info {
        StreamStatus status = StreamStatus::Off;
        double kbps = -1.0;         // sending rate; -1: not measured (only Live has one)
        qint64 droppedFrames = 0;   // of the current connection; may start again at 0
        // Every frame dropped since the slot left Off, over all its
        // connections, the last one's included after the stop; -1 when the
        // source does not know it (the monitor then adds up droppedFrames).
        qint64 droppedRun = -1;
        int queuedFrames = 0;       // video frames in the send queue
        qint64 writingMs = -1;      // time the connection spent sending; -1: not known
        qint64 elapsedMs = 0;       // whole seconds x 1000 while running, else 0
        int reconnects = 0;
        qint64 retryInMs = -1;      // until the next attempt; -1: none scheduled
        QString encoder;
        QString url;                // the address used, its secrets masked
        QString lastError;
    };
    using InfoSource = std::function<Info(int slot)>;
    using ClockFunction = std::function<qint64()>;

    struct Sample {
        qint64 atMs = 0;
        double kbps = -1.0;         // -1 unless Live
        qint64 droppedDelta = 0;    // frames dropped since the previous refresh
        bool down = false;          // health was Bad
    };

    enum class EventKind : int {
        ConnectStarted = 0,
        OnAir = 1,
        Unstable = 2,
        Stable = 3,
        Dropped = 4,
        Reconnected = 5,
        Failed = 6,
        Stopped = 7,
    };

    struct Event {
        qint64 atMs = 0;
        QDateTime wall;
        EventKind kind = EventKind::ConnectStarted;
        QString text;               // fixed when the event is added
    };

    struct Slot {
        int index = 0;
        StreamStatus status = StreamStatus::Off;
        streamhealth::Verdict verdict;
        Info info;                  // the last Info taken over; status Off while off
        int targetKbps = 0;         // video plus audio of the quality in force
        int videoKbps = 0;
        QString destination;
        QString service;            // serviceName(destination)
        QString label;
        bool seen = false;          // has left Off since the monitor was made
        QDateTime startedAt;        // when the slot last left Off
        qint64 downSince = -1;      // monitor time it went down; -1: not down
        qint64 lastChangeAt = 0;    // of status, health or issue
        int reconnectBase = 0;      // reconnects at the last refresh not down
        qint64 droppedTotal = 0;    // since the slot last left Off, the stop's last frames included
        qint64 lastDropped = 0;     // droppedFrames at the previous refresh
        std::deque<Sample> samples; // at most 61 s old
        QList<Event> events;        // at most 200, oldest first

        // 0 unless Reconnecting; then reconnects since the drop, at least 1.
        int attempt() const;
        // Frames dropped in the samples newer than now - windowMs.
        qint64 droppedWithin(qint64 now, qint64 windowMs) const;
        // "service label", or the service alone.
        QString name() const;
    };

    static constexpr int kSlots = 5;
    static constexpr qint64 kHistoryMs = 61000;
    static constexpr int kMaxEvents = 200;

    StreamMonitor(Engine& engine, QObject* parent = nullptr);

    // Replaces the information source and refreshes.
    void setInfoSource(InfoSource source);
    // Replaces the clock and the wall-clock anchor; no refresh.
    void setClock(ClockFunction clock, const QDateTime& anchor = QDateTime());
    qint64 clockNow() const;
    QDateTime wallTime(qint64 ms) const;

    // One refresh at monitor time now; a negative now takes clockNow().
    void refreshNow(qint64 now = -1);

    // Any number is clamped into 0 to 4.
    const Slot& slot(int n) const;
    qint64 lastRefreshAt() const { return lastRefreshAt_; }
    QList<int> activeSlots() const;
    QList<int> seenSlots() const;
    bool recordingOn() const;
    bool timerActive() const { return timer_.isActive(); }

    QString eventText(const Slot& slot, EventKind kind, qint64 value) const;
    void addEvent(Slot& slot, qint64 atMs, EventKind kind, qint64 value = 0);
    // "m:ss" below an hour, "h:mm:ss" from one; negative counts as 0.
    static QString durationText(qint64 ms);

signals:
    void updated();
    void recovered(int slot, qint64 downMs);

private:
    // Takes the frames `info` dropped since the previous refresh into the
    // slot's total and answers them.
    static qint64 takeDropped(Slot& slot, const Info& info);

    Engine& engine_;
    InfoSource source_;
    ClockFunction clock_;
    QDateTime anchor_;
    std::array<streamhealth::Tracker, kSlots> trackers_;
    std::array<Slot, kSlots> slots_;
    QTimer timer_;
    QElapsedTimer elapsed_;
    qint64 lastRefreshAt_ = 0;
};

} // namespace ui
} // namespace tolv
