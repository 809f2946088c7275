#pragma once
// tolv::livepen::OffClockCanvas: a live pen input's picture for a step that
// must not wait, the frame step. It is a canvas (canvas.h) that follows the
// drawing frame after frame, but only where the update is small: a few
// thousand stroke points to paint (a stroke drawn by hand, a short stroke
// baked into the base layer). A bigger one (a stroke of many thousand points
// finished or growing, a rebuild, an undo that brings many strokes back)
// runs on a low-priority thread with a copy of the drawing, and until it is
// done the last picture stays: the step hands on a picture, it never paints
// many strokes. The next update after that takes the canvas back, hands on
// what it made and follows the drawing again from there.
//
// Threads: update, frame, damage and busy from one thread (the frame
// step's). The canvas work of a big update runs on the process's one
// low-priority live pen thread (canvasPool), which drawing windows share.

#include <QImage>
#include <QRegion>
#include <QSize>

#include <memory>

namespace tolv::platform {
class LowPriorityPool;
}

namespace tolv::livepen {

class Canvas;
class Document;

// The low-priority thread where big canvas updates run, one at a time; it
// gives way to the frame clock, the programme and the encoders.
platform::LowPriorityPool& canvasPool();

class OffClockCanvas {
public:
    // Up to these many points painted again (Canvas::updateWork) and lying
    // over the base layer (Canvas::livePoints, what each repainted
    // rectangle may paint once more), an update runs at once: about 2 ms.
    static constexpr qint64 kInlinePoints = 2000;
    static constexpr qint64 kInlineLivePoints = 6000;

    // A size with a width or height below 1 means 1920x1080.
    explicit OffClockCanvas(QSize size = QSize());
    ~OffClockCanvas();
    OffClockCanvas(const OffClockCanvas&) = delete;
    OffClockCanvas& operator=(const OffClockCanvas&) = delete;

    // Brings the picture toward the document at now (ms of the engine
    // clock); true when there is a new frame to hand on, with its damage.
    bool update(const Document& document, qint64 now);
    // The last frame handed on; null before the first.
    const QImage& frame() const { return frame_; }
    // What the last update that returned true changed (at most 16
    // rectangles); empty after one that returned false.
    const QRegion& damage() const { return damage_; }
    // An update runs off this thread now.
    bool busy() const { return job_ != nullptr; }

private:
    struct Job;

    std::unique_ptr<Canvas> canvas_; // null while a job has it
    std::shared_ptr<Job> job_;
    QImage frame_;
    QRegion damage_;
};

} // namespace tolv::livepen
