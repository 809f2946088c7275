/*
 * Keeps source label pictures and the guide overlay in the media cache in step with the news area.
 * Signals merely set a flag; the next frame compares it, the revision and the broadcast day, and
 * runs one refresh if something moved. The refresh walks the inputs, renders labels whose
 * signature differs, then sweeps out those not wanted any more, and handles the guides last. The
 * signature table doubles as the record of which label pictures this object has put in the cache.
 */
#include "news/core/newslayerpictures.h"

#include "engine/engine.h"
#include "news/core/newsarea.h"
#include "news/core/newsgrid.h"
#include "news/core/newsguides.h"
#include "news/core/newslook.h"
#include "news/core/newsruntime.h"
#include "news/core/text/newstext.h"
#include "news/core/sourcelabel.h"
#include "render/mediacache.h"

#include <QImage>
#include <QSet>

namespace tolv {

namespace news {

QString newsPictureSuffix(const Theme& theme, QSize outputSize)
{
    return QStringLiteral("%1|%2|%3|%4x%5")
        .arg(theme.surface.name(), theme.accentText.name(), theme.ink.name())
        .arg(outputSize.width())
        .arg(outputSize.height());
}

QString sourceLabelSignature(const SourceLabelLayout& label, const QString& suffix)
{
    // The separator keeps neighbouring fields apart: kind "AB" with text "C" must not read the
    // same as "A" with "BC".
    const QChar unit(0x1F);
    return label.kind + unit + label.text + unit + QString::number(label.width, 'f', 3) + unit
        + QString::number(label.pixelSize) + unit + suffix;
}

QString guideSignature(const QString& suffix, const QStringList& placeholders)
{
    // The region map is not part of this text; refresh compares it separately. The same ids in
    // another order count as a change.
    return suffix + placeholders.join(QLatin1Char(','));
}

} // namespace news

NewsLayers::NewsLayers(Engine& engine, MediaCache& cache, QObject* parent)
    : QObject(parent), engine_(engine), cache_(cache), area_(news::newsAreaOf(engine))
{
    news::ensureFonts();
    if (!area_)
        return;
    // However many signals arrive between two frames, they cost a single refresh. The flag starts
    // out true, so the first frame refreshes without any signal.
    connect(&engine_, &Engine::inputsChanged, this, &NewsLayers::markDirty);
    connect(&engine_, &Engine::stateChanged, this, &NewsLayers::markDirty);
    connect(area_, &news::NewsArea::newsChanged, this, &NewsLayers::markDirty);
}

NewsLayers::~NewsLayers() = default;

void NewsLayers::onFrame()
{
    if (!area_)
        return;
    if (!dirty_ && area_->newsRevision() == lastRevision_ && area_->newsBroadcastDay() == lastDay_)
        return;
    refresh();
}

void NewsLayers::refresh()
{
    if (!area_)
        return;
    // Flag, revision and day are taken before the work starts, so a change signalled during the
    // refresh marks the next frame again.
    dirty_ = false;
    lastRevision_ = area_->newsRevision();
    lastDay_ = area_->newsBroadcastDay();

    const QSize size = cache_.masterSize();
    const news::Theme theme = area_->newsTheme();
    const QString suffix = news::newsPictureSuffix(theme, size);

    // Collects the labels that may stay; whatever is in the signature table but not in here is
    // removed by the sweep below.
    QSet<QUuid> wanted;
    for (const InputItem& item : engine_.state().inputs) {
        const news::SourceLabelLayout label = area_->newsLabelLayout(item, lastDay_);
        // Skipping without adding to wanted is what takes down the picture of an input whose label
        // was cleared.
        if (label.kind.isEmpty() && label.text.isEmpty())
            continue;
        const QUuid id = news::newsLabelKey(item.key);
        QString signature = news::sourceLabelSignature(label, suffix);
        auto found = labelSignatures_.find(id);
        if (found != labelSignatures_.end() && *found == signature) {
            wanted.insert(id);
            continue;
        }
        const QImage picture = news::renderSourceLabel(label, theme, size);
        if (picture.isNull())
            continue; // nothing to show: removed below when it was shown
        wanted.insert(id);
        cache_.setGraphicFrame(id, picture);
        labelSignatures_.insert(id, std::move(signature));
    }
    // Also catches inputs that no longer exist, since they were not visited above. erase returns
    // the next entry, so the iterator is not advanced after it.
    for (auto it = labelSignatures_.begin(); it != labelSignatures_.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        cache_.removeGraphicFrame(it.key());
        it = labelSignatures_.erase(it);
    }

    const news::ProductionNews& production = area_->production();
    if (production.guides) {
        news::RegionMap map = area_->newsPreviewRegions();
        QString signature = news::guideSignature(suffix, production.guidePlaceholders);
        // guidesShown_ is tested as well because switching the guides off removes the picture but
        // keeps the last map and signature; switching them on unchanged must still render.
        if (!guidesShown_ || !(map == lastGuideMap_) || signature != lastGuideSignature_) {
            cache_.setGraphicFrame(news::newsGuidesKey(),
                                   news::renderGuides(map, theme, size, production.guidePlaceholders));
            lastGuideMap_ = std::move(map);
            lastGuideSignature_ = std::move(signature);
            guidesShown_ = true;
        }
    } else if (guidesShown_) {
        cache_.removeGraphicFrame(news::newsGuidesKey());
        guidesShown_ = false;
    }
}

} // namespace tolv

#include "moc_newslayerpictures.cpp"
