#pragma once
// tolv::media::FrameDelay: holds pictures back by a fixed time, so that an
// output whose sound must come earlier than its picture can delay the
// picture instead. Each push hands in the newest picture with its time stamp
// and takes out the newest picture that has become due; older due pictures
// are dropped, and at most 600 pictures wait (10 seconds at 60 frames a
// second). Pictures are shared, never copied.
//
// Threads: no lock; one thread (the GUI thread's frame sink) uses an object.

#include <QtCore/QtGlobal>
#include <QtGui/QImage>

#include <deque>

namespace tolv::media {

class FrameDelay {
public:
    static constexpr std::size_t kMaxPictures = 600;

    // In the unit of the time stamps given to push (nanoseconds for the
    // external output). Below 1: no delay.
    qint64 delay = 0;

    // Adds a picture stamped `time` and answers the newest picture stamped
    // at most time - delay, or a null picture when none is due; *shown (when
    // given) receives the answered picture's own stamp, 0 with a null one.
    // Without a delay the queue is emptied and the picture itself answered.
    QImage push(const QImage& picture, qint64 time, qint64* shown = nullptr);

    // Pictures waiting now.
    std::size_t size() const { return queue_.size(); }

private:
    struct Entry {
        qint64 time = 0;
        QImage picture;
    };
    std::deque<Entry> queue_;
};

} // namespace tolv::media
