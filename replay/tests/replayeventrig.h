#pragma once
// A replay session (replayrig.h) with helpers that lay events into the
// lists, call replay functions by name and read ids back, and a replay
// control that records what reaches it, for the event function tests.

#include "engine/services.h"
#include "replay/tests/replayrig.h"

#include <QFile>

namespace tolv::test {

// Records exports and deletions; answers as told.
class FakeReplayControl : public ReplayControl {
public:
    QList<QList<ReplayEvent>> exports;
    QList<ReplayExportOptions> exportOptions;
    int deletions = 0;
    bool result = true;
    QString error;

    bool startReplayRecording(QString*) override { return false; }
    void stopReplayRecording() override {}
    bool exportReplayEvents(const QList<ReplayEvent>& events, const ReplayExportOptions& options,
                            QString* text, bool) override
    {
        exports.append(events);
        exportOptions.append(options);
        *text = error;
        return result;
    }
    bool deleteReplayRecordings(QString* text) override
    {
        ++deletions;
        *text = error;
        return result;
    }
};

// An event with an out point 1 s after its in point (in seconds).
inline ReplayEvent replayEvent(int id, qint64 inSeconds, double speed = -1.0, quint32 cameras = 0)
{
    ReplayEvent e;
    e.id = id;
    e.inMs = inSeconds * 1000;
    e.outMs = e.inMs + 1000;
    e.speed = speed;
    e.cameras = cameras;
    return e;
}

struct ReplayEventRig : ReplayRig {
    ReplayEventRig() : ReplayRig(1000, 1'000'000) {}

    ReplayEventList& list(int n = 0) { return replay().lists[size_t(n)]; }
    // Events with these ids, in points 10 s apart in this order.
    void fill(int n, const QList<int>& ids)
    {
        list(n).events.clear();
        for (qsizetype i = 0; i < ids.size(); ++i)
            list(n).events.append(replayEvent(ids.at(i), 10 * (i + 1)));
    }
    QList<int> ids(int n = 0)
    {
        QList<int> out;
        for (const ReplayEvent& e : list(n).events)
            out << e.id;
        return out;
    }
    ReplayEvent& event(int id)
    {
        for (ReplayEventList& l : replay().lists) {
            for (ReplayEvent& e : l.events) {
                if (e.id == id)
                    return e;
            }
        }
        qFatal("no event %d", id);
    }
    FunctionResult call(const QString& name, const QString& value = QString(), const QString& channel = QString())
    {
        FunctionCall c;
        c.function = name;
        c.value = value;
        c.channel = channel;
        return engine.dispatch(c);
    }
    QString sessionFile() { return replay().config.folder + QStringLiteral("/replay-events.xml"); }
    // Removes the session file, so that a later save shows.
    void forgetSave() { QFile::remove(sessionFile()); }
    bool saved() { return QFile::exists(sessionFile()); }
};

} // namespace tolv::test
