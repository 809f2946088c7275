#pragma once
// A compositor for tests: it records what it was asked to draw and hands a
// chosen picture (null unless set) to the programme frame callback at every
// render, so that what a programme sink receives is known. Made `pipelined`,
// it draws off the caller's thread the way the CPU compositor does: a frame
// stays in flight from render until the test sets `drawn` (or calls
// drawnNow, which also gives the drawn notice), and the next collectFrame
// (or finishFrame) hands it on.

#include "render/compositor.h"

namespace tolv::test {

class RecordingCompositor final : public Compositor {
public:
    QString name() const override { return QStringLiteral("test"); }
    bool isGpu() const override { return gpu; }
    void render(const Scene& programme, const Scene&, quint64 frameNumber, qint64 timeNs) override
    {
        finishFrame();
        ++renders;
        lastBase = programme.base;
        if (onRender)
            onRender();
        if (pipelined) {
            inFlight = true;
            drawn = false;
            pending = CpuFrame{picture, frameNumber, timeNs};
        } else if (callback) {
            callback(CpuFrame{picture, frameNumber, timeNs});
        }
    }
    bool frameInFlight() const override { return inFlight; }
    bool collectFrame() override
    {
        if (!inFlight || !drawn)
            return false;
        inFlight = false;
        if (callback)
            callback(pending);
        return true;
    }
    void finishFrame() override
    {
        drawn = true;
        collectFrame();
    }
    void setFrameDrawnNotifier(std::function<void()> notifier) override { drawnNotifier = std::move(notifier); }
    // The frame in flight is drawn now: the notice goes out, as the CPU
    // compositor's worker gives it.
    void drawnNow()
    {
        drawn = true;
        if (drawnNotifier)
            drawnNotifier();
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
    void setRgbaCopyWanted(bool wanted) override { rgbaCopyWanted = wanted; }
    void setThumbnailSize(QSize) override {}
    QImage thumbnail(const QUuid&) const override { return QImage(); }
    quint64 thumbnailRevision() const override { return thumbRevision; }
    GpuStats gpuStats() const override { return stats; }

    QImage picture;
    bool gpu = false;
    bool pipelined = false;
    bool rgbaCopyWanted = true;
    bool inFlight = false;
    bool drawn = false;
    CpuFrame pending;
    GpuStats stats;
    int renders = 0;
    int presents = 0;
    quint64 thumbRevision = 0;
    QUuid lastBase;
    ProgramFrameCallback callback;
    std::function<void()> onPresent;
    std::function<void()> drawnNotifier;
    std::function<void()> onRender; // called in render, before the frame is handed on
};

} // namespace tolv::test
