// The OMT frame reader on the bytes a peer sends over one connection, cut
// into reads; each frame it yields is checked against its header, written
// again by the builders and read back the same; audio frames go through the
// FPA1 decoder and every payload through the metadata text reader. No
// socket is opened.

#include "fuzz/fuzzsupport.h"
#include "omt/omtframe.h"

#include <cstring>

namespace {

using tolv::fuzz::check;
using namespace tolv::omt;

struct Outcome {
    QList<FrameReader::Frame> frames;
    QString error;
};

bool sameFrame(const FrameReader::Frame& a, const FrameReader::Frame& b)
{
    return a.version == b.version && a.type == b.type && a.timestamp == b.timestamp
        && a.metadataLength == b.metadataLength && a.dataLength == b.dataLength
        && std::memcmp(&a.video, &b.video, sizeof a.video) == 0 && std::memcmp(&a.audio, &b.audio, sizeof a.audio) == 0
        && a.data == b.data && a.metadata == b.metadata;
}

void checkFrame(const FrameReader::Frame& frame)
{
    const int extended = extendedHeaderSize(FrameType(frame.type));
    check(frame.version == 1, "a frame of another version");
    check(frame.type == 1 || frame.type == 2 || frame.type == 4, "a frame of another type");
    check(frame.dataLength >= extended && frame.dataLength <= kMaxDataLength, "a frame length out of range");
    check(frame.metadata.size() == frame.metadataLength, "metadata of another length");
    check(frame.data.size() == frame.dataLength - extended - frame.metadataLength, "a payload of another length");

    // Written again by the builders, the frame reads back the same.
    QByteArray again;
    if (frame.type == quint8(FrameType::Video))
        again = encodeVideoFrame(frame.video, frame.timestamp, frame.data.constData(), int(frame.data.size()),
                                 frame.metadata);
    else if (frame.type == quint8(FrameType::Audio))
        again = encodeAudioFrame(frame.audio, frame.timestamp, frame.data.constData(), int(frame.data.size()),
                                 frame.metadata);
    if (!again.isEmpty()) {
        FrameReader reader;
        reader.feed(again.constData(), again.size());
        FrameReader::Frame back;
        check(reader.next(&back) && sameFrame(back, frame), "a frame written again reads back otherwise");
    }

    if (frame.type == quint8(FrameType::Audio)) {
        std::vector<float> samples;
        const AudioHeader& a = frame.audio;
        if (decodeFpa1(frame.data, a.channels, a.samplesPerChannel, a.activeChannels, &samples))
            check(samples.size() == size_t(a.channels) * size_t(a.samplesPerChannel), "decoded samples miscounted");
    }
    metadataText(frame.data);
}

Outcome readAll(const QList<QByteArray>& reads)
{
    Outcome outcome;
    FrameReader reader;
    FrameReader::Frame frame;
    for (const QByteArray& read : reads) {
        reader.feed(read.constData(), read.size());
        while (reader.next(&frame)) {
            checkFrame(frame);
            outcome.frames.append(frame);
        }
        if (!reader.error.isEmpty()) {
            check(!reader.next(&frame), "a frame after the stream broke");
            break;
        }
    }
    outcome.error = reader.error;
    return outcome;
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
    if (input.isEmpty())
        return 0;
    QByteArray sent;
    const QList<QByteArray> reads = tolv::fuzz::readsOf(input, &sent);
    const Outcome cut = readAll(reads);
    const Outcome whole = readAll({sent});
    // The same frames and the same error however the bytes were read.
    check(cut.error == whole.error && cut.frames.size() == whole.frames.size(), "frames depend on the reads");
    for (qsizetype i = 0; i < cut.frames.size(); ++i)
        check(sameFrame(cut.frames[i], whole.frames[i]), "a frame depends on the reads");
    return 0;
}
