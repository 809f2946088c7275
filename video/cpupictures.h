#pragma once
// tolv::video::CpuPictures: the pictures the CPU compositor draws, one per
// input. For an input with a look it runs the pixel pass when the look has
// pixel operations, then places the result in a picture of the asked size by
// the input's position and aspect mode and draws the input's underlay and
// layers into it (each layer the picture of another input, two levels deep).
// Frames larger than the asked size are reduced first (cpublend's
// scalePicture).
//
// Caches keep the work to what changed between calls: the reduced frames,
// the processed pictures and the composed pictures are kept per input and
// per picture size, so that pictures of different sizes drawn in the same
// tick (outputs and multiview tiles) never serve one another. The pictures
// of an input that is gone (neither the frame source holds it nor a look
// names it, and no scene drew it for a few scenes) are freed when a call
// brings a new set of looks.
//
// A playing input takes no new memory at its frames: each new frame is
// reduced, processed and placed into a picture of its entry that nothing
// else holds any more (video/framepool.h), and the float pictures of the
// pixel pass and the halved pictures of a reduction are kept from call to
// call, one set for all inputs (they run one after another), and let go of
// once a call finds that no pass or reduction used them for
// PixelScratch::kIdleMs by the object's clock.
//
// Threads: one thread at a time per object; `picture` returns a pointer into
// the object's cache, valid until the next call. The pixel pass itself runs
// on the global thread pool and may share the process-wide LUT cache.

#include "video/framesource.h"
#include "engine/model/inputvideo.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QUuid>
#include <functional>
#include <memory>

namespace tolv::video {

class CpuPictures {
public:
    explicit CpuPictures(const FrameSource& source);
    ~CpuPictures();
    CpuPictures(const CpuPictures&) = delete;
    CpuPictures& operator=(const CpuPictures&) = delete;

    // The size whose pixels border thicknesses and radii are measured in.
    void setMasterSize(QSize size);
    // Milliseconds of a steady clock, read at each call; an empty one is
    // the system's steady clock (the default).
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);

    // What the object holds beyond its pictures, and how often it took new
    // memory for them (tests, benchmarks).
    struct Memory {
        qint64 scratchBytes = 0;      // the pixel pass's float pictures and the reductions' halved ones
        int scratchAllocations = 0;   // float pictures taken new
        int frameAllocations = 0;     // pictures taken new by the entries alive now
    };
    Memory memory() const;

    // The input's picture at `size`; null when `looks` has no look for the key
    // or the input has nothing to show.
    const QImage* picture(const QUuid& key, const QHash<QUuid, InputLook>& looks,
                          const QList<QUuid>& mirrored, QSize size);
    // A copy of the same picture; an input without a look gives its (reduced)
    // source frame; a null image when there is nothing.
    QImage pictureOrSource(const QUuid& key, const QHash<QUuid, InputLook>& looks,
                           const QList<QUuid>& mirrored, QSize size);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace tolv::video
