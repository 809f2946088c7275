#pragma once
// The YouTube player record of an input item: the link, the player options,
// the entries of a list input and the player's reported state.
//
// Threads: plain values; any thread.

#include <QList>
#include <QString>

namespace tolv::youtube {

// One video of a YouTube list input.
struct Entry {
    QString url;
    QString videoId;
    qint32 start = 0;  // seconds
    qint32 end = 0;    // seconds, 0 = the video's end
    bool live = false;
    QString title;
    QString author;
    bool operator==(const Entry&) const = default;
};

// The player's status as its page reports it.
struct Status {
    bool ready = false;
    qint32 state = -1;  // -1 not started; 0 ended, 1 playing, 2 paused, 3 buffering, 5 cued
    bool buffering = false;
    bool live = false;
    qint32 error = 0;
    bool muted = false;
    qint32 volume = 100;
    bool autoplayBlocked = false;
    bool operator==(const Status&) const = default;
};

struct Params {
    QString url;
    QString videoId;
    QString list;
    qint32 index = 0;
    qint32 start = 0;  // seconds
    qint32 end = 0;    // seconds, 0 = the video's end
    bool playerMuted = false;
    qint32 playerVolume = 100;
    bool playOnPreview = false;
    qint32 height = 720;
    bool liveHint = false;
    bool captions = false;
    QString captionsLanguage;
    QString videoTitle;
    QString author;
    QList<Entry> entries;
    qint32 entry = 0;
    bool autoNext = true;

    // Player state; never stored in presets.
    qint32 loadCount = 0;
    bool directControl = false;
    Status status;
    qint32 nextRequests = 0;
    qint32 previousRequests = 0;

    bool operator==(const Params&) const = default;
};

} // namespace tolv::youtube
