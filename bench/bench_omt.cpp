// bench_omt: the OMT wire format on one core, each figure the median of 7
// runs. Prints
//   omt frame reader: <MB/s> MB/s
// (1 GB of a sender's stream, 1080p-sized VMX1 video frames with the
// audio and metadata frames between them, fed to the frame reader in
// 64 KiB reads and every frame taken out), and
//   omt fpa1 encode 2ch x 480: <us> us
//   omt fpa1 decode 2ch x 480: <us> us
// (one 10 ms block of stereo sound at 48 kHz each way). Exits with 0 when
// the reader parses at least 1000 MB/s and both FPA1 figures are under 5 us,
// else 1.
#include "bench/benchcore.h"
#include "omt/omtcontrol.h"
#include "omt/omtframe.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using namespace tolv;

constexpr int kRuns = 7;
constexpr qint64 kStreamBytes = 1000LL * 1000 * 1000;
constexpr qsizetype kRead = 64 * 1024;
// A VMX1 frame of a 1920x1080 picture at the codec's standard quality.
constexpr int kVideoPayload = 600000;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// About 64 MiB of whole frames as a sender writes them at 60 frames a
// second: per video frame one audio frame of 800 stereo samples, and a
// tally now and then.
QByteArray senderStream()
{
    const omt::VideoHeader video = omt::videoHeaderFor(1920, 1080, 60, 1, false);
    const QByteArray picture(kVideoPayload, '\x5A');
    std::vector<float> sound(2 * 800);
    for (size_t i = 0; i < sound.size(); ++i)
        sound[i] = float(std::sin(double(i) * 0.01));
    omt::AudioHeader audio;
    audio.samplesPerChannel = 800;
    audio.channels = 2;
    const QByteArray samples = omt::encodeFpa1(sound.data(), 2, 800, &audio.activeChannels);
    QByteArray stream;
    qint64 time = 0;
    for (int i = 0; stream.size() < 64 * 1024 * 1024; ++i, time += 166667) {
        stream += omt::encodeVideoFrame(video, time, picture.constData(), kVideoPayload, QByteArray());
        stream += omt::encodeAudioFrame(audio, time, samples.constData(), int(samples.size()), QByteArray());
        if (i % 30 == 0)
            stream += omt::encodeMetadataFrame(omt::tallyCommand(omt::Tally{false, i % 60 == 0}), time);
    }
    return stream;
}

// MB/s of one run; frames counts what came out.
double readerRun(const QByteArray& stream, qint64* frames)
{
    omt::FrameReader reader;
    omt::FrameReader::Frame frame;
    qint64 fed = 0;
    QElapsedTimer timer;
    timer.start();
    while (fed < kStreamBytes) {
        for (qsizetype at = 0; at < stream.size() && fed < kStreamBytes; at += kRead) {
            const qsizetype length = std::min(kRead, stream.size() - at);
            reader.feed(stream.constData() + at, length);
            fed += length;
            while (reader.next(&frame))
                ++*frames;
        }
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!reader.error.isEmpty())
        std::fprintf(stderr, "reader error: %s\n", qPrintable(reader.error));
    return double(fed) / 1e6 / seconds;
}

// Microseconds a call of body, over enough calls for a steady figure.
template <typename Body> double microseconds(Body body)
{
    constexpr int calls = 200000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i)
        body();
    return double(timer.nsecsElapsed()) / 1e3 / calls;
}

} // namespace

int main()
{
    bench::pinToOneCore();

    const QByteArray stream = senderStream();
    std::vector<double> rates;
    qint64 frames = 0;
    for (int run = 0; run < kRuns; ++run)
        rates.push_back(readerRun(stream, &frames));
    const double rate = median(rates);
    std::printf("omt frame reader: %.0f MB/s\n", rate);

    std::vector<float> block(2 * 480);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = float(std::sin(double(i) * 0.03));
    unsigned mask = 0;
    QByteArray payload = omt::encodeFpa1(block.data(), 2, 480, &mask);
    std::vector<float> out;
    qint64 sink = 0;
    std::vector<double> encodes;
    std::vector<double> decodes;
    for (int run = 0; run < kRuns; ++run) {
        encodes.push_back(microseconds([&] {
            payload = omt::encodeFpa1(block.data(), 2, 480, &mask);
            sink += payload.size();
        }));
        decodes.push_back(microseconds([&] {
            omt::decodeFpa1(payload, 2, 480, mask, &out);
            sink += qint64(out[479]);
        }));
    }
    const double encode = median(encodes);
    const double decode = median(decodes);
    std::printf("omt fpa1 encode 2ch x 480: %.2f us\n", encode);
    std::printf("omt fpa1 decode 2ch x 480: %.2f us\n", decode);
    if (sink == 42)
        std::printf("\n");
    return rate >= 1000 && encode < 5 && decode < 5 ? 0 : 1;
}
