#pragma once
// tolv::video::CpuPictures: the pictures the CPU compositor draws, one per
// input. For an input with a look it runs the pixel pass when the look has
// pixel operations, then places the result in a picture of the asked size by
// the input's position and aspect mode and draws the input's underlay and
// layers into it (each layer the picture of another input, two levels deep).
// Frames larger than the asked size are reduced first.
//
// Caches keep the work to what changed between calls: the reduced frames,
// the processed pictures and the composed pictures are kept per input and
// per picture size, so that pictures of different sizes drawn in the same
// tick (outputs and multiview tiles) never serve one another. The pictures
// of an input that is gone (neither the frame source holds it nor a look
// names it, and no scene drew it for a few scenes) are freed when a call
// brings a new set of looks.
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
