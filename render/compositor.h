#pragma once
// The types every compositor and every programme sink share: the CPU
// programme frame, the bus numbers, the GPU statistics and the
// tolv::Compositor interface through which the render engine draws the
// programme and preview scenes of each frame.
//
// Threads: compositors are created, called and destroyed on the GUI thread;
// the programme frame callback is called on the GUI thread. A compositor may
// draw a frame on worker threads after render has returned (the CPU
// compositor does): frameInFlight, collectFrame and finishFrame say where it is.

#include "engine/scene.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QUuid>
#include <functional>
#include <utility>

class QWindow;

namespace tolv {

// One rendered programme frame, handed by const reference to every sink.
struct CpuFrame {
    CpuFrame() = default;
    CpuFrame(QImage picture, quint64 number, qint64 ns, QImage wholeInput = QImage())
        : image(std::move(picture))
        , frameNumber(number)
        , timeNs(ns)
        , whole(std::move(wholeInput))
    {
    }

    // The programme at the master size, premultiplied RGBA; null when
    // argb is set and every receiver of the frame said it takes argb
    // without the copy (Compositor::setRgbaCopyWanted).
    QImage image;
    quint64 frameNumber = 0;  // the render engine's frame number of the tick
    qint64 timeNs = 0;        // the render engine's clock at that tick
    // The one input picture the programme is, when it shows exactly that
    // picture whole and alone (one input at the output's size covering it at
    // full opacity, nothing else drawn); else null. An encoder may take the
    // picture's decoded planes instead (media/yuvtwins.h). The CPU
    // compositor sets it; the GPU path leaves it null.
    QImage whole;
    // The programme as the CPU compositor drew it: premultiplied ARGB32 of
    // the master size (whole itself when whole is set). The GPU path leaves
    // it null.
    QImage argb;
    // An opaque input picture at the output's size shown whole under
    // everything else (the bottom of a scene with a lower third over it):
    // every row of argb but [overTop, overBottom) is that picture's row;
    // whole when whole is set, with no rows. Else null. An encoder may copy
    // those rows from the picture's decoded planes and convert only the
    // rest. Set by the CPU compositor.
    QImage base;
    int overTop = 0;
    int overBottom = 0;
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
    double drawMs = -1.0;        // off the GUI thread: how long the last published frame took to draw
};

// Input thumbnails are refreshed on frames whose number is a multiple of
// this (about ten times a second at 60 fps), on both paths.
inline constexpr quint64 kThumbnailInterval = 6;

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
    // callback, when one is set, with these two numbers. A compositor that
    // draws off the GUI thread only starts the frame here and publishes it
    // (busImage, the callback) in a later collectFrame, finishFrame or
    // render; a frame still in flight is finished first.
    virtual void render(const Scene& programme, const Scene& preview, quint64 frameNumber, qint64 timeNs) = 0;
    // Draws a tick the render engine catches up inside a window's job
    // (RenderEngine::catchUp), as render does, where only the programme
    // frame for the callback is wanted: no monitor shows that tick and no
    // thumbnail is taken before the next full tick, so a compositor may
    // leave those out (the GPU compositor draws no preview, no monitor mip
    // levels and no thumbnails there). By default render.
    virtual void renderForSinks(const Scene& programme, const Scene& preview, quint64 frameNumber, qint64 timeNs)
    {
        render(programme, preview, frameNumber, timeNs);
    }
    // True while a frame started by render is not published yet; never
    // waits. A compositor that draws within render never has one.
    virtual bool frameInFlight() const { return false; }
    // Publishes the frame in flight when its drawing has ended, without
    // waiting; true when it published one (or, on a compositor that draws
    // the preview apart, a new preview picture).
    virtual bool collectFrame() { return false; }
    // Waits for the frame in flight, if any, and publishes it.
    virtual void finishFrame() {}
    // Called on the drawing thread as soon as a frame in flight is drawn,
    // so that its receiver can have it published (collectFrame) without
    // waiting for the next tick; empty for none. Setting it waits for a
    // frame in flight to be drawn, so that the one before is called no more.
    virtual void setFrameDrawnNotifier(std::function<void()> notifier) { (void)notifier; }
    // Shows the frame in the compositor's own monitor windows (GPU path only).
    virtual void present() = 0;
    // The latest CPU picture of a bus, or null when the compositor keeps none.
    virtual const QImage* busImage(Bus bus) const = 0;
    // A native window that shows the bus; null when the compositor has none.
    virtual QWindow* createMonitorWindow(Bus bus) = 0;
    virtual void setMonitorOverlay(QWindow* window, const QImage& overlay) = 0;
    // Replaces the receiver of programme frames; empty = nobody wants them.
    virtual void setProgramFrameCallback(ProgramFrameCallback callback) = 0;
    // Whether a frame whose CpuFrame::argb is set still carries its RGBA
    // copy in CpuFrame::image (true at first). False lets a compositor skip
    // that copy; the pictures themselves stay as they are.
    virtual void setRgbaCopyWanted(bool wanted) { (void)wanted; }
    virtual void setThumbnailSize(QSize size) = 0;
    // The compositor's own thumbnail of an input; a null image when none.
    virtual QImage thumbnail(const QUuid& key) const = 0;
    // Changes whenever any of the compositor's thumbnails changed.
    virtual quint64 thumbnailRevision() const = 0;
    virtual GpuStats gpuStats() const = 0;
};

} // namespace tolv
