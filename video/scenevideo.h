#pragma once
// What the video settings add to a scene besides the looks themselves: the
// record of a running Mix input transition and the synthetic keys under which
// scenes carry the pictures that no input owns (rotated or rounded overlays,
// the parts of a Merge transition).
//
// Synthetic keys are name-based (version 5) UUIDs of UTF-8 texts in two fixed
// namespaces; an input key inside such a text is written with braces. No input
// ever has one of these keys: they exist only in scenes.
//
// Threads: plain values and pure functions; any thread.

#include <QString>
#include <QUuid>

namespace tolv {

// A transition that a Mix input is running; the engine keeps a list of them
// and advances them once per frame tick.
struct MixTransition {
    QUuid input;   // the Mix input
    QUuid base;    // its active input when the transition started
    QUuid target;  // the input that becomes active
    QString effect;
    qint64 start = 0;     // engine clock, ms
    int duration = 0;     // ms
    double progress = 0.0;  // 0 to 1

    bool operator==(const MixTransition&) const = default;
};

namespace video {

// The look key of overlay channel 1 to 16 drawn rotated or rounded.
QUuid overlayLookKey(int channel, const QUuid& input);
// A key of the Merge transition: "nothing", "morph/{a}/{b}" or "{key}/merge-a".
QUuid mergeKey(const QString& name);

} // namespace video
} // namespace tolv
