// The OMT frame format: the builders byte for byte, the reader over streams
// cut in every way, its three header errors and the state they leave, and
// the FPA1 audio payload.
#include "omt/omtcontrol.h"
#include "omt/omtframe.h"

#include <QTest>
#include <QtEndian>

#include <cmath>
#include <cstring>

using namespace tolv;
using omt::FrameReader;

namespace {

// Spaces are removed before decoding, so the expected bytes can be written in readable groups.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A 16-byte header with any fields, valid or not.
QByteArray rawHeader(quint8 version, quint8 type, qint64 timestamp, quint16 metadataLength, qint32 dataLength)
{
    // The fields are packed without padding: version at 0, type at 1, timestamp at 2 to 9,
    // metadata length at 10 and 11, data length at 12 to 15. No range is checked, which lets the
    // tests build headers the encoders would not produce.
    QByteArray h(16, '\0');
    h[0] = char(version);
    h[1] = char(type);
    qToLittleEndian(timestamp, h.data() + 2);
    qToLittleEndian(metadataLength, h.data() + 10);
    qToLittleEndian(dataLength, h.data() + 12);
    return h;
}

// Byte i is i * 7 + seed, cut to eight bits: seed 1 gives 1, 8, 15 and so on. As 7 is odd, any 256
// bytes in a row are all different, so a payload shifted by a few bytes does not compare equal.
QByteArray payloadOf(int length, int seed)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char((i * 7 + seed) & 0xFF);
    return bytes;
}

// Three frames of every type, one with a metadata block after its payload.
QByteArray sampleStream()
{
    omt::VideoHeader video = omt::videoHeaderFor(1280, 720, 30000, 1001, true);
    // Set by hand, to a value other than the 0 that a header without it carries, so a lost field
    // shows up.
    video.colorSpace = 709;
    omt::AudioHeader audio;
    audio.sampleRate = 44100;
    // 4 samples in 2 channels of 4-byte floats make the 32 bytes of payload below, and mask 3
    // marks both channels as present.
    audio.samplesPerChannel = 4;
    audio.channels = 2;
    audio.activeChannels = 3;
    const QByteArray videoPayload = payloadOf(333, 1);
    const QByteArray audioPayload = payloadOf(32, 2);
    return omt::encodeMetadataFrame(QString::fromUtf8("<OMTInfo ProductName=\"캠\" />"), -5)
        + omt::encodeVideoFrame(video, 123456789012345, videoPayload.constData(), int(videoPayload.size()),
                                QByteArray("<meta/>"))
        + omt::encodeAudioFrame(audio, 7, audioPayload.constData(), int(audioPayload.size()), QByteArray());
}

// Stops at the first false from next(), which can mean too few bytes or a broken stream. Callers
// therefore look at reader.error to tell the two apart.
QList<FrameReader::Frame> readAll(FrameReader& reader)
{
    QList<FrameReader::Frame> frames;
    FrameReader::Frame frame;
    while (reader.next(&frame))
        frames.append(frame);
    return frames;
}

void compareFrames(const FrameReader::Frame& a, const FrameReader::Frame& b)
{
    QCOMPARE(a.version, b.version);
    QCOMPARE(a.type, b.type);
    QCOMPARE(a.timestamp, b.timestamp);
    QCOMPARE(a.metadataLength, b.metadataLength);
    QCOMPARE(a.dataLength, b.dataLength);
    // The headers are compared as raw bytes, so a field added to either struct is covered without
    // a change here.
    QCOMPARE(std::memcmp(&a.video, &b.video, sizeof a.video), 0);
    QCOMPARE(std::memcmp(&a.audio, &b.audio, sizeof a.audio), 0);
    QCOMPARE(a.data, b.data);
    QCOMPARE(a.metadata, b.metadata);
}

} // namespace

class OmtFrameTest : public QObject {
    Q_OBJECT

private slots:
    void headerExamples_data();
    void headerExamples();
    void fieldsRoundTrip();
    void byteByByte();
    void twoFramesInOneFeed();
    void foreignCodecsPass();
    void badHeaders_data();
    void badHeaders();
    void brokenReaderStaysBroken();
    void largestFrame();
    void feedUpToNul();
    void compactsConsumedBytes();
    void metadataText_data();
    void metadataText();
    void fpa1SkipsSilentPlanes();
    void fpa1Refusals_data();
    void fpa1Refusals();
    void fpa1DecodeIgnoresExtra();
};

// The head column holds all bytes expected before the payload, and payloadLength counts what
// follows. For the metadata row the text itself is part of the head, so 0 bytes remain.
void OmtFrameTest::headerExamples_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("payloadLength");

    QTest::newRow("metadata TallyNone") << omt::encodeMetadataFrame(QLatin1String(omt::cmd::TallyNone), 0)
                                        << hex("01 01 00 00 00 00 00 00 00 00 00 00 2D 00 00 00")
            + QByteArray(omt::cmd::TallyNone)
                                        << 0;

    // The length field in the row below is 0x84 = 132: the 32-byte video header plus 100 bytes of
    // payload. The 16 bytes of the common header are not counted.
    const QByteArray videoPayload = payloadOf(100, 3);
    const omt::VideoHeader video = omt::videoHeaderFor(1920, 1080, 60, 1, false);
    QTest::newRow("video 1080p60")
        << omt::encodeVideoFrame(video, 1, videoPayload.constData(), 100, QByteArray())
        << hex("01 02 01 00 00 00 00 00 00 00 00 00 84 00 00 00"
               "56 4D 58 31 80 07 00 00 38 04 00 00 3C 00 00 00 01 00 00 00 39 8E E3 3F 00 00 00 00 00 00 00 00")
        << 100;

    // Planar layout: 480 samples of channel 0, then 480 of channel 1. The first plane stays silent
    // and the second gets a sine, so only one plane should be encoded.
    std::vector<float> planar(2 * 480, 0.0f);
    for (int i = 0; i < 480; ++i)
        planar[480 + i] = float(std::sin(i * 0.05));
    unsigned mask = 0;
    // This has to run before the header is filled, because it works out the channel mask. With
    // channel 1 alone sounding, the mask is 2 and the payload 480 * 4 = 1920 bytes.
    const QByteArray audioPayload = omt::encodeFpa1(planar.data(), 2, 480, &mask);
    omt::AudioHeader audio;
    audio.sampleRate = 48000;
    audio.samplesPerChannel = 480;
    audio.channels = 2;
    audio.activeChannels = mask;
    // The length field is 24 + 1920 = 1944 = 0x0798, written low byte first as 98 07. The header
    // still says 2 channels, and the mask tells which of them was sent.
    QTest::newRow("audio 2ch, channel 1 only")
        << omt::encodeAudioFrame(audio, 0, audioPayload.constData(), int(audioPayload.size()), QByteArray())
        << hex("01 04 00 00 00 00 00 00 00 00 00 00 98 07 00 00"
               "46 50 41 31 80 BB 00 00 E0 01 00 00 02 00 00 00 02 00 00 00 00 00 00 00")
        << 1920;
}

void OmtFrameTest::headerExamples()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, head);
    QFETCH(int, payloadLength);
    // Both sides are turned into hex text so that a mismatch can be read in the test output.
    QCOMPARE(frame.left(head.size()).toHex(' '), head.toHex(' '));
    QCOMPARE(frame.size(), head.size() + payloadLength);
    // The builders reserve the exact size: one allocation, nothing spare.
    QCOMPARE(frame.capacity(), frame.size());
}

void OmtFrameTest::fieldsRoundTrip()
{
    FrameReader reader;
    const QByteArray stream = sampleStream();
    reader.feed(stream.constData(), stream.size());
    const QList<FrameReader::Frame> frames = readAll(reader);
    QVERIFY(reader.error.isEmpty());
    QCOMPARE(frames.size(), 3);

    QCOMPARE(frames[0].type, quint8(omt::FrameType::Metadata));
    // The timestamp is signed, and a negative one has to survive the trip.
    QCOMPARE(frames[0].timestamp, qint64(-5));
    QCOMPARE(omt::metadataText(frames[0].data), QString::fromUtf8("<OMTInfo ProductName=\"캠\" />"));
    QVERIFY(frames[0].metadata.isEmpty());
    // An audio or metadata frame keeps the video defaults, and the other way round.
    QCOMPARE(frames[0].video.frameRateN, 60);
    // Each frame carries both header structs, and only the one matching its type is filled from
    // the stream. The type has to be checked before either is read.
    QCOMPARE(frames[0].video.frameRateD, 1);
    QCOMPARE(frames[0].video.aspectRatio, 16.0f / 9.0f);
    QCOMPARE(frames[2].video.codec, omt::kCodecVmx1);
    QCOMPARE(frames[2].video.frameRateN, 60);
    QCOMPARE(frames[2].video.aspectRatio, 16.0f / 9.0f);
    QCOMPARE(frames[1].audio.sampleRate, 48000);
    QCOMPARE(frames[1].audio.codec, omt::kCodecFpa1);

    const FrameReader::Frame& v = frames[1];
    QCOMPARE(v.type, quint8(omt::FrameType::Video));
    QCOMPARE(v.timestamp, qint64(123456789012345));
    QCOMPARE(v.video.width, 1280);
    QCOMPARE(v.video.height, 720);
    QCOMPARE(v.video.frameRateN, 30000);
    QCOMPARE(v.video.frameRateD, 1001);
    // The builder derives the ratio from width and height. Here 1280 / 720 is again 16:9, the same
    // as the default, so this check cannot tell the two apart.
    QCOMPARE(v.video.aspectRatio, 1280.0f / 720.0f);
    QCOMPARE(v.video.flags, omt::kVideoAlpha);
    QCOMPARE(v.video.colorSpace, 709);
    QCOMPARE(v.data, payloadOf(333, 1));
    QCOMPARE(v.metadata, QByteArray("<meta/>"));
    QCOMPARE(v.metadataLength, quint16(7));
    // The data length spans the video header, the payload and the trailing metadata, 372 bytes in
    // all. The metadata is counted inside it and not added on top.
    QCOMPARE(v.dataLength, 32 + 333 + 7);

    const FrameReader::Frame& a = frames[2];
    QCOMPARE(a.audio.sampleRate, 44100);
    QCOMPARE(a.audio.samplesPerChannel, 4);
    QCOMPARE(a.audio.channels, 2);
    QCOMPARE(a.audio.activeChannels, 3u);
    QCOMPARE(a.data, payloadOf(32, 2));
}

void OmtFrameTest::byteByByte()
{
    // The sample is 45 + 388 + 72 = 505 bytes long. Doubling it to 1010 also tests the step from
    // one sample's last frame to the next one's first.
    const QByteArray stream = sampleStream() + sampleStream();
    FrameReader whole;
    whole.feed(stream.constData(), stream.size());
    const QList<FrameReader::Frame> expected = readAll(whole);
    QCOMPARE(expected.size(), 6);

    // 15, 16 and 17 cut just before, at and just after the end of the common header. 1000 brings
    // five whole frames at once and leaves 10 bytes of the sixth for the second feed.
    for (int piece : {1, 2, 15, 16, 17, 1000}) {
        FrameReader reader;
        QList<FrameReader::Frame> got;
        for (qsizetype at = 0; at < stream.size(); at += piece) {
            reader.feed(stream.constData() + at, qMin<qsizetype>(piece, stream.size() - at));
            // The reader is drained after each piece, so next() gets called in the middle of
            // headers and payloads and must wait there without losing bytes.
            got += readAll(reader);
        }
        QVERIFY2(reader.error.isEmpty(), qPrintable(reader.error));
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i)
            compareFrames(got[i], expected[i]);
        // Nothing may stay behind once the last frame is out, whatever the size of the pieces.
        QCOMPARE(reader.bufferSize(), qint64(0));
    }
}

void OmtFrameTest::twoFramesInOneFeed()
{
    const QByteArray two = omt::encodeMetadataFrame(QLatin1String(omt::cmd::SubscribeVideo), 1)
        + omt::encodeMetadataFrame(QLatin1String(omt::cmd::SubscribeAudio), 2);
    FrameReader reader;
    reader.feed(two.constData(), two.size());
    FrameReader::Frame frame;
    QVERIFY(reader.next(&frame));
    QCOMPARE(omt::metadataText(frame.data), QLatin1String(omt::cmd::SubscribeVideo));
    QVERIFY(reader.next(&frame));
    QCOMPARE(omt::metadataText(frame.data), QLatin1String(omt::cmd::SubscribeAudio));
    QCOMPARE(frame.timestamp, qint64(2));
    QCOMPARE(reader.bufferSize(), qint64(0));
    // False with an empty error means that more bytes are needed; it is not a failure.
    QVERIFY(!reader.next(&frame));
    QVERIFY(reader.error.isEmpty());
}

void OmtFrameTest::foreignCodecsPass()
{
    omt::VideoHeader video;
    // The four characters are read as a little-endian number, the form the codec field has in the
    // header. The reader does not judge the codec, so it is up to the caller to refuse one it
    // cannot decode.
    video.codec = qFromLittleEndian<quint32>("H264");
    omt::AudioHeader audio;
    audio.codec = qFromLittleEndian<quint32>("PCM1");
    const QByteArray stream = omt::encodeVideoFrame(video, 0, "xy", 2, QByteArray())
        + omt::encodeAudioFrame(audio, 0, "z", 1, QByteArray());
    FrameReader reader;
    reader.feed(stream.constData(), stream.size());
    const QList<FrameReader::Frame> frames = readAll(reader);
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames[0].video.codec, video.codec);
    QCOMPARE(frames[0].data, QByteArray("xy"));
    QCOMPARE(frames[1].audio.codec, audio.codec);
    QVERIFY(reader.error.isEmpty());
}

// Each row is a header with exactly one thing wrong, next to the message expected for it. The
// number in the message is the offending version, type or data length.
void OmtFrameTest::badHeaders_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("error");

    QTest::newRow("version 2") << rawHeader(2, 1, 0, 0, 4) << QStringLiteral("unsupported OMT version 2");
    QTest::newRow("version 0") << rawHeader(0, 1, 0, 0, 4) << QStringLiteral("unsupported OMT version 0");
    QTest::newRow("type 0") << rawHeader(1, 0, 0, 0, 4) << QStringLiteral("unsupported OMT frame type 0");
    // The builders write types 1, 2 and 4. 3 lies between them and is refused, so a plain range
    // check from 1 to 4 would be wrong.
    QTest::newRow("type 3") << rawHeader(1, 3, 0, 0, 4) << QStringLiteral("unsupported OMT frame type 3");
    QTest::newRow("type 255") << rawHeader(1, 255, 0, 0, 4) << QStringLiteral("unsupported OMT frame type 255");
    // One byte less than the video header needs: 31 instead of 32. The audio row does the same
    // with 23 instead of 24.
    QTest::newRow("video length 31") << rawHeader(1, 2, 0, 0, 31) << QStringLiteral("invalid OMT frame length 31");
    QTest::newRow("audio length 23") << rawHeader(1, 4, 0, 0, 23) << QStringLiteral("invalid OMT frame length 23");
    // One byte over the largest data length of 10485760.
    QTest::newRow("length 10485761") << rawHeader(1, 2, 0, 0, 10485761)
                                     << QStringLiteral("invalid OMT frame length 10485761");
    // The length is a signed number. It has to be refused as -1 and not taken as a huge or
    // harmless value.
    QTest::newRow("length -1") << rawHeader(1, 1, 0, 0, -1) << QStringLiteral("invalid OMT frame length -1");
    QTest::newRow("metadata 5 in 4") << rawHeader(1, 1, 0, 5, 4) << QStringLiteral("invalid OMT frame length 4");
    // 41 bytes less the 32-byte video header leave 9, too few for 10 bytes of metadata. Comparing
    // 10 with the full 41 would miss this.
    QTest::newRow("video metadata past payload")
        << rawHeader(1, 2, 0, 10, 41) << QStringLiteral("invalid OMT frame length 41");
}

void OmtFrameTest::badHeaders()
{
    QFETCH(QByteArray, header);
    QFETCH(QString, error);
    FrameReader reader;
    FrameReader::Frame frame;
    // Fifteen bytes say nothing yet.
    reader.feed(header.constData(), 15);
    // With 15 bytes the reader must wait even if the version byte is already wrong; the header is
    // judged as a whole.
    QVERIFY(!reader.next(&frame));
    QVERIFY(reader.error.isEmpty());
    // The sixteenth judges the header, before any of the body has come.
    reader.feed(header.constData() + 15, 1);
    // Refusing here, before the body arrives, means a bad length never makes the reader collect
    // that many bytes.
    QVERIFY(!reader.next(&frame));
    QCOMPARE(reader.error, error);
}

void OmtFrameTest::brokenReaderStaysBroken()
{
    FrameReader reader;
    FrameReader::Frame frame;
    const QByteArray good = omt::encodeMetadataFrame(QStringLiteral("<a/>"), 0);
    const QByteArray bad = rawHeader(2, 1, 0, 0, 4) + "abcd";
    // The bad frame sits between two good ones, so the reader has to deliver what came before it
    // and nothing of what follows.
    reader.feed(good.constData(), good.size());
    reader.feed(bad.constData(), bad.size());
    reader.feed(good.constData(), good.size());
    QVERIFY(reader.next(&frame));
    QVERIFY(!reader.next(&frame));
    QCOMPARE(reader.error, QStringLiteral("unsupported OMT version 2"));
    // More input does not revive the reader. After a bad header there is no telling where the next
    // frame starts, so the error holds until clear().
    reader.feed(good.constData(), good.size());
    QVERIFY(!reader.next(&frame));
    QVERIFY(!reader.next(&frame));

    reader.clear();
    // clear() drops the error together with the buffered bytes, so the same reader can be used for
    // a new stream.
    QVERIFY(reader.error.isEmpty());
    QCOMPARE(reader.bufferSize(), qint64(0));
    reader.feed(good.constData(), good.size());
    QVERIFY(reader.next(&frame));
    QCOMPARE(omt::metadataText(frame.data), QStringLiteral("<a/>"));
}

void OmtFrameTest::largestFrame()
{
    // The limit covers the video header too, which leaves 10485760 - 32 = 10485728 bytes for the
    // payload.
    const QByteArray payload = payloadOf(omt::kMaxDataLength - 32, 9);
    const QByteArray frame
        = omt::encodeVideoFrame(omt::VideoHeader(), 0, payload.constData(), int(payload.size()), QByteArray());
    // The 16 bytes of the common header come on top of the limit.
    QCOMPARE(frame.size(), 16 + 10485760);
    FrameReader reader;
    FrameReader::Frame out;
    reader.feed(frame.constData(), 16);
    QVERIFY(!reader.next(&out));
    QVERIFY(reader.error.isEmpty()); // accepted, waiting for the body
    // Everything except the last byte: 16 are already in, so size - 17 more leave exactly one
    // missing.
    reader.feed(frame.constData() + 16, frame.size() - 17);
    QVERIFY(!reader.next(&out));
    reader.feed(frame.constData() + frame.size() - 1, 1);
    QVERIFY(reader.next(&out));
    QCOMPARE(out.dataLength, omt::kMaxDataLength);
    QVERIFY(out.data == payload);
}

void OmtFrameTest::feedUpToNul()
{
    const QByteArray text = QByteArray("xyz") + '\0' + "tail";
    FrameReader reader;
    // A length of -1 means up to the first NUL, so "xyz" goes in and "tail" does not.
    reader.feed(text.constData(), -1);
    QCOMPARE(reader.bufferSize(), qint64(3));
    // A null pointer adds nothing even with a length of 10, and neither does a length of 0.
    reader.feed(nullptr, 10);
    reader.feed(text.constData(), 0);
    QCOMPARE(reader.bufferSize(), qint64(3));
}

void OmtFrameTest::compactsConsumedBytes()
{
    // Frames taken out while more are buffered leave their bytes behind
    // until they are half the buffer; the buffer never grows past twice
    // what one read brings.
    const QByteArray frame = omt::encodeMetadataFrame(QStringLiteral("0123456789"), 0); // 26 bytes
    // 400 frames of 26 bytes make 10400, exactly 104 reads of 100. The first read holds three
    // frames, 78 bytes, and leaves 22 bytes of the fourth.
    QByteArray stream;
    for (int i = 0; i < 400; ++i)
        stream += frame;
    FrameReader reader;
    FrameReader::Frame out;
    int frames = 0;
    qint64 largest = 0;
    const int read = 100; // not a multiple of the frame size: a part frame is always left over
    for (qsizetype at = 0; at < stream.size(); at += read) {
        reader.feed(stream.constData() + at, qMin<qsizetype>(read, stream.size() - at));
        // Measured right after the feed and before frames are taken out, when the buffer is at its
        // fullest.
        largest = qMax(largest, reader.bufferSize());
        while (reader.next(&out))
            ++frames;
    }
    QCOMPARE(frames, 400);
    // The bound is 2 * 100 + 26 = 226 bytes. If consumed bytes were never dropped, the buffer
    // would reach 10400.
    QVERIFY2(largest <= 2 * read + frame.size(), qPrintable(QString::number(largest)));
    QCOMPARE(reader.bufferSize(), qint64(0));
}

void OmtFrameTest::metadataText_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("text");
    // The length is given because a QByteArray built from the bare literal would stop at the first
    // NUL and hide the case.
    QTest::newRow("trailing NULs") << QByteArray("abc\0\0\0", 6) << QStringLiteral("abc");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("only NULs") << QByteArray("\0\0", 2) << QString();
    // Only NULs at the end are cut. The expected text needs its length of 3 for the same reason as
    // the payload.
    QTest::newRow("inner NUL kept") << QByteArray("a\0b", 3) << QString::fromUtf8("a\0b", 3);
    QTest::newRow("UTF-8") << QByteArray("스튜디오") << QString::fromUtf8("스튜디오");
}

void OmtFrameTest::metadataText()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, text);
    QCOMPARE(omt::metadataText(payload), text);
}

void OmtFrameTest::fpa1SkipsSilentPlanes()
{
    const int n = 480;
    std::vector<float> planar(3 * n, 0.0f);
    // Steps of 0.25 from -0.5 to 1.0 are exact in a float, and the plane includes zeros, which
    // must not make it count as silent.
    for (int i = 0; i < n; ++i)
        planar[n + i] = 0.25f * float(i % 7) - 0.5f;
    // -0.0 equals 0.0 in a comparison, so silence has to be judged by the bits. Otherwise this
    // plane would be dropped and its sign lost.
    planar[2 * n + 17] = -0.0f; // a negative zero is a sound plane

    // Starts with a value that cannot be the result, so a mask left unwritten is noticed.
    unsigned mask = 99;
    QByteArray payload = omt::encodeFpa1(planar.data(), 3, n, &mask);
    // Bits 1 and 2 give 2 + 4 = 6; channel 0 is silent.
    QCOMPARE(mask, 6u);
    QCOMPARE(payload.size(), 2 * n * 4);
    // The payload starts with channel 1: a skipped plane leaves no gap, and only the mask tells
    // the decoder which plane is which.
    QCOMPARE(std::memcmp(payload.constData(), planar.data() + n, n * 4), 0);

    std::vector<float> out;
    QVERIFY(omt::decodeFpa1(payload, 3, n, mask, &out));
    QCOMPARE(out.size(), size_t(3 * n));
    // Compared as bytes, which shows that the missing plane came back as positive zeros and the
    // others unchanged to the bit.
    QCOMPARE(std::memcmp(out.data(), planar.data(), 3 * n * 4), 0);
    QVERIFY(std::signbit(out[2 * n + 17]));

    // Two channels, channel 0 silent: only channel 1's plane, mask 2.
    payload = omt::encodeFpa1(planar.data(), 2, n, &mask);
    QCOMPARE(mask, 2u);
    QCOMPARE(payload.size(), n * 4);
    QVERIFY(omt::decodeFpa1(payload, 2, n, mask, &out));
    QVERIFY(std::all_of(out.begin(), out.begin() + n, [](float s) { return s == 0.0f; }));
    QCOMPARE(std::memcmp(out.data() + n, planar.data() + n, n * 4), 0);

    // Nothing to encode.
    QVERIFY(omt::encodeFpa1(nullptr, 2, n, &mask).isEmpty());
    // The mask is reset to 0 and does not keep the 2 from the call before.
    QCOMPARE(mask, 0u);
    QVERIFY(omt::encodeFpa1(planar.data(), 0, n, &mask).isEmpty());
    QVERIFY(omt::encodeFpa1(planar.data(), 2, 0, &mask).isEmpty());

    // Channels past the 32nd have no bit and are left out.
    std::vector<float> wide(33 * 2, 1.0f);
    // 33 channels of 2 samples, all sounding. The first 32 fill the mask, and the payload is 32 *
    // 2 * 4 = 256 bytes.
    payload = omt::encodeFpa1(wide.data(), 33, 2, &mask);
    QCOMPARE(mask, 0xFFFFFFFFu);
    QCOMPARE(payload.size(), 32 * 2 * 4);
    // Decoded as 32 channels, because the decoder refuses a count of 33.
    QVERIFY(omt::decodeFpa1(payload, 32, 2, mask, &out));
    QVERIFY(std::all_of(out.begin(), out.end(), [](float s) { return s == 1.0f; }));
}

void OmtFrameTest::fpa1Refusals_data()
{
    QTest::addColumn<int>("payloadBytes");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("samples");
    QTest::addColumn<uint>("mask");

    // With mask 0 no payload bytes are needed, so an empty payload is not the reason for the
    // refusal: the channel count is.
    QTest::newRow("33 channels") << 0 << 33 << 4 << 0u;
    QTest::newRow("no channel") << 0 << 0 << 4 << 0u;
    QTest::newRow("no sample") << 0 << 2 << 0 << 0u;
    QTest::newRow("negative samples") << 0 << 2 << -4 << 0u;
    // Two planes of 480 floats need 3840 bytes, and 3839 are given. A short payload is refused as
    // a whole and not decoded in part.
    QTest::newRow("mask 3, one byte short") << 2 * 480 * 4 - 1 << 2 << 480 << 3u;
    QTest::newRow("mask 1, empty payload") << 0 << 1 << 480 << 1u;
    // A silent header may not ask for more samples than a frame can carry.
    QTest::newRow("32 silent giant planes") << 0 << 32 << 0x7FFFFFFF << 0u;
    // A frame carries at most 10485760 / 4 = 2621440 floats, and this asks for one more. The mask
    // is 0, so the size of the payload would not catch it.
    QTest::newRow("one plane past a frame") << 0 << 1 << omt::kMaxDataLength / 4 + 1 << 0u;
}

void OmtFrameTest::fpa1Refusals()
{
    QFETCH(int, payloadBytes);
    QFETCH(int, channels);
    QFETCH(int, samples);
    QFETCH(uint, mask);
    // Filled in advance, so the checks below show that a refusal neither clears nor resizes the
    // caller's buffer.
    std::vector<float> out{1.0f, 2.0f};
    QVERIFY(!omt::decodeFpa1(QByteArray(payloadBytes, '\x01'), channels, samples, mask, &out));
    QCOMPARE(out.size(), size_t(2)); // left alone
    QCOMPARE(out[1], 2.0f);
}

void OmtFrameTest::fpa1DecodeIgnoresExtra()
{
    // Bits at or above the channel count and bytes after the last plane are ignored.
    QByteArray payload(2 * 4 * 4 + 9, '\0');
    // Two planes of 4 floats, 1 to 4 and 5 to 8, in the first 32 of 41 bytes. The last 9 bytes are
    // surplus and not even a whole number of floats.
    for (int i = 0; i < 8; ++i) {
        const float v = float(i + 1);
        std::memcpy(payload.data() + i * 4, &v, 4);
    }
    std::vector<float> out;
    // All 32 mask bits are set but there are 2 channels, so bits 0 and 1 count. If the rest
    // counted too, the payload would be far too short.
    QVERIFY(omt::decodeFpa1(payload, 2, 4, 0xFFFFFFFFu, &out));
    QCOMPARE(out, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The one channel is number 0 and its bit is clear, so it decodes as silence even though the
    // payload has data.
    QVERIFY(omt::decodeFpa1(payload, 1, 4, 0x2u, &out));
    QCOMPARE(out, (std::vector<float>{0, 0, 0, 0}));
    // The largest count a frame can carry is accepted.
    QVERIFY(omt::decodeFpa1(QByteArray(), 1, omt::kMaxDataLength / 4, 0u, &out));
    // The limit itself still passes: 2621440 samples of silence come out of an empty payload.
    QCOMPARE(out.size(), size_t(omt::kMaxDataLength / 4));
}

// The reader and the encoders need no GUI. The .moc include below brings in the meta-object code
// for the Q_OBJECT class defined in this .cpp file.
QTEST_GUILESS_MAIN(OmtFrameTest)
#include "tst_omtframe.moc"
