#pragma once
// Stream health: turns the statistics of one stream, sampled about once a
// second, into a health level and the most pressing issue. One tracker per
// stream slot; it keeps six seconds of samples and the start times of the
// stretches it watches (low bit rate, no data, recent drops).
//
// Threads: a Tracker is a plain single-threaded object; the stream monitor
// uses it on the GUI thread only. serviceName is pure.

#include "engine/settings/outputchoices.h"

#include <QtCore/QString>

#include <deque>

namespace tolv::streamhealth {

// What the tracker reads of a stream's statistics.
struct Snapshot {
    StreamStatus status = StreamStatus::Off;
    double kbps = -1.0;          // sent bit rate; negative when not measured
    qint64 droppedFrames = 0;    // since the stream started, counting up
    int queuedFrames = 0;        // waiting in the encoder queue
    qint64 writingMs = -1;       // spent sending since the connection opened, counting up; -1: not known
};

enum class Health : qint32 { Off = 0, Good = 1, Warning = 2, Bad = 3 };

enum class Issue : qint32 {
    None = 0,
    Connecting = 1,
    Backlog = 2,
    DroppedFrames = 3,
    NoData = 4,
    LowBitrate = 5,
    Reconnecting = 6,
    Error = 7,
    // The queue grows while sending takes little of the time: the encoder,
    // short of processor time, is what falls behind, not the connection.
    EncoderBacklog = 8,
};

struct Verdict {
    Health health = Health::Off;
    Issue issue = Issue::None;

    bool operator==(const Verdict&) const = default;
};

class Tracker {
public:
    // Forgets everything: no samples, no stretches, verdict {Off, None}.
    void reset();
    // Takes one snapshot at nowMs (a monotonic clock) and answers the new
    // verdict, which it also keeps. targetKbps is the video plus audio bit
    // rate of the stream's quality; strict switches on the low-bit-rate check.
    Verdict update(const Snapshot& snapshot, qint64 nowMs, int targetKbps, bool strict);
    Verdict verdict() const { return verdict_; }

private:
    struct Sample {
        qint64 timeMs;
        int queuedFrames;
        qint64 droppedFrames;
        qint64 writingMs;
    };

    bool backlog(int queued, qint64 nowMs) const;
    // A backlog the connection is not behind: over the backlog window the
    // sending took less than half of the time.
    bool encoderBehind(qint64 nowMs) const;

    std::deque<Sample> history_;
    qint64 liveSinceMs_ = -1;
    qint64 lowSinceMs_ = -1;
    qint64 noDataSinceMs_ = -1;
    qint64 lastDropMs_ = -1;
    qint64 lastDropCount_ = 0;
    Verdict verdict_;
};

// The short service name shown beside a stream: "YouTube", "Facebook",
// "SRT", "RTMP", or the destination name itself.
QString serviceName(const QString& destination);

} // namespace tolv::streamhealth
