#pragma once
// tolv::RhiCompositor: the compositor that draws the programme and preview
// scenes on the GPU through Qt's rendering hardware interface (QRhi). One
// render call draws both buses into their textures, renders every Mix input
// of the programme scene into a texture of its own, runs the per-input
// picture passes (tolv::RhiVideo) and reads the programme back for the
// programme frame callback. It draws the same draw items as the CPU
// compositor (tolv::fx::compose), so both show the same pictures.
//
// The device layer is tolv::RhiCompositorImpl (render/gpudevice.h). Start-up
// calls initialize and falls back to the CPU compositor when it fails (no
// device without a display).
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

    QString name() const override;
    bool isGpu() const override { return true; }
    void render(const Scene& programme, const Scene& preview, quint64 frameNumber, qint64 timeNs) override;
    void present() override { }
    const QImage* busImage(Bus) const override { return nullptr; }
    QWindow* createMonitorWindow(Bus) override { return nullptr; }
    void setMonitorOverlay(QWindow*, const QImage&) override { }
    void setProgramFrameCallback(ProgramFrameCallback callback) override;
    void setThumbnailSize(QSize) override { }
    QImage thumbnail(const QUuid&) const override { return QImage(); }
    quint64 thumbnailRevision() const override { return 0; }
    GpuStats gpuStats() const override;

    // Every input the two scenes can draw: bases, targets, layers, Mix
    // inputs with their own layers, and through the looks every virtual
    // source, quote underlay and layer input at any depth. Key fills and a
    // Mix input's own preview and active inputs are not followed.
    static QSet<QUuid> drawnInputs(const Scene& programme, const Scene& preview);
    // Uploads so far of the input's texture; 0 for an unknown key.
    quint64 inputUploads(const QUuid& key) const;
    // The bus texture's current content; null without a device or when the
    // device refuses a frame.
    QImage grab(Bus bus);
    // Waits for read-backs still on their way and delivers them; programme
    // frames always arrive within their own frame here, so nothing waits.
    void flushReadbacks() { }

    // The device layer, for tests.
    RhiCompositorImpl& impl() const { return *d; }

private:
    std::unique_ptr<RhiCompositorImpl> d;
};

} // namespace tolv
