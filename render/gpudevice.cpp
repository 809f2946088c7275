/*
 * Holds the QRhi device with the resources made on it, and turns draw items into quads that passes
 * of a frame can replay. init builds device, buffers, targets and pipelines in order of
 * dependence; release takes them down again. In a frame, syncInputs brings the textures up to
 * date, beginDraws empties the CPU-side arrays, addDraw writes a quad into them, and record issues
 * the quads once the caller has uploaded the arrays. A Draw borrows its bindings from an input,
 * Mix or processed picture, so these must stay as they are from addDraw to record.
 */
#include "render/gpudevice.h"

#include "platform/sysinfo.h"
#include "render/gpumonitor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QRegion>
#if QT_CONFIG(vulkan)
#include <QVulkanInstance>
#endif
#if defined(Q_OS_MACOS) && QT_VERSION < QT_VERSION_CHECK(6, 6, 0)
#include <QtGui/private/qrhimetal_p.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tolv {

namespace {

// Windowing back ends need a GUI application (and, here, an X display).
bool haveGuiApplication()
{
    // The cast also fails for a plain QCoreApplication and when no application object exists.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Has to split the formats as uploadable does, or red and blue would swap: RGBA8888 becomes RGBA8
// here and is converted to premultiplied RGBA there, while RGB32 becomes BGRA8 here and
// premultiplied ARGB32 there.
QRhiTexture::Format textureFormat(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return QRhiTexture::RGBA8;
    default:
        return QRhiTexture::BGRA8;
    }
}

// The picture as the texture takes it: premultiplied, in the byte order of
// the texture format.
QImage uploadable(const QImage& picture)
{
    switch (picture.format()) {
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_ARGB32_Premultiplied:
        // These go up unconverted, sharing the picture's pixels; RGBX counts as premultiplied
        // because its alpha is full throughout.
        return picture;
    case QImage::Format_RGBA8888:
        return picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    default:
        return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
}

// ZEVO_UPLOAD_ALL_INPUTS=1: every changed input picture is uploaded on every
// frame. Read once per process.
bool uploadAllInputs()
{
    static const bool on = [] {
        bool ok = false;
        const int value = qEnvironmentVariableIntValue("ZEVO_UPLOAD_ALL_INPUTS", &ok);
        // Unset, non-numeric and other values such as 2 all leave it off.
        return ok && value == 1;
    }();
    return on;
}

template <typename T> void destroy(T*& resource)
{
    // Deleting null does nothing and the pointer is null afterwards, so release can run after an
    // init that stopped halfway, and more than once.
    delete resource;
    resource = nullptr;
}

} // namespace

RhiCompositorImpl::RhiCompositorImpl(const FrameSource& source, QSize size, QList<RhiBackend> order)
    : frameSource(source)
    , outputSize(size)
    , backends(std::move(order))
{
}

RhiCompositorImpl::~RhiCompositorImpl()
{
    release();
}

bool RhiCompositorImpl::createDevice()
{
    // A `break` inside a case leaves only the switch; the test of `rhi` after it then moves on to
    // the next back end.
    for (const RhiBackend backend : backends) {
        switch (backend) {
        case RhiBackend::Vulkan: {
#if QT_CONFIG(vulkan)
            if (!haveGuiApplication())
                break;
            auto instance = std::make_unique<QVulkanInstance>();
            // Extensions must be set before the instance is created.
            instance->setExtensions(QRhiVulkanInitParams::preferredInstanceExtensions());
            if (!instance->create())
                break;
            QRhiVulkanInitParams params;
            // The device only borrows the instance. It moves into the member once the device
            // exists; on failure it is destroyed here, before the next back end is tried.
            params.inst = instance.get();
            rhi = QRhi::create(QRhi::Vulkan, &params);
            if (rhi)
                vulkan_ = std::move(instance);
#endif
            break;
        }
        case RhiBackend::OpenGL: {
#if QT_CONFIG(opengl)
            if (!haveGuiApplication())
                break;
            std::unique_ptr<QOffscreenSurface> surface(QRhiGles2InitParams::newFallbackSurface());
            QRhiGles2InitParams params;
            // Borrowed as well, so the surface has to outlive the device.
            params.fallbackSurface = surface.get();
            rhi = QRhi::create(QRhi::OpenGLES2, &params);
            if (rhi)
                surface_ = std::move(surface);
#endif
            break;
        }
        case RhiBackend::Null: {
            QRhiNullInitParams params;
            rhi = QRhi::create(QRhi::Null, &params);
            break;
        }
        }
        if (rhi)
            return true;
    }
    return false;
}

bool RhiCompositorImpl::init(QString* error)
{
    // Reports and returns only; what has been built so far stays until the caller runs release.
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };

    // The device goes before the instance and the surface it uses.
    destroy(rhi);
    vulkan_.reset();
    surface_.reset();
    softwareRasterizer.clear();
    if (!createDevice())
        return fail(QStringLiteral("QRhi device creation failed"));

    vertexShader = loadShader(QStringLiteral(":/shaders/quad.vert.qsb"));
    fragmentShader = loadShader(QStringLiteral(":/shaders/quad.frag.qsb"));
    if (!vertexShader.isValid() || !fragmentShader.isValid())
        return fail(QStringLiteral("shader resources missing (:/shaders/quad.*.qsb)"));

    // The block size rounded up to the device's offset alignment, so that each draw's block can be
    // selected by a dynamic offset: with an alignment of 256, a block of 96 bytes takes 256 and
    // draw 2 starts at 512, counting from 0.
    uniformStride = rhi->ubufAligned(kUniformBlockSize);
    // The third Linear blends between mip levels, hence the mip generation after uploads. Clamping
    // keeps the opposite edge from bleeding in at a picture's border.
    sampler = rhi->newSampler(QRhiSampler::Linear, QRhiSampler::Linear, QRhiSampler::Linear, QRhiSampler::ClampToEdge,
                              QRhiSampler::ClampToEdge, QRhiSampler::Repeat);
    sampler->create();
    // Solid quads have no picture, but the binding layout still asks for a texture.
    blankTexture = rhi->newTexture(QRhiTexture::RGBA8, QSize(1, 1));
    blankTexture->create();
    // Four corners for each of kMaxDraws quads. addDraw refuses further quads, so what it writes
    // fits both buffers.
    vertexBuffer = rhi->newBuffer(QRhiBuffer::Dynamic, QRhiBuffer::VertexBuffer, kMaxDraws * 4 * kVertexBytes);
    uniformBuffer = rhi->newBuffer(QRhiBuffer::Dynamic, QRhiBuffer::UniformBuffer, uniformStride * kMaxDraws);
    if (!vertexBuffer->create() || !uniformBuffer->create())
        return fail(QStringLiteral("buffer creation failed"));

    // Also the layout the pipelines are created with, so it comes before them; bindings made the
    // same way for other textures can then be used with these pipelines.
    defaultBindings = makeBindings(blankTexture);
    QString videoError;
    if (!video.init(rhi, uniformBuffer, kUniformBlockSize, sampler, &videoError))
        return fail(videoError);

    const QRhiTexture::Flags busFlags = QRhiTexture::RenderTarget | QRhiTexture::MipMapped
        | QRhiTexture::UsedAsTransferSource | QRhiTexture::UsedWithGenerateMips;
    for (int bus = 0; bus < 2; ++bus) {
        busTextures[bus] = rhi->newTexture(QRhiTexture::RGBA8, outputSize, 1, busFlags);
        if (!busTextures[bus]->create())
            return fail(QStringLiteral("bus texture creation failed"));
        QRhiTextureRenderTarget* target = rhi->newTextureRenderTarget({QRhiColorAttachment(busTextures[bus])});
        (bus == 0 ? programTarget : previewTarget) = target;
        // Both bus textures have the same format, so the first target's descriptor serves the
        // second, the Mix targets and the pipelines.
        if (!passDescriptor)
            passDescriptor = target->newCompatibleRenderPassDescriptor();
        target->setRenderPassDescriptor(passDescriptor);
        if (!target->create())
            return fail(QStringLiteral("render target creation failed"));
    }

    normalPipeline
        = createQuadPipeline(rhi, vertexShader, fragmentShader, passDescriptor, defaultBindings, QuadBlend::Over, true);
    additivePipeline
        = createQuadPipeline(rhi, vertexShader, fragmentShader, passDescriptor, defaultBindings, QuadBlend::Add, true);
    if (!normalPipeline || !additivePipeline)
        return fail(QStringLiteral("pipeline creation failed"));

    deviceName = QString::fromLatin1(rhi->backendName());
    // driverInfoSource, when set, replaces the device's own answer for both the adapter name and
    // the software check.
    const QRhiDriverInfo driver = driverInfoSource ? driverInfoSource() : rhi->driverInfo();
    const QByteArray adapter = driver.deviceName;
    if (!adapter.isEmpty())
        deviceName += QStringLiteral(" / ") + QString::fromUtf8(adapter);
    softwareRasterizer = softwareRasterizerName(driver);

    // Starting the timer is what makes `render` poll the memory from now on.
    memoryTimer.start();
    pollMemory();
    asyncReadback = std::make_unique<RhiAsyncReadback>(rhi);
    return true;
}

QString RhiCompositorImpl::softwareRasterizerName(const QRhiDriverInfo& info)
{
    const QString name = QString::fromUtf8(info.deviceName).trimmed();
    if (platform::sysinfo::isSoftwareRasterizer(name))
        return name;
    // An empty result means a hardware device, so a CPU device without a name needs a text of its
    // own.
    if (info.deviceType == QRhiDriverInfo::CpuDevice)
        return name.isEmpty() ? QStringLiteral("CPU device") : name;
    return QString();
}

void RhiCompositorImpl::pollMemory()
{
#if defined(Q_OS_MACOS) && QT_VERSION < QT_VERSION_CHECK(6, 6, 0)
    if (rhi && rhi->backend() == QRhi::Metal) {
        if (const auto* handles = static_cast<const QRhiMetalNativeHandles*>(rhi->nativeHandles())) {
            if (platform::queryGpuMemory(handles->dev, &memoryUsed, &memoryBudget))
                return;
        }
    }
#endif
    // Reached when the figures cannot be queried; -1 keeps them apart from a real zero.
    memoryUsed = -1;
    memoryBudget = -1;
}

QRhiShaderResourceBindings* RhiCompositorImpl::makeBindings(QRhiTexture* texture, QRhiBuffer* buffer) const
{
    // A null `buffer` selects the shared uniform buffer. The caller owns the result and destroys
    // it with the texture it was made for.
    return pictureBindings(rhi, buffer ? buffer : uniformBuffer, kUniformBlockSize, texture, sampler);
}

void RhiCompositorImpl::destroyMixTarget(MixTarget& target)
{
    // `video` must drop the texture while the pointer is still valid. Bindings and render target
    // refer to the texture and go before it; since the target is passed by reference, its handles
    // are null afterwards.
    if (target.texture)
        video.forgetTexture(target.texture);
    destroy(target.bindings);
    destroy(target.renderTarget);
    destroy(target.texture);
}

void RhiCompositorImpl::release()
{
    // Monitor windows hold resources of this device but belong to their callers: they let go
    // first, and a window already deleted shows as a null QPointer.
    for (const QPointer<RhiMonitorWindow>& window : std::as_const(monitorWindows)) {
        if (window)
            window->releaseResources();
    }
    if (rhi)
        rhi->finish();
    asyncReadback.reset();
    video.release();
    for (MixTarget& target : mixTargets)
        destroyMixTarget(target);
    mixTargets.clear();
    for (auto& entry : thumbnails)
        destroyThumbnail(*entry.second);
    thumbnails.clear();
    for (InputTexture& entry : inputTextures) {
        destroy(entry.bindings);
        destroy(entry.texture);
    }
    inputTextures.clear();
    // Users go before what they use: pipelines before the pass descriptor, each target before its
    // texture, bindings before buffers, blank texture and sampler.
    destroy(normalPipeline);
    destroy(additivePipeline);
    destroy(programTarget);
    destroy(busTextures[0]);
    destroy(previewTarget);
    destroy(busTextures[1]);
    destroy(passDescriptor);
    destroy(defaultBindings);
    destroy(vertexBuffer);
    destroy(uniformBuffer);
    destroy(blankTexture);
    destroy(sampler);
    // Read-backs still under way are dropped here, not delivered.
    for (ReadbackSlot& slot : readbackSlots)
        slot = ReadbackSlot();
    // Deleted after its resources, and before the instance and surface it borrows.
    destroy(rhi);
    vulkan_.reset();
    surface_.reset();
}

QRhi::FrameOpResult RhiCompositorImpl::beginFrame(QRhiCommandBuffer** cb)
{
    // An optional gate can refuse a frame as the device would; its result is passed on and no
    // frame is opened.
    if (frameGate) {
        const QRhi::FrameOpResult gate = frameGate();
        if (gate != QRhi::FrameOpSuccess)
            return gate;
    }
    return rhi->beginOffscreenFrame(cb);
}

void RhiCompositorImpl::syncInputs(QRhiResourceUpdateBatch* batch, const QSet<QUuid>& drawn)
{
    const QList<QUuid> keys = frameSource.keys();
    const QSet<QUuid> present(keys.cbegin(), keys.cend());
    for (auto it = inputTextures.begin(); it != inputTextures.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        if (it->texture)
            video.forgetTexture(it->texture);
        destroy(it->bindings);
        destroy(it->texture);
        // The revision moves only when a thumbnail really went, so that removing an input without
        // one announces no change.
        if (removeThumbnail(it.key()))
            ++thumbnailRevision;
        it = inputTextures.erase(it);
    }

    for (const QUuid& key : keys) {
        const quint64 revision = frameSource.frameRevision(key);
        // Adds an entry for a new key, which may stay without a texture for a while; readers
        // therefore test the texture as well as the key.
        InputTexture& entry = inputTextures[key];
        if (entry.texture && entry.revision == revision)
            continue;
        // A changed input that no scene draws is uploaded on one frame in six, and the key's hash
        // spreads such inputs over different frames: a hash of 4 gives frames 2, 8, 14. A first
        // picture does not wait.
        const bool due = uploadAllInputs() || !entry.texture || drawn.contains(key)
            || (frameNumber + quint64(qHash(key, 0))) % 6 == 0;
        if (!due)
            continue;
        const QImage& picture = drawn.contains(key) ? frameSource.frame(key) : frameSource.frameAhead(key);
        // The old texture and revision stay, so the next frame asks again.
        if (picture.isNull())
            continue;

        const QRhiTexture::Format format = textureFormat(picture.format());
        QRegion region;
        if (entry.texture && entry.texture->pixelSize() == picture.size() && entry.texture->format() == format) {
            // Counted from the revision last uploaded, not the previous frame, so changes made
            // while the input was not due are included.
            region = frameSource.changedSince(key, entry.revision) & picture.rect();
        } else {
            // A new size or format needs a new texture, and bindings made for the old one go with
            // it. The region stays empty, which leads to a full upload below.
            if (entry.texture)
                video.forgetTexture(entry.texture);
            destroy(entry.bindings);
            destroy(entry.texture);
            entry.texture = rhi->newTexture(format, picture.size(), 1,
                                            QRhiTexture::MipMapped | QRhiTexture::UsedWithGenerateMips);
            entry.texture->create();
            entry.bindings = makeBindings(entry.texture);
        }

        const QImage image = uploadable(picture);
        // An empty region means the whole picture, either for a new texture or because the source
        // names no changed area. Above 32 rectangles one full upload replaces the many small ones.
        if (region.isEmpty() || region.rectCount() > 32) {
            batch->uploadTexture(entry.texture, image);
        } else {
            QList<QRhiTextureUploadEntry> entries;
            for (const QRect& rect : region) {
                // Each entry shares the whole image and picks its rectangle, which lands at the
                // same place in the texture.
                QRhiTextureSubresourceUploadDescription part(image);
                part.setSourceTopLeft(rect.topLeft());
                part.setSourceSize(rect.size());
                part.setDestinationTopLeft(rect.topLeft());
                entries.append(QRhiTextureUploadEntry(0, 0, part));
            }
            QRhiTextureUploadDescription description;
            description.setEntries(entries.cbegin(), entries.cend());
            batch->uploadTexture(entry.texture, description);
        }
        // Partial uploads touch the full-size level alone, so the smaller ones are made anew each
        // time.
        batch->generateMips(entry.texture);
        // Set last, because changedSince above needs the old value.
        entry.revision = revision;
        ++entry.uploads;
    }
}

void RhiCompositorImpl::beginDraws()
{
    vertices.clear();
    // Sized for all slots at once, so addDraw can write a block at its offset without growing the
    // array.
    uniformData.resize(qsizetype(uniformStride) * kMaxDraws);
    drawCount = 0;
}

// True when a quad was added. Each refusal (no slot left, invisible, no picture yet, empty clip)
// comes before the arrays are touched, so a refused item uses up neither vertices nor a slot.
bool RhiCompositorImpl::addDraw(const fx::DrawItem& item, QSize target, QList<Draw>& draws)
{
    if (drawCount >= kMaxDraws || item.opacity <= 0.0f)
        return false;

    // Render targets of a device whose framebuffer y axis points up hold
    // their top row last: their pictures are sampled upside down.
    bool flipped = false;
    QRhiShaderResourceBindings* bindings = nullptr;
    // The lookup goes from the processed picture to the Mix target to the plain upload, so an
    // input with a look is not shown raw. Plain uploads hold their top row first and are not
    // flipped.
    if (item.input.isNull()) {
        bindings = defaultBindings;
    } else if (QRhiShaderResourceBindings* processed = video.pictureSrb(item.input)) {
        // A processed picture is a render target, but a virtual input may
        // show its source's uploaded texture as it is.
        bindings = processed;
        const QRhiTexture* texture = video.pictureTexture(item.input);
        flipped = rhi->isYUpInFramebuffer() && texture && texture->flags().testFlag(QRhiTexture::RenderTarget);
    } else if (const auto mix = mixTargets.constFind(item.input); mix != mixTargets.constEnd() && mix->bindings) {
        bindings = mix->bindings;
        flipped = rhi->isYUpInFramebuffer();
    } else if (const auto input = inputTextures.constFind(item.input);
               input != inputTextures.constEnd() && input->texture) {
        bindings = input->bindings;
    }
    if (!bindings)
        return false;

    const int width = target.width(), height = target.height();
    QRhiScissor scissor(0, 0, width, height);
    if (item.hasClip()) {
        const double left = std::max(item.clip.left(), 0.0), right = std::min(item.clip.right(), 1.0);
        const double top = std::max(item.clip.top(), 0.0), bottom = std::min(item.clip.bottom(), 1.0);
        // Edges are rounded, not sizes, so clips that meet leave no gap: at width 1920 an edge at
        // 0.3333 falls on 640 for both neighbours. A clip that rounds to nothing draws nothing.
        const long x0 = std::lround(left * width), x1 = std::lround(right * width);
        const long y0 = std::lround(top * height), y1 = std::lround(bottom * height);
        if (x1 <= x0 || y1 <= y0)
            return false;
        // QRhi counts scissor rows from the bottom: at height 1080, rows 100 to 300 from the top
        // become y 780 with height 200.
        scissor = QRhiScissor(int(x0), int(height - y1), int(x1 - x0), int(y1 - y0));
    }

    const QRectF& source = item.source;
    float top = float(source.top()), bottom = float(source.bottom());
    // Mirrors the coordinates within the texture, so a source from 0.25 to 1 is read from 0.75 to
    // 0.
    if (flipped) {
        top = 1.0f - top;
        bottom = 1.0f - bottom;
    }
    const float left = float(source.left()), right = float(source.right());
    const quint32 firstVertex = appendQuad(vertices, item.corners, left, top, right, bottom);

    const quint32 offset = quint32(drawCount * uniformStride);
    char* block = uniformData.data() + offset;
    const QMatrix4x4 correction = rhi->clipSpaceCorrMatrix();
    // The first 64 bytes of a block are the matrix that adapts clip space to the back end's y
    // direction and depth range.
    std::memcpy(block, correction.constData(), 64);
    const QColor colour = item.colour.isValid() ? item.colour.toRgb() : QColor(Qt::black);
    const float alpha = float(colour.alphaF());
    // The colour is premultiplied to suit the blending: red at half alpha becomes 0.5, 0, 0, 0.5.
    // Opacity travels separately, and the sixth value tells a picture (1) from a solid colour (0).
    // These 32 bytes follow the matrix, and their order must match the shader's block.
    const float values[8] = {float(colour.redF()) * alpha,
                             float(colour.greenF()) * alpha,
                             float(colour.blueF()) * alpha,
                             alpha,
                             item.opacity,
                             item.input.isNull() ? 0.0f : 1.0f,
                             0.0f,
                             0.0f};
    std::memcpy(block + 64, values, sizeof(values));

    draws.append(Draw{bindings, item.blend == fx::DrawItem::Additive, scissor, offset, firstVertex});
    ++drawCount;
    return true;
}

QList<RhiCompositorImpl::Draw> RhiCompositorImpl::addDraws(const QList<fx::DrawItem>& items, QSize target)
{
    // Order of the items is kept, since later quads are painted over earlier ones.
    QList<Draw> draws;
    for (const fx::DrawItem& item : items)
        addDraw(item, target, draws);
    return draws;
}

void RhiCompositorImpl::record(QRhiCommandBuffer* cb, const QList<Draw>& draws, QSize target)
{
    // Pipelines are switched only when the blend mode changes between neighbouring draws, as
    // sorting by mode would break the painting order. An empty list records nothing and leaves the
    // pass at its clear colour.
    QRhiGraphicsPipeline* current = nullptr;
    const QRhiCommandBuffer::VertexInput input(vertexBuffer, 0);
    for (const Draw& draw : draws) {
        QRhiGraphicsPipeline* pipeline = draw.additive ? additivePipeline : normalPipeline;
        if (pipeline != current) {
            cb->setGraphicsPipeline(pipeline);
            // Qt 6.4's Vulkan back end reads the pipeline when the viewport
            // is set: the viewport follows the first pipeline.
            if (!current)
                cb->setViewport(QRhiViewport(0, 0, float(target.width()), float(target.height())));
            current = pipeline;
        }
        // Set for each draw, also the unclipped ones, whose scissor is the whole target; otherwise
        // the clip of the draw before would still apply.
        cb->setScissor(draw.scissor);
        // Selects this draw's block in the shared uniform buffer, so draws with the same texture
        // can share one set of bindings.
        const QRhiCommandBuffer::DynamicOffset offset(0, draw.uniformOffset);
        cb->setShaderResources(draw.bindings, 1, &offset);
        cb->setVertexInput(0, 1, &input);
        cb->draw(4, 1, draw.firstVertex);
    }
}

} // namespace tolv
