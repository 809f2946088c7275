#pragma once
// A compositor for tests: it records what it was asked to draw and hands a
// chosen picture (null unless set) to the programme frame callback at every
// render, so that what a programme sink receives is known.

#include "render/compositor.h"

namespace tolv::test {

class RecordingCompositor final : public Compositor {
public:
    QString name() const override { return QStringLiteral("test"); }
    bool isGpu() const override { return gpu; }
    void render(const Scene& programme, const Scene&, quint64 frameNumber, qint64 timeNs) override
    {
        ++renders;
        lastBase = programme.base;
        if (callback)
            callback(CpuFrame{picture, frameNumber, timeNs});
    }
    void present() override
    {
        ++presents;
        if (onPresent)
            onPresent();
    }
    const QImage* busImage(Bus) const override { return nullptr; }
    QWindow* createMonitorWindow(Bus) override { return nullptr; }
    void setMonitorOverlay(QWindow*, const QImage&) override {}
    void setProgramFrameCallback(ProgramFrameCallback cb) override { callback = std::move(cb); }
    void setThumbnailSize(QSize) override {}
    QImage thumbnail(const QUuid&) const override { return QImage(); }
    quint64 thumbnailRevision() const override { return thumbRevision; }
    GpuStats gpuStats() const override { return GpuStats(); }

    QImage picture;
    bool gpu = false;
    int renders = 0;
    int presents = 0;
    quint64 thumbRevision = 0;
    QUuid lastBase;
    ProgramFrameCallback callback;
    std::function<void()> onPresent;
};

} // namespace tolv::test
