// The device sample converter: sample decoding, channel folding, and
// resampling that stays continuous across blocks of any size.
#include "audio/devices/audioconverter.h"

#include <QRandomGenerator>
#include <QTest>

#include <cstring>
#include <vector>

using tolv::media::AudioConverter;
using Format = AudioConverter::Format;
using SampleFormat = AudioConverter::SampleFormat;

// QTest::addColumn and QFETCH need the enum known to Qt's meta-type system. The macro has to stand
// at global scope, outside any namespace.
Q_DECLARE_METATYPE(tolv::media::AudioConverter::SampleFormat)

namespace {

// Copies the values in the machine's own byte order, so a block can be handed to convert() as raw
// device memory whatever its sample type.
template <class T> std::vector<uchar> bytesOf(const std::vector<T>& values)
{
    std::vector<uchar> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// Each call returns a converter of its own, so no resampling position or carried frame passes from
// one test to another.
AudioConverter converter(SampleFormat format, int channels, int rate)
{
    AudioConverter c;
    c.setFormat(Format{format, channels, rate});
    return c;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name.
class AudioConverterTest : public QObject {
    Q_OBJECT

private slots:
    void samples_data();
    void samples();
    void channelsFoldToStereo();
    void passThroughCopies();
    void blockOf441At44k_data();
    void blockOf441At44k();
    void streamStaysContinuous();
    void partialFrameChangesNothing();
    void newFormatStartsFresh();
};

void AudioConverterTest::samples_data()
{
    QTest::addColumn<SampleFormat>("format");
    QTest::addColumn<QByteArray>("bytes"); // one sample
    QTest::addColumn<float>("value");

    // The argument's type sets the byte count, so the casts in the rows matter: quint8(128) gives
    // one byte, while a plain 128 would give four.
    auto raw = [](auto v) { return QByteArray(reinterpret_cast<const char*>(&v), sizeof v); };
    QTest::newRow("UInt8 128") << SampleFormat::UInt8 << raw(quint8(128)) << 0.0f;
    QTest::newRow("UInt8 0") << SampleFormat::UInt8 << raw(quint8(0)) << -1.0f;
    // Unsigned samples are centred on 128: (255 - 128) / 128 = 0.9921875, so the top value stays
    // just short of 1.
    QTest::newRow("UInt8 255") << SampleFormat::UInt8 << raw(quint8(255)) << 0.9921875f;
    QTest::newRow("Int16 16384") << SampleFormat::Int16 << raw(qint16(16384)) << 0.5f;
    QTest::newRow("Int16 -32768") << SampleFormat::Int16 << raw(qint16(-32768)) << -1.0f;
    QTest::newRow("Int32 2^30") << SampleFormat::Int32 << raw(qint32(1 << 30)) << 0.5f;
    QTest::newRow("Int32 lowest") << SampleFormat::Int32 << raw(std::numeric_limits<qint32>::min()) << -1.0f;
    QTest::newRow("Float") << SampleFormat::Float << raw(-0.375f) << -0.375f;
    // An unknown format still has to yield a frame: samples() expects this one byte to become two
    // zeros, not an empty output.
    QTest::newRow("Unknown") << SampleFormat::Unknown << raw(quint8(200)) << 0.0f;
}

void AudioConverterTest::samples()
{
    QFETCH(SampleFormat, format);
    QFETCH(QByteArray, bytes);
    QFETCH(float, value);
    AudioConverter c = converter(format, 1, 48000);
    QCOMPARE(c.sample(reinterpret_cast<const uchar*>(bytes.constData())), value);
    // The same through a whole mono block at 48 kHz: both channels.
    std::vector<float> out;
    c.convert(bytes.constData(), bytes.size(), out);
    // Comparing vectors is exact, unlike the fuzzy float QCOMPARE above, so the expected values in
    // the table must be representable as float.
    QCOMPARE(out, (std::vector<float>{value, value}));
}

void AudioConverterTest::channelsFoldToStereo()
{
    // Six channels: only the first two are kept.
    AudioConverter six = converter(SampleFormat::Float, 6, 48000);
    const std::vector<float> in{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, -0.1f, -0.2f, -0.3f, -0.4f, -0.5f, -0.6f};
    std::vector<float> out{9.0f}; // appended to, never cleared
    six.convert(in.data(), qint64(in.size() * sizeof(float)), out);
    QCOMPARE(out, (std::vector<float>{9.0f, 0.1f, 0.2f, -0.1f, -0.2f}));

    // Mono Int16 at 48 kHz: the same value on both sides.
    AudioConverter mono = converter(SampleFormat::Int16, 1, 48000);
    // Full scale is 32768: 8192 / 32768 = 0.25 and -16384 / 32768 = -0.5.
    const std::vector<uchar> bytes = bytesOf(std::vector<qint16>{8192, -16384});
    out.clear();
    mono.convert(bytes.data(), qint64(bytes.size()), out);
    QCOMPARE(out, (std::vector<float>{0.25f, 0.25f, -0.5f, -0.5f}));
}

void AudioConverterTest::passThroughCopies()
{
    AudioConverter c = converter(SampleFormat::Float, 2, 48000);
    QVERIFY(c.isPassThrough());
    // Each of these two differs from the pass-through format in one property only, first the rate,
    // then the sample type.
    QVERIFY(!converter(SampleFormat::Float, 2, 44100).isPassThrough());
    QVERIFY(!converter(SampleFormat::Int16, 2, 48000).isPassThrough());
    const std::vector<float> in{0.5f, -0.5f, 2.0f, -3.0f}; // passed as they are, even beyond full scale
    std::vector<float> out;
    // The size claims 19 bytes, three more than the vector holds. With 8 bytes a frame that is two
    // whole frames, and the converter must not read beyond them.
    c.convert(in.data(), qint64(in.size() * sizeof(float)) + 3, out); // and a stray partial frame
    QCOMPARE(out, in);
}

void AudioConverterTest::blockOf441At44k_data()
{
    QTest::addColumn<SampleFormat>("format");
    QTest::newRow("Int16") << SampleFormat::Int16;
    QTest::newRow("Float") << SampleFormat::Float;
}

void AudioConverterTest::blockOf441At44k()
{
    QFETCH(SampleFormat, format);
    AudioConverter c = converter(format, 2, 44100);
    // 882 values are 441 stereo frames, 10 ms at 44.1 kHz.
    const std::vector<uchar> block = format == SampleFormat::Int16 ? bytesOf(std::vector<qint16>(882, 1000))
                                                                   : bytesOf(std::vector<float>(882, 0.25f));
    std::vector<float> out;
    c.convert(block.data(), qint64(block.size()), out);
    // Each output frame advances 44100 / 48000 = 0.91875 input frames and needs the input frame
    // after its position too. Output 478 lies at 439.1625, between frames 439 and 440; output 479
    // would lie at 440.08125 and has to wait for the next block.
    QCOMPARE(int(out.size() / 2), 479);
    // The position is now relative to the carried last frame: 440.08125 - 440. The step has no
    // exact binary form, hence the tolerance.
    QVERIFY(std::abs(c.position() - 0.08125) < 1e-9);
    out.clear();
    c.convert(block.data(), qint64(block.size()), out);
    // With the carried frame there are 442 frames to work on, enough for 480 outputs. These
    // advance exactly 441 frames, so the position returns to 0.08125 and later blocks of this size
    // give 480 as well.
    QCOMPARE(int(out.size() / 2), 480);
}

void AudioConverterTest::streamStaysContinuous()
{
    // Ten seconds of a 44.1 kHz mono ramp in blocks of random size: the
    // output is the same ramp at 48 kHz, without a seam, and exactly as long.
    AudioConverter c = converter(SampleFormat::Float, 1, 44100);
    // The fixed seed repeats the same block sizes on every run, so a failure can be reproduced.
    QRandomGenerator random(7);
    const int total = 441000;
    std::vector<float> ramp(total);
    for (int i = 0; i < total; ++i)
        ramp[std::size_t(i)] = float(i) / 1e6f;
    std::vector<float> out;
    for (int at = 0; at < total;) {
        // The upper bound is exclusive, so sizes run from 1 to 1999. A block is never empty, which
        // lets the loop end, and a single frame is a valid block.
        const int n = std::min(total - at, int(random.bounded(1, 2000)));
        c.convert(ramp.data() + at, qint64(n) * 4, out);
        at += n;
    }
    const int frames = int(out.size() / 2);
    // 441000 input frames correspond to 480000 output frames, but the last one lies beyond the
    // final input frame and stays pending, so one frame of difference is allowed.
    QVERIFY2(std::abs(frames - 480000) <= 1, qPrintable(QString::number(frames)));
    for (int j = 0; j < frames; ++j) {
        const double expected = j * (44100.0 / 48000.0) / 1e6;
        // The tolerance equals the ramp's rise over one input frame; float rounding near 0.44 is
        // far smaller. Only the left channel is compared.
        if (std::abs(out[std::size_t(2 * j)] - expected) > 1e-6)
            QFAIL(qPrintable(
                QStringLiteral("frame %1: %2, expected %3").arg(j).arg(out[std::size_t(2 * j)]).arg(expected)));
    }
}

void AudioConverterTest::partialFrameChangesNothing()
{
    AudioConverter c = converter(SampleFormat::Int16, 2, 44100);
    const std::vector<uchar> block = bytesOf(std::vector<qint16>(882, 1000));
    std::vector<float> out;
    c.convert(block.data(), 3, out); // less than one Int16 stereo frame
    QVERIFY(out.empty());
    QCOMPARE(c.position(), 0.0);
    c.convert(block.data(), qint64(block.size()), out);
    // Had the three bytes been kept, the samples would be misaligned; had the call counted as a
    // first block, 480 frames would come out.
    QCOMPARE(int(out.size() / 2), 479); // as if it were the first block
}

void AudioConverterTest::newFormatStartsFresh()
{
    AudioConverter c = converter(SampleFormat::Float, 1, 44100);
    const std::vector<float> ones(441, 1.0f);
    std::vector<float> out;
    c.convert(ones.data(), qint64(ones.size()) * 4, out);
    // The format is the same on purpose: setFormat() must reset the stream even when nothing in
    // the format changes.
    c.setFormat(Format{SampleFormat::Float, 1, 44100});
    const std::vector<float> zeros(441, 0.0f);
    out.clear();
    c.convert(zeros.data(), qint64(zeros.size()) * 4, out);
    // No frame of the earlier format is carried: 479 frames, all silent.
    QCOMPARE(int(out.size() / 2), 479);
    // A carried 1.0 would show up here first, blended into the start of the silence, and would
    // also raise the count to 480.
    QCOMPARE(out.front(), 0.0f);
    QCOMPARE(*std::max_element(out.begin(), out.end()), 0.0f);
}

// No application object is created, as none of these tests needs an event loop.
QTEST_APPLESS_MAIN(AudioConverterTest)
#include "tst_audioconverter.moc"
