// FFmpeg outputs: the muxer and crop rules, encoder choice and options, the
// queues, frame steps, audio gaps and overlaps, split stereo tracks, finish
// and abort, refused and cancelled network destinations, and the masking of
// addresses and secrets in every text an output hands on. Files are written
// to temporary folders and read back with libavformat.
#include "media/addressmask.h"
#include "media/encode/libavoutput.h"
#include "media/encode/libavoutput_p.h"
#include "media/encode/tests/outputfiles.h"
#include "media/files/filedecoder.h"
#include "media/libav.h"
#include "media/yuvtwins.h"
#include "platform/sysinfo.h"
#include "render/opaquepictures.h"

#include <QMutex>
#include <QPainter>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QElapsedTimer>
#include <QTest>
#include <QUdpSocket>
#include <QtEndian>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <malloc.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

using namespace tolv;
using media::EncodeConfig;
using media::LibavOutput;
using media::SoftwareEncoderThreads;
using media::softwareEncoderThreads;
using test::noise;
using test::ReadBack;
using test::readBack;
using test::Track;

namespace {

// Aligned blocks of 200 KB or more taken with operator new by the whole
// program, and how many of them live: the planes an output converts
// pictures into are such blocks, so an output that takes new ones for every
// picture, or keeps them after it ends, is seen here.
constexpr std::size_t kLargeBlock = 200 * 1024;
std::atomic<int> g_largeBlocks{0};
std::atomic<int> g_liveLargeBlocks{0};

// Every message logged while a test runs, from any thread.
QMutex g_messagesMutex;
QStringList g_messages;
QtMessageHandler g_previousHandler = nullptr;

void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        QMutexLocker lock(&g_messagesMutex);
        g_messages << QString::fromLatin1(context.category ? context.category : "") + QLatin1String(": ") + text;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

QStringList takeMessages()
{
    QMutexLocker lock(&g_messagesMutex);
    return std::exchange(g_messages, {});
}

// The result of a callback that runs on an output's worker.
struct Result {
    QSemaphore ready;
    QMutex mutex;
    bool ok = false;
    QString error;
    int calls = 0;

    LibavOutput::ResultHandler handler()
    {
        return [this](bool success, const QString& text) {
            {
                QMutexLocker lock(&mutex);
                ok = success;
                error = text;
                ++calls;
            }
            ready.release();
        };
    }
    bool wait(int ms = 20000) { return ready.tryAcquire(1, ms); }
};

// Opens the output and waits for its answer: empty when it opened, else
// its error.
QString openOutput(LibavOutput& output, const EncodeConfig& config)
{
    Result opened;
    output.openAsync(config, opened.handler());
    if (!opened.wait())
        return QStringLiteral("no answer");
    return opened.ok ? QString() : QStringLiteral("failed: ") + opened.error;
}

// Finishes the output and waits for its answer, read as openOutput's.
QString finishOutput(LibavOutput& output)
{
    Result done;
    output.finish(done.handler());
    if (!done.wait())
        return QStringLiteral("no answer");
    return done.ok ? QString() : QStringLiteral("failed: ") + done.error;
}

// A picture of the pushed format (RGBX 8888) in one colour.
QImage picture(int width, int height, QColor colour = Qt::gray)
{
    QImage image(width, height, QImage::Format_RGBX8888);
    image.fill(colour);
    return image;
}

QByteArray floats(int frames, const QList<float>& frameValues)
{
    QByteArray bytes(int(frames * frameValues.size() * sizeof(float)), Qt::Uninitialized);
    auto* out = reinterpret_cast<float*>(bytes.data());
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < frameValues.size(); ++c)
            *out++ = frameValues[c];
    }
    return bytes;
}

// The pictures of the file's first video track in decoding order, as RGBA,
// at most limit of them.
QList<QImage> pictures(const QString& path, int limit = INT_MAX)
{
    QList<QImage> images;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return images;
    avformat_find_stream_info(format, nullptr);
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = index >= 0 ? avcodec_find_decoder(format->streams[index]->codecpar->codec_id) : nullptr;
    AVCodecContext* decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const auto take = [&] {
        while (images.size() < limit && avcodec_receive_frame(decoder, frame) >= 0) {
            QImage image(frame->width, frame->height, QImage::Format_RGBA8888);
            SwsContext* scaler = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                                frame->height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
            uint8_t* planes[1] = {image.bits()};
            const int strides[1] = {int(image.bytesPerLine())};
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
            sws_freeContext(scaler);
            images.append(image);
        }
    };
    if (decoder && avcodec_parameters_to_context(decoder, format->streams[index]->codecpar) >= 0
        && avcodec_open2(decoder, codec, nullptr) >= 0) {
        while (images.size() < limit && av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == index && avcodec_send_packet(decoder, packet) >= 0)
                take();
            av_packet_unref(packet);
        }
        if (images.size() < limit && avcodec_send_packet(decoder, nullptr) >= 0)
            take();
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return images;
}

QImage firstPicture(const QString& path)
{
    return pictures(path, 1).value(0);
}

// The bytes written into a pipe and not read yet.
int bytesWaiting(int pipe)
{
    int bytes = -1;
    return ::ioctl(pipe, FIONREAD, &bytes) == 0 ? bytes : -1;
}

// A small, fast file configuration: MJPEG pictures and PCM sound.
EncodeConfig smallConfig(const QString& url, int width = 64, int height = 36)
{
    EncodeConfig config;
    config.url = url;
    config.width = config.outWidth = width;
    config.height = config.outHeight = height;
    config.videoCodec = QStringLiteral("MJPEG");
    config.audioCodec = QStringLiteral("pcm_s16le");
    return config;
}

// A port on the loopback address where nothing listens.
quint16 closedTcpPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

quint16 closedUdpPort()
{
    QUdpSocket socket;
    socket.bind(QHostAddress::LocalHost, 0);
    return socket.localPort();
}

bool containsAny(const QStringList& lines, const QStringList& secrets)
{
    for (const QString& line : lines) {
        for (const QString& secret : secrets) {
            if (line.contains(secret))
                return true;
        }
    }
    return false;
}

} // namespace

class LibavOutputTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup() { takeMessages(); }

    void maskedAddress_data();
    void maskedAddress();
    void maskRemovesSecrets_data();
    void maskRemovesSecrets();

    void muxerName_data();
    void muxerName();
    void formatOverridesSuffix();
    void crop_data();
    void crop();
    void cropEncodesTheMiddle();
    void videoCandidates_data();
    void videoCandidates();

    void codecs_data();
    void codecs();
    void h264Options_data();
    void h264Options();
    void fittingH264Level_data();
    void fittingH264Level();
    void h264LevelCarriesTheStream_data();
    void h264LevelCarriesTheStream();
    void av1HasNoEncoder();
    void softwareEncodersTakeAnyShare_data();
    void softwareEncodersTakeAnyShare();
    void audioEncoders_data();
    void audioEncoders();

    void frameStep();
    void picturesKeepTheirOrder();
    void planesReuseTheirMemory();
    void planeBlocksKeepFewAndGiveTheRestBack();
    void wholeInputPicturesSkipTheRoundTrip();
    void argbPicturesReadInTheirByteOrder();
    void planesAndConversionRecordTheSamePictures();
    void audioGapsAndOverlaps();
    void splitStereo_data();
    void splitStereo();
    void finish();
    void closeHoldKeepsTheDestinationOpen();
    void openOnce();
    void workerKeepsTheOpenersPriority();
    void destroyedFromItsCallback();
    void queueLimitAndWriteError();
    void fileQueueHoldsWhatItsBytesAllow();
    void repeatsFillTheSlotsInOrder();

    void refusedRtmpHidesKey();
    void abortCancelsSlowOpen();
    void srtFailureHidesSecrets();

private:
    QTemporaryDir _dir;
};

void LibavOutputTest::initTestCase()
{
    QVERIFY(_dir.isValid());
    // A pipe whose reader went away must fail the write, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    g_previousHandler = qInstallMessageHandler(captureMessage);
    QString reason;
    QVERIFY2(media::libav::available(&reason), qPrintable(reason));
}

void LibavOutputTest::cleanupTestCase()
{
    qInstallMessageHandler(g_previousHandler);
}

void LibavOutputTest::maskedAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("masked");
    QTest::newRow("rtmp key") << "rtmp://a.example:1935/live2/abcd-efgh"
                              << "rtmp://a.example:1935/live2/••••";
    QTest::newRow("rtmps capitals") << "RTMPS://a.example:443/app/KEY"
                                    << "RTMPS://a.example:443/app/••••";
    QTest::newRow("login and query") << "rtmp://user:pw@a.example/app/KEY?token=t"
                                     << "rtmp://a.example/app/••••";
    QTest::newRow("rtmp without key") << "rtmp://a.example/app/"
                                      << "rtmp://a.example/app/";
    QTest::newRow("srt query") << "srt://a.example:9000?passphrase=p&streamid=s"
                               << "srt://a.example:9000";
    QTest::newRow("srt keeps its path") << "srt://a.example:9000/x?mode=caller"
                                        << "srt://a.example:9000/x";
    QTest::newRow("file path") << "/tmp/rec/take 1.mp4"
                               << "/tmp/rec/take 1.mp4";
}

void LibavOutputTest::maskedAddress()
{
    QFETCH(QString, address);
    QTEST(media::maskedAddress(address), "masked");
}

void LibavOutputTest::maskRemovesSecrets_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("optionPairs");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("secrets");
    QTest::newRow("rtmp address, key and password")
        << "rtmp://user:Pa%24s@a.example/app/KEY123" << QStringList()
        << "Cannot connect rtmp://user:Pa%24s@a.example/app/KEY123 (KEY123, Pa$s, Pa%24s)"
        << QStringList{"KEY123", "Pa$s", "Pa%24s"};
    QTest::newRow("srt passphrase and stream id, raw and decoded")
        << "srt://a.example:9000?passphrase=long%20secret1&streamid=%23!::r=ab,m=publish" << QStringList()
        << "srt://a.example:9000?passphrase=long%20secret1&streamid=%23!::r=ab,m=publish: failed; "
           "passphrase long secret1; stream #!::r=ab,m=publish"
        << QStringList{"long secret1", "long%20secret1", "#!::r=ab,m=publish", "%23!::r=ab,m=publish"};
    QTest::newRow("srt secrets given as options")
        << "srt://a.example:9000" << QStringList{"passphrase", "optionsecret99", "streamid", "studio-7"}
        << "key optionsecret99 stream studio-7" << QStringList{"optionsecret99", "studio-7"};
}

void LibavOutputTest::maskRemovesSecrets()
{
    QFETCH(QString, address);
    QFETCH(QStringList, optionPairs);
    QFETCH(QString, line);
    QFETCH(QStringList, secrets);
    QHash<QString, QString> options;
    for (int i = 0; i + 1 < optionPairs.size(); i += 2)
        options.insert(optionPairs[i], optionPairs[i + 1]);
    const QString cleaned = media::AddressMask(address, options).apply(line);
    QVERIFY2(!containsAny({cleaned}, secrets), qPrintable(cleaned));
    QVERIFY(cleaned.contains(QStringLiteral("••••")));
}

void LibavOutputTest::muxerName_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("muxer");
    QTest::newRow("format wins") << "/r/a.mkv"
                                 << "mp4"
                                 << "mp4";
    QTest::newRow("RTMPS capitals") << "RTMPS://h/app/k"
                                    << ""
                                    << "flv";
    QTest::newRow("srt") << "srt://h:9000"
                         << ""
                         << "mpegts";
    QTest::newRow("udp") << "udp://239.0.0.1:5000"
                         << ""
                         << "mpegts";
    QTest::newRow("TS capitals") << "/r/A.TS"
                                 << ""
                                 << "mpegts";
    QTest::newRow("mpg") << "/r/a.mpg"
                         << ""
                         << "vob";
    QTest::newRow("mkv") << "/r/a.mkv"
                         << ""
                         << "matroska";
    QTest::newRow("mov") << "/r/a.mov"
                         << ""
                         << "mov";
    QTest::newRow("avi") << "/r/a.avi"
                         << ""
                         << "avi";
    QTest::newRow("no dot") << "/r.d/take"
                            << ""
                            << "mp4";
    QTest::newRow("other suffix") << "/r/a.webm"
                                  << ""
                                  << "mp4";
}

void LibavOutputTest::muxerName()
{
    QFETCH(QString, url);
    QFETCH(QString, format);
    EncodeConfig config;
    config.url = url;
    config.format = format;
    QTEST(LibavOutput::muxerName(config), "muxer");
}

void LibavOutputTest::formatOverridesSuffix()
{
    EncodeConfig config = smallConfig(_dir.filePath(QStringLiteral("override.mkv")));
    config.format = QStringLiteral("mp4");
    config.videoCodec = QStringLiteral("H264");
    config.audioCodec = QStringLiteral("aac");
    LibavOutput output;
    QCOMPARE(openOutput(output, config), QString());
    QVERIFY(output.pushVideo(picture(64, 36), 0));
    QCOMPARE(finishOutput(output), QString());
    const ReadBack file = readBack(config.url);
    QVERIFY(file.ok);
    QVERIFY2(file.format.contains(QLatin1String("mp4")), qPrintable(file.format));
}

void LibavOutputTest::crop_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("crop");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("cropWidth");
    QTest::newRow("vertical 607.5 rounds to 608") << 1920 << 1080 << "Vertical" << 656 << 608;
    QTest::newRow("vertical of a quality") << 1920 << 1080 << "Vertical (9:16)" << 656 << 608;
    QTest::newRow("square") << 1920 << 1080 << "Square" << 420 << 1080;
    QTest::newRow("original made even") << 1921 << 1080 << "Original" << 0 << 1920;
    QTest::newRow("square of a tall picture") << 720 << 1280 << "Square" << 0 << 720;
    QTest::newRow("compared with case") << 1920 << 1080 << "vertical" << 0 << 1920;
}

void LibavOutputTest::crop()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, crop);
    const LibavOutput::Crop region = LibavOutput::cropOf(width, height, crop);
    QTEST(region.x, "x");
    QTEST(region.width, "cropWidth");
}

void LibavOutputTest::cropEncodesTheMiddle()
{
    // Red left of the vertical crop, white inside it, blue right of it.
    QImage source = picture(1920, 1080, Qt::red);
    for (int y = 0; y < 1080; ++y) {
        auto* line = reinterpret_cast<quint32*>(source.scanLine(y));
        std::fill(line + 656, line + 656 + 608, 0xffffffffu);
        std::fill(line + 656 + 608, line + 1920, qToLittleEndian(0xffff0000u));
    }
    EncodeConfig config = smallConfig(_dir.filePath(QStringLiteral("vertical.avi")), 1920, 1080);
    config.crop = QStringLiteral("Vertical");
    config.outWidth = 608;
    config.outHeight = 1080;
    LibavOutput output;
    QCOMPARE(openOutput(output, config), QString());
    QVERIFY(output.pushVideo(source, 0));
    QCOMPARE(finishOutput(output), QString());

    const QImage encoded = firstPicture(config.url);
    QCOMPARE(encoded.size(), QSize(608, 1080));
    // Full-range pictures keep their white (a range mix-up gives 235); the
    // edge columns carry a little of their neighbours' colour through the
    // halved chroma, never most of it.
    for (const int x : {0, 6, 304, 601, 607}) {
        const QColor colour = encoded.pixelColor(x, 540);
        const int least = x == 0 || x == 607 ? 160 : 248;
        QVERIFY2(colour.red() >= least && colour.green() >= least && colour.blue() >= least,
                 qPrintable(QStringLiteral("x %1: %2").arg(x).arg(colour.name())));
    }
}

void LibavOutputTest::videoCandidates_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<bool>("hardware");
    QTest::addColumn<int>("devices");
    QTest::addColumn<QStringList>("candidates");
    const int none = LibavOutput::NoDevice;
    const int all = LibavOutput::Nvidia | LibavOutput::IntelQsv | LibavOutput::Vaapi;
    QTest::newRow("h264 lower case, no device") << "h264" << true << none << QStringList{"libx264:sw"};
    QTest::newRow("unknown text is H.264") << "VP9" << false << none << QStringList{"libx264:sw"};
    QTest::newRow("hevc, hardware off") << "HEVC" << false << all << QStringList{"libx265:sw"};
    QTest::newRow("hevc, every device") << "HEVC" << true << all
                                        << QStringList{"hevc_nvenc:hw", "hevc_qsv:hw", "hevc_vaapi:hw", "libx265:sw"};
    QTest::newRow("h264, vaapi only") << "H264" << true << int(LibavOutput::Vaapi)
                                      << QStringList{"h264_vaapi:hw", "libx264:sw"};
    QTest::newRow("prores any case") << "prores" << true << all << QStringList{"prores_ks"};
    QTest::newRow("mpeg-2") << "MPEG-2" << true << all << QStringList{"mpeg2video"};
    QTest::newRow("mjpeg") << "MJPEG" << false << none << QStringList{"mjpeg"};
    QTest::newRow("av1") << "av1" << true << all << QStringList();
}

void LibavOutputTest::videoCandidates()
{
    QFETCH(QString, codec);
    QFETCH(bool, hardware);
    QFETCH(int, devices);
    QTEST(LibavOutput::videoCandidates(codec, hardware, devices), "candidates");
}

void LibavOutputTest::codecs_data()
{
    QTest::addColumn<QString>("videoCodec");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("readCodec");
    QTest::addColumn<int>("profile");
    QTest::newRow("h264") << "H264"
                          << "h264.mp4"
                          << "libx264 (software)"
                          << "h264" << int(FF_PROFILE_H264_CONSTRAINED_BASELINE);
    QTest::newRow("hevc") << "HEVC"
                          << "hevc.mkv"
                          << "libx265 (software)"
                          << "hevc" << int(FF_PROFILE_HEVC_MAIN);
    QTest::newRow("prores, baseline gives proxy") << "ProRes"
                                                  << "prores.mov"
                                                  << "prores_ks"
                                                  << "prores" << int(FF_PROFILE_PRORES_PROXY);
    QTest::newRow("mpeg-2") << "MPEG-2"
                            << "mpeg2.ts"
                            << "mpeg2video"
                            << "mpeg2video" << int(FF_PROFILE_UNKNOWN);
    QTest::newRow("mjpeg") << "MJPEG"
                           << "mjpeg.avi"
                           << "mjpeg"
                           << "mjpeg" << int(FF_PROFILE_UNKNOWN);
}

void LibavOutputTest::codecs()
{
    QFETCH(QString, videoCodec);
    QFETCH(QString, file);
    QFETCH(int, profile);
    EncodeConfig config = smallConfig(_dir.filePath(file), 128, 72);
    config.videoCodec = videoCodec;
    config.hardwareEncoder = false;
    config.audioCodec = QStringLiteral("aac");
    LibavOutput output;
    QCOMPARE(openOutput(output, config), QString());
    QTEST(output.stats().encoder, "label");
    for (int i = 0; i < 5; ++i)
        QVERIFY(output.pushVideo(picture(128, 72, QColor(i * 40, 80, 120)), i));
    output.pushAudio(floats(4800, {0.1f, -0.1f}), 0);
    QCOMPARE(finishOutput(output), QString());
    const LibavOutput::Stats stats = output.stats();
    QCOMPARE(stats.framesWritten, 5);
    QVERIFY(stats.bytes > 0);

    const ReadBack read = readBack(config.url);
    QVERIFY(read.ok);
    QCOMPARE(read.tracks.size(), 2);
    QCOMPARE(read.tracks[0].type, AVMEDIA_TYPE_VIDEO);
    QTEST(read.tracks[0].codec, "readCodec");
    QCOMPARE(read.tracks[0].width, 128);
    QCOMPARE(read.tracks[0].pts.size(), 5);
    if (profile != FF_PROFILE_UNKNOWN)
        QCOMPARE(read.tracks[0].profile, profile);
    QCOMPARE(read.tracks[1].codec, QStringLiteral("aac"));
}

void LibavOutputTest::h264Options_data()
{
    QTest::addColumn<QString>("profileText");
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("realtime");
    QTest::addColumn<int>("profile");
    QTest::addColumn<int>("readLevel");
    QTest::newRow("baseline is constrained") << "Baseline"
                                             << "" << false << int(FF_PROFILE_H264_CONSTRAINED_BASELINE) << -1;
    QTest::newRow("main, level 4.1") << "Main"
                                     << "4.1" << true << int(FF_PROFILE_H264_MAIN) << 41;
    QTest::newRow("high, level not a number") << "HIGH"
                                              << "1b" << false << int(FF_PROFILE_H264_HIGH) << -1;
}

void LibavOutputTest::h264Options()
{
    QFETCH(QString, profileText);
    QFETCH(QString, level);
    QFETCH(bool, realtime);
    QFETCH(int, readLevel);
    EncodeConfig config = smallConfig(
        _dir.filePath(QStringLiteral("h264 %1.mp4").arg(QLatin1String(QTest::currentDataTag()))), 320, 180);
    config.videoCodec = QStringLiteral("H264");
    config.profile = profileText;
    config.level = level;
    config.realtime = realtime;
    config.audioOn = false;
    LibavOutput output;
    QCOMPARE(openOutput(output, config), QString());
    for (int i = 0; i < 10; ++i)
        QVERIFY(output.pushVideo(noise(320, 180), i));
    QCOMPARE(finishOutput(output), QString());

    const ReadBack read = readBack(config.url);
    QVERIFY(read.ok);
    QCOMPARE(read.tracks.size(), 1);
    const Track& video = read.tracks[0];
    QTEST(video.profile, "profile");
    if (readLevel > 0)
        QCOMPARE(video.level, readLevel);
    QCOMPARE(video.videoDelay, 0); // no B-frames
    // Live encoding keeps frame threads (x264 writes its options into the stream).
    QFile file(config.url);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY2(bytes.contains(" sliced_threads=0 "), bytes.mid(bytes.indexOf("options:"), 200).constData());
    QCOMPARE(bytes.contains(" rc_lookahead=0 "), realtime);
    // ... and as many as a tenth of a second holds at most (each holds a picture back).
    const QRegularExpressionMatch threads = QRegularExpression(QStringLiteral(" threads=(\\d+) "))
                                                .match(QString::fromLatin1(bytes.mid(bytes.indexOf("options:"), 400)));
    QVERIFY(threads.hasMatch());
    if (realtime)
        QVERIFY2(threads.captured(1).toInt() <= 6, qPrintable(threads.captured(0)));
    QCOMPARE(video.primaries, AVCOL_PRI_BT709);
    QCOMPARE(video.colorSpace, AVCOL_SPC_BT709);
    QCOMPARE(video.pts.size(), 10);
}

void LibavOutputTest::fittingH264Level_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("fps");
    QTest::addColumn<int>("kbps");
    QTest::addColumn<int>("bufferKbits");
    QTest::addColumn<bool>("high");
    QTest::addColumn<int>("used");
    const double ntsc60 = 60000.0 / 1001;
    // A stream's rate buffer holds twice its bit rate, a strict constant bit
    // rate's once.
    QTest::newRow("720p59.94 at 3.1") << 31 << 1280 << 720 << ntsc60 << 2500 << 5000 << false << 32;
    QTest::newRow("1080p59.94 at 4.1") << 41 << 1920 << 1080 << ntsc60 << 6000 << 12000 << true << 42;
    QTest::newRow("720p30 at 3.1 stays") << 31 << 1280 << 720 << 30.0 << 2500 << 5000 << false << 31;
    QTest::newRow("a higher level than needed stays") << 51 << 1280 << 720 << 30.0 << 2500 << 5000 << false << 51;
    QTest::newRow("1080p30 at 3.1: the picture size") << 31 << 1920 << 1080 << 30.0 << 4000 << 8000 << false
                                                      << 40;
    QTest::newRow("720p30 at 3.1, 16 Mb/s Main: the bit rate") << 31 << 1280 << 720 << 30.0 << 16000 << 16000
                                                               << false << 32;
    QTest::newRow("720p30 at 3.1, 16 Mb/s High: High's larger limit")
        << 31 << 1280 << 720 << 30.0 << 16000 << 16000 << true << 31;
    QTest::newRow("720p30 at 3.1, 8 Mb/s: the rate buffer") << 31 << 1280 << 720 << 30.0 << 8000 << 16000 << false
                                                            << 32;
    QTest::newRow("1080p59.94 at 4.0, 30 Mb/s") << 40 << 1920 << 1080 << ntsc60 << 30000 << 30000 << false << 42;
    QTest::newRow("a level between levels: the next") << 33 << 1280 << 720 << 30.0 << 2500 << 5000 << false << 40;
    QTest::newRow("a sliver picture 8192x64: its width") << 40 << 8192 << 64 << 30.0 << 2500 << 5000 << false
                                                         << 51;
    QTest::newRow("4K 1000 fps fits nothing: the highest") << 51 << 3840 << 2160 << 1000.0 << 2500 << 5000 << false
                                                           << 62;
    QTest::newRow("no level: the encoder's own") << 0 << 1920 << 1080 << ntsc60 << 6000 << 12000 << false << 0;
}

void LibavOutputTest::fittingH264Level()
{
    QFETCH(int, asked);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, fps);
    QFETCH(int, kbps);
    QFETCH(int, bufferKbits);
    QFETCH(bool, high);
    QTEST(LibavOutput::fittingH264Level(asked, width, height, fps, qint64(kbps) * 1000, qint64(bufferKbits) * 1000,
                                        high),
          "used");
}

void LibavOutputTest::h264LevelCarriesTheStream_data()
{
    QTest::addColumn<int>("fpsNum");
    QTest::addColumn<int>("fpsDen");
    QTest::addColumn<int>("level");
    QTest::newRow("720p59.94 raised to 3.2") << 60000 << 1001 << 32;
    QTest::newRow("720p30 keeps 3.1") << 30 << 1 << 31;
}

// The level the encoder opens with is the one in the stream's sequence
// parameters, and the output names it.
void LibavOutputTest::h264LevelCarriesTheStream()
{
    QFETCH(int, fpsNum);
    QFETCH(int, fpsDen);
    QFETCH(int, level);
    EncodeConfig config = smallConfig(
        _dir.filePath(QStringLiteral("level %1.ts").arg(QLatin1String(QTest::currentDataTag()))), 1280, 720);
    config.videoCodec = QStringLiteral("H264");
    config.hardwareEncoder = false;
    config.profile = QStringLiteral("Baseline");
    config.level = QStringLiteral("3.1");
    config.fpsNum = fpsNum;
    config.fpsDen = fpsDen;
    config.audioOn = false;
    LibavOutput output;
    QCOMPARE(openOutput(output, config), QString());
    QCOMPARE(output.stats().level, QStringLiteral("%1.%2").arg(level / 10).arg(level % 10));
    for (int i = 0; i < 3; ++i)
        QVERIFY(output.pushVideo(picture(1280, 720, QColor(i * 60, 90, 140)), i));
    QCOMPARE(finishOutput(output), QString());
    QCOMPARE(config.level, QStringLiteral("3.1")); // the caller's level is not touched

    const ReadBack read = readBack(config.url);
    QVERIFY(read.ok);
    QCOMPARE(read.tracks.size(), 1);
    QCOMPARE(read.tracks[0].level, level);
    QCOMPARE(read.tracks[0].pts.size(), 3);
}

void LibavOutputTest::av1HasNoEncoder()
{
    QVERIFY(!LibavOutput::hasEncoderFor(QStringLiteral("av1")));
    QVERIFY(LibavOutput::hasEncoderFor(QStringLiteral("HEVC")));
    EncodeConfig config = smallConfig(_dir.filePath(QStringLiteral("av1.mp4")));
    config.videoCodec = QStringLiteral("AV1");
    LibavOutput output;
    Result opened;
    output.openAsync(config, opened.handler());
    QVERIFY(opened.wait());
    QVERIFY(!opened.ok);
    QCOMPARE(opened.error,
             QStringLiteral("No video encoder could be opened: AV1: no hardware encoder on this computer"));
    QCOMPARE(output.takeLog().last(), QStringLiteral("Error: ") + opened.error);
}

void LibavOutputTest::softwareEncodersTakeAnyShare_data()
{
    QTest::addColumn<bool>("hevc");
    QTest::addColumn<int>("share");
    // Shares of one encoder on 1, 8, 15 and 32 processor threads.
    for (const int share : {1, 12, 22, 48}) {
        QTest::addRow("x264, share %d", share) << false << share;
        QTest::addRow("x265, share %d", share) << true << share;
    }
}

void LibavOutputTest::softwareEncodersTakeAnyShare()
{
    QFETCH(bool, hevc);
    QFETCH(int, share);
    const SoftwareEncoderThreads threads = softwareEncoderThreads(hevc, share);
    QVERIFY(threads.threads >= 1 && threads.threads <= 16);
    QCOMPARE(threads.pool, hevc ? share : 0);

    const AVCodec* codec = avcodec_find_encoder_by_name(hevc ? "libx265" : "libx264");
    QVERIFY(codec);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    QVERIFY(context);
    context->width = 320;
    context->height = 180;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = AVRational{1001, 60000};
    context->framerate = AVRational{60000, 1001};
    context->thread_count = threads.threads;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", "veryfast", 0);
    if (hevc)
        av_dict_set(&options, "x265-params",
                    QStringLiteral("pools=%1:log-level=none").arg(threads.pool).toLatin1().constData(), 0);
    const int ret = avcodec_open2(context, codec, &options);
    av_dict_free(&options);
    avcodec_free_context(&context);
    QVERIFY2(ret >= 0, "the encoder refused its thread count");
}

void LibavOutputTest::audioEncoders_data()
{
    QTest::addColumn<QString>("audioCodec");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QString>("readCodec");
    QTest::addColumn<int>("readChannels");
    QTest::newRow("mp3 means aac") << "mp3" << 2 << "aac" << 2;
    QTest::newRow("PCM in capitals means aac") << "PCM_S16LE" << 2 << "aac" << 2;
    QTest::newRow("aac mono") << "aac" << 1 << "aac" << 1;
    QTest::newRow("aac four") << "aac" << 4 << "aac" << 4;
    QTest::newRow("aac six") << "aac" << 6 << "aac" << 6;
    QTest::newRow("aac carries the first eight of twelve") << "aac" << 12 << "aac" << 8;
    QTest::newRow("pcm twelve") << "pcm_s16le" << 12 << "pcm_s16le" << 12;
}

void LibavOutputTest::audioEncoders()
{
    QFETCH(QString, audioCodec);
    QFETCH(int, channels);
    EncodeConfig config
        = smallConfig(_dir.filePath(QStringLiteral("audio %1.mkv").arg(QLatin1String(QTest::currentDataTag()))));
    config.audioCodec = audioCodec;
    config.audioChannels = channels;
    LibavOutput output;
    QCOMPARE(openOutput(output, config), QString());
    QVERIFY(output.pushVideo(picture(64, 36), 0));
    output.pushAudio(floats(4800, QList<float>(channels, 0.1f)), 0);
    QCOMPARE(finishOutput(output), QString());
    QCOMPARE(output.stats().audioFrames, 4800);
    const ReadBack read = readBack(config.url);
    QVERIFY(read.ok);
    QCOMPARE(read.tracks.size(), 2);
    QTEST(read.tracks[1].codec, "readCodec");
    QTEST(read.tracks[1].channels, "readChannels");
    QCOMPARE(read.tracks[1].sampleRate, 48000);
}

void LibavOutputTest::frameStep()
{
    EncodeConfig config = smallConfig(_dir.filePath(QStringLiteral("step.avi")));
    config.frameStep = 2;
    config.audioOn = false;
    LibavOutput output;
    QCOMPARE(openOutput(output, config), QString());
    // Odd indices are skipped, index 4 is encoded once, a picture of the
    // wrong size is passed over.
    for (const qint64 index : {0, 1, 2, 3, 4, 4, 5})
        QVERIFY(output.pushVideo(picture(64, 36), index));
    QVERIFY(output.pushVideo(picture(32, 36), 6));
    QCOMPARE(finishOutput(output), QString());
    QCOMPARE(output.stats().framesIn, 8);
    QCOMPARE(output.stats().framesWritten, 3);

    const ReadBack read = readBack(config.url);
    QVERIFY(read.ok);
    const Track& video = read.tracks[0];
    QCOMPARE(video.frameRate.num * 1001, video.frameRate.den * 30000);
    QCOMPARE(video.pts.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(av_rescale_q(video.pts[i], video.timeBase, AVRational{1001, 30000}), qint64(i));
}

// A test card of the one-input case: the top-left quarter a grey that
// counts the frame, the right half one flat colour, the bottom-left a darker
// grey for an overlay to fade in over.
QImage countedCard(int k)
{
    QImage card = picture(128, 72, QColor(200, 120, 60));
    QPainter painter(&card);
    painter.fillRect(0, 0, 64, 36, QColor(20 + 7 * k, 20 + 7 * k, 20 + 7 * k));
    painter.fillRect(0, 36, 64, 36, QColor(60, 60, 60));
    return card;
}

// The mean of a colour channel over a rectangle of a picture.
double meanOf(const QImage& image, const QRect& rect, int channel)
{
    double sum = 0.0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            sum += channel == 0 ? c.red() : channel == 1 ? c.green() : c.blue();
        }
    }
    return sum / double(rect.width() * rect.height());
}

void LibavOutputTest::wholeInputPicturesSkipTheRoundTrip()
{
    // A clip decoded as a file input is; its pictures carry their decoded
    // planes.
    EncodeConfig clip = smallConfig(_dir.filePath(QStringLiteral("clip.mp4")), 128, 72);
    clip.videoCodec = QStringLiteral("H264");
    clip.videoKbps = 8000;
    clip.hardwareEncoder = false;
    clip.audioOn = false;
    constexpr int kFrames = 30;
    {
        LibavOutput output;
        QCOMPARE(openOutput(output, clip), QString());
        for (int k = 0; k < kFrames; ++k) {
            QTRY_VERIFY(output.stats().queued < 8); // the queue holds 10
            QVERIFY(output.pushVideo(countedCard(k), k));
        }
        QCOMPARE(finishOutput(output), QString());
        // Pictures without decoded planes are converted.
        QCOMPARE(output.stats().framesFromPlanes, 0);
    }
    media::FileDecoder decoder;
    QString error;
    QVERIFY2(decoder.open(clip.url, &error), qPrintable(error));
    // The programme: the input alone for 10 frames, then an overlay fading
    // in over the bottom-left for 10 (composed: converted whole, or every
    // other frame only the rows drawn over with the rest from the planes),
    // then alone again.
    EncodeConfig config = clip;
    config.url = _dir.filePath(QStringLiteral("programme.mp4"));
    LibavOutput output;
    QCOMPARE(openOutput(output, config), QString());
    QList<media::FileDecoder::Picture> decoded;
    QList<QImage> composedFrames;
    media::FileDecoder::Picture picture;
    media::FileDecoder::Sound sound;
    for (int k = 0; k < kFrames; ++k) {
        QCOMPARE(decoder.next(&picture, &sound), media::FileDecoder::Result::Picture);
        decoded.append(picture);
        const auto twin = media::yuvTwin(picture.image.cacheKey());
        QVERIFY(twin && twin->frame);
        QVERIFY(twin->bt709);
        QVERIFY(!twin->fullRange);
        QImage frame = decoded[k].image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        const bool composed = k >= 10 && k < 20;
        if (composed) {
            QPainter painter(&frame);
            painter.fillRect(0, 36, 64, 36, QColor(255, 255, 255, 25 * (k - 9)));
        }
        composedFrames.append(frame);
        media::PictureBase base{decoded[k].image};
        if (composed)
            base = k % 2 == 0 ? media::PictureBase{decoded[k].image, 36, 72} : media::PictureBase{};
        QTRY_VERIFY(output.stats().queued < 8);
        QVERIFY(output.pushVideo(frame, k, base));
    }
    QCOMPARE(finishOutput(output), QString());
    QCOMPARE(output.stats().framesFromPlanes, 25);
    QCOMPARE(output.stats().framesPartlyFromPlanes, 5);
    // A picture still held keeps its planes however many were decoded after
    // it (a programme picture handed on late is still encoded from them).
    for (int k = 0; k < kFrames; ++k) {
        const auto twin = media::yuvTwin(decoded[k].image.cacheKey());
        QVERIFY2(twin && twin->frame, qPrintable(QStringLiteral("frame %1").arg(k)));
    }

    // Every frame, in order (the counting grey), and no step in the colour
    // where the pictures switch between the two ways beyond rounding; read
    // back as the clip was.
    media::FileDecoder reader;
    QVERIFY2(reader.open(config.url, &error), qPrintable(error));
    QList<QImage> written;
    while (reader.next(&picture, &sound) == media::FileDecoder::Result::Picture)
        written.append(picture.image.copy());
    QCOMPARE(written.size(), kFrames);
    const QRect counter(8, 8, 48, 20);
    const QRect flat(72, 8, 48, 56);
    const QRect overlay(8, 44, 48, 20);
    for (int k = 0; k < kFrames; ++k) {
        const double grey = meanOf(written[k], counter, 1);
        QVERIFY2(std::abs(grey - (20 + 7 * k)) < 4, qPrintable(QStringLiteral("frame %1: grey %2").arg(k).arg(grey)));
        // The overlay as it was drawn, whichever way the frame went.
        const double shown = meanOf(written[k], overlay, 1);
        const double drawn = meanOf(composedFrames[k], overlay, 1);
        QVERIFY2(std::abs(shown - drawn) < 3,
                 qPrintable(QStringLiteral("frame %1: overlay %2 for %3").arg(k).arg(shown).arg(drawn)));
        for (int channel = 0; channel < 3; ++channel) {
            const double here = meanOf(written[k], flat, channel);
            const double source = meanOf(decoded[k].image, flat, channel);
            QVERIFY2(std::abs(here - source) < 2.0,
                     qPrintable(QStringLiteral("frame %1 channel %2: %3 for %4").arg(k).arg(channel).arg(here).arg(source)));
            if (k > 0) {
                const double before = meanOf(written[k - 1], flat, channel);
                QVERIFY2(std::abs(here - before) < 1.5,
                         qPrintable(QStringLiteral("frame %1 channel %2: %3 after %4").arg(k).arg(channel).arg(here).arg(before)));
            }
        }
    }
}

// The peak signal-to-noise ratio of b against a over the colour channels,
// in dB (1000 for equal pictures).
double psnrOf(const QImage& a, const QImage& b)
{
    double sum = 0.0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int dr = qRed(p) - qRed(q), dg = qGreen(p) - qGreen(q), db = qBlue(p) - qBlue(q);
            sum += dr * dr + dg * dg + db * db;
        }
    }
    const double mse = sum / (3.0 * a.width() * a.height());
    return mse == 0.0 ? 1000.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

void LibavOutputTest::planesAndConversionRecordTheSamePictures()
{
    // A camera-like clip (gradients, soft-edged shapes, grain in the
    // brightness) under a lower third, recorded twice: the rows outside the
    // third from the decoded planes, and every row converted. The two
    // recordings' brightness agrees within the conversions' rounding; the
    // converted way softens the colour a little more (the decoder's chroma,
    // taken per 2 x 2 pixels, is filtered again on the way back), which the
    // planes keep as decoded.
    constexpr int kW = 192, kH = 108, kFrames = 12;
    EncodeConfig clip = smallConfig(_dir.filePath(QStringLiteral("camera.mp4")), kW, kH);
    clip.videoCodec = QStringLiteral("H264");
    clip.videoKbps = 60000; // next to lossless at this size
    clip.hardwareEncoder = false;
    clip.audioOn = false;
    {
        LibavOutput output;
        QCOMPARE(openOutput(output, clip), QString());
        quint32 grain = 99;
        for (int k = 0; k < kFrames; ++k) {
            QImage card(kW, kH, QImage::Format_RGBX8888);
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    grain = grain * 1664525u + 1013904223u;
                    const int g = int(grain >> 28) - 8;
                    card.setPixel(x, y, qRgb(50 + x / 2 + 3 * k + g, 50 + y + g, 190 - x / 4 - y / 2 + g));
                }
            }
            // Shapes with the soft edges a lens gives.
            QPainter painter(&card);
            QRadialGradient ball(QPointF(40 + 4 * k, 30), 20);
            ball.setColorAt(0.0, QColor(230, 40, 40));
            ball.setColorAt(0.7, QColor(230, 40, 40, 200));
            ball.setColorAt(1.0, QColor(230, 40, 40, 0));
            painter.fillRect(card.rect(), ball);
            QRadialGradient blob(QPointF(140, 30), 30);
            blob.setColorAt(0.0, QColor(20, 160, 60));
            blob.setColorAt(0.5, QColor(20, 160, 60, 220));
            blob.setColorAt(1.0, QColor(20, 160, 60, 0));
            painter.fillRect(card.rect(), blob);
            painter.end();
            QTRY_VERIFY(output.stats().queued < 8);
            QVERIFY(output.pushVideo(card, k));
        }
        QCOMPARE(finishOutput(output), QString());
    }
    media::FileDecoder decoder;
    QString error;
    QVERIFY2(decoder.open(clip.url, &error), qPrintable(error));
    QList<media::FileDecoder::Picture> decoded;
    QList<QImage> composed;
    media::FileDecoder::Picture picture;
    media::FileDecoder::Sound sound;
    while (decoder.next(&picture, &sound) == media::FileDecoder::Result::Picture) {
        decoded.append(picture);
        QImage frame = picture.image.copy();
        QPainter painter(&frame);
        painter.fillRect(10, 72, 150, 24, QColor(0, 40, 160, 200));
        for (int x = 14; x < 150; x += 5) // letter-like strokes
            painter.fillRect(x, 76, 2, 14, Qt::white);
        composed.append(frame);
    }
    QCOMPARE(decoded.size(), kFrames);
    struct Recorded {
        QList<QImage> pictures;
        QList<std::shared_ptr<const media::YuvTwin>> planes; // as decoded
    };
    const auto record = [&](const QString& name, bool planes) {
        Recorded recorded;
        EncodeConfig config = clip;
        config.url = _dir.filePath(name);
        LibavOutput output;
        if (!openOutput(output, config).isEmpty())
            return recorded;
        for (int k = 0; k < kFrames; ++k) {
            if (!QTest::qWaitFor([&] { return output.stats().queued < 8; }))
                return recorded;
            output.pushVideo(composed[k], k, planes ? media::PictureBase{decoded[k].image, 72, 96} : media::PictureBase{});
        }
        finishOutput(output);
        if (output.stats().framesPartlyFromPlanes != (planes ? kFrames : 0))
            return recorded;
        media::FileDecoder reader;
        QString readError;
        if (!reader.open(config.url, &readError))
            return recorded;
        media::FileDecoder::Picture shown;
        while (reader.next(&shown, &sound) == media::FileDecoder::Result::Picture) {
            recorded.pictures.append(shown.image);
            recorded.planes.append(media::yuvTwin(shown.image.cacheKey()));
        }
        return recorded;
    };
    // The PSNR of one plane of two decoded frames, in dB.
    const auto planePsnr = [](const AVFrame* a, const AVFrame* b, int plane) {
        const int w = plane == 0 ? a->width : a->width / 2, h = plane == 0 ? a->height : a->height / 2;
        double sum = 0.0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const double d = double(a->data[plane][y * a->linesize[plane] + x]) - b->data[plane][y * b->linesize[plane] + x];
                sum += d * d;
            }
        }
        return sum == 0.0 ? 1000.0 : 10.0 * std::log10(255.0 * 255.0 * w * h / sum);
    };
    const Recorded fromPlanes = record(QStringLiteral("planes.mp4"), true);
    const Recorded converted = record(QStringLiteral("converted.mp4"), false);
    QCOMPARE(fromPlanes.pictures.size(), kFrames);
    QCOMPARE(converted.pictures.size(), kFrames);
    // The brightness agrees within the conversions' rounding (the file
    // decoder's swscale path to BGRA, whose pictures the converted rows come
    // from, is up to two steps darker than exact: 42 dB is two steps on
    // every sample); the rows taken from the planes are never further from
    // the programme than the converted rows.
    const QRect outside(0, 0, kW, 64);
    for (int k = 0; k < kFrames; ++k) {
        QVERIFY(fromPlanes.planes[k] && converted.planes[k]);
        const double luma = planePsnr(converted.planes[k]->frame, fromPlanes.planes[k]->frame, 0);
        QVERIFY2(luma > 42.0, qPrintable(QStringLiteral("frame %1: %2 dB").arg(k).arg(luma)));
        const double planesError = psnrOf(composed[k].copy(outside), fromPlanes.pictures[k].copy(outside));
        const double convertedError = psnrOf(composed[k].copy(outside), converted.pictures[k].copy(outside));
        QVERIFY2(planesError >= convertedError,
                 qPrintable(QStringLiteral("frame %1: %2 against %3 dB").arg(k).arg(planesError).arg(convertedError)));
        // The third itself went the same way both times.
        const QRect third(10, 72, 150, 24);
        QVERIFY2(psnrOf(converted.pictures[k].copy(third), fromPlanes.pictures[k].copy(third)) > 45.0,
                 qPrintable(QString::number(k)));
    }
}

void LibavOutputTest::argbPicturesReadInTheirByteOrder()
{
    // The compositor's own (ARGB) pictures are encoded as their RGBA copies
    // would be when they have no decoded planes, also through the scaler
    // (a size the vectorised conversion does not take), and from their
    // planes when they have them.
    constexpr int kFrames = 12;
    QList<QImage> argb;
    for (int k = 0; k < kFrames; ++k) {
        QImage card = countedCard(k).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < card.height(); ++y)
            for (int x = 64; x < card.width(); ++x)
                card.setPixel(x, y, qRgb((x * 37 + y * 11 + k) & 255, (x * 5 + y * 71) & 255, (x * y * 13) & 255));
        argb.append(card);
    }
    const auto encode = [&](const QString& name, const auto& push, bool scaled = false) {
        EncodeConfig config = smallConfig(_dir.filePath(name), 128, 72);
        if (scaled) {
            config.outWidth = 64;
            config.outHeight = 36;
        }
        config.videoCodec = QStringLiteral("H264");
        config.videoKbps = 8000;
        config.hardwareEncoder = false;
        config.audioOn = false;
        LibavOutput output;
        if (!openOutput(output, config).isEmpty())
            return std::pair{config.url, LibavOutput::Stats()};
        for (int k = 0; k < kFrames; ++k) {
            if (!QTest::qWaitFor([&] { return output.stats().queued < 8; })) // the queue holds 10
                return std::pair{config.url, LibavOutput::Stats()};
            push(output, k);
        }
        finishOutput(output);
        return std::pair{config.url, output.stats()};
    };
    const auto readBack = [](const QString& url) {
        media::FileDecoder reader;
        QString error;
        QList<QImage> pictures;
        if (!reader.open(url, &error))
            return pictures;
        media::FileDecoder::Picture picture;
        media::FileDecoder::Sound sound;
        while (reader.next(&picture, &sound) == media::FileDecoder::Result::Picture)
            pictures.append(picture.image.copy());
        return pictures;
    };
    const auto [copyUrl, copyStats] = encode(QStringLiteral("copy.mp4"), [&](LibavOutput& output, int k) {
        QVERIFY(output.pushVideo(argb[k].convertToFormat(QImage::Format_RGBA8888_Premultiplied), k, {argb[k]}));
    });
    const auto [argbUrl, argbStats] = encode(QStringLiteral("argb.mp4"), [&](LibavOutput& output, int k) {
        QVERIFY(output.pushVideo(argb[k], k, {argb[k]}));
    });
    QCOMPARE(copyStats.framesWritten, kFrames);
    QCOMPARE(argbStats.framesWritten, kFrames);
    QCOMPARE(argbStats.framesFromPlanes, 0);
    const QList<QImage> fromCopy = readBack(copyUrl);
    QCOMPARE(fromCopy.size(), kFrames);
    QCOMPARE(readBack(argbUrl), fromCopy);
    const auto [scaledCopyUrl, scaledCopyStats] = encode(
        QStringLiteral("scaledcopy.mp4"),
        [&](LibavOutput& output, int k) {
            QVERIFY(output.pushVideo(argb[k].convertToFormat(QImage::Format_RGBA8888_Premultiplied), k));
        },
        true);
    const auto [scaledUrl, scaledStats] = encode(
        QStringLiteral("scaled.mp4"), [&](LibavOutput& output, int k) { QVERIFY(output.pushVideo(argb[k], k)); },
        true);
    QCOMPARE(scaledStats.framesWritten, kFrames);
    const QList<QImage> fromScaledCopy = readBack(scaledCopyUrl);
    QCOMPARE(fromScaledCopy.size(), kFrames);
    QCOMPARE(fromScaledCopy.front().size(), QSize(64, 36));
    QCOMPARE(readBack(scaledUrl), fromScaledCopy);

    // Decoded pictures, which carry their planes.
    media::FileDecoder decoder;
    QString error;
    QVERIFY2(decoder.open(copyUrl, &error), qPrintable(error));
    QList<media::FileDecoder::Picture> decoded;
    media::FileDecoder::Picture picture;
    media::FileDecoder::Sound sound;
    while (decoder.next(&picture, &sound) == media::FileDecoder::Result::Picture) {
        // Marked opaque for the compositor, and so they are.
        QVERIFY(knownOpaque(picture.image.cacheKey()));
        QCOMPARE(picture.image.format(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < picture.image.height(); ++y)
            for (int x = 0; x < picture.image.width(); ++x)
                QCOMPARE(qAlpha(picture.image.pixel(x, y)), 255);
        decoded.append(picture);
    }
    QCOMPARE(decoded.size(), kFrames);
    const auto [planesUrl, planesStats] = encode(QStringLiteral("planes.mp4"), [&](LibavOutput& output, int k) {
        QVERIFY(output.pushVideo(decoded[k].image, k, {decoded[k].image}));
    });
    QCOMPARE(planesStats.framesFromPlanes, kFrames);
    QCOMPARE(readBack(planesUrl).size(), kFrames);
}

void LibavOutputTest::picturesKeepTheirOrder()
{
    // Each picture is converted while the one before is encoded: every one
    // must reach the file once, in order, in its own colour.
    EncodeConfig config = smallConfig(_dir.filePath(QStringLiteral("order.avi")));
    config.audioOn = false;
    LibavOutput output;
    QCOMPARE(openOutput(output, config), QString());
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::white, Qt::black, Qt::yellow, Qt::cyan};
    for (int i = 0; i < colours.size(); ++i)
        QVERIFY(output.pushVideo(picture(64, 36, colours[i]), i));
    QCOMPARE(finishOutput(output), QString());

    const QList<QImage> written = pictures(config.url);
    QCOMPARE(written.size(), colours.size());
    for (int i = 0; i < colours.size(); ++i) {
        const QColor got = written[i].pixelColor(32, 18);
        const QColor want = colours[i];
        QVERIFY2(std::abs(got.red() - want.red()) < 24 && std::abs(got.green() - want.green()) < 24
                     && std::abs(got.blue() - want.blue()) < 24,
                 qPrintable(QStringLiteral("picture %1: %2 for %3").arg(i).arg(got.name(), want.name())));
    }
    const ReadBack read = readBack(config.url);
    QVERIFY(read.ok);
    QCOMPARE(read.tracks[0].pts.size(), colours.size());
    for (int i = 0; i < colours.size(); ++i)
        QCOMPARE(av_rescale_q(read.tracks[0].pts[i], read.tracks[0].timeBase, AVRational{1001, 60000}), qint64(i));

    // A live encoder without delay (at 10 pictures a second it keeps no
    // picture in flight): the last picture is encoded once nothing follows
    // it, not when the next one comes or the output finishes.
    EncodeConfig live = smallConfig(_dir.filePath(QStringLiteral("live.mp4")), 128, 72);
    live.videoCodec = QStringLiteral("H264");
    live.realtime = true;
    live.fpsNum = 10;
    live.fpsDen = 1;
    live.audioOn = false;
    LibavOutput stream;
    QCOMPARE(openOutput(stream, live), QString());
    QVERIFY(stream.pushVideo(picture(128, 72, Qt::red), 0));
    QTRY_COMPARE(stream.stats().framesWritten, 1);
    QVERIFY(stream.pushVideo(picture(128, 72, Qt::blue), 1));
    QTRY_COMPARE(stream.stats().framesWritten, 2);
    QCOMPARE(finishOutput(stream), QString());
}

void LibavOutputTest::planesReuseTheirMemory()
{
    // 120 pictures through a queue of three, the encoder never far behind:
    // their planes live in the few blocks that were in flight at once, not
    // in a new block each, and the blocks go when the output ends.
    EncodeConfig config = smallConfig(_dir.filePath(QStringLiteral("reuse.avi")), 640, 360);
    config.audioOn = false;
    const QImage frame = picture(640, 360, Qt::darkCyan);
    config.queueBytes = 3 * frame.sizeInBytes();
    constexpr int kPictures = 120;
    const int before = g_largeBlocks.load();
    const int liveBefore = g_liveLargeBlocks.load();
    {
        LibavOutput output;
        QCOMPARE(openOutput(output, config), QString());
        for (int i = 0; i < kPictures; ++i) {
            QTRY_VERIFY(output.takesPicture(frame.sizeInBytes()));
            QVERIFY(output.pushVideo(frame, i));
        }
        QCOMPARE(finishOutput(output), QString());
        const int taken = g_largeBlocks.load() - before;
        QVERIFY2(taken >= 1 && taken <= 12,
                 qPrintable(QStringLiteral("%1 blocks for %2 pictures").arg(taken).arg(kPictures)));
        QCOMPARE(output.stats().framesWritten, kPictures);
    }
    QCOMPARE(g_liveLargeBlocks.load(), liveBefore);
    QCOMPARE(readBack(config.url).tracks.value(0).pts.size(), kPictures);
}

void LibavOutputTest::planeBlocksKeepFewAndGiveTheRestBack()
{
    // A burst of 60 pictures in flight: once encoded, keep() blocks wait for
    // the next pictures and the rest go back; the next burst takes only what
    // was not kept; the keeper's end frees the kept ones.
    const int liveBefore = g_liveLargeBlocks.load();
    const int before = g_largeBlocks.load();
    auto blocks = std::make_shared<media::PlaneBlocks>(std::size_t(1) << 20);
    const int keep = blocks->keep();
    QCOMPARE(keep, int(media::PlaneBlocks::kKeptBytes >> 20));
    constexpr int kBurst = 60;
    QVERIFY(kBurst > keep);
    for (int round = 1; round <= 2; ++round) {
        std::vector<AVBufferRef*> refs;
        for (int i = 0; i < kBurst; ++i) {
            refs.push_back(blocks->take());
            QVERIFY(refs.back());
            QCOMPARE(refs.back()->size, size_t(1) << 20);
            QCOMPARE(reinterpret_cast<std::uintptr_t>(refs.back()->data) % media::PlaneBlocks::kAlign, std::uintptr_t(0));
            refs.back()->data[refs.back()->size - 1] = uint8_t(i); // the whole block is writable
        }
        QCOMPARE(g_liveLargeBlocks.load() - liveBefore, kBurst);
        for (AVBufferRef*& ref : refs)
            av_buffer_unref(&ref);
        QCOMPARE(g_liveLargeBlocks.load() - liveBefore, keep);
        QCOMPARE(blocks->allocations(), kBurst + (round - 1) * (kBurst - keep));
        QCOMPARE(g_largeBlocks.load() - before, blocks->allocations());
    }
    // A block still held when the output lets go of its keeper comes back
    // to it, and both go with the block.
    AVBufferRef* held = blocks->take();
    QVERIFY(held);
    blocks.reset();
    QCOMPARE(g_liveLargeBlocks.load() - liveBefore, keep);
    av_buffer_unref(&held);
    QCOMPARE(g_liveLargeBlocks.load(), liveBefore);
}

void LibavOutputTest::audioGapsAndOverlaps()
{
    EncodeConfig config = smallConfig(_dir.filePath(QStringLiteral("gaps.mkv")));
    LibavOutput output;
    QCOMPARE(openOutput(output, config), QString());
    QVERIFY(output.pushVideo(picture(64, 36), 0));
    // The first block starts one second in: a second of silence comes first.
    output.pushAudio(floats(480, {0.5f, 2.0f}), 48000);
    // The next overlaps the first by 100 frames, which it loses.
    output.pushAudio(floats(480, {-0.25f, -3.0f}), 48000 + 380);
    QCOMPARE(finishOutput(output), QString());
    QCOMPARE(output.stats().audioFrames, 48000 + 480 + 380);

    const ReadBack read = readBack(config.url);
    QVERIFY(read.ok);
    QCOMPARE(read.tracks[1].codec, QStringLiteral("pcm_s16le"));
    const QByteArray& pcm = read.tracks[1].data;
    QCOMPARE(pcm.size(), (48000 + 480 + 380) * 2 * 2);
    const auto* s = reinterpret_cast<const qint16*>(pcm.constData());
    auto framesAre = [s](int from, int to, qint16 left, qint16 right) {
        for (int f = from; f < to; ++f) {
            if (s[2 * f] != left || s[2 * f + 1] != right)
                return false;
        }
        return true;
    };
    QVERIFY(framesAre(0, 48000, 0, 0));
    // 0.5 x 32767 rounds half away from zero; beyond full scale clamps.
    QVERIFY(framesAre(48000, 48480, 16384, 32767));
    QVERIFY(framesAre(48480, 48860, -8192, -32767));
}

void LibavOutputTest::splitStereo_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("audioFirst");
    QTest::addColumn<int>("tracks");
    QTest::newRow("six channels, three pairs") << 6 << false << 3;
    QTest::newRow("five channels, the fifth left out") << 5 << false << 2;
    QTest::newRow("sixteen channels, eight pairs, audio first") << 16 << true << 8;
    QTest::newRow("stereo stays one track") << 2 << false << 1;
}

void LibavOutputTest::splitStereo()
{
    QFETCH(int, channels);
    QFETCH(bool, audioFirst);
    QFETCH(int, tracks);
    EncodeConfig config
        = smallConfig(_dir.filePath(QStringLiteral("split %1.mkv").arg(QLatin1String(QTest::currentDataTag()))));
    config.audioChannels = channels;
    config.splitStereo = true;
    config.audioFirst = audioFirst;
    LibavOutput output;
    QCOMPARE(openOutput(output, config), QString());
    QVERIFY(output.pushVideo(picture(64, 36), 0));
    QList<float> values;
    for (int c = 0; c < channels; ++c)
        values << float(c + 1) / 20.f; // channel n carries n/20
    output.pushAudio(floats(960, values), 0);
    QCOMPARE(finishOutput(output), QString());

    const ReadBack read = readBack(config.url);
    QVERIFY(read.ok);
    QCOMPARE(read.tracks.size(), tracks + 1);
    const int firstAudio = audioFirst ? 0 : 1;
    QCOMPARE(read.tracks[audioFirst ? tracks : 0].type, AVMEDIA_TYPE_VIDEO);
    for (int t = 0; t < tracks; ++t) {
        const Track& track = read.tracks[firstAudio + t];
        QCOMPARE(track.type, AVMEDIA_TYPE_AUDIO);
        QCOMPARE(track.channels, 2);
        QCOMPARE(track.data.size(), 960 * 2 * 2);
        const auto* s = reinterpret_cast<const qint16*>(track.data.constData());
        // Track t carries channels 2t+1 and 2t+2.
        QCOMPARE(s[0], qint16(std::lround((2 * t + 1) / 20.0 * 32767)));
        QCOMPARE(s[1], qint16(std::lround((2 * t + 2) / 20.0 * 32767)));
    }
}

void LibavOutputTest::finish()
{
    // Never asked to open: done at once, fine.
    {
        LibavOutput idle;
        Result done;
        idle.finish(done.handler());
        QVERIFY(done.ready.tryAcquire());
        QVERIFY(done.ok);
        QVERIFY(done.error.isEmpty());
    }
    // Opening failed: done at once with the opening error.
    {
        EncodeConfig config = smallConfig(_dir.filePath(QStringLiteral("no-folder/take.avi")));
        LibavOutput broken;
        Result opened;
        broken.openAsync(config, opened.handler());
        QVERIFY(opened.wait());
        QVERIFY(!opened.ok);
        QVERIFY2(opened.error.startsWith(QStringLiteral("Cannot open ") + config.url + QLatin1String(": ")),
                 qPrintable(opened.error));
        Result done;
        broken.finish(done.handler());
        QVERIFY(done.ready.tryAcquire());
        QVERIFY(!done.ok);
        QCOMPARE(done.error, opened.error);
    }
    // A running output writes what is queued and its trailer, reports once,
    // and takes nothing more.
    EncodeConfig config = smallConfig(_dir.filePath(QStringLiteral("finish.avi")));
    LibavOutput output;
    QCOMPARE(openOutput(output, config), QString());
    for (int i = 0; i < 8; ++i)
        QVERIFY(output.pushVideo(picture(64, 36), i));
    Result done;
    output.finish(done.handler());
    QVERIFY(!output.pushVideo(picture(64, 36), 8));
    Result again;
    output.finish(again.handler());
    QVERIFY(again.ready.tryAcquire()); // already closing: answered at once
    QVERIFY(done.wait());
    QVERIFY2(done.ok, qPrintable(done.error));
    QVERIFY(!done.ready.tryAcquire(1, 200));
    QCOMPARE(done.calls, 1);
    QCOMPARE(output.stats().framesWritten, 8);
    const ReadBack read = readBack(config.url);
    QVERIFY(read.ok);
    QCOMPARE(read.tracks[0].pts.size(), 8);
}

void LibavOutputTest::closeHoldKeepsTheDestinationOpen()
{
    // After the trailer the destination stays open for the hold: the
    // finish reports no sooner. The file is complete before it closes.
    EncodeConfig config = smallConfig(_dir.filePath(QStringLiteral("hold.avi")));
    config.closeHoldMs = 400;
    LibavOutput output;
    QCOMPARE(openOutput(output, config), QString());
    for (int i = 0; i < 4; ++i)
        QVERIFY(output.pushVideo(picture(64, 36), i));
    QElapsedTimer held;
    held.start();
    QCOMPARE(finishOutput(output), QString());
    QVERIFY2(held.elapsed() >= 400, qPrintable(QString::number(held.elapsed())));
    QCOMPARE(readBack(config.url).tracks[0].pts.size(), 4);

    // An abort ends a hold at once (here one of a minute).
    config.url = _dir.filePath(QStringLiteral("hold-aborted.avi"));
    config.closeHoldMs = 60000;
    LibavOutput aborted;
    QCOMPARE(openOutput(aborted, config), QString());
    QVERIFY(aborted.pushVideo(picture(64, 36), 0));
    Result done;
    aborted.finish(done.handler());
    QVERIFY(!done.ready.tryAcquire(1, 300)); // holding
    QElapsedTimer cut;
    cut.start();
    aborted.abort();
    QVERIFY2(cut.elapsed() < 30000, qPrintable(QString::number(cut.elapsed())));
    QVERIFY(!done.ready.tryAcquire()); // an aborted finish never reports
}

void LibavOutputTest::openOnce()
{
    EncodeConfig config = smallConfig(_dir.filePath(QStringLiteral("once.avi")));
    LibavOutput output;
    Result first;
    Result second;
    output.openAsync(config, first.handler());
    output.openAsync(config, second.handler());
    QVERIFY(first.wait());
    QVERIFY(first.ok);
    output.abort();
    QVERIFY(!second.ready.tryAcquire(1, 100));
    QCOMPARE(second.calls, 0);
}

void LibavOutputTest::workerKeepsTheOpenersPriority()
{
    // Encoding does not yield to other work: the worker (which reports the
    // opening) runs at the priority of the thread that opened the output,
    // here one that runs at nice 3, and that thread keeps its own.
    int opener = -100;
    int openerAfter = -100;
    std::atomic<int> worker{-100};
    const QString path = _dir.filePath(QStringLiteral("nice.avi"));
    std::thread([&] {
        platform::lowerThreadPriority(3);
        opener = getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)));
        LibavOutput output;
        QSemaphore opened;
        output.openAsync(smallConfig(path), [&](bool, const QString&) {
            worker = getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)));
            opened.release();
        });
        opened.tryAcquire(1, 20000);
        openerAfter = getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)));
        output.abort();
    }).join();
    QVERIFY(opener >= 3);
    QCOMPARE(worker.load(), opener);
    QCOMPARE(openerAfter, opener);
}

void LibavOutputTest::destroyedFromItsCallback()
{
    // An owner may drop its output when the open result arrives, on the
    // worker itself.
    auto output = std::make_unique<LibavOutput>();
    QSemaphore dropped;
    output->openAsync(smallConfig(_dir.filePath(QStringLiteral("dropped.avi"))), [&](bool, const QString&) {
        output.reset();
        dropped.release();
    });
    QVERIFY(dropped.tryAcquire(1, 20000));
    QVERIFY(!output);
}

void LibavOutputTest::fileQueueHoldsWhatItsBytesAllow()
{
    // A file's queue with a bound of 12 RGBA pictures, its encoder held at
    // its first picture: the pictures wait as their converted planes, so
    // the queue holds what the bytes allow of those, past a live output's
    // 10 and past 12 RGBA pictures; only a picture that does not fit is
    // dropped, once, and counted.
    EncodeConfig config = smallConfig(_dir.filePath(QStringLiteral("file queue.mkv")), 320, 180);
    config.audioOn = false;
    const QImage still = picture(320, 180);
    const qint64 raw = still.sizeInBytes();
    config.queueBytes = 12 * raw;
    LibavOutput output;
    test::EncodeGate gate; // the first picture waits; let go before the output goes
    QCOMPARE(openOutput(output, config), QString());
    QVERIFY(output.pushVideo(still, 0));
    QVERIFY(gate.waitHeld());

    // The planes of one converted picture.
    QVERIFY(output.pushVideo(still, 1));
    QTRY_VERIFY(output.stats().queuedBytes < raw);
    const qint64 planes = output.stats().queuedBytes;
    QVERIFY2(planes < raw, qPrintable(QString::number(planes)));
    int taken = 1;
    qint64 index = 2;
    for (; index < 200; ++index) {
        if (!output.pushVideo(still, index))
            break;
        ++taken;
        QTRY_COMPARE(output.stats().queuedBytes, taken * planes);
    }
    // A picture is taken while the queue has room for it as it comes.
    const int expected = int((config.queueBytes - raw) / planes) + 1;
    QCOMPARE(taken, expected);
    QVERIFY(taken > 12);
    LibavOutput::Stats stats = output.stats();
    QCOMPARE(stats.queued, taken);
    QCOMPARE(stats.framesDropped, 1);
    QVERIFY(stats.queuePeakBytes <= config.queueBytes);
    // Room again once the encoder takes pictures.
    gate.release();
    QTRY_VERIFY_WITH_TIMEOUT(output.stats().queued == 0, 20000);
    QVERIFY(output.pushVideo(still, index + 1));
    QCOMPARE(finishOutput(output), QString());
    stats = output.stats();
    QCOMPARE(stats.framesDropped, 1);
    QCOMPARE(stats.framesWritten, 1 + taken + 1);
    const ReadBack read = readBack(config.url);
    QVERIFY(read.ok);
    QCOMPARE(read.tracks.at(0).pts.size(), 1 + taken + 1);
}

void LibavOutputTest::repeatsFillTheSlotsInOrder()
{
    // Repeats give the picture before again at their slots, costing no
    // memory; repeats before any picture take the first picture.
    EncodeConfig config = smallConfig(_dir.filePath(QStringLiteral("repeats.avi")));
    config.audioOn = false;
    config.queueBytes = qint64(64) << 20;
    LibavOutput output;
    test::EncodeGate gate; // all of it waits in the queue; let go before the output goes
    QCOMPARE(openOutput(output, config), QString());
    QVERIFY(output.repeatVideo(0));
    QVERIFY(output.pushVideo(picture(64, 36, Qt::red), 1));
    QVERIFY(output.repeatVideo(2));
    QVERIFY(output.repeatVideo(3));
    QVERIFY(output.pushVideo(picture(64, 36, Qt::blue), 4));
    QVERIFY(output.repeatVideo(5));
    QVERIFY(gate.waitHeld());
    LibavOutput::Stats stats = output.stats();
    QCOMPARE(stats.framesIn, 2);
    QCOMPARE(stats.framesRepeated, 4);
    gate.release();
    QCOMPARE(finishOutput(output), QString());
    stats = output.stats();
    QCOMPARE(stats.framesWritten, 6);
    QCOMPARE(stats.framesDropped, 0);

    const QList<QColor> colours{Qt::red, Qt::red, Qt::red, Qt::red, Qt::blue, Qt::blue};
    const QList<QImage> written = pictures(config.url);
    QCOMPARE(written.size(), colours.size());
    for (int i = 0; i < colours.size(); ++i) {
        const QColor got = written[i].pixelColor(32, 18);
        QVERIFY2(std::abs(got.red() - colours[i].red()) < 24 && std::abs(got.blue() - colours[i].blue()) < 24,
                 qPrintable(QStringLiteral("picture %1: %2").arg(i).arg(got.name())));
    }
    const ReadBack read = readBack(config.url);
    QVERIFY(read.ok);
    for (int i = 0; i < colours.size(); ++i)
        QCOMPARE(av_rescale_q(read.tracks[0].pts[i], read.tracks[0].timeBase, AVRational{1001, 60000}), qint64(i));
}

void LibavOutputTest::queueLimitAndWriteError()
{
    // A pipe nobody reads: the worker blocks on its first write, so every
    // further picture waits in the queue.
    const QString fifo = _dir.filePath(QStringLiteral("stalled.ts"));
    const int reader = test::stalledPipe(fifo);
    QVERIFY(reader >= 0);

    // A live encoder without delay (at 10 pictures a second it keeps no
    // picture in flight), so that the first picture's packet is written at once.
    EncodeConfig config = smallConfig(fifo, 640, 360);
    config.videoCodec = QStringLiteral("H264");
    config.videoKbps = 50000;
    config.fpsNum = 10;
    config.fpsDen = 1;
    config.audioOn = false;
    LibavOutput output;
    QMutex errorsMutex;
    QStringList errors;
    QSemaphore failed;
    output.setErrorHandler([&](const QString& error) {
        {
            QMutexLocker lock(&errorsMutex);
            errors << error;
        }
        failed.release();
    });
    Result opened;
    output.openAsync(config, opened.handler());
    QVERIFY(opened.wait());
    QVERIFY2(opened.ok, qPrintable(opened.error));

    // The first picture's packet is larger than the pipe: once the pipe is
    // full, the worker is stuck writing it and takes nothing more.
    const QImage busy = noise(640, 360);
    QVERIFY(output.pushVideo(busy, 0));
    const int capacity = ::fcntl(reader, F_GETPIPE_SZ);
    QVERIFY(capacity > 0);
    QTRY_COMPARE(bytesWaiting(reader), capacity);
    QCOMPARE(output.stats().queued, 0);
    for (int i = 1; i <= 10; ++i)
        QVERIFY(output.pushVideo(busy, i));
    QVERIFY(!output.pushVideo(busy, 11));
    LibavOutput::Stats stats = output.stats();
    QCOMPARE(stats.queued, 10);
    QCOMPARE(stats.framesIn, 12);
    QCOMPARE(stats.framesDropped, 1);

    // The reader goes away: the write fails once, the handler hears it.
    ::close(reader);
    QVERIFY(failed.tryAcquire(1, 20000));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith(QLatin1String("Write: ")), qPrintable(errors.first()));
    QCOMPARE(output.stats().error, errors.first());
    QVERIFY(output.takeLog().contains(QStringLiteral("Error: ") + errors.first()));
    Result done;
    output.finish(done.handler());
    QVERIFY(done.wait());
    QVERIFY(!done.ok);
    QCOMPARE(done.error, errors.first());
    QCOMPARE(errors.size(), 1);
}

void LibavOutputTest::refusedRtmpHidesKey()
{
    const quint16 port = closedTcpPort();
    EncodeConfig config = smallConfig(QStringLiteral("rtmp://streamer:hunter2pw@127.0.0.1:%1/app/KEY4711").arg(port));
    config.videoCodec = QStringLiteral("H264");
    config.audioCodec = QStringLiteral("aac");
    LibavOutput output;
    Result opened;
    output.openAsync(config, opened.handler());
    QVERIFY(opened.wait());
    QVERIFY(!opened.ok);
    QCOMPARE(opened.error, QStringLiteral("Cannot open rtmp://127.0.0.1:%1/app/••••: Connection refused").arg(port));
    // The destination is tried before anything else is made: no encoder was opened.
    QCOMPARE(output.stats().encoder, QString());
    const QStringList secrets{QStringLiteral("KEY4711"), QStringLiteral("hunter2pw")};
    const QStringList log = output.takeLog();
    QVERIFY(!log.isEmpty());
    QVERIFY2(!containsAny(log, secrets), qPrintable(log.join(u'\n')));
    const QStringList messages = takeMessages();
    QVERIFY2(!containsAny(messages, secrets), qPrintable(messages.join(u'\n')));
}

void LibavOutputTest::abortCancelsSlowOpen()
{
    // A server that takes the connection and never answers the handshake.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    EncodeConfig config = smallConfig(QStringLiteral("rtmp://127.0.0.1:%1/app/key").arg(silent.serverPort()));
    config.videoCodec = QStringLiteral("H264");
    LibavOutput output;
    int handlerCalls = 0;
    output.setErrorHandler([&](const QString&) { ++handlerCalls; });
    Result opened;
    output.openAsync(config, opened.handler());
    QTRY_VERIFY(silent.hasPendingConnections());
    QVERIFY(!opened.ready.tryAcquire(1, 300)); // still waiting for the server
    output.abort();
    QVERIFY(opened.ready.tryAcquire()); // abort waited for the worker
    QVERIFY(!opened.ok);
    QCOMPARE(opened.error, QStringLiteral("Cancelled."));
    QCOMPARE(handlerCalls, 0);
}

void LibavOutputTest::srtFailureHidesSecrets()
{
    // FFmpeg's SRT protocol prints its whole address when it fails; the
    // passphrase and the stream id must not reach any log. What the SRT
    // library itself writes to standard error is checked too.
    const quint16 port = closedUdpPort();
    EncodeConfig config = smallConfig(
        QStringLiteral("srt://127.0.0.1:%1?mode=caller&passphrase=SRTPASS0815xyz&streamid=STREAMID4242").arg(port));
    config.videoCodec = QStringLiteral("H264");
    config.audioCodec = QStringLiteral("aac");
    config.options.insert(QStringLiteral("connect_timeout"), QStringLiteral("300"));

    QTemporaryFile errFile;
    QVERIFY(errFile.open());
    std::fflush(stderr);
    const int savedErr = ::dup(2);
    ::dup2(errFile.handle(), 2);
    LibavOutput output;
    Result opened;
    output.openAsync(config, opened.handler());
    const bool answered = opened.wait(30000);
    std::fflush(stderr);
    ::dup2(savedErr, 2);
    ::close(savedErr);
    QVERIFY(answered);
    QVERIFY(!opened.ok);
    QVERIFY2(opened.error.startsWith(QStringLiteral("Cannot open srt://127.0.0.1:%1: ").arg(port)),
             qPrintable(opened.error));

    const QStringList secrets{QStringLiteral("SRTPASS0815xyz"), QStringLiteral("STREAMID4242")};
    QVERIFY(!containsAny({opened.error}, secrets));
    const QStringList log = output.takeLog();
    QVERIFY2(!containsAny(log, secrets), qPrintable(log.join(u'\n')));
    const QStringList messages = takeMessages();
    QVERIFY2(!containsAny(messages, secrets), qPrintable(messages.join(u'\n')));
    errFile.seek(0);
    const QString printed = QString::fromUtf8(errFile.readAll());
    QVERIFY2(!containsAny({printed}, secrets), qPrintable(printed));
}

// A block counts as large by the size the allocator gave it, so that the
// unsized delete (the only one a compiler without sized deallocation calls)
// tells it as well.
bool isLargeBlock(void* p)
{
    return p && malloc_usable_size(p) >= kLargeBlock;
}

void* operator new(std::size_t size, std::align_val_t align)
{
    const std::size_t alignment = std::max(std::size_t(align), sizeof(void*));
    void* p = nullptr;
    if (posix_memalign(&p, alignment, size ? size : 1) != 0)
        throw std::bad_alloc();
    if (isLargeBlock(p)) {
        g_largeBlocks.fetch_add(1, std::memory_order_relaxed);
        g_liveLargeBlocks.fetch_add(1, std::memory_order_relaxed);
    }
    return p;
}

void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size, align);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* p, std::align_val_t) noexcept
{
    if (isLargeBlock(p))
        g_liveLargeBlocks.fetch_sub(1, std::memory_order_relaxed);
    std::free(p);
}

void operator delete(void* p, std::size_t, std::align_val_t align) noexcept
{
    operator delete(p, align);
}

QTEST_GUILESS_MAIN(LibavOutputTest)
#include "tst_libavoutput.moc"
