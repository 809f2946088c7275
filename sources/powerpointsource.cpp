#include "sources/powerpointsource.h"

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
    QPointer<PowerPointSource> receiver(this);
    QPointer<Engine> engine(context.engine);
    const QString path = item.sourceFile;
    const QUuid key = item.key;
    const QSize size = context.outputSize;
    // A held presentation (a caller on the network without the password
    // gave it) is converted only as a presentation, with no network and no
    // other file in reach: what it links to is neither read nor fetched.
    const bool held = item.elsewhereOnly;
    ++exportsRunning;
    QThread* thread = QThread::create([receiver, engine, path, key, size, held] {
        QStringList slides;
        QString error;
        const bool ok = platform::exportPowerPointSlides(path, size.width(), &slides, &error, held);
        // The first slide is decoded here, so that showing it costs the
        // frame clock nothing.
        const QImage first = ok && !slides.isEmpty() ? loadFittedImage(slides.first(), size) : QImage();
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                app,
                [receiver, engine, key, ok, slides, error, first] {
                    if (!receiver || !engine)
                        return;
                    if (!ok) {
                        engine->reportMediaError(key, error);
                        return;
                    }
                    if (!first.isNull())
                        receiver->preload(slides.first(), first);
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
        --exportsRunning;
    });
    thread->setObjectName(QStringLiteral("ZEVO slide export"));
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
}

} // namespace tolv::media

#include "moc_powerpointsource.cpp"
