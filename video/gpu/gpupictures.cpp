// The per-input passes of the GPU compositor: device resources, the frame
// driver, the composition of an input's picture with its underlay and layers,
// and the recording of the passes. The pixel stage is in gpupixelstage.cpp.
#include "video/gpu/gpupictures.h"

#include "video/gpu/gpustage.h"
#include "video/gpu/rhiquad.h"

#include <QColor>
#include <QMatrix4x4>

#include <algorithm>
#include <cstring>
#include <utility>

namespace tolv {

namespace {

const QRectF kUnit(0.0, 0.0, 1.0, 1.0);
constexpr quint32 kVertexBufferBytes = 49152; // 2,048 vertices: 512 quads

template <typename T> void destroy(T*& resource)
{
    delete resource;
    resource = nullptr;
}

} // namespace

video::PlacedQuad RhiVideo::Impl::fullQuad()
{
    video::PlacedQuad quad;
    quad.corners = {QVector3D(0.0f, 0.0f, 1.0f), QVector3D(1.0f, 0.0f, 1.0f), QVector3D(1.0f, 1.0f, 1.0f),
                    QVector3D(0.0f, 1.0f, 1.0f)};
    quad.source = kUnit;
    return quad;
}

bool RhiVideo::Impl::init(QRhi* device, QRhiBuffer* buffer, unsigned blockSize, QRhiSampler* sampler, QString* error)
{
    release();
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!device)
        return fail(QStringLiteral("no device"));
    rhi = device;
    compositorBuffer = buffer;
    compositorBlockSize = blockSize;
    compositorSampler = sampler;

    const QShader vertex = loadShader(QStringLiteral(":/shaders/video.vert.qsb"));
    const QShader process = loadShader(QStringLiteral(":/shaders/process.frag.qsb"));
    const QShader effect = loadShader(QStringLiteral(":/shaders/effect.frag.qsb"));
    const QShader layer = loadShader(QStringLiteral(":/shaders/layer.frag.qsb"));
    const QShader plainProcess = loadShader(QStringLiteral(":/shaders/process_plain.frag.qsb"));
    const QShader blur = loadShader(QStringLiteral(":/shaders/effect_blur.frag.qsb"));
    const QShader lut = loadShader(QStringLiteral(":/shaders/effect_lut.frag.qsb"));
    if (!vertex.isValid() || !process.isValid() || !effect.isValid() || !layer.isValid() || !plainProcess.isValid()
        || !blur.isValid() || !lut.isValid())
        return fail(QStringLiteral("video shader resources missing (:/shaders/*.qsb)"));

    stride = rhi->ubufAligned(kBlockBytes);
    mipSampler = rhi->newSampler(QRhiSampler::Linear, QRhiSampler::Linear, QRhiSampler::Linear,
                                 QRhiSampler::ClampToEdge, QRhiSampler::ClampToEdge);
    mipSampler->create();
    plainSampler = rhi->newSampler(QRhiSampler::Linear, QRhiSampler::Linear, QRhiSampler::None,
                                   QRhiSampler::ClampToEdge, QRhiSampler::ClampToEdge);
    plainSampler->create();
    dummy = rhi->newTexture(QRhiTexture::RGBA8, QSize(1, 1));
    dummy->create();
    placeholder = rhi->newTexture(QRhiTexture::RGBA8, QSize(1, 1));
    placeholder->create();
    placeholderFilled = false;
    formatTarget.texture = rhi->newTexture(QRhiTexture::RGBA8, QSize(4, 4), 1, QRhiTexture::RenderTarget);
    formatTarget.texture->create();
    formatTarget.renderTarget = rhi->newTextureRenderTarget({QRhiColorAttachment(formatTarget.texture)});
    passDescriptor = formatTarget.renderTarget->newCompatibleRenderPassDescriptor();
    formatTarget.renderTarget->setRenderPassDescriptor(passDescriptor);
    formatTarget.renderTarget->create();

    uniformBuffer = rhi->newBuffer(QRhiBuffer::Dynamic, QRhiBuffer::UniformBuffer, quint32(kMaxDraws * stride));
    vertexBuffer = rhi->newBuffer(QRhiBuffer::Dynamic, QRhiBuffer::VertexBuffer, kVertexBufferBytes);
    if (!uniformBuffer->create() || !vertexBuffer->create())
        return fail(QStringLiteral("video buffer creation failed"));

    layout = pairBindings(dummy, dummy);
    processPipeline = createQuadPipeline(rhi, vertex, process, passDescriptor, layout, QuadBlend::Replace, false);
    plainProcessPipeline
        = createQuadPipeline(rhi, vertex, plainProcess, passDescriptor, layout, QuadBlend::Replace, false);
    effectPipeline = createQuadPipeline(rhi, vertex, effect, passDescriptor, layout, QuadBlend::Replace, false);
    blurPipeline = createQuadPipeline(rhi, vertex, blur, passDescriptor, layout, QuadBlend::Replace, false);
    lutPipeline = createQuadPipeline(rhi, vertex, lut, passDescriptor, layout, QuadBlend::Replace, false);
    layerPipeline = createQuadPipeline(rhi, vertex, layer, passDescriptor, layout, QuadBlend::Over, false);
    if (!processPipeline || !plainProcessPipeline || !effectPipeline || !blurPipeline || !lutPipeline || !layerPipeline)
        return fail(QStringLiteral("video pipeline creation failed"));
    return true;
}

void RhiVideo::Impl::release()
{
    for (StageEntry& entry : stages) {
        releaseTarget(entry.a);
        releaseTarget(entry.b);
    }
    stages.clear();
    for (auto& depth : compositions) {
        for (ComposeEntry& entry : depth)
            releaseTarget(entry.target);
        depth.clear();
    }
    for (FileTexture& file : files)
        releaseFileTexture(file);
    files.clear();
    for (QRhiShaderResourceBindings* bindings : std::as_const(pairs))
        delete bindings;
    pairs.clear();
    layout = nullptr;
    for (QRhiShaderResourceBindings* bindings : std::as_const(pictures))
        delete bindings;
    pictures.clear();
    results.clear();
    passes.clear();
    vertices.clear();
    destroy(processPipeline);
    destroy(plainProcessPipeline);
    destroy(effectPipeline);
    destroy(blurPipeline);
    destroy(lutPipeline);
    destroy(layerPipeline);
    destroy(uniformBuffer);
    destroy(vertexBuffer);
    releaseTarget(formatTarget);
    destroy(passDescriptor);
    destroy(placeholder);
    destroy(dummy);
    destroy(mipSampler);
    destroy(plainSampler);
    compositorBuffer = nullptr;
    compositorSampler = nullptr;
    passCount = 0;
    drawCount = 0;
    rhi = nullptr;
}

float RhiVideo::Impl::turned(const QRhiTexture* texture) const
{
    return texture && rhi->isYUpInFramebuffer() && texture->flags().testFlag(QRhiTexture::RenderTarget) ? 1.0f : 0.0f;
}

void RhiVideo::Impl::dropBindings(const QRhiTexture* texture)
{
    const auto drop = [](auto& hash, auto refersTo) {
        for (auto it = hash.begin(); it != hash.end();) {
            if (refersTo(it.key())) {
                delete it.value();
                it = hash.erase(it);
            } else {
                ++it;
            }
        }
    };
    drop(pairs, [texture](const QPair<QRhiTexture*, QRhiTexture*>& key) {
        return key.first == texture || key.second == texture;
    });
    drop(pictures, [texture](const QRhiTexture* key) { return key == texture; });
    for (auto it = results.begin(); it != results.end();)
        it = it->texture == texture ? results.erase(it) : std::next(it);
}

void RhiVideo::Impl::releaseTexture(QRhiTexture*& texture)
{
    if (!texture)
        return;
    dropBindings(texture);
    destroy(texture);
}

void RhiVideo::Impl::releaseTarget(Target& target)
{
    destroy(target.renderTarget);
    releaseTexture(target.texture);
}

bool RhiVideo::Impl::ensureTarget(Target& target, QSize size)
{
    if (target.texture && target.renderTarget && target.texture->pixelSize() == size)
        return true;
    releaseTarget(target);
    if (size.width() < 1 || size.height() < 1)
        return false;
    target.texture
        = rhi->newTexture(QRhiTexture::RGBA8, size, 1,
                          QRhiTexture::RenderTarget | QRhiTexture::MipMapped | QRhiTexture::UsedWithGenerateMips);
    if (!target.texture->create()) {
        releaseTarget(target);
        return false;
    }
    target.renderTarget = rhi->newTextureRenderTarget({QRhiColorAttachment(target.texture)});
    target.renderTarget->setRenderPassDescriptor(passDescriptor);
    if (!target.renderTarget->create()) {
        releaseTarget(target);
        return false;
    }
    return true;
}

QRhiShaderResourceBindings* RhiVideo::Impl::pairBindings(QRhiTexture* texture, QRhiTexture* aux)
{
    const QPair<QRhiTexture*, QRhiTexture*> key(texture, aux);
    if (QRhiShaderResourceBindings* found = pairs.value(key))
        return found;
    QRhiShaderResourceBindings* bindings = rhi->newShaderResourceBindings();
    bindings->setBindings({
        QRhiShaderResourceBinding::uniformBufferWithDynamicOffset(
            0, QRhiShaderResourceBinding::VertexStage | QRhiShaderResourceBinding::FragmentStage, uniformBuffer,
            kBlockBytes),
        QRhiShaderResourceBinding::sampledTexture(1, QRhiShaderResourceBinding::FragmentStage, texture, mipSampler),
        QRhiShaderResourceBinding::sampledTexture(2, QRhiShaderResourceBinding::FragmentStage, aux, plainSampler),
    });
    if (!bindings->create()) {
        delete bindings;
        return nullptr;
    }
    pairs.insert(key, bindings);
    return bindings;
}

QRhiShaderResourceBindings* RhiVideo::Impl::pictureBindings(QRhiTexture* texture)
{
    if (QRhiShaderResourceBindings* found = pictures.value(texture))
        return found;
    QRhiShaderResourceBindings* bindings
        = tolv::pictureBindings(rhi, compositorBuffer, int(compositorBlockSize), texture, compositorSampler);
    if (bindings)
        pictures.insert(texture, bindings);
    return bindings;
}

RhiVideo::Impl::Pass RhiVideo::Impl::newPass(const Target& target, QRhiGraphicsPipeline* pipeline)
{
    Pass pass;
    pass.renderTarget = target.renderTarget;
    pass.pipeline = pipeline;
    pass.size = target.texture->pixelSize();
    pass.mipTexture = target.texture;
    return pass;
}

bool RhiVideo::Impl::recordDraw(Pass& pass, QRhiShaderResourceBindings* bindings, const video::PlacedQuad& quad,
                                const Vectors& vectors)
{
    if (drawCount >= kMaxDraws || !bindings)
        return false;
    const quint32 first = appendQuad(vertices, quad.corners, float(quad.source.left()), float(quad.source.top()),
                                     float(quad.source.right()), float(quad.source.bottom()));

    const quint32 offset = quint32(drawCount * stride);
    char* block = uniformBytes.data() + offset;
    const QMatrix4x4 correction = rhi->clipSpaceCorrMatrix();
    std::memcpy(block, correction.constData(), 64);
    std::memcpy(block + 64, vectors.data(), sizeof(Vectors));
    pass.draws.append(Draw{bindings, offset, first});
    ++drawCount;
    return true;
}

void RhiVideo::Impl::prepare(QRhiResourceUpdateBatch* frameBatch, const QHash<QUuid, InputLook>& frameLooks,
                             const QList<QUuid>& frameMirrored, const RawPicture& frameRaw, QSize masterSize)
{
    passes.clear();
    results.clear();
    vertices.clear();
    drawCount = 0;
    if (!rhi || !layerPipeline)
        return;

    ++frameCounter;
    looks = &frameLooks;
    mirrored = &frameMirrored;
    raw = &frameRaw;
    batch = frameBatch;
    master = masterSize;
    uniformBytes.resize(qsizetype(kMaxDraws) * stride);

    if (!placeholderFilled) {
        QImage transparent(1, 1, QImage::Format_RGBA8888_Premultiplied);
        transparent.fill(Qt::transparent);
        batch->uploadTexture(placeholder, transparent);
        placeholderFilled = true;
    }

    for (auto it = frameLooks.cbegin(); it != frameLooks.cend(); ++it) {
        const GpuPicture pic = picture(it.key(), 0);
        if (!pic.texture)
            continue;
        if (!pic.processed && frameRaw(it.key()).texture)
            continue; // the compositor draws the raw texture itself
        if (!pictureBindings(pic.texture))
            continue;
        results.insert(it.key(), Result{pic.texture, pic.revision});
    }

    freeUnused();

    passCount = int(passes.size());
    if (drawCount > 0) {
        batch->updateDynamicBuffer(vertexBuffer, 0, quint32(vertices.size() * kVertexBytes), vertices.constData());
        batch->updateDynamicBuffer(uniformBuffer, 0, quint32(drawCount * stride), uniformBytes.constData());
    }

    looks = nullptr;
    mirrored = nullptr;
    raw = nullptr;
    batch = nullptr;
}

void RhiVideo::Impl::freeUnused()
{
    const quint64 threshold = frameCounter >= kUnusedFrames ? frameCounter - kUnusedFrames : 0;
    for (auto it = stages.begin(); it != stages.end();) {
        if (it->lastUse >= threshold) {
            ++it;
            continue;
        }
        releaseTarget(it->a);
        releaseTarget(it->b);
        it = stages.erase(it);
    }
    for (auto& depth : compositions) {
        for (auto it = depth.begin(); it != depth.end();) {
            if (it->lastUse >= threshold) {
                ++it;
                continue;
            }
            releaseTarget(it->target);
            it = depth.erase(it);
        }
    }
    for (auto it = files.begin(); it != files.end();) {
        if (it->lastUse >= threshold) {
            ++it;
            continue;
        }
        releaseFileTexture(*it);
        it = files.erase(it);
    }
}

RhiVideo::Impl::GpuPicture RhiVideo::Impl::picture(const QUuid& key, int depth)
{
    const auto lookIt = looks->constFind(key);
    const InputLook* look = lookIt == looks->constEnd() ? nullptr : &lookIt.value();
    const QUuid sourceKey = look && !look->liveVirtualSource.isNull() ? look->liveVirtualSource : key;

    Raw r = (*raw)(sourceKey);
    if (!r.texture) {
        if (!look || !(look->hasLayers() || !look->quoteUnderlay.isNull()))
            return {};
        r.texture = placeholder;
        r.revision = kPlaceholderRevision;
        r.contentRect = kUnit;
    }
    if (!look)
        return {r.texture, r.revision, false};

    const GpuPicture current = look->hasPixelOps() ? pixelStage(key, *look, r) : GpuPicture{r.texture, r.revision};

    const bool wanted = depth <= 1 && (look->hasLayers() || !look->quoteUnderlay.isNull());
    if (!wanted && look->position.isIdentity() && look->aspectMode == AspectMode::Source)
        return current;

    QList<SubPicture> subs;
    bool underlay = false;
    if (wanted) {
        if (!look->quoteUnderlay.isNull()) {
            const GpuPicture under = picture(look->quoteUnderlay, depth + 1);
            if (under.texture) {
                VideoLayer record;
                record.input = look->quoteUnderlay;
                subs.append({under, record, mirrored->contains(record.input)});
                underlay = true;
            }
        }
        for (const VideoLayer& layer : look->layers) {
            if (!layer.visible || layer.input.isNull())
                continue;
            const GpuPicture sub = picture(layer.input, depth + 1);
            if (sub.texture)
                subs.append({sub, layer, mirrored->contains(layer.input)});
        }
    }

    ComposeEntry& entry = compositions[std::clamp(depth, 0, 2)][key];
    entry.lastUse = frameCounter;
    const QRhiTexture* before = entry.target.texture;
    if (!ensureTarget(entry.target, master))
        return current;
    if (entry.target.texture != before)
        entry.revision = 0;

    QList<quint64> subRevisions;
    QList<VideoLayer> subLayers;
    QByteArray mirrors;
    for (const SubPicture& sub : std::as_const(subs)) {
        subRevisions.append(sub.picture.revision);
        subLayers.append(sub.layer);
        mirrors.append(char(sub.mirror ? 1 : 0));
    }
    if (entry.revision != 0 && entry.sourceTexture == current.texture && entry.sourceRevision == current.revision
        && entry.position == look->position && entry.subRevisions == subRevisions && entry.subLayers == subLayers
        && entry.mirrors == mirrors && entry.aspectMode == look->aspectMode && entry.contentRect == r.contentRect
        && entry.underlay == underlay)
        return {entry.target.texture, entry.revision, true};

    entry.sourceTexture = current.texture;
    entry.sourceRevision = current.revision;
    entry.position = look->position;
    entry.subRevisions = subRevisions;
    entry.subLayers = subLayers;
    entry.mirrors = mirrors;
    entry.aspectMode = look->aspectMode;
    entry.contentRect = r.contentRect;
    entry.underlay = underlay;

    Pass pass = newPass(entry.target, layerPipeline);
    bool refused = false;
    qsizetype next = 0;
    if (underlay) {
        const SubPicture& sub = subs.at(next++);
        layerDraw(pass, sub.picture, sub.layer.position, sub.mirror, refused);
    }
    const double aspect = double(master.width()) / (master.height() < 2 ? 1 : master.height());
    const int mode = int(look->aspectMode);
    const QRectF source = mode != 0 ? r.contentRect : kUnit;
    const video::PlacedQuad quad = video::place(look->position, aspect, true, source, video::aspectBox(mode, aspect));
    Vectors vectors{};
    vectors[0] = {1.0f, 0.0f, 0.0f, 0.0f};
    vectors[15] = {turned(current.texture), 0.0f, 0.0f, 0.0f};
    if (!recordDraw(pass, pairBindings(current.texture, dummy), quad, vectors))
        refused = true;
    for (; next < subs.size(); ++next) {
        const SubPicture& sub = subs.at(next);
        layerDraw(pass, sub.picture, sub.layer.position, sub.mirror, refused);
    }
    passes.append(pass);

    // A composition that lost a draw shows what it has for this frame and is
    // made again on the next one.
    const quint64 revision = nextRevision();
    entry.revision = refused ? 0 : revision;
    return {entry.target.texture, revision, true};
}

void RhiVideo::Impl::layerDraw(Pass& pass, const GpuPicture& pic, const VideoPosition& position, bool mirror,
                               bool& refused)
{
    const double aspect = double(master.width()) / (master.height() < 2 ? 1 : master.height());
    video::PlacedQuad quad = video::place(position, aspect, false, kUnit, kUnit);
    if (mirror) {
        std::swap(quad.corners[0], quad.corners[1]);
        std::swap(quad.corners[2], quad.corners[3]);
    }
    Vectors vectors{};
    vectors[0] = {1.0f, 0.0f, 0.0f, 0.0f};
    if (position.border && (position.borderThickness > 0.0 || position.borderRadius > 0.0)) {
        const float w = float(master.width()), h = float(master.height());
        vectors[0] = {1.0f, float(position.borderRadius), float(position.borderThickness), 1.0f};
        vectors[1] = {float(quad.source.left()) * w, float(quad.source.top()) * h, float(quad.source.right()) * w,
                      float(quad.source.bottom()) * h};
        const QColor colour = position.borderColour.toRgb();
        const float alpha = float(colour.alphaF());
        vectors[2]
            = {alpha * float(colour.redF()), alpha * float(colour.greenF()), alpha * float(colour.blueF()), alpha};
        vectors[3] = {w, h, 0.0f, 0.0f};
    }
    vectors[15] = {turned(pic.texture), 0.0f, 0.0f, 0.0f};
    if (!recordDraw(pass, pairBindings(pic.texture, dummy), quad, vectors))
        refused = true;
}

void RhiVideo::Impl::record(QRhiCommandBuffer* cb)
{
    if (!rhi) {
        passes.clear();
        return;
    }
    const QRhiCommandBuffer::VertexInput input(vertexBuffer, 0);
    const QRhiDepthStencilClearValue depthStencil(1.0f, 0);
    for (const Pass& pass : std::as_const(passes)) {
        cb->beginPass(pass.renderTarget, QColor(Qt::transparent), depthStencil);
        cb->setGraphicsPipeline(pass.pipeline);
        cb->setViewport(QRhiViewport(0, 0, float(pass.size.width()), float(pass.size.height())));
        for (const Draw& draw : pass.draws) {
            const QRhiCommandBuffer::DynamicOffset offset(0, draw.uniformOffset);
            cb->setShaderResources(draw.bindings, 1, &offset);
            cb->setVertexInput(0, 1, &input);
            cb->draw(4, 1, draw.firstVertex);
        }
        QRhiResourceUpdateBatch* end = nullptr;
        if (pass.mipTexture) {
            end = rhi->nextResourceUpdateBatch();
            end->generateMips(pass.mipTexture);
        }
        cb->endPass(end);
    }
    passes.clear();
}

void RhiVideo::Impl::forgetTexture(QRhiTexture* texture)
{
    if (!texture || !rhi)
        return;
    dropBindings(texture);
    for (StageEntry& entry : stages) {
        if (entry.rawTexture == texture) {
            entry.rawTexture = nullptr;
            entry.revision = 0;
        }
    }
    for (auto& depth : compositions) {
        for (ComposeEntry& entry : depth) {
            if (entry.sourceTexture == texture) {
                entry.sourceTexture = nullptr;
                entry.revision = 0;
            }
        }
    }
}

// ---------------------------------------------------------------------------

RhiVideo::RhiVideo()
    : d_(std::make_unique<Impl>())
{
}

RhiVideo::~RhiVideo()
{
    d_->release();
}

bool RhiVideo::init(QRhi* rhi, QRhiBuffer* compositorBuffer, unsigned blockSize, QRhiSampler* compositorSampler,
                    QString* error)
{
    if (d_->init(rhi, compositorBuffer, blockSize, compositorSampler, error))
        return true;
    d_->release();
    return false;
}

void RhiVideo::release()
{
    d_->release();
}

bool RhiVideo::isReady() const
{
    return d_->rhi != nullptr;
}

void RhiVideo::prepare(QRhiResourceUpdateBatch* batch, const QHash<QUuid, InputLook>& looks,
                       const QList<QUuid>& mirrored, const RawPicture& raw, QSize masterSize)
{
    d_->prepare(batch, looks, mirrored, raw, masterSize);
}

void RhiVideo::record(QRhiCommandBuffer* cb)
{
    d_->record(cb);
}

QRhiShaderResourceBindings* RhiVideo::pictureSrb(const QUuid& key) const
{
    const auto it = d_->results.constFind(key);
    return it == d_->results.constEnd() ? nullptr : d_->pictures.value(it->texture);
}

QRhiTexture* RhiVideo::pictureTexture(const QUuid& key) const
{
    return d_->results.value(key).texture;
}

quint64 RhiVideo::pictureRevision(const QUuid& key) const
{
    return d_->results.value(key).revision;
}

int RhiVideo::passCount() const
{
    return d_->passCount;
}

void RhiVideo::forgetTexture(QRhiTexture* texture)
{
    d_->forgetTexture(texture);
}

} // namespace tolv
