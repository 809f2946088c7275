// bench_omt: an OMT sender and receiver of this process on two cores, then
// the OMT wire format on one core. Prints
//   omt loopback 1920x1080 60/1: <ms> ms added latency, <MB> MB peak with one stalled receiver
// (10 s of 1080p pictures at 60 frames a second with their sound, from the
// sender over a loopback port to a receiver: the median time from handing
// a picture to the sender to the receiver's picture sink, and the process's
// largest resident memory while a second receiver subscribed to video reads
// nothing; through the stand-in codec of omt/tests, which the build puts
// beside this program as libvmx.so), then, each figure the median of 7 runs,
//   omt frame reader: <MB/s> MB/s
// (1 GB of a sender's stream, 1080p-sized VMX1 video frames with the
// audio and metadata frames between them, fed to the frame reader in
// 64 KiB reads and every frame taken out), and
//   omt fpa1 encode 2ch x 480: <us> us
//   omt fpa1 decode 2ch x 480: <us> us
// (one 10 ms block of stereo sound at 48 kHz each way). Exits with 0 when
// the added latency stays under one frame (16.7 ms), the memory of the
// second half of the loopback run stays within 32 MB of the first half's,
// the reader parses at least 1000 MB/s and both FPA1 figures are under
// 5 us, else 1.
#include "bench/benchcore.h"
#include "omt/omtcontrol.h"
#include "omt/omtframe.h"
#include "omt/omtreceiver.h"
#include "omt/omtsender.h"
#include "omt/vmxcodec.h"
#include "platform/sysinfo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

using namespace tolv;

constexpr int kRuns = 7;
constexpr qint64 kStreamBytes = 1000LL * 1000 * 1000;
constexpr qsizetype kRead = 64 * 1024;
// A VMX1 frame of a 1920x1080 picture at the codec's standard quality.
constexpr int kVideoPayload = 600000;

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

struct Loopback {
    double latencyMs = -1;
    double peakMb = -1;
    double firstHalfMb = -1;
    qint64 pictures = 0;
    qint64 skipped = 0;
    double encodeMs = 0; // the stand-in codec's last encode and decode
    double decodeMs = 0;
};

// Ten seconds of a 1080p60 sender with one reading and one stalled receiver.
Loopback loopbackRun()
{
    Loopback result;
    constexpr int kSeconds = 10;
    constexpr int kRate = 60;
    QString reason;
    if (!omt::vmxAvailable(&reason)) {
        std::fprintf(stderr, "no codec for the loopback run: %s\n", qPrintable(reason));
        return result;
    }
    omt::OmtSender sender;
    omt::SenderOptions options;
    options.address = QHostAddress(QHostAddress::LocalHost);
    options.portFirst = 0;
    options.advertise = false;
    QString error;
    if (!sender.start(options, &error)) {
        std::fprintf(stderr, "sender: %s\n", qPrintable(error));
        return result;
    }

    std::mutex mutex;
    std::vector<double> latencies;
    omt::OmtReceiver receiver;
    receiver.setVideoSink([&](const QImage&, const omt::VideoHeader&, qint64 timestamp) {
        const double ms = double(sender.clockTicks() - timestamp) / 10000.0;
        std::lock_guard lock(mutex);
        latencies.push_back(ms);
    });
    receiver.setAudioSink([](const float*, int, int, int, qint64) {});
    omt::ReceiverOptions wanted;
    wanted.source = sender.localUrl();
    receiver.start(wanted);

    // The stalled receiver: subscribed to video, reading nothing.
    QTcpSocket stalled;
    stalled.setReadBufferSize(65536);
    QObject::connect(&stalled, &QTcpSocket::connected, [&] {
        stalled.write(omt::encodeMetadataFrame(QLatin1String(omt::cmd::SubscribeVideo), 0));
    });
    stalled.connectToHost(QHostAddress(QHostAddress::LocalHost), sender.port());

    QElapsedTimer waiting;
    waiting.start();
    while (sender.videoSubscribers() < 2 && waiting.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (sender.videoSubscribers() < 2) {
        std::fprintf(stderr, "the receivers did not subscribe\n");
        return result;
    }

    std::atomic<bool> running{true};
    std::thread producer([&] {
        QImage picture(1920, 1080, QImage::Format_RGB32);
        picture.fill(QColor(40, 80, 160));
        std::vector<float> sound(2 * 800);
        for (size_t i = 0; i < sound.size(); ++i)
            sound[i] = float(std::sin(double(i) * 0.01)) * 0.5f;
        auto next = std::chrono::steady_clock::now();
        for (int frame = 0; running.load(); ++frame) {
            picture.setPixel(frame % 1920, 0, qRgb(frame % 256, 0, 0));
            sender.sendImage(picture, kRate, 1, sender.clockTicks());
            sender.sendAudio(sound.data(), 2, 800, 48000, -1);
            next += std::chrono::microseconds(1000000 / kRate);
            std::this_thread::sleep_until(next);
        }
    });

    double peak = 0;
    double firstHalf = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const double mb = double(platform::sysinfo::residentBytes()) / (1024.0 * 1024.0);
        peak = std::max(peak, mb);
        if (clock.elapsed() < kSeconds * 500)
            firstHalf = std::max(firstHalf, mb);
    });
    sampler.start(50);
    while (clock.elapsed() < kSeconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    running.store(false);
    producer.join();
    receiver.stop();
    result.skipped = sender.stats().skippedSends;
    result.encodeMs = sender.stats().encodeMs;
    result.decodeMs = receiver.stats().decodeMs;
    sender.stop();

    std::lock_guard lock(mutex);
    // The first second warms up the codec's instances and the buffers.
    const size_t warm = std::min(latencies.size(), size_t(kRate));
    std::vector<double> steady(latencies.begin() + qsizetype(warm), latencies.end());
    result.pictures = qint64(latencies.size());
    if (!steady.empty())
        result.latencyMs = bench::median(steady);
    result.peakMb = peak;
    result.firstHalfMb = firstHalf;
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::pinToCores(2);
    const Loopback loopback = loopbackRun();
    std::printf("omt loopback 1920x1080 60/1: %.1f ms added latency, %.0f MB peak with one stalled receiver\n",
                loopback.latencyMs, loopback.peakMb);
    std::fprintf(stderr,
                 "# loopback: %lld pictures received, %lld deliveries skipped, %.0f MB peak in the first half, "
                 "last encode %.1f ms, last decode %.1f ms\n",
                 static_cast<long long>(loopback.pictures), static_cast<long long>(loopback.skipped),
                 loopback.firstHalfMb, loopback.encodeMs, loopback.decodeMs);
    const bool loopbackMet = loopback.latencyMs >= 0 && loopback.latencyMs < 1000.0 / 60.0
        && loopback.peakMb <= loopback.firstHalfMb + 32;

    bench::pinToOneCore();

    const QByteArray stream = senderStream();
    std::vector<double> rates;
    qint64 frames = 0;
    for (int run = 0; run < kRuns; ++run)
        rates.push_back(readerRun(stream, &frames));
    const double rate = bench::median(rates);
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
    const double encode = bench::median(encodes);
    const double decode = bench::median(decodes);
    std::printf("omt fpa1 encode 2ch x 480: %.2f us\n", encode);
    std::printf("omt fpa1 decode 2ch x 480: %.2f us\n", decode);
    if (sink == 42)
        std::printf("\n");
    return loopbackMet && rate >= 1000 && encode < 5 && decode < 5 ? 0 : 1;
}
