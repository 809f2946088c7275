/*
 * Turns a presentation into slide pictures on a worker thread and adds them to the input's list
 * through the engine. The constructor starts the export and returns at once; the result is queued
 * to the application object, where it becomes one ListAdd call for each slide or a media error. A
 * process-wide counter tells how many exports are still running.
 */
#include "media/powerpointsource.h"

#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "platform/slideexport.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <atomic>

namespace tolv::media {

namespace {

std::atomic<int> exportsRunning{0};

} // namespace

int powerPointExportsRunning()
{
    return exportsRunning.load();
}

PowerPointSource::PowerPointSource(const InputItem& item, const MediaContext& context, QObject* parent)
    : PhotosSource(item, context, parent)
{
    if (!item.listItems.isEmpty())
        return; // exported before
    // Only the GUI thread reads these guards: the result is posted to the
    // application and checks them there.
    QPointer<QObject> receiver(new QObject(this));
    QPointer<Engine> engine(context.engine);
    const QString path = item.sourceFile;
    const QUuid key = item.key;
    const int width = context.outputSize.width();
    // Counted before the thread starts, so the export already shows when the constructor returns.
    ++exportsRunning;
    QThread* thread = QThread::create([receiver, engine, path, key, width] {
        QStringList slides;
        QString error;
        const bool ok = platform::exportPowerPointSlides(path, width, &slides, &error);
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                app,
                [receiver, engine, key, ok, slides, error] {
                    if (!receiver || !engine)
                        return;
                    if (!ok) {
                        engine->reportMediaError(key, error);
                        return;
                    }
                    for (const QString& slide : slides) {
                        FunctionCall call;
                        call.function = QStringLiteral("ListAdd");
                        call.input = key.toString(QUuid::WithoutBraces);
                        call.value = slide;
                        call.origin = Origin::Automatic;
                        engine->dispatch(call);
                    }
                },
                Qt::QueuedConnection);
        }
        // Comes after the result is posted: a caller that sees the count fall to zero knows the
        // result is already queued, though perhaps not yet handled.
        --exportsRunning;
    });
    thread->setObjectName(QStringLiteral("ZEVO slide export"));
    // The thread has no parent and deletes itself, so an export can outlive its source.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
}

} // namespace tolv::media

#include "moc_powerpointsource.cpp"
