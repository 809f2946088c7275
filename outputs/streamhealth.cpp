/*
 * Judges a live stream from successive snapshots, while the other states get a fixed verdict and
 * clear all memory. update() first records the sample, then derives four conditions: backlog,
 * recent drops, no data and low bit rate. Conditions on rates must hold for a while before they
 * count, so one poor sample raises no warning. The first condition met in a fixed order becomes
 * the verdict, and a backlog is further split by whether sending or encoding is behind.
 */
#include "outputs/streamhealth.h"

#include <algorithm>

namespace tolv::streamhealth {

namespace {

constexpr qint64 kHistoryMs = 6000;     // samples kept (at least two)
constexpr qint64 kBacklogWindowMs = 3000;
constexpr qint64 kBacklogMinAgeMs = 2000;
constexpr int kQueueCalm = 2;           // more than this is a growing queue
constexpr int kQueueBacklog = 7;        // more than this is a backlog at once
constexpr double kSendingShare = 0.5;   // of the time: below it, the connection keeps up
constexpr qint64 kDropMemoryMs = 5000;
constexpr qint64 kGraceMs = 5000;       // after going live, rates are not judged
constexpr double kNoDataKbps = 16.0;
constexpr qint64 kNoDataHoldMs = 4000;
constexpr double kLowShare = 0.8;
constexpr qint64 kLowHoldMs = 3000;

} // namespace

void Tracker::reset()
{
    history_.clear();
    // -1 marks a time as not set; the next live snapshot starts a new grace period.
    liveSinceMs_ = -1;
    lowSinceMs_ = -1;
    noDataSinceMs_ = -1;
    lastDropMs_ = -1;
    lastDropCount_ = 0;
    verdict_ = Verdict();
}

bool Tracker::backlog(int queued, qint64 nowMs) const
{
    // Eight or more queued frames are a backlog at once, two or fewer never are; three to seven
    // need the history below.
    if (queued > kQueueBacklog)
        return true;
    if (queued <= kQueueCalm)
        return false;
    // The queue has stayed above calm for the window and has not shrunk.
    const Sample* oldest = nullptr;
    // Samples run from old to new, so the first inside the window is the oldest. A single calm one
    // in the window rules a backlog out.
    for (const Sample& sample : history_) {
        if (sample.timeMs < nowMs - kBacklogWindowMs)
            continue;
        if (sample.queuedFrames <= kQueueCalm)
            return false;
        if (!oldest)
            oldest = &sample;
    }
    // With 4 queued at 10000 ms and 5 at 12000 ms this is true: 2000 ms old and not shrunk. With 3
    // at 12000 ms it is false. A lone sample has age 0 and never suffices.
    return oldest && nowMs - oldest->timeMs >= kBacklogMinAgeMs && queued >= oldest->queuedFrames;
}

bool Tracker::encoderBehind(qint64 nowMs) const
{
    // Needs a history that is not empty; update() appends the sample before asking.
    const Sample& newest = history_.back();
    const Sample* oldest = nullptr;
    for (const Sample& sample : history_) {
        if (sample.timeMs >= nowMs - kBacklogWindowMs && sample.writingMs >= 0) {
            oldest = &sample;
            break;
        }
    }
    // Without two known values there is nothing to compare. A total that went down, or is now -1,
    // gives no usable difference either, and the backlog stays an ordinary one.
    if (!oldest || oldest == &newest || newest.writingMs < oldest->writingMs)
        return false;
    const qint64 span = newest.timeMs - oldest->timeMs;
    // 1000 ms of sending over a span of 2500 ms is 40 percent, so the encoder is behind; 1250 ms
    // or more puts it on the connection.
    return span > 0 && double(newest.writingMs - oldest->writingMs) < kSendingShare * double(span);
}

Verdict Tracker::update(const Snapshot& snapshot, qint64 nowMs, int targetKbps, bool strict)
{
    switch (snapshot.status) {
    case StreamStatus::Off:
        reset();
        return verdict_;
    case StreamStatus::Connecting:
        reset();
        verdict_ = {Health::Warning, Issue::Connecting};
        return verdict_;
    case StreamStatus::Reconnecting:
        reset();
        verdict_ = {Health::Bad, Issue::Reconnecting};
        return verdict_;
    case StreamStatus::Error:
        reset();
        verdict_ = {Health::Bad, Issue::Error};
        return verdict_;
    default:
        break; // Live, and any value not named above
    }

    if (liveSinceMs_ < 0) {
        // Drops counted before the stream went live raise no issue.
        liveSinceMs_ = nowMs;
        lastDropCount_ = snapshot.droppedFrames;
    }
    history_.push_back({nowMs, snapshot.queuedFrames, snapshot.droppedFrames, snapshot.writingMs});
    // The last two samples stay however old they are, so sparse updates still leave a pair.
    while (history_.size() > 2 && history_.front().timeMs < nowMs - kHistoryMs)
        history_.pop_front();

    if (snapshot.droppedFrames > lastDropCount_)
        lastDropMs_ = nowMs;
    // Follows the counter downwards as well, so after a restart from 0 new drops are noticed
    // again.
    lastDropCount_ = snapshot.droppedFrames;

    const bool isBacklog = backlog(snapshot.queuedFrames, nowMs);
    // A rise seen at 10000 ms warns until 14999 ms, and each further rise extends that.
    const bool recentDrops = lastDropMs_ >= 0 && nowMs - lastDropMs_ < kDropMemoryMs;
    const bool measurable = snapshot.kbps >= 0.0 && nowMs - liveSinceMs_ >= kGraceMs;

    // One sample with enough data, or one not measured, restarts the hold. With the grace period,
    // this warning comes 9 seconds after going live at the earliest.
    if (measurable && snapshot.kbps < kNoDataKbps) {
        if (noDataSinceMs_ < 0)
            noDataSinceMs_ = nowMs;
    } else {
        noDataSinceMs_ = -1;
    }
    const bool noData = noDataSinceMs_ >= 0 && nowMs - noDataSinceMs_ >= kNoDataHoldMs;

    // For a target of 4000 kbps, rates below 3200 count as low; a target of 0 turns the check off.
    if (targetKbps > 0 && strict && measurable && snapshot.kbps < kLowShare * targetKbps) {
        if (lowSinceMs_ < 0)
            lowSinceMs_ = nowMs;
    } else {
        lowSinceMs_ = -1;
    }
    const bool lowBitrate = lowSinceMs_ >= 0 && nowMs - lowSinceMs_ >= kLowHoldMs;

    // The order decides when several hold: a stream without data is usually below its target too,
    // and must be reported as NoData.
    if (isBacklog)
        verdict_ = {Health::Warning, encoderBehind(nowMs) ? Issue::EncoderBacklog : Issue::Backlog};
    else if (recentDrops)
        verdict_ = {Health::Warning, Issue::DroppedFrames};
    else if (noData)
        verdict_ = {Health::Warning, Issue::NoData};
    else if (lowBitrate)
        verdict_ = {Health::Warning, Issue::LowBitrate};
    else
        verdict_ = {Health::Good, Issue::None};
    return verdict_;
}

QString serviceName(const QString& destination)
{
    // The two services match by prefix, so their variants share a name; the custom servers must
    // match exactly.
    if (destination.startsWith(QLatin1String("YouTube")))
        return QStringLiteral("YouTube");
    if (destination.startsWith(QLatin1String("Facebook")))
        return QStringLiteral("Facebook");
    if (destination == QLatin1String("Custom SRT Server"))
        return QStringLiteral("SRT");
    if (destination == QLatin1String("Custom RTMP Server"))
        return QStringLiteral("RTMP");
    return destination;
}

} // namespace tolv::streamhealth
