#pragma once
// tolv::RhiMonitorWindow: a native window that shows one bus of the GPU
// compositor straight from its texture, without a read-back. The bus picture
// is drawn letterboxed to the window's aspect ratio on black, and an overlay
// picture that the user interface paints for the monitor is drawn over the
// whole window. The window has its own swap chain, which presents without
// waiting for the vertical blank, on a surface of the device's back end
// (Vulkan or OpenGL). The GPU resources appear at the first presentation
// while the window is exposed and are freed when its native surface is about
// to be destroyed, with the window, or when the compositor is released; the
// next presentation makes them again, overlay included.
//
// Threads: GUI thread only. The compositor creates the window (the caller
// owns it and keeps the compositor alive longer) and presents it inside the
// frame tick, right after rendering the buses.

#include "render/compositor.h"

#include <QImage>
#include <QWindow>

class QRhiBuffer;
class QRhiGraphicsPipeline;
struct QRhiReadbackResult;
class QRhiRenderPassDescriptor;
class QRhiShaderResourceBindings;
class QRhiSwapChain;
class QRhiTexture;

namespace tolv {

class RhiCompositorImpl;

class RhiMonitorWindow final : public QWindow {
public:
    // The window's vertices: four of the bus picture, four of the overlay.
    static constexpr int kVertexCount = 8;

    RhiMonitorWindow(RhiCompositorImpl& compositor, Bus bus);
    ~RhiMonitorWindow() override;

    Bus bus() const { return bus_; }
    // Stores the overlay picture (null for none); it is uploaded at the next
    // presentation.
    void setOverlay(const QImage& overlay);
    // Draws the bus and the overlay and presents; skipped silently (and tried
    // again at the next call) without a device, while not exposed, with an
    // empty surface, before a frame was composed with the window in place
    // (the bus's mip levels are made only for buses a window shows) or when
    // the device refuses the frame.
    void present();
    // Frees every GPU resource; the overlay is uploaded again with the next
    // ones.
    void releaseResources();
    bool hasResources() const { return swapChain_ != nullptr; }

    // For tests: the swap chain can be read back (asked before the first
    // presentation), and the next presentation reads its back buffer into
    // `result`, which must live until the device completes it.
    void setReadable(bool readable) { readable_ = readable; }
    void readBackNextPresentation(QRhiReadbackResult* result) { readback_ = result; }

protected:
    bool event(QEvent* event) override;

private:
    bool createResources();

    RhiCompositorImpl& compositor_;
    const Bus bus_;
    QRhiSwapChain* swapChain_ = nullptr;
    QRhiRenderPassDescriptor* passDescriptor_ = nullptr;
    QRhiGraphicsPipeline* pipeline_ = nullptr;
    QRhiBuffer* vertexBuffer_ = nullptr;
    QRhiBuffer* uniformBuffer_ = nullptr;
    QRhiShaderResourceBindings* busBindings_ = nullptr;
    QRhiShaderResourceBindings* overlayBindings_ = nullptr;
    QRhiTexture* overlayTexture_ = nullptr;
    QImage overlay_;
    bool overlayDirty_ = false;
    bool readable_ = false;
    QRhiReadbackResult* readback_ = nullptr;
};

} // namespace tolv
