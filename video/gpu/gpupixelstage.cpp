// The pixel stage of the GPU per-input passes: one process pass of the
// per-pixel operations, then the effect and news mask passes, ping-ponging
// between two targets of the raw picture's size; and the textures made from
// LUT and mask files.
#include "video/gpu/gpustage.h"
#include "video/lut.h"
#include "video/pixelprocess.h"

#include <QColor>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tolv {

namespace {

const QRectF kUnit(0.0, 0.0, 1.0, 1.0);

// Effect pass modes, as the effect programme reads them.
enum Mode : int { BlurRows = 0, BlurColumns = 1, LutMode = 2, AlphaMaskMode = 3, Mosaic = 4, Solid = 5 };

struct BlurTaps {
    float sigma, spacing, lod;
};

// 33 taps spread over the gaussian, reading a mip level as coarse as their
// spacing allows.
BlurTaps blurTaps(double sigma)
{
    const double spacing = std::max(3.0 * sigma / 16.0, 1.0);
    return {float(sigma), float(spacing), float(std::max(std::log2(spacing) - 0.5, 0.0))};
}

} // namespace

RhiVideo::Impl::GpuPicture RhiVideo::Impl::pixelStage(const QUuid& key, const InputLook& look, const Raw& r)
{
    const GpuPicture unprocessed{r.texture, r.revision, false};
    StageEntry& entry = stages[key];
    entry.lastUse = frameCounter;
    const QSize size = r.texture->pixelSize();
    const QRhiTexture* beforeA = entry.a.texture;
    const QRhiTexture* beforeB = entry.b.texture;
    if (!ensureTarget(entry.a, size) || !ensureTarget(entry.b, size))
        return unprocessed;
    if (entry.a.texture != beforeA || entry.b.texture != beforeB)
        entry.revision = 0;

    // The key fill input's raw picture, never its processed one.
    Raw keyFill;
    if (!look.key.keyFillInput.isNull())
        keyFill = (*raw)(look.key.keyFillInput);
    const quint64 keyFillRevision = keyFill.texture ? keyFill.revision : 0;

    QList<quint64> effectRevisions;
    QList<const FileTexture*> effectFiles;
    for (const InputEffect& effect : look.effects) {
        const FileTexture* file = nullptr;
        if (effect.enabled && effect.type != InputEffectType::GaussianBlur)
            file = fileTexture(effect.file, effect.type == InputEffectType::LUT);
        effectFiles.append(file);
        effectRevisions.append(file && file->texture ? file->revision : 0);
    }

    if (entry.revision != 0 && entry.result && entry.rawTexture == r.texture && entry.rawRevision == r.revision
        && entry.keyFillRevision == keyFillRevision && entry.effectRevisions == effectRevisions && entry.look == look)
        return {entry.result, entry.revision, true};

    // The process pass into A. Refused (the frame's draws are spent): the raw
    // picture for this frame, and nothing stored, so the next frame tries
    // again.
    const video::PixelParams params = video::pixelParams(look, size, keyFill.texture != nullptr);
    const bool plain = !params.deinterlaceBlend && params.sharpen <= 0.0f && !params.keyFill;
    Pass process = newPass(entry.a, plain ? plainProcessPipeline : processPipeline);
    Vectors vectors = video::pixelParamVectors(params);
    vectors[15] = {turned(r.texture), turned(keyFill.texture), 0.0f, 0.0f};
    if (!recordDraw(process, pairBindings(r.texture, keyFill.texture ? keyFill.texture : dummy), fullQuad(), vectors))
        return unprocessed;
    passes.append(process);

    const float texelW = 1.0f / float(size.width()), texelH = 1.0f / float(size.height());
    const int height = size.height();
    Target* src = &entry.a;
    Target* dst = &entry.b;
    bool refused = false;
    const auto effectPass = [&](Vectors v, QRhiTexture* aux) {
        const bool blur = v[0][0] == float(BlurRows) || v[0][0] == float(BlurColumns);
        const bool lut = v[0][0] == float(LutMode);
        Pass pass = newPass(*dst, blur ? blurPipeline : (lut ? lutPipeline : effectPipeline));
        v[15] = {turned(src->texture), turned(aux), 0.0f, 0.0f};
        if (!recordDraw(pass, pairBindings(src->texture, aux ? aux : dummy), fullQuad(), v)) {
            refused = true;
            return;
        }
        // The picture before this pass is read at its full size only, unless
        // this pass blurs or makes a mosaic from a smaller level: its lower
        // levels need not be made. (The stage's passes follow one another in
        // the list.)
        const bool readsLevels = (blur || v[0][0] == float(Mosaic)) && v[2][2] > 0.0f;
        if (!readsLevels)
            passes.last().mipTexture = nullptr;
        passes.append(pass);
        std::swap(src, dst);
    };
    const auto blurPasses = [&](Vectors v, double sigma) {
        const BlurTaps taps = blurTaps(sigma);
        v[2] = {taps.sigma, taps.spacing, taps.lod, 0.0f};
        for (const Mode mode : {BlurRows, BlurColumns}) {
            v[0][0] = float(mode);
            effectPass(v, nullptr);
        }
    };

    for (qsizetype i = 0; i < look.effects.size(); ++i) {
        const InputEffect& effect = look.effects.at(i);
        if (!effect.enabled)
            continue;
        Vectors v{};
        v[0] = {0.0f, texelW, texelH, float(std::clamp(effect.strength, 0.0, 1.0))};
        v[1] = {float(effect.cropX1), float(effect.cropY1), float(effect.cropX2), float(effect.cropY2)};
        switch (effect.type) {
        case InputEffectType::GaussianBlur: {
            const double sigma = video::blurSigma(effect.strength, height);
            if (sigma >= 0.3)
                blurPasses(v, sigma);
            break;
        }
        case InputEffectType::LUT: {
            if (effectRevisions.at(i) == 0)
                break;
            const FileTexture* file = effectFiles.at(i);
            v[0][0] = float(LutMode);
            const int rows = (file->lutSize + file->lutColumns - 1) / file->lutColumns;
            v[3] = {float(file->lutSize), 0.0f, float(file->lutColumns), float(rows)};
            effectPass(v, file->texture);
            break;
        }
        case InputEffectType::AlphaMask: {
            if (effectRevisions.at(i) == 0)
                break;
            v[0][0] = float(AlphaMaskMode);
            effectPass(v, effectFiles.at(i)->texture);
            break;
        }
        }
    }

    for (const LookMask& mask : look.newsMasks) {
        const QRectF rect = mask.rect.intersected(kUnit);
        if (!(rect.width() > 0.0) || !(rect.height() > 0.0))
            continue;
        Vectors v{};
        v[0] = {0.0f, texelW, texelH, 0.0f};
        v[1] = {float(rect.left()), float(rect.top()), float(rect.right()), float(rect.bottom())};
        v[3] = {0.0f, mask.ellipse ? 1.0f : 0.0f, 0.0f, 0.0f};
        if (mask.style == 0) {
            const double sigma = double(height) / 1080.0 * mask.amount;
            if (sigma >= 0.3)
                blurPasses(v, sigma);
        } else if (mask.style == 1) {
            const int block = std::max(int(std::lround(double(height) / 1080.0 * mask.amount)), 2);
            v[0][0] = float(Mosaic);
            v[2] = {float(block), 0.0f, float(std::max(std::log2(double(block)) - 0.5, 0.0)), 0.0f};
            effectPass(v, nullptr);
        } else {
            const QColor colour = mask.colour.toRgb();
            const float alpha = float(colour.alphaF());
            v[0][0] = float(Solid);
            v[4] = {alpha * float(colour.redF()), alpha * float(colour.greenF()), alpha * float(colour.blueF()), alpha};
            effectPass(v, nullptr);
        }
    }

    entry.result = src->texture;
    entry.rawTexture = r.texture;
    entry.rawRevision = r.revision;
    entry.keyFillRevision = keyFillRevision;
    entry.effectRevisions = effectRevisions;
    entry.look = look;
    // A result that lost an effect or mask pass is shown for this frame and
    // made again on the next one.
    const quint64 revision = nextRevision();
    entry.revision = refused ? 0 : revision;
    return {entry.result, revision, true};
}

RhiVideo::Impl::FileTexture* RhiVideo::Impl::fileTexture(const QString& path, bool isLut)
{
    if (path.isEmpty())
        return nullptr;
    // A file named both as a table and as a mask gives two textures.
    FileTexture& file = files[(isLut ? QStringLiteral("lut:") : QStringLiteral("mask:")) + path];
    // Looked at once a frame, however many inputs use it.
    if (file.revision != 0 && file.lastUse == frameCounter)
        return &file;
    file.lastUse = frameCounter;

    QImage picture;
    if (isLut) {
        // The table is read off the frame path; until it is, the texture
        // stays null and the effect is skipped.
        const video::LutRead read = video::lutFromCache(path);
        if (file.revision != 0 && file.lutRead == read.revision)
            return &file;
        releaseFileTexture(file);
        file.lutRead = read.revision;
        file.lutSize = read.table.size;
        file.lutColumns = video::lutAtlasColumns(read.table.size);
        picture = read.atlas;
    } else {
        const QDateTime modified = QFileInfo(path).lastModified();
        if (file.revision != 0 && file.modified == modified)
            return &file;
        releaseFileTexture(file);
        file.modified = modified;
        picture = video::maskFilePicture(path);
        if (!picture.isNull())
            picture = picture.convertToFormat(QImage::Format_RGBA8888);
    }
    file.revision = nextRevision();

    const int limit = rhi->resourceLimit(QRhi::TextureSizeMax);
    if (picture.isNull() || picture.width() > limit || picture.height() > limit)
        return &file;
    file.texture = rhi->newTexture(QRhiTexture::RGBA8, picture.size());
    if (!file.texture->create()) {
        releaseFileTexture(file);
        return &file;
    }
    batch->uploadTexture(file.texture, picture);
    return &file;
}

void RhiVideo::Impl::releaseFileTexture(FileTexture& file)
{
    releaseTexture(file.texture);
}

} // namespace tolv
