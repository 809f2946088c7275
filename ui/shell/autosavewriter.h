#pragma once
// tolv::ui::AutosaveWriter: writes the autosaved last preset off the GUI
// thread, which also carries the frame clock. The GUI thread takes the
// file's bytes from the engine (small, and quick to make) and hands them
// over; a thread of the writer's own writes them, syncs them to the disk and
// renames them into place, however long a busy disk holds that up, and the
// result comes back to the GUI thread. A write asked for while one still
// runs is skipped, never queued: the next autosave writes the production as
// it is then.
//
// Threads: every member on the GUI thread (the thread of the context
// object); the write function runs on the writer's thread and must keep to
// what it is given; `done` runs on the GUI thread, from the event loop or
// from wait.

#include <QByteArray>
#include <QString>

#include <functional>
#include <mutex>
#include <thread>

class QObject;

namespace tolv::ui {

class AutosaveWriter {
public:
    // Writes bytes to the file at path (as tolv::preset::writeFileBytes
    // does, the default); false with the reason in *error.
    using WriteFunction = std::function<bool(const QString& path, const QByteArray& bytes, QString* error)>;
    using Done = std::function<void(bool ok, const QString& error)>;

    // The results are delivered through context's event loop.
    explicit AutosaveWriter(QObject* context);
    // Waits for a write that still runs; its result is not delivered.
    ~AutosaveWriter();
    AutosaveWriter(const AutosaveWriter&) = delete;
    AutosaveWriter& operator=(const AutosaveWriter&) = delete;

    // Tests: a writer that stands in for the disk.
    void setWriteFunction(WriteFunction write) { write_ = std::move(write); }

    // Starts writing bytes to path on the writer's thread; `done` gets the
    // result. False (and nothing started) while an earlier write has not
    // delivered its result yet.
    bool start(const QString& path, QByteArray bytes, Done done);
    // Whether a write started and its result was not delivered yet.
    bool busy() const { return busy_; }
    // Waits for the running write and delivers its result now.
    void wait();

private:
    // Joins the writer's thread and delivers its result, once.
    void finish();

    QObject* context_;
    WriteFunction write_;
    std::thread thread_;
    bool busy_ = false;
    Done done_;
    std::mutex resultMutex_;
    bool ok_ = false;       // guarded by resultMutex_
    QString error_;         // guarded by resultMutex_
    unsigned generation_ = 0; // of the write started last
};

} // namespace tolv::ui
