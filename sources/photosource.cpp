/*
 * Runs a fade as two kept pictures and a start time: apply chooses the pictures, and update draws
 * the blend for the current time. A non-null previous picture is what marks a fade as running, so
 * both the immediate change and the end of a fade clear it.
 */
#include "sources/photosource.h"

#include "engine/engine.h"
#include "engine/model/inputitem.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace tolv::media {

PhotosSource::PhotosSource(const InputItem& item, const MediaContext& context, QObject* parent)
    : ExtraSource(item.key, context, parent)
    , held_(item.elsewhereOnly)
{
    // The held mark must be set by now, as this call may already load a picture under it.
    apply(item);
}

qint64 PhotosSource::now() const
{
    return context().engine ? context().engine->clock()->now() : 0;
}

void PhotosSource::apply(const InputItem& item)
{
    const int index = item.listSelected;
    const QString wanted = index >= 0 && index < item.listItems.size() ? item.listItems.at(index) : QString();
    // The first apply always shows something, even an empty selection.
    if (wanted == currentPath_ && !current_.isNull())
        return;
    previous_ = current_;
    current_ = wanted.isEmpty() ? fitImage(QImage(), context().outputSize) : fittedPicture(wanted);
    currentPath_ = wanted;
    fadeMs_ = item.slideEffect == QLatin1String("Cut") ? 0 : item.slideEffectMs;
    fadeStart_ = now();
    if (previous_.isNull() || fadeMs_ < 1) {
        previous_ = QImage();
        deliverImage(current_);
    }
}

void PhotosSource::preload(const QString& path, const QImage& fitted)
{
    preloadedPath_ = path;
    preloaded_ = fitted;
}

QImage PhotosSource::fittedPicture(const QString& path)
{
    // The size is compared too, so a picture fitted to another size is not used and the file is
    // read instead.
    if (path == preloadedPath_ && preloaded_.size() == context().outputSize) {
        preloadedPath_.clear();
        return std::exchange(preloaded_, QImage());
    }
    return loadFittedImage(path, context().outputSize, held_);
}

void PhotosSource::update(const InputItem&)
{
    if (previous_.isNull())
        return;
    const double d = fadeMs_ < 2 ? 1.0 : double(fadeMs_);
    // With a fade of 500 ms, 125 ms after the start gives 0.25: the new picture is drawn at a
    // quarter opacity over the old one.
    const double t = double(now() - fadeStart_) / d;
    if (t >= 1.0) {
        previous_ = QImage();
        deliverImage(current_);
        return;
    }
    // Painting on a copy keeps the old picture intact; otherwise each frame would blend on top of
    // the last blend.
    QImage frame = previous_.copy();
    QPainter painter(&frame);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(std::clamp(t, 0.0, 1.0));
    painter.drawImage(0, 0, current_);
    painter.end();
    deliverImage(frame);
}

} // namespace tolv::media

#include "moc_photosource.cpp"
