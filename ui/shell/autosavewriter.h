#pragma once
// tolv::ui::AutosaveWriter: autosaves the last preset off the GUI thread,
// which also carries the frame clock. The GUI thread takes only the
// production as preset data (Engine::lastPresetLater); the engine's
// baselines' thread makes its digest and, when it changed since the last
// write that succeeded, the file's bytes; a thread of the writer's own
// writes them, syncs them to the disk and renames them into place, however
// long a busy disk holds that up, and the result comes back to the GUI
// thread. An autosave asked for while one still runs is skipped, never
// queued: the next autosave writes the production as it is then.
//
// Threads: every member on the GUI thread (the thread of the context
// object); the write function runs on the writer's thread and must keep to
// what it is given; `done` runs on the GUI thread, from the event loop or
// from writeNow.

#include <QByteArray>
#include <QString>

#include <functional>
#include <mutex>
#include <thread>

class QObject;

namespace tolv {
class Engine;
}

namespace tolv::ui {

class AutosaveWriter {
public:
    // Writes bytes to the file at path (as tolv::preset::writeFileBytes
    // does, the default); false with the reason in *error.
    using WriteFunction = std::function<bool(const QString& path, const QByteArray& bytes, QString* error)>;
    using Done = std::function<void(bool ok, const QString& error)>;

    // The results are delivered through context's event loop; the writer
    // lives as long as context (a member of it): an answer of the engine
    // still to come when context goes is dropped.
    explicit AutosaveWriter(QObject* context);
    // Waits for a write that still runs; its result is not delivered.
    ~AutosaveWriter();
    AutosaveWriter(const AutosaveWriter&) = delete;
    AutosaveWriter& operator=(const AutosaveWriter&) = delete;

    // Tests: a writer that stands in for the disk.
    void setWriteFunction(WriteFunction write) { write_ = std::move(write); }

    // Autosaves the engine's production to the file at path: taken now,
    // written later when it changed since the last write that succeeded;
    // `done` gets the result of a write (never called when nothing was
    // written). False (and nothing started) while an earlier autosave has
    // not ended.
    bool autosave(Engine& engine, const QString& path, Done done);
    // Writes the production as it is now, changed or not, and returns once
    // it is on the disk, `done` called with the result: an autosave whose
    // bytes are still being made is dropped, and a write that still runs
    // ends first (its result delivered). The bytes are made on this thread.
    void writeNow(Engine& engine, const QString& path, Done done);
    // Whether an autosave started and has not ended.
    bool busy() const { return asking_ || writing_; }

private:
    // Starts writing bytes to path on the writer's thread.
    void start(const QString& path, QByteArray bytes, QByteArray digest, Done done);
    // Waits for the running write and delivers its result now.
    void wait();
    // Joins the writer's thread and delivers its result, once.
    void finish();

    QObject* context_;
    WriteFunction write_;
    std::thread thread_;
    bool asking_ = false;     // the engine makes the digest and the bytes
    unsigned asked_ = 0;      // of the autosave asked last
    bool writing_ = false;    // a write started and its result not delivered
    QByteArray written_;      // the digest of the last write that succeeded
    QByteArray digest_;       // of the write that runs
    Done done_;
    std::mutex resultMutex_;
    bool ok_ = false;         // guarded by resultMutex_
    QString error_;           // guarded by resultMutex_
    unsigned generation_ = 0; // of the write started last
};

} // namespace tolv::ui
