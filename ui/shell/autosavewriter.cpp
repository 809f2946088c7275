#include "ui/shell/autosavewriter.h"

#include "engine/engine.h"
#include "engine/preset/presetfiles.h"

#include <QMetaObject>
#include <QObject>

#include <utility>

namespace tolv::ui {

AutosaveWriter::AutosaveWriter(QObject* context)
    : context_(context)
    , write_(&preset::writeFileBytes)
{
}

AutosaveWriter::~AutosaveWriter()
{
    if (thread_.joinable())
        thread_.join();
}

bool AutosaveWriter::autosave(Engine& engine, const QString& path, Done done)
{
    if (busy())
        return false;
    asking_ = true;
    const unsigned asked = ++asked_;
    engine.lastPresetLater(written_, context_,
                           [this, asked, path, done = std::move(done)](const QByteArray& digest,
                                                                       const QByteArray& bytes) {
                               // Dropped by a writeNow since.
                               if (!asking_ || asked != asked_)
                                   return;
                               asking_ = false;
                               // Unchanged since the last write: nothing to write.
                               if (!bytes.isEmpty())
                                   start(path, bytes, digest, done);
                           });
    return true;
}

void AutosaveWriter::writeNow(Engine& engine, const QString& path, Done done)
{
    asking_ = false;
    wait();
    // Its digest is not made: the next autosave writes again.
    start(path, engine.lastPresetBytes(), QByteArray(), std::move(done));
    wait();
}

void AutosaveWriter::start(const QString& path, QByteArray bytes, QByteArray digest, Done done)
{
    // The thread before ended when its result was delivered.
    if (thread_.joinable())
        thread_.join();
    writing_ = true;
    digest_ = std::move(digest);
    done_ = std::move(done);
    const unsigned generation = ++generation_;
    thread_ = std::thread([this, path, bytes = std::move(bytes), write = write_, generation] {
        QString error;
        const bool ok = write(path, bytes, &error);
        {
            std::lock_guard lock(resultMutex_);
            ok_ = ok;
            error_ = error;
        }
        // Its last step: the destructor joins the thread before the context goes.
        QMetaObject::invokeMethod(
            context_,
            [this, generation] {
                if (writing_ && generation == generation_)
                    finish();
            },
            Qt::QueuedConnection);
    });
}

void AutosaveWriter::wait()
{
    if (writing_)
        finish();
}

void AutosaveWriter::finish()
{
    if (thread_.joinable())
        thread_.join();
    writing_ = false;
    bool ok = false;
    QString error;
    {
        std::lock_guard lock(resultMutex_);
        ok = ok_;
        error = error_;
    }
    // A failed write leaves the file as it was: the next autosave compares
    // with the last one written.
    if (ok)
        written_ = digest_;
    digest_.clear();
    if (Done done = std::exchange(done_, {}))
        done(ok, error);
}

} // namespace tolv::ui
