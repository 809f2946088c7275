#pragma once
// The types every compositor and every programme sink share: the CPU
// programme frame, the bus numbers, the GPU statistics and the
// tolv::Compositor interface through which the render engine draws the
// programme and preview scenes of each frame.
//
// Threads: compositors are created, called and destroyed on the GUI thread;
// the programme frame callback is called on the GUI thread.

#include "engine/scene.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QUuid>
#include <functional>

class QWindow;

namespace tolv {

// One rendered programme frame, handed by const reference to every sink.
struct CpuFrame {
    QImage image;             // the programme at the master size, premultiplied
    quint64 frameNumber = 0;  // the render engine's frame number of the tick
    qint64 timeNs = 0;        // the render engine's clock at that tick
};

enum class Bus { Programme = 0, Preview = 1 };

// Statistics of a compositor; negative values are not measured.
struct GpuStats {
    double gpuMs = -1.0;         // GPU time of the last completed frame
    qint64 memoryUsed = -1;      // bytes of GPU memory in use
    qint64 memoryBudget = -1;    // bytes of GPU memory recommended at most
    QString deviceName;          // backend and device description
    double submitMsTotal = 0.0;  // sum of the frame submission times
    quint64 frames = 0;          // frames submitted
};

using ProgramFrameCallback = std::function<void(const CpuFrame&)>;

class Compositor {
public:
    virtual ~Compositor() = default;

    // Short name of the renderer for the status bar and reports.
    virtual QString name() const = 0;
    // True when every frame is drawn on the GPU and presented in the
    // compositor's own monitor windows.
    virtual bool isGpu() const = 0;
    // Draws both buses of a tick; hands the programme to the programme frame
    // callback, when one is set, with these two numbers.
    virtual void render(const Scene& programme, const Scene& preview, quint64 frameNumber, qint64 timeNs) = 0;
    // Shows the frame in the compositor's own monitor windows (GPU path only).
    virtual void present() = 0;
    // The latest CPU picture of a bus, or null when the compositor keeps none.
    virtual const QImage* busImage(Bus bus) const = 0;
    // A native window that shows the bus; null when the compositor has none.
    virtual QWindow* createMonitorWindow(Bus bus) = 0;
    virtual void setMonitorOverlay(QWindow* window, const QImage& overlay) = 0;
    // Replaces the receiver of programme frames; empty = nobody wants them.
    virtual void setProgramFrameCallback(ProgramFrameCallback callback) = 0;
    virtual void setThumbnailSize(QSize size) = 0;
    // The compositor's own thumbnail of an input; a null image when none.
    virtual QImage thumbnail(const QUuid& key) const = 0;
    // Changes whenever any of the compositor's thumbnails changed.
    virtual quint64 thumbnailRevision() const = 0;
    virtual GpuStats gpuStats() const = 0;
};

} // namespace tolv
