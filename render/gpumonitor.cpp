/*
 * Shows a bus texture in a native window: each window has its own swap chain, vertex and uniform
 * buffers and pipeline, while the device, shaders and bus textures come from the compositor. The
 * GPU resources are made on the first presentation that needs them and freed when the platform
 * surface goes away, so a window can lose its surface and be shown again. An overlay image is kept
 * on the CPU side and uploaded during the next presented frame. The compositor's functions at the
 * end track the windows through weak pointers and present them one after another.
 */
#include "render/gpumonitor.h"

#include "render/gpudevice.h"

#include <QPlatformSurfaceEvent>
#if QT_CONFIG(vulkan)
#include <QVulkanInstance>
#endif

#include <array>
#include <cstring>

namespace tolv {

namespace {

// Nulling the pointer lets releaseResources run repeatedly and lets null mean "not made"
// elsewhere.
template <typename T> void freeResource(T*& resource)
{
    delete resource;
    resource = nullptr;
}

} // namespace

RhiMonitorWindow::RhiMonitorWindow(RhiCompositorImpl& compositor, Bus bus)
    : compositor_(compositor)
    , bus_(bus)
{
    // Qt reads the surface type when it creates the native window, so it is chosen here, before
    // the window can be shown. Without a device the default type stays.
    switch (compositor.rhi ? compositor.rhi->backend() : QRhi::Null) {
#if QT_CONFIG(vulkan)
    case QRhi::Vulkan:
        setSurfaceType(QSurface::VulkanSurface);
        setVulkanInstance(compositor.vulkanInstance());
        break;
#endif
    case QRhi::OpenGLES2:
        setSurfaceType(QSurface::OpenGLSurface);
        break;
    default:
        break;
    }
}

RhiMonitorWindow::~RhiMonitorWindow()
{
    releaseResources();
}

void RhiMonitorWindow::setOverlay(const QImage& overlay)
{
    // Only stored here, because the upload needs the resource batch of an open frame. A null image
    // removes the overlay at the next presented frame.
    overlay_ = overlay;
    overlayDirty_ = true;
}

bool RhiMonitorWindow::event(QEvent* event)
{
    // The swap chain refers to the native surface, so it has to go while that surface still
    // exists, before the base class handles the event.
    if (event->type() == QEvent::PlatformSurface
        && static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType()
            == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
        releaseResources();
    return QWindow::event(event);
}

void RhiMonitorWindow::releaseResources()
{
    // Users go before what they use: pipeline and bindings first, then texture and buffers, the
    // swap chain last.
    freeResource(pipeline_);
    freeResource(busBindings_);
    freeResource(overlayBindings_);
    freeResource(overlayTexture_);
    freeResource(vertexBuffer_);
    freeResource(uniformBuffer_);
    freeResource(passDescriptor_);
    freeResource(swapChain_);
    // The texture is gone but the image is kept, so it is marked for a new upload.
    if (!overlay_.isNull())
        overlayDirty_ = true;
}

// Makes everything or nothing: on failure all pointers are null again, and the next present()
// starts afresh.
bool RhiMonitorWindow::createResources()
{
    QRhi* rhi = compositor_.rhi;
    swapChain_ = rhi->newSwapChain();
    swapChain_->setWindow(this);
    QRhiSwapChain::Flags flags = QRhiSwapChain::NoVSync;
    // A back buffer can be read back only if the swap chain was built with this flag, so readable_
    // has to be set before the first presentation.
    if (readable_)
        flags |= QRhiSwapChain::UsedAsTransferSource;
    swapChain_->setFlags(flags);
    passDescriptor_ = swapChain_->newCompatibleRenderPassDescriptor();
    swapChain_->setRenderPassDescriptor(passDescriptor_);

    const QSize surface = swapChain_->surfacePixelSize();
    if (surface.width() >= 1 && surface.height() >= 1 && swapChain_->createOrResize()) {
        vertexBuffer_ = rhi->newBuffer(QRhiBuffer::Dynamic, QRhiBuffer::VertexBuffer,
                                       kVertexCount * RhiCompositorImpl::kVertexBytes);
        // Two uniform blocks, one stride apart: the bus picture's at 0, the overlay's at
        // uniformStride.
        uniformBuffer_
            = rhi->newBuffer(QRhiBuffer::Dynamic, QRhiBuffer::UniformBuffer, quint32(2 * compositor_.uniformStride));
        if (vertexBuffer_->create() && uniformBuffer_->create()) {
            busBindings_
                = compositor_.makeBindings(compositor_.busTextures[bus_ == Bus::Programme ? 0 : 1], uniformBuffer_);
            pipeline_ = createQuadPipeline(rhi, compositor_.vertexShader, compositor_.fragmentShader, passDescriptor_,
                                           busBindings_, QuadBlend::Over, false);
        }
    }
    // A null pipeline stands for any earlier failure too, including a surface with no area.
    if (!pipeline_) {
        releaseResources();
        return false;
    }
    return true;
}

// Opens a frame of its own, so it must not run while another frame is being recorded on the
// device. Each early return comes before overlayDirty_ and readback_ are touched, so a pending
// upload or read-back waits for a later call.
void RhiMonitorWindow::present()
{
    QRhi* rhi = compositor_.rhi;
    if (!rhi || !isExposed())
        return;
    // The window samples the bus scaled down, from mip levels the compositor
    // makes only for buses a window shows: a window made after the last
    // frame waits for the next one.
    if (!compositor_.busMipsMade[bus_ == Bus::Programme ? 0 : 1])
        return;
    if (!swapChain_ && !createResources())
        return;
    const QSize surface = swapChain_->surfacePixelSize();
    // Follows a resized window; one without area is skipped and keeps its old buffers.
    if (swapChain_->currentPixelSize() != surface) {
        if (surface.width() < 1 || surface.height() < 1 || !swapChain_->createOrResize())
            return;
    }
    if (rhi->beginFrame(swapChain_) != QRhi::FrameOpSuccess)
        return;
    QRhiCommandBuffer* cb = swapChain_->currentFrameCommandBuffer();
    QRhiResourceUpdateBatch* batch = rhi->nextResourceUpdateBatch();

    if (overlayDirty_) {
        // A new image of the same size reuses the texture. Otherwise the bindings are freed before
        // the texture they refer to, and with a null image they stay null, which skips the overlay
        // draw below.
        if (overlay_.isNull() || !overlayTexture_ || overlayTexture_->pixelSize() != overlay_.size()) {
            freeResource(overlayBindings_);
            freeResource(overlayTexture_);
            if (!overlay_.isNull()) {
                // With mipmaps: the compositor's sampler filters between mip
                // levels, and on OpenGL a texture without them is incomplete
                // and samples as opaque black.
                overlayTexture_ = rhi->newTexture(QRhiTexture::BGRA8, overlay_.size(), 1,
                                                  QRhiTexture::MipMapped | QRhiTexture::UsedWithGenerateMips);
                overlayTexture_->create();
                overlayBindings_ = compositor_.makeBindings(overlayTexture_, uniformBuffer_);
            }
        }
        if (overlayTexture_) {
            batch->uploadTexture(overlayTexture_, overlay_.convertToFormat(QImage::Format_ARGB32_Premultiplied));
            batch->generateMips(overlayTexture_);
        }
        overlayDirty_ = false;
    }

    // The bus picture at the largest size of its aspect ratio that fits.
    const QSize swapSize = swapChain_->currentPixelSize();
    // For example, a 1920x1080 output in a 1600x1200 window gives a 1600x900 picture: mx is 0 and
    // my is 150 / 1200 = 0.125, so x runs from -1 to 1 and y from 0.75 down to -0.75.
    const QSize picture = compositor_.outputSize.scaled(swapSize, Qt::KeepAspectRatio);
    const float sw = float(swapSize.width()), sh = float(swapSize.height());
    const float mx = (sw - float(picture.width())) * 0.5f / sw;
    const float my = (sh - float(picture.height())) * 0.5f / sh;
    const float left = 2.0f * mx - 1.0f, top = 1.0f - 2.0f * my;
    const float right = 2.0f * (float(picture.width()) / sw + mx) - 1.0f;
    const float bottom = 1.0f - 2.0f * (float(picture.height()) / sh + my);
    // Render targets of a device whose framebuffer y axis points up hold
    // their top row last.
    const float t = rhi->isYUpInFramebuffer() ? 1.0f : 0.0f, b = 1.0f - t;
    using Vertex = RhiCompositorImpl::Vertex;
    // Vertices 0 to 3 are the fitted bus picture, 4 to 7 the overlay over the whole window, bars
    // included. The overlay comes from an image with its top row first, so its v is never flipped.
    const std::array<Vertex, kVertexCount> vertices{{
        {left, top, 0.5f, 1.0f, 0.0f, t},
        {right, top, 0.5f, 1.0f, 1.0f, t},
        {left, bottom, 0.5f, 1.0f, 0.0f, b},
        {right, bottom, 0.5f, 1.0f, 1.0f, b},
        {-1.0f, 1.0f, 0.5f, 1.0f, 0.0f, 0.0f},
        {1.0f, 1.0f, 0.5f, 1.0f, 1.0f, 0.0f},
        {-1.0f, -1.0f, 0.5f, 1.0f, 0.0f, 1.0f},
        {1.0f, -1.0f, 0.5f, 1.0f, 1.0f, 1.0f},
    }};
    batch->updateDynamicBuffer(vertexBuffer_, 0, quint32(sizeof(vertices)), vertices.data());
    // Both blocks: the correction matrix, no colour, full opacity, sample
    // the texture.
    const int stride = compositor_.uniformStride;
    QByteArray uniforms(2 * stride, '\0');
    const QMatrix4x4 correction = rhi->clipSpaceCorrMatrix();
    const float values[8] = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f};
    for (int block = 0; block < 2; ++block) {
        char* data = uniforms.data() + block * stride;
        std::memcpy(data, correction.constData(), 64);
        // The 64 matrix bytes and these 32 fill the 96-byte block; the rest of the stride stays
        // zero.
        std::memcpy(data + 64, values, sizeof(values));
    }
    batch->updateDynamicBuffer(uniformBuffer_, 0, quint32(uniforms.size()), uniforms.constData());

    // The batch's uploads are carried out before the pass draws, and the black clear forms the
    // bars around the picture.
    cb->beginPass(swapChain_->currentFrameRenderTarget(), QColor(Qt::black), QRhiDepthStencilClearValue(1.0f, 0),
                  batch);
    cb->setGraphicsPipeline(pipeline_);
    cb->setViewport(QRhiViewport(0, 0, sw, sh));
    const QRhiCommandBuffer::VertexInput input(vertexBuffer_, 0);
    cb->setVertexInput(0, 1, &input);
    const QRhiCommandBuffer::DynamicOffset busOffset(0, 0);
    cb->setShaderResources(busBindings_, 1, &busOffset);
    cb->draw(4, 1, 0);
    // Drawn second, so that it blends over the bus picture.
    if (overlayBindings_) {
        const QRhiCommandBuffer::DynamicOffset overlayOffset(0, quint32(stride));
        cb->setShaderResources(overlayBindings_, 1, &overlayOffset);
        cb->draw(4, 1, 4);
    }
    QRhiResourceUpdateBatch* end = nullptr;
    if (readback_) {
        end = rhi->nextResourceUpdateBatch();
        // An empty description reads the swap chain's current back buffer. Clearing the pointer
        // makes one request serve one frame.
        end->readBackTexture(QRhiReadbackDescription(), readback_);
        readback_ = nullptr;
    }
    cb->endPass(end);
    rhi->endFrame(swapChain_);
}

QWindow* RhiCompositorImpl::createMonitorWindow(Bus bus)
{
    if (!rhi)
        return nullptr;
    // Drops the entries of windows deleted since the last call; the list does not own them.
    monitorWindows.removeIf([](const QPointer<RhiMonitorWindow>& window) { return window.isNull(); });
    auto* window = new RhiMonitorWindow(*this, bus);
    monitorWindows.append(window);
    return window;
}

void RhiCompositorImpl::setMonitorOverlay(QWindow* window, const QImage& overlay)
{
    for (const QPointer<RhiMonitorWindow>& monitor : std::as_const(monitorWindows)) {
        if (monitor && static_cast<QWindow*>(monitor.data()) == window) {
            monitor->setOverlay(overlay);
            return;
        }
    }
}

// A hidden window counts as well, since exposure is not checked.
bool RhiCompositorImpl::monitorShows(Bus bus) const
{
    for (const QPointer<RhiMonitorWindow>& window : monitorWindows) {
        if (window && window->bus() == bus)
            return true;
    }
    return false;
}

void RhiCompositorImpl::presentMonitorWindows()
{
    // Iterating over a copy keeps the loop valid if presenting a window changes the list.
    const QList<QPointer<RhiMonitorWindow>> windows = monitorWindows;
    for (const QPointer<RhiMonitorWindow>& window : windows) {
        if (window)
            window->present();
    }
}

} // namespace tolv
