// The frame heads of the bytes a WebSocket client sends, cut into reads, as
// the check of upgraded connections follows them: the verdict and the count
// of frames begun (what the bound on unread frames counts) do not depend on
// how the bytes were cut, a refusal is final, and a stream of
// masked frames built from the input is never refused.

#include "api/gate/websocketguard.h"
#include "fuzz/fuzzsupport.h"

namespace {

using tolv::ws::ClientFrames;

struct Followed {
    bool accepted = true;
    quint64 payloadLeft = 0;
    quint64 frames = 0;
};

Followed follow(const QList<QByteArray>& reads)
{
    ClientFrames frames;
    bool accepted = true;
    for (const QByteArray& read : reads) {
        // A payload is passed over by count where it can be, as the check
        // does, and the rest is read.
        const quint64 skip = std::min<quint64>(frames.payloadLeft(), quint64(read.size()));
        frames.skipPayload(skip);
        const bool ok = frames.feed(QByteArrayView(read).sliced(qsizetype(skip)));
        if (!accepted)
            tolv::fuzz::check(!ok, "a refused stream was accepted again");
        accepted = accepted && ok;
    }
    tolv::fuzz::check(frames.refused() == !accepted, "refused() tells otherwise");
    return {accepted, frames.payloadLeft(), frames.frames()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tolv::fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = tolv::fuzz::bytes(data, size);
    QByteArray sent;
    const QList<QByteArray> reads = tolv::fuzz::readsOf(input, &sent);
    const Followed inPieces = follow(reads);
    const Followed whole = follow({sent});
    tolv::fuzz::check(inPieces.accepted == whole.accepted, "the verdict depends on how the bytes were read");
    tolv::fuzz::check(inPieces.frames == whole.frames, "the frame count depends on how the bytes were read");
    if (whole.accepted)
        tolv::fuzz::check(inPieces.payloadLeft == whole.payloadLeft, "the payload left depends on the reads");

    // The bytes as payloads of masked frames, each at most 200 bytes: never
    // refused, whatever the payloads hold.
    QByteArray masked;
    for (qsizetype at = 0; at < sent.size(); at += 200) {
        const QByteArray payload = sent.mid(at, 200);
        masked += char(0x82);
        if (payload.size() < 126) {
            masked += char(0x80 | payload.size());
        } else {
            masked += char(0x80 | 126);
            masked += char(payload.size() >> 8);
            masked += char(payload.size() & 0xff);
        }
        masked += QByteArray(4, '\x5a');
        masked += payload;
    }
    tolv::fuzz::check(follow(reads.isEmpty()
                                 ? QList<QByteArray>{masked}
                                 : QList<QByteArray>{masked.left(masked.size() / 2), masked.mid(masked.size() / 2)})
                          .accepted,
                      "masked frames refused");
    return 0;
}
