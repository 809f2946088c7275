#pragma once
// tolv::FramePool: the few whole-frame pictures a source draws into, one
// after another, so that a picture drawn whole at every frame tick takes no
// new memory each time. A picture of a frame is a block large enough to get
// a mapping of its own (platform::mapLargeBlocks), so a new one at every
// tick is a page fault for every page drawn; a picture of the pool nobody
// else holds any more (the media cache let go of it, the frames in flight
// are drawn) is drawn over instead.
//
// A picture handed out stays in its slot; the caller draws it and hands
// copies on, and the slot counts as taken while any copy of it lives
// elsewhere. clear() lets go of every slot, for a source that no longer
// draws at every tick: pictures nobody else holds then go back to the
// system, and the ones still shown stay with whoever shows them.
//
// Threads: a pool belongs to the thread that draws with it (or is used
// under its owner's lock); other threads may drop their copies of its
// pictures at any time (a picture still shared is passed over).

#include <QImage>
#include <QSize>

#include <array>

namespace tolv {

class FramePool {
public:
    // A picture of exactly size and format, its old pixels left in place:
    // the first picture from the cursor on of that size and format that
    // nobody else holds; when none is, a new picture in place of the first
    // one nobody else holds (of another size or format), else in the first
    // empty slot, else in the slot at the cursor (whoever shares the old one
    // keeps it). A source whose last picture is still shown (the media
    // cache holds it) so draws into two pictures by turns.
    QImage& next(QSize size, QImage::Format format = QImage::Format_ARGB32_Premultiplied);
    // Lets go of every slot; the cursor and the count of allocations stay.
    void clear();
    // How many pictures the pool has allocated.
    int allocations() const { return allocations_; }

    static constexpr int kSlots = 4;

private:
    QImage& allocate(int at, QSize size, QImage::Format format);

    std::array<QImage, kSlots> slots_;
    int cursor_ = 0;
    int allocations_ = 0;
};

} // namespace tolv
