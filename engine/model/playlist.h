#pragma once
// tolv::PlayList and tolv::PlayListItem: a named sequence of inputs that the
// play list puts on air one after the other, each with its own transition or
// in an overlay channel, for a set time or until its media has played out.
// The production's play lists and the running play list's state live in the
// switcher state (engine/model/switcherstate.h); what they do is the control
// area's.
//
// Threads: plain values; any thread may use its own copy.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUuid>

namespace tolv {

struct PlayListItem {
    QUuid input;                                  // the input this item shows
    bool startEnabled = true;                     // a media input is sought to start first
    qint64 start = 0;                             // ms into the input's media, never negative
    qint64 duration = 0;                          // ms on air; 0 = the input's own length
    QString transition = QStringLiteral("Cut");   // the effect that brings the input to programme
    qint32 transitionDuration = 500;              // ms
    QString display = QStringLiteral("Normal");   // "Normal" or "Overlay1" to "Overlay16"

    bool operator==(const PlayListItem&) const = default;
};

struct PlayList {
    QString name = QStringLiteral("Default");
    QList<PlayListItem> items;  // play order; item numbers are 0-based positions
    bool loop = false;               // after the last item, the first again
    bool beginFromSelected = false;  // start at the selected item
    bool clearOverlays = false;      // every overlay channel off at the start
    bool manual = false;             // only the next and previous functions move on

    bool operator==(const PlayList&) const = default;
};

} // namespace tolv
