#pragma once
// The source of OMT inputs (createOmtSource). It owns one receiver
// (omt/omtreceiver.h) that connects, reconnects and decodes on its own
// thread; the source asks it for what the input wants, hands its pictures
// (padded to the output aspect) to the media cache, turns its sound into the
// mixer's 48 kHz stereo float in the input's ring, sends the input's tally
// back to the sender when it changes and turns the receiver's state into the
// input's message and log lines, with the tally rule and the sound
// converter it shares with the NDI source (media/receivedinput.h).
//
// Threads: sources are made, applied and destroyed on the GUI thread, where
// the receiver's signals arrive. The receiver calls the video and audio
// callbacks on its own thread; each audio callback owns its converter and
// lists. The free functions keep no shared state.

#include "media/extrasource.h"
#include "media/sourcekinds.h"
#include "omt/omtreceiver.h"

#include <QHash>
#include <QString>

#include <memory>

namespace tolv::media {

// The input's source over a new receiver, or over the given one (tests).
ExtraSource* createOmtSource(const InputItem& item, const MediaContext& context, QObject* parent,
                             std::unique_ptr<omt::OmtReceiver> receiver = nullptr);

} // namespace tolv::media

namespace tolv::omt {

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
