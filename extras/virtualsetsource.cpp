/*
 * Paints a virtual set's background into the media cache while the source is being constructed,
 * and supplies the entry that ties the input type to its factory and signature.
 */
#include "extras/virtualsetsource.h"

#include "engine/model/inputitem.h"
#include "extras/virtualsets.h"
#include "render/mediacache.h"
#include "render/virtualsetbackground.h"

#include <QCoreApplication>

namespace tolv::media {

namespace {

class VirtualSetSource final : public ExtraSource {
public:
    VirtualSetSource(const InputItem& item, const MediaContext& context, QObject* parent)
        : ExtraSource(item.key, context, parent)
    {
        const VirtualSetDef* set = virtualsets::find(item.virtualSet);
        if (!set) {
            reportError(
                QCoreApplication::translate("VirtualSets", "가상 세트를 찾을 수 없습니다: %1").arg(item.virtualSet));
            return;
        }
        // The frame is stored under the input's key; without a cache nothing is painted.
        if (context.cache)
            context.cache->setLiveFrame(key(),
                                        render::virtualSetBackground(*set, context.outputSize, item.virtualHidden));
    }
};

} // namespace

ExtraSource* createVirtualSetSource(const InputItem& item, const MediaContext& context, QObject* parent)
{
    return new VirtualSetSource(item, context, parent);
}

} // namespace tolv::media

namespace tolv::extras {

media::SourceKind virtualSetSourceKind()
{
    return {InputType::VirtualSet, media::SourceKind::Keeper::InputSources, &media::createVirtualSetSource,
            [](const InputItem& item) {
                // Dynamic layers are left out: their inputs, visibility and positions live in the
                // item's video layers, so a camera move or a change of input leaves the signature
                // as it was.
                return media::signatureParts({item.virtualSet, item.virtualHidden.join(QLatin1Char(','))});
            }};
}

} // namespace tolv::extras
