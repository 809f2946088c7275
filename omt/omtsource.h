#pragma once
// The source of OMT inputs (createOmtSource). It owns one receiver
// (omt/omtreceiver.h) that connects, reconnects and decodes on its own
// thread; the source asks it for what the input wants, hands its pictures
// (padded to the output aspect) to the media cache, turns its sound into the
// mixer's 48 kHz stereo float in the input's ring, sends the input's tally
// back to the sender when it changes and turns the receiver's state into the
// input's message and log lines. The tally rule and the sound converter
// serve the NDI source too (ndi/ndisource.h).
//
// Threads: sources are made, applied and destroyed on the GUI thread, where
// the receiver's signals arrive. The receiver calls the video and audio
// callbacks on its own thread; each audio callback owns its converter and
// lists. The converter and the free functions keep no shared state.

#include "media/extrasource.h"
#include "media/sourcekinds.h"
#include "omt/omtreceiver.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <memory>
#include <vector>

namespace tolv {

struct SwitcherState;

namespace media {

// A received input's sound ring: its high-water level, in frames.
inline constexpr int kReceiverRingHighWater = 24000;

// The tally of one input: on preview when it is the preview input or an
// overlay channel holds it on preview; on programme when it is on air (the
// programme input, a running transition's target, an overlay channel on
// air). Both may be true.
void omtTallyOf(const SwitcherState& state, const QUuid& key, bool* preview, bool* program);

// Planar float blocks of any rate to interleaved stereo float at 48 kHz.
// Other rates are resampled linearly, carrying the position and the last
// sample of each side from block to block so blocks join without a seam. A
// mono block goes to both sides; channels past the second are ignored.
class OmtAudioConverter {
public:
    // samples: the first plane, then the second samplesPerChannel floats
    // later. out is emptied first and reused (no allocation once it has
    // grown to the block's size). Missing samples or non-positive counts or
    // rate give nothing.
    void convert(const float* samples, int channels, int samplesPerChannel, int sampleRate, std::vector<float>& out);
    void reset();

private:
    double position_ = 0.0;
    float lastLeft_ = 0.0f;
    float lastRight_ = 0.0f;
    bool hasLast_ = false;
    int rate_ = 0;
};

// The input's source over a new receiver, or over the given one (tests).
ExtraSource* createOmtSource(const InputItem& item, const MediaContext& context, QObject* parent,
                             std::unique_ptr<omt::OmtReceiver> receiver = nullptr);

} // namespace media
} // namespace tolv

namespace tolv::omt {

// The tally that was sent last, so that a change alone reaches the sender
// (both network sources keep one).
struct SentTally {
    bool sent = false;
    bool preview = false;
    bool program = false;

    // True (and stored) when nothing was sent yet or the tally changed.
    bool change(bool newPreview, bool newProgram)
    {
        if (sent && preview == newPreview && program == newProgram)
            return false;
        sent = true;
        preview = newPreview;
        program = newProgram;
        return true;
    }
};

// Which status texts of a receiver reach the log. A receiver that cannot
// reach its source retries every second, its status going round the same
// texts ("connecting to …", "cannot reach …"): a text seen before since the
// last connection is no new status. Such a text is logged at most once a
// minute, with the number of times it came since; a text not seen before is
// logged at once. The retries themselves are the receiver's and go on.
//
// Threads: a plain value, used on its owner's thread.
class StatusLog {
public:
    static constexpr qint64 kRepeatMs = 60000;
    // Texts kept at most; more are forgotten all at once.
    static constexpr int kMaxTexts = 64;

    // The line to log for `status` coming at nowMs (a steady clock's
    // milliseconds), or an empty text for none.
    QString take(const QString& status, qint64 nowMs);
    // The receiver connected: every text is new again.
    void reset() { seen_.clear(); }

private:
    struct Seen {
        qint64 loggedMs = 0;
        int repeats = 0; // since it was last logged
    };
    QHash<QString, Seen> seen_;
};

// The source kind of OMT inputs: rebuilt for another source, sound only,
// buffer or device.
media::SourceKind omtSourceKind();

} // namespace tolv::omt
