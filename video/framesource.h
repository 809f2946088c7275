#pragma once
// tolv::FrameSource: where the compositors and the picture passes read input
// pictures, by input key, each with a revision and, for partial updates, the
// region that changed.
//
// Threads: an interface; implementations say which thread may call them.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QRegion>
#include <QUuid>

namespace tolv {

class FrameSource {
public:
    virtual ~FrameSource() = default;

    // The input's current picture, valid until the source next changes; a
    // null image when the source has none.
    virtual const QImage& frame(const QUuid& key) const = 0;
    // The same picture taken ahead of its use (a compositor that uploads the
    // pictures of inputs it does not draw yet, so that a cut shows them at
    // once): unlike frame, it does not count as showing the input (the
    // media cache's demand).
    virtual const QImage& frameAhead(const QUuid& key) const { return frame(key); }
    // Revision of that picture; 0 when there is none. A different value means
    // a different picture.
    virtual quint64 frameRevision(const QUuid& key) const = 0;
    // Every key the source holds a picture for, in no particular order.
    virtual QList<QUuid> keys() const = 0;
    // The part of the picture that holds content, 0 to 1 both ways; the
    // whole picture when everything counts or there is no picture.
    virtual QRectF contentRect(const QUuid& key) const = 0;
    // Pixels changed since `revision`; an empty region means the whole
    // picture is to be taken as changed.
    virtual QRegion changedSince(const QUuid& key, quint64 revision) const = 0;
};

} // namespace tolv
