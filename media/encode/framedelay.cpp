#include "media/encode/framedelay.h"

namespace tolv::media {

QImage FrameDelay::push(const QImage& picture, qint64 time, qint64* shown)
{
    if (delay < 1) {
        queue_.clear();
        if (shown)
            *shown = time;
        return picture;
    }
    queue_.push_back(Entry{time, picture});
    QImage due;
    qint64 dueTime = 0;
    bool found = false;
    while (!queue_.empty()) {
        Entry& front = queue_.front();
        if (front.time <= time - delay) {
            due = std::move(front.picture);
            dueTime = front.time;
            found = true;
            queue_.pop_front();
        } else {
            // Not due yet: a queue past its bound loses its oldest pictures,
            // which are never shown.
            while (queue_.size() > kMaxPictures)
                queue_.pop_front();
            break;
        }
    }
    if (shown)
        *shown = found ? dueTime : 0;
    return due;
}

} // namespace tolv::media
