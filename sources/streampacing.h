#pragma once
// The rules of the stream decoder that need no FFmpeg state: PresentClock
// turns timestamps of decoded pictures and sound into due times on the
// steady clock; interleavePcm turns decoded PCM (five sample formats, planar
// or packed) into interleaved float samples; fitStreamPicture decides the
// size and canvas of a decoded picture for the output, and streamColour the
// colour details its scaler gets.
//
// Threads: plain values and pure functions; a PresentClock is used by one
// thread at a time.

#include <QtCore/QSize>
#include <QtCore/QtGlobal>

#include <vector>

namespace tolv::media {

class PresentClock {
public:
    explicit PresentClock(int delayMs = 0)
        : delay_(delayMs)
    {
    }

    // The due time of timestamp t (ms) at steady time now (ms). Anchors anew
    // at the first timestamp and after a jump (more than 5 s forward or 1 s
    // back from the largest timestamp seen).
    qint64 dueAt(qint64 t, qint64 now);
    // Re-anchors so that t is due now.
    void catchUp(qint64 t, qint64 now);
    // dueAt, caught up when the due time is more than 500 ms past or more
    // than delay + 1500 ms ahead; *caughtUp tells whether it was.
    qint64 schedule(qint64 t, qint64 now, bool* caughtUp = nullptr);

    bool anchored() const { return anchored_; }
    int delay() const { return delay_; }

private:
    void anchor(qint64 t, qint64 at);

    bool anchored_ = false;
    qint64 anchorTs_ = 0;
    qint64 anchorAt_ = 0;
    qint64 lastTs_ = 0;
    int delay_ = 0;
};

// The sample formats interleavePcm reads; the numbers are FFmpeg's packed
// sample formats.
enum class PcmFormat { UInt8 = 0, Int16 = 1, Int32 = 2, Float = 3, Double = 4 };

// Appends channels x frames float samples (-1..1), frame by frame: planar
// sound takes channel c from planes[c], packed sound everything from
// planes[0]. False, out unchanged, when frames < 0, planes is null, channels
// is not 1..8 or a needed plane is null.
bool interleavePcm(const quint8* const* planes, PcmFormat format, bool planar, int channels, int frames,
                   std::vector<float>& out);

// The size of a decoded picture for the output (display width by sample
// aspect, shrunk to fit the master size, even, at least 2) and the canvas it
// is centred on (the output aspect; the picture itself when the aspects agree
// within 0.01).
struct StreamFit {
    QSize picture;
    QSize canvas;
    int x = 0; // offset of the picture inside the canvas
    int y = 0;
};
StreamFit fitStreamPicture(int width, int height, int sarNum, int sarDen, QSize master);

// The colour details of the scaler: source matrix BT.709 when the frame says
// so, or says nothing and is more than 576 lines high, else BT.601; full
// source range only when the frame says full range.
struct StreamColour {
    bool bt709 = false;
    bool fullRange = false;
};
// colourSpace and colourRange are FFmpeg's AVColorSpace and AVColorRange.
StreamColour streamColour(int colourSpace, int colourRange, int height);

} // namespace tolv::media
