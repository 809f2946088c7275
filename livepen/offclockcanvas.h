#pragma once
// tolv::livepen::OffClockCanvas: a live pen input's picture for a step that
// must not wait, the frame step. It is a canvas (canvas.h) that follows the
// drawing frame after frame, but its painting runs on a low-priority thread:
// an update hands on the picture painted since the update before (if it is
// done) and starts painting the drawing as it is now, with a copy of its
// strokes. So the step never paints strokes, however many points they have
// or however far their segments reach (a stroke's cost is its length in
// pixels, which its points do not tell); the picture follows the drawing one
// update behind, and while a painting is not done the last picture stays.
// A drawing that has not changed and does not change with time alone starts
// no painting; a painting still under way when the canvas goes ends at its
// next stroke.
//
// Threads: update, frame, damage and busy from one thread (the frame
// step's). The painting runs on the process's one low-priority live pen
// thread (canvasPool), which drawing windows share.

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

// The low-priority thread where canvases are painted off the GUI thread,
// one at a time; it gives way to the frame clock, the programme and the
// encoders.
platform::LowPriorityPool& canvasPool();

class OffClockCanvas {
public:
    // A size with a width or height below 1 means 1920x1080.
    explicit OffClockCanvas(QSize size = QSize());
    ~OffClockCanvas();
    OffClockCanvas(const OffClockCanvas&) = delete;
    OffClockCanvas& operator=(const OffClockCanvas&) = delete;

    // Hands on what was painted since the last update and starts painting
    // the document at now (ms of the engine clock); true when there is a
    // new frame to hand on, with its damage.
    bool update(const Document& document, qint64 now);
    // The last frame handed on; null before the first.
    const QImage& frame() const { return frame_; }
    // What the last update that returned true changed since the frame
    // before (at most 16 rectangles); empty after one that returned false.
    const QRegion& damage() const { return damage_; }
    // A painting runs now.
    bool busy() const { return job_ != nullptr; }

private:
    struct Job;

    std::unique_ptr<Canvas> canvas_; // null while a job has it
    std::shared_ptr<Job> job_;
    QImage frame_;
    QRegion damage_;
    // What the last painting started from: the document's revisions (0:
    // none yet, a document's revision starts at 1).
    quint64 revision_ = 0;
    quint64 frozenRevision_ = 0;
};

} // namespace tolv::livepen
