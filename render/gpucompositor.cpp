/*
 * Draws the programme, the preview and their side pictures as one offscreen GPU frame on the
 * device layer that `d` owns. `render` first gathers what the frame needs (input uploads, Mix
 * targets, quads, uniforms) into one update batch, then records the passes that sample it. Quads
 * of different passes share one vertex and one uniform buffer, so they are added between
 * beginDraws and the upload of those buffers. Without a started device `render` returns at once,
 * so initialize has to succeed first. Other methods forward to the device layer or read the
 * counters and pictures it keeps.
 */
#include "render/gpucompositor.h"

#include "render/compose.h"
#include "render/gpudevice.h"

#include <QElapsedTimer>
#include <QOpenGLContext>

#include <algorithm>

namespace tolv {

namespace {

// The OpenGL context current before a frame is current again after it. A
// frame is also drawn inside an event delivery (the frame clock catching up
// in a window's job), where Qt may be painting with a context of its own
// current; the device's own context is made current again at its next frame.
class KeepCurrentContext {
public:
    KeepCurrentContext()
        : context_(QOpenGLContext::currentContext())
        , surface_(context_ ? context_->surface() : nullptr)
    {
    }
    ~KeepCurrentContext()
    {
        // Nothing is done when the frame left the context alone, or when none was current at the
        // start; in the latter case the context the frame made current stays so.
        if (context_ && surface_ && QOpenGLContext::currentContext() != context_)
            context_->makeCurrent(surface_);
    }
    KeepCurrentContext(const KeepCurrentContext&) = delete;
    KeepCurrentContext& operator=(const KeepCurrentContext&) = delete;

private:
    // Both pointers are borrowed, so the object lives no longer than the frame it surrounds.
    QOpenGLContext* context_;
    QSurface* surface_;
};

} // namespace

QList<RhiBackend> RhiCompositor::defaultBackends()
{
    return {RhiBackend::Vulkan, RhiBackend::OpenGL};
}

RhiCompositor::RhiCompositor(const FrameSource& source, QSize outputSize)
    : RhiCompositor(source, outputSize, defaultBackends())
{
}

// Only stores the arguments; the device starts in initialize.
RhiCompositor::RhiCompositor(const FrameSource& source, QSize outputSize, QList<RhiBackend> backends)
    : d(std::make_unique<RhiCompositorImpl>(source, outputSize, std::move(backends)))
{
}

RhiCompositor::~RhiCompositor()
{
    // The implementation's destructor calls release once more; the handles destroyed here are null
    // by then.
    d->release();
}

bool RhiCompositor::initialize(QString* error)
{
    if (d->init(error))
        return true;
    // A failed init can leave a device and some resources behind. Releasing them sets `rhi` to
    // null, which is what `render` tests before it draws.
    d->release();
    return false;
}

QString RhiCompositor::softwareRasterizer() const
{
    return d->softwareRasterizer;
}

QString RhiCompositor::name() const
{
    return QStringLiteral("GPU (QRhi %1)").arg(d->deviceName);
}

void RhiCompositor::setProgramFrameCallback(ProgramFrameCallback callback)
{
    d->programFrameCallback = std::move(callback);
}

GpuStats RhiCompositor::gpuStats() const
{
    GpuStats stats;
    // submitMsTotal and frames grow together in `render`, so their quotient is the mean submit
    // time: 30 ms over 20 frames is 1.5 ms. Memory figures of -1 mean unmeasured.
    stats.gpuMs = d->gpuMs;
    stats.memoryUsed = d->memoryUsed;
    stats.memoryBudget = d->memoryBudget;
    stats.deviceName = d->deviceName;
    stats.submitMsTotal = d->submitMsTotal;
    stats.frames = d->frames;
    return stats;
}

quint64 RhiCompositor::inputUploads(const QUuid& key) const
{
    // A find instead of operator[], so that asking for an unknown key adds no entry.
    const auto it = d->inputTextures.constFind(key);
    return it == d->inputTextures.constEnd() ? 0 : it->uploads;
}

QImage RhiCompositor::grab(Bus bus)
{
    return d->grab(bus);
}

void RhiCompositor::flushReadbacks()
{
    d->flushReadbacks();
}

void RhiCompositor::present()
{
    d->presentMonitorWindows();
}

QWindow* RhiCompositor::createMonitorWindow(Bus bus)
{
    return d->createMonitorWindow(bus);
}

void RhiCompositor::setMonitorOverlay(QWindow* window, const QImage& overlay)
{
    d->setMonitorOverlay(window, overlay);
}

void RhiCompositor::setThumbnailSize(QSize size)
{
    d->setThumbnailSize(size);
}

QImage RhiCompositor::thumbnail(const QUuid& key) const
{
    const auto it = d->thumbnails.find(key);
    return it == d->thumbnails.end() ? QImage() : it->second->picture;
}

quint64 RhiCompositor::thumbnailRevision() const
{
    return d->thumbnailRevision;
}

void RhiCompositor::renderForSinks(const Scene& programme, const Scene& preview, quint64 frameNumber, qint64 timeNs)
{
    // The flag holds for this one call. The preview scene is still passed on: its inputs count as
    // drawn when uploads are chosen and its looks are still prepared, though no quad of it is
    // added.
    d->programmeOnly = true;
    render(programme, preview, frameNumber, timeNs);
    d->programmeOnly = false;
}

void RhiCompositor::render(const Scene& programme, const Scene& preview, quint64 frameNumber, qint64 timeNs)
{
    RhiCompositorImpl& g = *d;
    if (!g.rhi)
        return;
    // Stands before the first call that may switch contexts, so the early return below restores
    // the context too.
    const KeepCurrentContext keep;
    g.frameNumber = frameNumber;
    // Runs before beginFrame, so that results of earlier frames arrive even when the device
    // refuses this one.
    if (g.asyncAvailable()) {
        g.asyncReadback->poll(false);
        g.deliverReadbacks();
    }

    QRhiCommandBuffer* cb = nullptr;
    // A refused frame ends before inputs, targets or counters change; the next call starts from
    // the same state.
    if (g.beginFrame(&cb) != QRhi::FrameOpSuccess)
        return;

    QRhiResourceUpdateBatch* batch = g.rhi->nextResourceUpdateBatch();
    // Comes before the draws are built: it may replace textures and bindings, and a Draw keeps a
    // plain pointer to its bindings.
    g.syncInputs(batch, fx::drawnInputs(programme, preview));

    // Mix targets follow the programme scene's Mix inputs; each counts as
    // changed on every frame.
    QSet<QUuid> mixKeys;
    for (const SceneMix& mix : programme.mixes)
        mixKeys.insert(mix.input);
    for (auto it = g.mixTargets.begin(); it != g.mixTargets.end();) {
        if (mixKeys.contains(it.key())) {
            ++it;
            continue;
        }
        g.destroyMixTarget(*it);
        it = g.mixTargets.erase(it);
    }
    for (const SceneMix& mix : programme.mixes) {
        RhiCompositorImpl::MixTarget& target = g.mixTargets[mix.input];
        // Made once and reused while the Mix input stays in the programme. The pass descriptor is
        // the one of the bus targets, so the same two pipelines can draw into it.
        if (!target.texture) {
            target.texture = g.rhi->newTexture(QRhiTexture::RGBA8, g.outputSize, 1,
                                               QRhiTexture::RenderTarget | QRhiTexture::MipMapped
                                                   | QRhiTexture::UsedWithGenerateMips);
            target.texture->create();
            target.renderTarget = g.rhi->newTextureRenderTarget({QRhiColorAttachment(target.texture)});
            target.renderTarget->setRenderPassDescriptor(g.passDescriptor);
            target.renderTarget->create();
            target.bindings = g.makeBindings(target.texture);
        }
        // One counter serves all targets, so a target made anew does not repeat a revision its
        // predecessor had.
        target.revision = ++g.mixRevision;
    }

    // The looks of this frame: the programme's, and the preview's for inputs
    // the programme has none for.
    const QHash<QUuid, InputLook>* looks = &programme.looks;
    QHash<QUuid, InputLook> merged;
    for (auto it = preview.looks.cbegin(); it != preview.looks.cend(); ++it) {
        if (programme.looks.contains(it.key()))
            continue;
        // The programme's looks are copied only at the first look the preview alone has; without
        // one, `looks` keeps pointing at the programme's own hash.
        if (looks != &merged) {
            merged = programme.looks;
            looks = &merged;
        }
        merged.insert(it.key(), it.value());
    }
    // A Mix target wins over an uploaded texture of the same key. A key with neither gives a
    // picture with a null texture.
    const RhiVideo::RawPicture raw = [&g](const QUuid& key) {
        RhiVideo::Raw picture;
        if (const auto mix = g.mixTargets.constFind(key); mix != g.mixTargets.constEnd() && mix->texture) {
            picture.texture = mix->texture;
            picture.revision = mix->revision;
            return picture;
        }
        if (const auto input = g.inputTextures.constFind(key); input != g.inputTextures.constEnd()) {
            picture.texture = input->texture;
            picture.revision = input->revision;
            picture.contentRect = g.frameSource.contentRect(key);
        }
        return picture;
    };
    // Needs the input textures and Mix targets made above, and has to precede addDraws, which asks
    // g.video for the processed pictures.
    g.video.prepare(batch, *looks, programme.mirrored, raw, g.outputSize);

    g.beginDraws();
    const QSize size = g.outputSize;
    const double aspect = double(size.width()) / std::max(size.height(), 1);
    // The programme's quads are added first because all lists draw on the same kMaxDraws slots:
    // when these run out, the preview and the Mix pictures lose quads before the programme does.
    const QList<RhiCompositorImpl::Draw> programmeDraws = g.addDraws(fx::compose(programme, aspect), size);
    const bool programmeOnly = g.programmeOnly;
    const QList<RhiCompositorImpl::Draw> previewDraws
        = programmeOnly ? QList<RhiCompositorImpl::Draw>() : g.addDraws(fx::compose(preview, aspect), size);
    struct MixPass {
        // A copy of the handles; g.mixTargets keeps ownership.
        RhiCompositorImpl::MixTarget target;
        QList<RhiCompositorImpl::Draw> draws;
    };
    QList<MixPass> mixPasses;
    for (const SceneMix& mix : programme.mixes) {
        const Scene scene = fx::mixScene(programme, mix);
        mixPasses.append({g.mixTargets.value(mix.input), g.addDraws(fx::compose(scene, aspect), size)});
    }
    const QList<RhiCompositorImpl::ThumbnailPass> thumbnailPasses
        = programmeOnly ? QList<RhiCompositorImpl::ThumbnailPass>() : g.buildThumbnailPasses(programme.mirrored);

    // Uploads wait until the last quad of the frame is added, and cover only the used part: 3
    // draws with a stride of 256 send 768 bytes of uniforms. Draws hold offsets, so growth of the
    // vertex list in between does no harm.
    if (!g.vertices.isEmpty())
        batch->updateDynamicBuffer(g.vertexBuffer, 0, quint32(g.vertices.size() * RhiCompositorImpl::kVertexBytes),
                                   g.vertices.constData());
    if (g.drawCount > 0)
        batch->updateDynamicBuffer(g.uniformBuffer, 0, quint32(g.drawCount * g.uniformStride),
                                   g.uniformData.constData());
    cb->resourceUpdate(batch);

    // Precedes the passes below, whose quads sample the processed pictures.
    g.video.record(cb);

    const QColor black(Qt::black);
    const QRhiDepthStencilClearValue depthStencil(1.0f, 0);
    // Mix pictures are drawn before the buses because programme and preview quads may sample them.
    // Their smaller levels are made at the end of each pass, since the sampler also reads between
    // mip levels.
    for (const MixPass& pass : mixPasses) {
        if (!pass.target.renderTarget)
            continue;
        cb->beginPass(pass.target.renderTarget, black, depthStencil);
        g.record(cb, pass.draws, size);
        QRhiResourceUpdateBatch* end = g.rhi->nextResourceUpdateBatch();
        end->generateMips(pass.target.texture);
        cb->endPass(end);
    }

    cb->beginPass(g.programTarget, black, depthStencil);
    g.record(cb, programmeDraws, size);
    QRhiResourceUpdateBatch* programmeEnd = g.rhi->nextResourceUpdateBatch();
    // The smaller levels are made only for a monitor that shows the bus. The flag is cleared
    // otherwise, because the levels then still belong to an older picture than the one just drawn.
    g.busMipsMade[0] = !programmeOnly && g.monitorShows(Bus::Programme);
    if (g.busMipsMade[0])
        programmeEnd->generateMips(g.busTextures[0]);
    // Joins the batch that ends the pass, so the copy is taken from the finished picture.
    RhiCompositorImpl::ReadbackSlot* readback = g.requestProgrammeReadback(programmeEnd, timeNs);
    cb->endPass(programmeEnd);

    // When skipped, busMipsMade[1] keeps its value, which still fits the untouched preview
    // texture.
    if (!programmeOnly) {
        cb->beginPass(g.previewTarget, black, depthStencil);
        g.record(cb, previewDraws, size);
        QRhiResourceUpdateBatch* previewEnd = g.rhi->nextResourceUpdateBatch();
        g.busMipsMade[1] = g.monitorShows(Bus::Preview);
        if (g.busMipsMade[1])
            previewEnd->generateMips(g.busTextures[1]);
        cb->endPass(previewEnd);
    }

    g.recordThumbnailPasses(cb, thumbnailPasses);

    QElapsedTimer submit;
    submit.start();
    g.rhi->endOffscreenFrame();
    // Times endOffscreenFrame alone, without the recording before it; 2,500,000 ns add 2.5 ms.
    g.submitMsTotal += double(submit.nsecsElapsed()) / 1e6;
    ++g.frames;
    g.requestAsyncReadbacks(readback, thumbnailPasses);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // Qt 6.4 reports no GPU times; gpuMs then stays unmeasured.
    if (const double seconds = cb->lastCompletedGpuTime(); seconds > 0.0)
        g.gpuMs = seconds * 1000.0;
#endif

    // Second delivery of the frame: read-backs completed by now go out without waiting for the
    // next `render`.
    g.deliverReadbacks();

    // Memory is polled at most about once a second, not on every frame.
    if (g.memoryTimer.isValid() && g.memoryTimer.elapsed() > 1000) {
        g.memoryTimer.restart();
        g.pollMemory();
    }
}

} // namespace tolv
