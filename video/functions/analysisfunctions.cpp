// The automatic colour functions: each looks once at the picture an input
// shows and sets plain colour values from it, which the operator may change
// afterwards. The picture is the input's source picture as the media cache
// holds it, before the input's own colour settings, so running an analysis
// twice gives the same values.
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "video/functions/pictureanalysis.h"
#include "video/functions/videofunctions.h"

namespace tolv::video {

namespace {

void add(FunctionTable& table, const QString& name, FunctionHandler handler)
{
    table.add(FunctionGroup::Video, name, std::move(handler));
}

// The input's current picture; null when there is no callback or no picture.
QImage pictureOf(const InputPicture& pictures, const InputItem& item)
{
    return pictures ? pictures(item.key) : QImage();
}

FunctionResult noPicture(AreaContext& context, const InputItem& item)
{
    return FunctionResult::failure(
        QStringLiteral("No picture to analyse for input %1.").arg(context.engine().numberOf(item.key)));
}

// The key strength levels 1 to 3.
struct KeyStrength {
    int chroma;
    int filterAmount;
    int tolerance;
};
constexpr KeyStrength kKeyStrengths[3] = {{25, 30, 40}, {40, 50, 60}, {55, 70, 80}};

} // namespace

void registerCorrectionAuto(FunctionTable& table, AreaContext& context, const InputPicture& pictures)
{
    AreaContext* ctx = &context;
    const InputPicture* source = &pictures;
    // Each channel stretched between its darkest and brightest levels; gamma,
    // hue, saturation and the on switch stay.
    const FunctionHandler automatic = [ctx, source](const FunctionCall& call) {
        return withVideoInput(*ctx, call, [ctx, source](InputItem& item) {
            const QImage picture = pictureOf(*source, item);
            if (picture.isNull())
                return noPicture(*ctx, item);
            const PictureStats stats = measurePicture(picture);
            if (stats.count < kMinSamples) {
                return FunctionResult::failure(
                    QStringLiteral("Input %1 has no opaque picture to analyse.").arg(ctx->engine().numberOf(item.key)));
            }
            const LiftGain values = autoLiftGain(stats);
            ColourCorrection& cc = item.video.colourCorrection;
            for (std::size_t c = 0; c < 3; ++c) {
                cc.lift[c] = values.lift[c];
                cc.gain[c] = values.gain[c];
            }
            cc.updateBars();
            return FunctionResult::success();
        });
    };
    add(table, QStringLiteral("ColourCorrectionAuto"), automatic);
    add(table, QStringLiteral("ColorCorrectionAuto"), automatic);
}

void registerAdjustAuto(FunctionTable& table, AreaContext& context, const InputPicture& pictures)
{
    AreaContext* ctx = &context;
    const InputPicture* source = &pictures;
    // Measures the input's picture; null stats (count 0) when there is none.
    const auto measured = [ctx, source](InputItem& item, PictureStats& stats) {
        const QImage picture = pictureOf(*source, item);
        if (!picture.isNull())
            stats = measurePicture(picture);
        if (stats.count < kMinSamples)
            return noPicture(*ctx, item);
        return FunctionResult::success();
    };

    add(table, QStringLiteral("ColourAdjustAuto"), [ctx, measured](const FunctionCall& call) {
        return withVideoInput(*ctx, call, [&measured](InputItem& item) {
            PictureStats stats;
            if (const FunctionResult r = measured(item, stats); !r.ok)
                return r;
            const Stretch stretch = autoStretch(stats);
            item.video.adjust.blackStretch = stretch.black;
            item.video.adjust.whiteStretch = stretch.white;
            return FunctionResult::success();
        });
    });

    add(table, QStringLiteral("ColourAdjustAutoWhiteBalance"), [ctx, measured](const FunctionCall& call) {
        return withVideoInput(*ctx, call, [&measured](InputItem& item) {
            PictureStats stats;
            if (const FunctionResult r = measured(item, stats); !r.ok)
                return r;
            const std::array<int, 3> offsets = autoWhiteBalance(stats);
            item.video.adjust.red = offsets[0];
            item.video.adjust.green = offsets[1];
            item.video.adjust.blue = offsets[2];
            return FunctionResult::success();
        });
    });
}

void registerKeyAuto(FunctionTable& table, AreaContext& context, const InputPicture& pictures)
{
    AreaContext* ctx = &context;
    const InputPicture* source = &pictures;
    // The strength is read before the input is looked up; the key is switched
    // on only once there is a picture.
    add(table, QStringLiteral("ColourKeyAutoChroma"), [ctx, source](const FunctionCall& call) {
        const std::optional<int> level = parseIntText(call.value);
        if (!level || *level < 1 || *level > 3)
            return FunctionResult::failure(QStringLiteral("Value must be 1, 2 or 3."));
        const KeyStrength& strength = kKeyStrengths[*level - 1];
        return withVideoInput(*ctx, call, [ctx, source, &strength, level = *level](InputItem& item) {
            const QImage picture = pictureOf(*source, item);
            if (picture.isNull())
                return noPicture(*ctx, item);
            ColourKey& key = item.video.key;
            key.enabled = true;
            key.colour = borderKeyColour(picture);
            key.chroma = strength.chroma;
            key.chromaFilter = true;
            key.chromaFilterAmount = strength.filterAmount;
            key.toleranceR = key.toleranceG = key.toleranceB = strength.tolerance;
            key.antiAliasing = true;
            key.antiAliasingLevel = level - 1;
            return FunctionResult::success();
        });
    });
}

} // namespace tolv::video
