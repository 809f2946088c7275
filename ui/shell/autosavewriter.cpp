#include "ui/shell/autosavewriter.h"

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

bool AutosaveWriter::start(const QString& path, QByteArray bytes, Done done)
{
    if (busy_)
        return false;
    // The thread before ended when its result was delivered.
    if (thread_.joinable())
        thread_.join();
    busy_ = true;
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
                if (busy_ && generation == generation_)
                    finish();
            },
            Qt::QueuedConnection);
    });
    return true;
}

void AutosaveWriter::wait()
{
    if (busy_)
        finish();
}

void AutosaveWriter::finish()
{
    if (thread_.joinable())
        thread_.join();
    busy_ = false;
    bool ok = false;
    QString error;
    {
        std::lock_guard lock(resultMutex_);
        ok = ok_;
        error = error_;
    }
    if (Done done = std::exchange(done_, {}))
        done(ok, error);
}

} // namespace tolv::ui
