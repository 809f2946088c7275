#pragma once
// tolv::media::ImageSequenceSource: plays a numbered series of image files as
// video, one file per frame tick, so it runs at the output frame rate. Files
// are decoded ahead (up to 12 queued) on the global thread pool, fitted to the
// output size; playback waits for the decoder rather than skip a frame.
// Positions and durations it reports to the engine count frames. At the last
// frame it wraps to frame 0 with the item's loop flag, else reports the end of
// the media. The cache of decoded frames is trimmed back to the next 25
// frames once it holds more than 48. A file that cannot be read shows as a
// transparent frame in its turn, as does one of a held input
// (InputItem::elsewhereOnly) that is not a held picture
// (platform::files::holdPictureReader).
//
// Threads: made, called and destroyed on the GUI thread. Decode jobs run on
// the global thread pool and share State with the source (they may outlive
// it); State's decoded and pending are touched only under its lock, its files,
// held and target are written before any job starts and only read afterwards.

#include "media/extrasource.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSet>
#include <QSize>
#include <QStringList>

#include <memory>

namespace tolv::media {

class ImageSequenceSource : public ExtraSource {
    Q_OBJECT

public:
    struct State {
        QMutex lock;
        QHash<int, QImage> decoded; // fitted to target
        QSet<int> pending; // queued or running jobs
        QStringList files; // never changed after construction
        bool held = false; // a held input's: its files decode only as held pictures
        QSize target;
    };

    ImageSequenceSource(const InputItem& item, const MediaContext& context, QObject* parent = nullptr);

    // value counts frames; clamped into the sequence.
    void seek(qint64 value) override;
    void update(const InputItem& item) override;
    // Queues decode jobs for count frames from start (wrapping past the end),
    // skipping those decoded or already queued.
    void prefetch(int start, int count);

    int currentIndex() const { return currentIndex_; }
    int shownIndex() const { return shownIndex_; }
    // Frames decoded and held now.
    int cachedFrames() const;
    bool isCached(int index) const;

private:
    // The decoded picture of index; null when not decoded yet.
    QImage decodedFrame(int index) const;
    int count() const { return int(state_->files.size()); }

    std::shared_ptr<State> state_ = std::make_shared<State>();
    int currentIndex_ = 0;
    int shownIndex_ = -1;
};

} // namespace tolv::media
