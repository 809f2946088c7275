// Which FFmpeg encoders an output tries for its codec choice, in which order
// and with which settings. H.264 and HEVC are encoded by x264 and x265 in
// software; a hardware encoder (NVENC, Quick Sync, VAAPI) is tried first only
// when the output asks for one and this computer has its device.
#include "engine/settings/outputchoices.h"
#include "media/encode/libavoutput_p.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>

#include <algorithm>
#include <climits>
#include <cmath>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace tolv::media {

namespace {

// Software encoders that hold a share of the processor's threads now. Each takeEncoderThreads must
// be matched by one releaseEncoderThreads, or later encoders get shares that are too small;
// countsAsEncoder keeps that pairing for an output.
std::atomic<int> g_openEncoders{0};

// The render nodes of /dev/dri, first to last.
QStringList renderNodes()
{
    QStringList nodes;
    const QDir dri(QStringLiteral("/dev/dri"));
    // Device nodes are neither plain files nor directories to QDir, so without QDir::System the
    // list would be empty. Sorting by name makes the first node the same one each time, which the
    // VAAPI setup relies on.
    for (const QString& name : dri.entryList({QStringLiteral("renderD*")}, QDir::System, QDir::Name))
        nodes << dri.filePath(name);
    return nodes;
}

bool isIntelNode(const QString& node)
{
    // The vendor file holds the PCI vendor number as text with a line end, hence the trim. A node
    // whose file cannot be opened counts as not Intel.
    QFile vendor(QStringLiteral("/sys/class/drm/%1/device/vendor").arg(QFileInfo(node).fileName()));
    return vendor.open(QIODevice::ReadOnly) && vendor.read(16).trimmed() == "0x8086";
}

// The H.264 and HEVC families, whatever their encoder is called.
bool isModernVideo(const AVCodec* codec)
{
    return codec->id == AV_CODEC_ID_H264 || codec->id == AV_CODEC_ID_HEVC;
}

bool lists(const AVPixelFormat* formats, AVPixelFormat wanted)
{
    // A codec may list no formats at all; a null list answers false, and the caller then takes
    // planar 4:2:0.
    for (const AVPixelFormat* f = formats; f && *f != AV_PIX_FMT_NONE; ++f) {
        if (*f == wanted)
            return true;
    }
    return false;
}

// The x264 or x265 speed preset: a live output keeps the quality's preset
// when x264 knows it; archive encoding and every other text use "veryfast".
QByteArray softwarePreset(const EncodeConfig& config)
{
    if (config.realtime && outputs::x264Presets().contains(config.preset))
        return config.preset.toLatin1();
    return QByteArrayLiteral("veryfast");
}

// The limits of each H.264 level, lowest first (level 1b left out: a level
// asked is never raised to it): macroblocks per second, macroblocks per
// picture, the maximum bit rate and rate buffer in 1000 bits (the Baseline
// and Main figures; High allows 1.25 times both).
struct H264Limits {
    // Ten times the level's number: 31 stands for level 3.1.
    int level;
    qint64 mbPerSecond;
    qint64 frameMbs;
    qint64 bitRate;
    qint64 buffer;
};
// The rows must stay in rising order: fittingH264Level takes the first row that fits and treats
// the last one as the highest level there is.
constexpr H264Limits kH264Levels[] = {
    {10, 1485, 99, 64, 175},           {11, 3000, 396, 192, 500},
    {12, 6000, 396, 384, 1000},        {13, 11880, 396, 768, 2000},
    {20, 11880, 396, 2000, 2000},      {21, 19800, 792, 4000, 4000},
    {22, 20250, 1620, 4000, 4000},     {30, 40500, 1620, 10000, 10000},
    {31, 108000, 3600, 14000, 14000},  {32, 216000, 5120, 20000, 20000},
    {40, 245760, 8192, 20000, 25000},  {41, 245760, 8192, 50000, 62500},
    {42, 522240, 8704, 50000, 62500},  {50, 589824, 22080, 135000, 135000},
    {51, 983040, 36864, 240000, 240000}, {52, 2073600, 36864, 240000, 240000},
    {60, 4177920, 139264, 240000, 240000}, {61, 8355840, 139264, 480000, 480000},
    {62, 16711680, 139264, 800000, 800000},
};

} // namespace

// Finds the lowest level, not below the one asked, whose limits carry the stream. Example:
// 1920x1080 is 120 by 68 macroblocks, 8160 a picture. At 30 pictures a second that is 244800 a
// second, within level 4.0's 245760; at 60 it is 489600, so a level 3.1 asked for becomes 4.2 if
// the bit rate and buffer fit as well.
int LibavOutput::fittingH264Level(int asked, int width, int height, double fps, qint64 maxBitRate,
                                  qint64 bufferBits, bool high)
{
    // 0 means that no level was asked for; the caller then leaves the choice to the encoder.
    if (asked <= 0)
        return 0;
    // Rounded up to whole macroblocks of 16 pixels: 1080 rows take 68, the last one partly filled.
    // Sizes below 1 count as 1.
    const qint64 widthMbs = (qint64(std::max(width, 1)) + 15) / 16;
    const qint64 heightMbs = (qint64(std::max(height, 1)) + 15) / 16;
    const qint64 frameMbs = widthMbs * heightMbs;
    const double mbPerSecond = double(frameMbs) * std::max(fps, 0.0);
    // Rates in bits: 1000 bits a unit, 1250 for High.
    const qint64 unit = high ? 1250 : 1000;
    for (const H264Limits& limits : kH264Levels) {
        if (limits.level < asked)
            continue;
        // Besides the area, each side is bounded: its square may be at most eight times the
        // picture limit. A picture 4096 wide is 256 macroblocks, whose square 65536 just equals 8
        // * 8192, so level 4.0 still takes it.
        const bool fits = mbPerSecond <= double(limits.mbPerSecond) && frameMbs <= limits.frameMbs
            && widthMbs * widthMbs <= 8 * limits.frameMbs && heightMbs * heightMbs <= 8 * limits.frameMbs
            && maxBitRate <= limits.bitRate * unit && bufferBits <= limits.buffer * unit;
        if (fits)
            return limits.level;
    }
    // Nothing carries the stream, so the highest level known is written, or the one asked if that
    // is higher still.
    return std::max(asked, std::end(kH264Levels)[-1].level);
}

int takeEncoderThreads()
{
    // fetch_add answers the count before this encoder, so 1 is added to include it. With 16
    // processor threads the first encoder gets 24, a second 12 and a third 8; those already open
    // keep the share they were opened with.
    const int open = g_openEncoders.fetch_add(1) + 1;
    return std::max(1, QThread::idealThreadCount() * 3 / 2 / open);
}

void releaseEncoderThreads()
{
    g_openEncoders.fetch_sub(1);
}

// Splits a share into frame threads and, for HEVC, the size of the x265 thread pool. A share of 24
// gives x265 15 frame threads over a pool of 24, and x264 16 threads with the pool unused.
SoftwareEncoderThreads softwareEncoderThreads(bool hevc, int share)
{
    constexpr int kMaxX264Threads = 16;
    constexpr int kMaxX265FrameThreads = 15;
    share = std::max(1, share);
    if (hevc)
        return {std::min(share, kMaxX265FrameThreads), share};
    return {std::min(share, kMaxX264Threads), 0};
}

int LibavOutput::hardwareDevices()
{
    // Looked up once, on the first call, and kept for the life of the process: a device that
    // appears later is not seen. The static's initialisation also lets several outputs ask at the
    // same time.
    static const int devices = [] {
        int found = NoDevice;
        if (QFileInfo::exists(QStringLiteral("/dev/nvidia0")))
            found |= Nvidia;
        const QStringList nodes = renderNodes();
        if (!nodes.isEmpty())
            found |= Vaapi;
        // An Intel node sets the VAAPI flag as well, so videoCandidates can list both ways to the
        // same device.
        if (std::any_of(nodes.begin(), nodes.end(), isIntelNode))
            found |= IntelQsv;
        return found;
    }();
    return devices;
}

// The order of the list is the order of the attempts, and the software encoder closes it as the
// fallback. The ":hw" and ":sw" endings are taken off again in openVideoEncoder, which uses them
// for its label; the three codecs without a choice have no ending. A codec text not known here
// ends up as H.264.
QStringList LibavOutput::videoCandidates(const QString& videoCodec, bool hardwareEncoder, int devices)
{
    const QString codec = videoCodec.toUpper();
    if (codec == QLatin1String("MJPEG"))
        return {QStringLiteral("mjpeg")};
    if (codec == QLatin1String("MPEG-2"))
        return {QStringLiteral("mpeg2video")};
    if (codec == QLatin1String("PRORES"))
        return {QStringLiteral("prores_ks")};
    // An empty list is how a codec without an encoder is told: openVideoEncoder then tries nothing
    // and reports that.
    if (codec == QLatin1String("AV1"))
        return {};
    const bool hevc = codec == QLatin1String("HEVC");
    const QString family = hevc ? QStringLiteral("hevc") : QStringLiteral("h264");
    QStringList candidates;
    if (hardwareEncoder) {
        if (devices & Nvidia)
            candidates << family + QLatin1String("_nvenc:hw");
        if (devices & IntelQsv)
            candidates << family + QLatin1String("_qsv:hw");
        if (devices & Vaapi)
            candidates << family + QLatin1String("_vaapi:hw");
    }
    candidates << (hevc ? QStringLiteral("libx265:sw") : QStringLiteral("libx264:sw"));
    return candidates;
}

// Tries the candidates in turn and keeps the first that opens in `video`. Each failure is noted
// and its leftovers are released before the next attempt, so the final message names the reason
// for every candidate. An empty answer means success.
QString LibavOutput::Private::openVideoEncoder()
{
    const QStringList candidates = videoCandidates(config.videoCodec, config.hardwareEncoder, hardwareDevices());
    const int step = std::max(1, config.frameStep);
    // The rate after thinning: 60 pictures a second with a frameStep of 2 are encoded as 30. A
    // missing rate gives 0, which the sums below bring up to their minimum of 1.
    const double fps
        = config.fpsNum > 0 && config.fpsDen > 0 ? double(config.fpsNum) / (double(config.fpsDen) * step) : 0.0;
    const bool globalHeader = format->oformat->flags & AVFMT_GLOBALHEADER;
    const qint64 bitRate = qint64(config.videoKbps) * 1000;
    bool levelOk = false;
    const double levelNumber = config.level.toDouble(&levelOk);
    // "4.1" becomes 41, and a text that is no number becomes 0, no level asked. Rounding keeps a
    // binary fraction from costing a tenth; the tests before it keep infinities and huge numbers
    // out of the conversion to int.
    const int level = levelOk && std::isfinite(levelNumber) && std::abs(levelNumber) < 1000
        ? int(std::lround(levelNumber * 10))
        : 0;
    const QString profile = config.profile.toLower();

    QStringList failures;
    for (const QString& candidate : candidates) {
        const bool hardware = candidate.endsWith(QLatin1String(":hw"));
        const bool software = candidate.endsWith(QLatin1String(":sw"));
        const QString name = hardware || software ? candidate.chopped(3) : candidate;
        const AVCodec* codec = avcodec_find_encoder_by_name(name.toLatin1().constData());
        if (!codec) {
            failures << name + QLatin1String(" (not in this FFmpeg build)");
            continue;
        }
        AVCodecContext* context = avcodec_alloc_context3(codec);
        if (!context) {
            failures << QStringLiteral("%1: %2").arg(candidate, libav::errorText(AVERROR(ENOMEM)));
            continue;
        }
        context->width = config.outWidth;
        context->height = config.outHeight;
        context->sample_aspect_ratio = AVRational{1, 1};
        // One tick is one encoded picture, so stamps simply count 0, 1, 2. At 30000/1001 with a
        // step of 2 a tick is 2002/30000 of a second. PictureConverter::nextJob divides the slot
        // numbers by the same step.
        context->time_base = AVRational{config.fpsDen * step, config.fpsNum};
        context->framerate = AVRational{config.fpsNum, config.fpsDen * step};
        // The key frame distance in pictures: 30 a second and 2 seconds give 60. Distances under a
        // tenth of a second are raised to that, and the result is at least 1.
        context->gop_size = std::max(1, int(std::lround(fps * std::max(config.keyframeSec, 0.1))));
        context->color_primaries = AVCOL_PRI_BT709;
        context->color_trc = AVCOL_TRC_BT709;
        context->colorspace = AVCOL_SPC_BT709;
        context->color_range = AVCOL_RANGE_MPEG;
        // Such containers keep the codec's parameter sets in their own header, so the encoder must
        // deliver them up front instead of within the stream.
        if (globalHeader)
            context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        context->bit_rate = bitRate;

        AVDictionary* options = nullptr;
        const bool x26x = name == QLatin1String("libx264") || name == QLatin1String("libx265");
        const bool vaapi = name.endsWith(QLatin1String("_vaapi"));
        QString setupError;
        QString usedLevel;
        if (isModernVideo(codec)) {
            context->pix_fmt = lists(codec->pix_fmts, AV_PIX_FMT_NV12) ? AV_PIX_FMT_NV12 : AV_PIX_FMT_YUV420P;
            context->rc_max_rate = bitRate;
            // The rate buffer holds one second of the bit rate for constant rate, two otherwise:
            // 6000 kbit/s give 6000000 or 12000000 bits. The field is an int, so huge rates are
            // capped instead of wrapping round.
            context->rc_buffer_size = int(std::min<qint64>(config.cbr ? bitRate : 2 * bitRate, INT_MAX));
            // Without B-frames no picture waits for a later one, and packets leave in the order of
            // their pictures.
            context->max_b_frames = 0;
            const char* profileName = "baseline";
            if (codec->id == AV_CODEC_ID_H264) {
                if (profile == QLatin1String("high")) {
                    context->profile = FF_PROFILE_H264_HIGH;
                    profileName = "high";
                } else if (profile == QLatin1String("main")) {
                    context->profile = FF_PROFILE_H264_MAIN;
                    profileName = "main";
                } else {
                    // Every text other than "high" and "main" lands here, an empty one included,
                    // and goes with the profileName set above.
                    context->profile = FF_PROFILE_H264_CONSTRAINED_BASELINE;
                }
                // The level asked for is a floor: a level too low for the
                // picture's size, rate or bit rate makes a stream strict
                // decoders refuse, so the lowest one that carries them is
                // written instead.
                const int used = fittingH264Level(level, config.outWidth, config.outHeight, fps,
                                                  context->rc_max_rate, context->rc_buffer_size,
                                                  context->profile == FF_PROFILE_H264_HIGH);
                // 0 leaves the encoder's own choice in force and the level in the stats empty. 42
                // is shown as "4.2".
                if (used > 0) {
                    context->level = used;
                    usedLevel = QStringLiteral("%1.%2").arg(used / 10).arg(used % 10);
                }
            }
            if (x26x) {
                // x264 makes its Baseline constrained (no FMO, ASO or
                // redundant slices), as the profile asks.
                av_dict_set(&options, "preset", softwarePreset(config).constData(), 0);
                if (config.realtime)
                    av_dict_set(&options, "tune", "zerolatency", 0);
                const SoftwareEncoderThreads threads =
                    softwareEncoderThreads(codec->id == AV_CODEC_ID_HEVC, takeEncoderThreads());
                context->thread_count = threads.threads;
                // Set as soon as the share is taken, before the encoder is opened, so that
                // closeVideoEncoder gives the share back even when opening fails.
                countsAsEncoder = true;
                if (codec->id == AV_CODEC_ID_H264) {
                    av_dict_set(&options, "profile", profileName, 0);
                    if (config.cbr)
                        av_dict_set(&options, "nal-hrd", "cbr", 0);
                    // Live pictures take frame threads, not the sliced
                    // threads of the zero-latency tuning: with slices every
                    // thread of the share must run for every picture, so one
                    // thread held up (by the recording's encoder, or anything
                    // else on the machine) holds up the picture, and the
                    // output's queue fills and drops. Frame threads keep
                    // several pictures in flight; each holds a picture back,
                    // so a live encoder takes at most a tenth of a second's.
                    if (config.realtime) {
                        av_dict_set(&options, "x264-params", "sliced-threads=0", 0);
                        // At 30 pictures a second this allows 3 threads, at 60 it allows 6; below
                        // 15 it comes down to 1. A smaller share of the processor still wins.
                        context->thread_count =
                            std::min(context->thread_count, std::max(1, int(std::lround(fps / 10.0))));
                    }
                } else {
                    // x265 takes its thread pool and log level from its own
                    // parameters and prints straight to the console.
                    av_dict_set(&options, "x265-params",
                                QStringLiteral("pools=%1:log-level=error").arg(threads.pool).toLatin1(), 0);
                }
            } else if (name.endsWith(QLatin1String("_nvenc"))) {
                if (codec->id == AV_CODEC_ID_H264)
                    av_dict_set(&options, "profile", profileName, 0);
                if (config.cbr)
                    av_dict_set(&options, "rc", "cbr", 0);
                if (config.realtime)
                    av_dict_set(&options, "zerolatency", "1", 0);
            } else if (name.endsWith(QLatin1String("_qsv"))) {
                if (codec->id == AV_CODEC_ID_H264)
                    av_dict_set(&options, "profile", profileName, 0);
            } else if (vaapi) {
                if (config.cbr)
                    av_dict_set(&options, "rc_mode", "CBR", 0);
                // VAAPI takes its pictures in video memory: converted pictures
                // are uploaded into a pool of NV12 surfaces.
                const QStringList nodes = renderNodes();
                int ret = nodes.isEmpty() ? AVERROR(ENODEV)
                                          : av_hwdevice_ctx_create(&hwDevice, AV_HWDEVICE_TYPE_VAAPI,
                                                                   nodes.first().toLocal8Bit().constData(), nullptr, 0);
                if (ret >= 0) {
                    hwFrames = av_hwframe_ctx_alloc(hwDevice);
                    ret = hwFrames ? 0 : AVERROR(ENOMEM);
                }
                if (ret >= 0) {
                    auto* frames = reinterpret_cast<AVHWFramesContext*>(hwFrames->data);
                    frames->format = AV_PIX_FMT_VAAPI;
                    // The layout of the pictures before their upload; openAll reads it back to
                    // tell the converter what to write.
                    frames->sw_format = AV_PIX_FMT_NV12;
                    frames->width = config.outWidth;
                    frames->height = config.outHeight;
                    frames->initial_pool_size = 20;
                    ret = av_hwframe_ctx_init(hwFrames);
                }
                if (ret >= 0) {
                    // The encoder gets a reference of its own. hwFrames stays with the output,
                    // since encodePicture draws a surface from it for each picture.
                    context->hw_frames_ctx = av_buffer_ref(hwFrames);
                    context->pix_fmt = AV_PIX_FMT_VAAPI;
                } else {
                    // With this set avcodec_open2 is skipped, and the candidate counts as failed
                    // like one that would not open.
                    setupError = libav::errorText(ret);
                }
            }
        } else if (name == QLatin1String("prores_ks")) {
            context->pix_fmt = AV_PIX_FMT_YUV422P10LE;
            context->bit_rate = 0;
            // Other texts, an empty one included, give the smallest of the four, "proxy".
            const char* proresProfile = profile == QLatin1String("hq") ? "hq"
                : profile == QLatin1String("sq")                       ? "standard"
                : profile == QLatin1String("lt")                       ? "lt"
                                                                       : "proxy";
            av_dict_set(&options, "profile", proresProfile, 0);
            av_dict_set(&options, "vendor", "apl0", 0);
            context->thread_count = 0;
        } else if (name == QLatin1String("mpeg2video")) {
            context->pix_fmt = AV_PIX_FMT_YUV420P;
            context->max_b_frames = 2;
            // The key frame distance is half a second here whatever the settings say: 15 pictures
            // at 30 a second.
            context->gop_size = std::max(1, int(std::lround(fps * 0.5)));
            // The peak is one and a half times the average: 8000 kbit/s may rise to 12000000 bits
            // a second, with a buffer of one second at the average rate.
            context->rc_max_rate = qint64(config.videoKbps) * 1500;
            context->rc_buffer_size = int(std::min<qint64>(bitRate, INT_MAX));
            context->thread_count = 0;
        } else if (name == QLatin1String("mjpeg")) {
            context->pix_fmt = AV_PIX_FMT_YUVJ422P;
            // JPEG pictures use the full range of values. openAll reads this setting to choose the
            // range the conversion writes.
            context->color_range = AVCOL_RANGE_JPEG;
            context->bit_rate = 0;
            context->flags |= AV_CODEC_FLAG_QSCALE;
            const int q = config.quality == QLatin1String("LQ") ? 8 : config.quality == QLatin1String("SQ") ? 4 : 2;
            // The quantiser is fixed instead of a bit rate, a lower one giving a finer picture.
            // encodePicture copies this value into every frame, because with the QSCALE flag the
            // encoder reads it from there.
            context->global_quality = FF_QP2LAMBDA * q;
            context->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
            context->thread_count = 0;
        }

        const int ret = setupError.isEmpty() ? avcodec_open2(context, codec, &options) : 0;
        // The encoder takes out the options it knows; whatever is left over is dropped without an
        // error.
        av_dict_free(&options);
        if (!setupError.isEmpty() || ret < 0) {
            failures << QStringLiteral("%1: %2").arg(candidate,
                                                     setupError.isEmpty() ? libav::errorText(ret) : setupError);
            closeVideoEncoder(&context);
            continue;
        }
        video = context;
        const QString label = name
            + (hardware       ? QStringLiteral(" (hardware)")
                   : software ? QStringLiteral(" (software)")
                              : QString());
        QMutexLocker lock(&statsMutex);
        stats.encoder = label;
        stats.level = usedLevel;
        return {};
    }
    // No attempt was made at all, which happens for a codec whose candidate list is empty.
    if (failures.isEmpty())
        failures << QStringLiteral("%1: no hardware encoder on this computer").arg(config.videoCodec);
    return QStringLiteral("No video encoder could be opened: %1").arg(failures.join(QLatin1String("; ")));
}

// Releases the encoder, its video memory and its thread share. It may be called again, or with
// nothing open: the pointers are null by then and the flag is cleared, so the share is not
// returned twice.
void LibavOutput::Private::closeVideoEncoder(AVCodecContext** context)
{
    avcodec_free_context(context);
    av_buffer_unref(&hwFrames);
    av_buffer_unref(&hwDevice);
    if (countsAsEncoder) {
        releaseEncoderThreads();
        countsAsEncoder = false;
    }
}

// Opens one audio encoder; with split stereo openAll calls it once for each track. *result is
// written on success alone, so a caller's null pointer stays null after an error.
QString LibavOutput::Private::openAudioEncoder(AVCodecContext** result)
{
    const bool pcm = config.audioCodec == QLatin1String("pcm_s16le");
    const AVCodec* codec = avcodec_find_encoder_by_name(pcm ? "pcm_s16le" : "aac");
    if (!codec)
        return QStringLiteral("Audio encoder %1 is not in this FFmpeg build.").arg(config.audioCodec);
    // Split tracks are stereo once there are more than two channels. Otherwise one track carries
    // them all, up to 16 for PCM and 8 for AAC, so the extra channels of a 16-channel AAC output
    // are left out.
    const int count = config.splitStereo && channels() > 2 ? 2 : std::clamp(config.audioChannels, 1, pcm ? 16 : 8);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
        return QStringLiteral("Audio encoder (%1 channels): %2").arg(count).arg(libav::errorText(AVERROR(ENOMEM)));
    context->sample_rate = 48000;
    av_channel_layout_default(&context->ch_layout, count);
    // feedAudio knows these two layouts: interleaved 16-bit samples and one float plane for each
    // channel. A third format would need a branch of its own there.
    context->sample_fmt = pcm ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLTP;
    // One tick is one sample frame, the unit in which feedAudio counts audioStamp.
    context->time_base = AVRational{1, 48000};
    if (!pcm)
        context->bit_rate = qint64(config.audioKbps) * 1000;
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int ret = avcodec_open2(context, codec, nullptr);
    if (ret < 0) {
        avcodec_free_context(&context);
        return QStringLiteral("Audio encoder (%1 channels): %2").arg(count).arg(libav::errorText(ret));
    }
    *result = context;
    return {};
}

} // namespace tolv::media
