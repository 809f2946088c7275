#pragma once
// How a network stream input is opened: planStream turns the stream settings
// of an input (SourceParams) into a StreamOpenPlan, the exact FFmpeg address,
// forced input format and demuxer options with the timing values of the
// decoder, or an operator message when the settings cannot work.
// maskedStreamUrl gives an address as log lines may show it, and lcStreamIn
// is the category ("tolv.stream.in") of every stream input log line.
//
// Threads: pure functions and plain values; any thread.

#include "engine/model/sourceparams.h"

#include <QtCore/QList>
#include <QtCore/QLoggingCategory>
#include <QtCore/QString>

#include <utility>

namespace tolv::media {

Q_DECLARE_LOGGING_CATEGORY(lcStreamIn)

struct StreamOpenPlan {
    QString url; // handed to FFmpeg's open call
    QString format; // input format to force ("mpegts"); empty = probe
    QList<std::pair<QString, QString>> options; // demuxer and protocol options, in order
    bool srt = false;
    bool waitForSender = false; // this side listens for the sender
    bool hardwareDecoder = true;
    bool lowLatency = false;
    int bufferMs = 300; // presentation delay, 0..10000
    int audioTrack = 0; // 0 = the best audio stream; n = the n-th
    int retryMs = 3000; // pause between an ended attempt and the next
    QString error; // operator message; a plan with an error is never opened
    bool elsewhereOnly = false; // a held input (InputItem::elsewhereOnly; planStream leaves it unset): opened under the rule of streamguard.h

    // The value of the first option of that exact name; empty when none.
    QString option(const QString& name) const;
    bool operator==(const StreamOpenPlan&) const = default;
};

StreamOpenPlan planStream(const SourceParams& params);

// The address with a password and the query items "passphrase", "password"
// and "key" replaced by "***" (masked items move to the end of the query),
// as decoded text. A text that is not a valid URL comes back unchanged.
QString maskedStreamUrl(const QString& url);

} // namespace tolv::media
