#pragma once
// tolv::RhiCompositor: the compositor that draws the programme and preview
// scenes on the GPU through Qt's rendering hardware interface (QRhi). One
// render call draws both buses into their textures, renders every Mix input
// of the programme scene into a texture of its own, runs the per-input
// picture passes (tolv::RhiVideo), renders the input thumbnails and reads
// the programme back for the programme frame callback, up to three frames in
// flight and delivered in frame order. `present` redraws the monitor windows
// from the bus textures. It draws the same draw items as the CPU
// compositor (tolv::fx::compose), so both show the same pictures.
//
// The device layer is tolv::RhiCompositorImpl (render/gpudevice.h). Start-up
// calls initialize and falls back to the CPU compositor when it fails (no
// device without a display), and by default also when the device is a
// software rasterizer.
//
// The render engine also calls render inside an event delivery, for a tick
// that falls due in a window's job (RenderEngine::catchUp): the OpenGL
// context current before a frame is current again after it, so that a
// paint of Qt's own under way keeps its context.
//
// Threads: GUI thread only, like every compositor.

#include "render/compositor.h"

#include <QList>
#include <QSet>
#include <QSize>
#include <QUuid>
#include <memory>

namespace tolv {

class FrameSource;
class RhiCompositorImpl;
enum class RhiBackend;

class RhiCompositor final : public Compositor {
public:
    // The back ends tried in order: Vulkan, then OpenGL.
    static QList<RhiBackend> defaultBackends();

    // `source` must outlive the compositor.
    RhiCompositor(const FrameSource& source, QSize outputSize);
    RhiCompositor(const FrameSource& source, QSize outputSize, QList<RhiBackend> backends);
    ~RhiCompositor() override;

    // Starts the device; false with the reason in *error. After a failure the
    // compositor stays valid but renders nothing.
    bool initialize(QString* error = nullptr);
    // After a successful initialize: the name of the started device when it
    // rasterizes on the processor (llvmpipe, lavapipe, ...), else empty.
    QString softwareRasterizer() const;

    QString name() const override;
    bool isGpu() const override { return true; }
    void render(const Scene& programme, const Scene& preview, quint64 frameNumber, qint64 timeNs) override;
    // The programme alone, read back: the preview texture, the monitor mip
    // levels and the thumbnails stay as the last render left them.
    void renderForSinks(const Scene& programme, const Scene& preview, quint64 frameNumber, qint64 timeNs) override;
    // Redraws every monitor window that is on screen with the buses just
    // rendered.
    void present() override;
    const QImage* busImage(Bus) const override { return nullptr; }
    // A native window (tolv::RhiMonitorWindow) that shows the bus straight
    // from its texture; the caller owns it. Null without a device.
    QWindow* createMonitorWindow(Bus bus) override;
    // The picture drawn over the whole of one of this compositor's monitor
    // windows; a null picture removes it. Other windows are ignored.
    void setMonitorOverlay(QWindow* window, const QImage& overlay) override;
    void setProgramFrameCallback(ProgramFrameCallback callback) override;
    // Thumbnails are rendered on frames whose number is a multiple of 6,
    // only for inputs whose picture or mirror state changed; a new size
    // drops them all. (-1, -1), the start, or a width of 0 renders none.
    void setThumbnailSize(QSize size) override;
    QImage thumbnail(const QUuid& key) const override;
    quint64 thumbnailRevision() const override;
    GpuStats gpuStats() const override;

    // Uploads so far of the input's texture; 0 for an unknown key.
    quint64 inputUploads(const QUuid& key) const;
    // The bus texture's current content; null without a device or when the
    // device refuses a frame.
    QImage grab(Bus bus);
    // Waits for read-backs still on their way through the asynchronous
    // read-back service and delivers them; without that service (always on
    // this platform) programme frames arrive within their own frame and
    // nothing waits.
    void flushReadbacks();

    // The device layer, for tests.
    RhiCompositorImpl& impl() const { return *d; }

private:
    std::unique_ptr<RhiCompositorImpl> d;
};

} // namespace tolv
