#pragma once
// tolv::OverlayStatus: what overlay channels 1 to 8 do to one bus: which of
// them are active there, which the YouTube player rules hold back because
// they would cover a visible player (and which players caused that), and
// whether the topmost overlay layer (or, on preview, a staged news picture)
// covers the whole picture opaquely, so that the input beneath cannot be
// seen. The monitors, the overlay hints and the YouTube windows read it for
// each bus through tolv::overlayStatus (engine/area.h) and refresh on
// Engine::overlayStatusChanged; the comments area keeps it
// (youtube/overlaystatus.h).
//
// Threads: a plain value.

#include <QList>
#include <QUuid>

namespace tolv {

struct OverlayStatus {
    // Channels 1 to 8 with an input that are on (programme bus) or on
    // preview (preview bus), in channel order.
    QList<int> channels;
    // Channels 1 to 8 the YouTube player rules removed from the bus's
    // scene, ascending.
    QList<int> heldChannels;
    // The YouTube inputs whose visibility caused channels to be held.
    QList<QUuid> protectedPlayers;
    // -1 nothing covers the picture; 0 a staged quote or news bar picture
    // covers it; 1 to 8 the overlay channel whose layer covers it.
    int coverChannel = -1;
    // The input of the covering layer (the staged picture's owner for 0);
    // null when nothing covers.
    QUuid coverInput;

    bool operator==(const OverlayStatus&) const = default;
};

} // namespace tolv
