#pragma once
// tolv::BlackCompositor: a CPU compositor that draws nothing of the scenes;
// both buses are the master size filled opaque black. It keeps the frame
// clock, the programme sinks and the bus pictures running until the drawing
// compositors exist.
//
// Threads: GUI thread only, like every compositor.

#include "render/compositor.h"

namespace tolv {

class BlackCompositor final : public Compositor {
public:
    explicit BlackCompositor(QSize masterSize);

    QString name() const override;
    bool isGpu() const override { return false; }
    void render(const Scene& programme, const Scene& preview, quint64 frameNumber, qint64 timeNs) override;
    void present() override {}
    const QImage* busImage(Bus bus) const override;
    QWindow* createMonitorWindow(Bus) override { return nullptr; }
    void setMonitorOverlay(QWindow*, const QImage&) override {}
    void setProgramFrameCallback(ProgramFrameCallback callback) override { callback_ = std::move(callback); }
    void setThumbnailSize(QSize) override {}
    QImage thumbnail(const QUuid&) const override { return QImage(); }
    quint64 thumbnailRevision() const override { return 0; }
    GpuStats gpuStats() const override { return GpuStats(); }

private:
    QImage programme_;
    QImage preview_;
    ProgramFrameCallback callback_;
};

} // namespace tolv
