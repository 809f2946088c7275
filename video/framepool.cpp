#include "video/framepool.h"

namespace tolv {

QImage& FramePool::allocate(int at, QSize size, QImage::Format format)
{
    slots_[std::size_t(at)] = QImage(size, format);
    ++allocations_;
    return slots_[std::size_t(at)];
}

QImage& FramePool::next(QSize size, QImage::Format format)
{
    int stale = -1; // a free picture of another size or format, whose memory goes first
    int empty = -1;
    for (int i = 0; i < kSlots; ++i) {
        const int at = (cursor_ + i) % kSlots;
        QImage& slot = slots_[std::size_t(at)];
        if (slot.isNull()) {
            if (empty < 0)
                empty = at;
            continue;
        }
        // A picture that nobody else shares: drawing into it copies nothing.
        if (!slot.isDetached())
            continue;
        if (slot.size() == size && slot.format() == format) {
            cursor_ = (at + 1) % kSlots;
            return slot;
        }
        if (stale < 0)
            stale = at;
    }
    const int at = stale >= 0 ? stale : empty >= 0 ? empty : cursor_;
    cursor_ = (at + 1) % kSlots;
    return allocate(at, size, format);
}

void FramePool::clear()
{
    for (QImage& slot : slots_)
        slot = QImage();
}

} // namespace tolv
