#include "media/files/filedecoder.h"

#include "media/libav.h"
#include "media/yuvtwins.h"
#include "platform/files.h"
#include "render/opaquepictures.h"

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <limits>

namespace tolv::media {

namespace {

constexpr int kIoBufferBytes = 64 * 1024;
// Pictures reused once nobody holds them: those a player decoded ahead and
// handed over ahead of their time, the one on show and those the
// compositor and the encoders still read.
constexpr std::size_t kPicturePool = 12;
constexpr AVRational kMicroseconds{1, 1000000};

// FFmpeg reads the already opened regular file through these.
int readFile(void* opaque, uint8_t* buffer, int size)
{
    auto* file = static_cast<QFile*>(opaque);
    const qint64 n = file->read(reinterpret_cast<char*>(buffer), size);
    if (n < 0)
        return AVERROR(EIO);
    return n == 0 ? AVERROR_EOF : int(n);
}

int64_t seekFile(void* opaque, int64_t offset, int whence)
{
    auto* file = static_cast<QFile*>(opaque);
    if (whence & AVSEEK_SIZE)
        return file->size();
    qint64 position = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        position = offset;
        break;
    case SEEK_CUR:
        position = file->pos() + offset;
        break;
    case SEEK_END:
        position = file->size() + offset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (position < 0 || !file->seek(position))
        return AVERROR(EIO);
    return position;
}

// The packed sample formats the device sample converter reads as they are.
AudioConverter::SampleFormat packedFormat(int format)
{
    switch (format) {
    case AV_SAMPLE_FMT_U8:
        return AudioConverter::SampleFormat::UInt8;
    case AV_SAMPLE_FMT_S16:
        return AudioConverter::SampleFormat::Int16;
    case AV_SAMPLE_FMT_S32:
        return AudioConverter::SampleFormat::Int32;
    case AV_SAMPLE_FMT_FLT:
        return AudioConverter::SampleFormat::Float;
    default:
        return AudioConverter::SampleFormat::Unknown;
    }
}

} // namespace

struct FileDecoder::State {
    QFile file;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoIndex = -1;
    int audioIndex = -1;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    bool packetPending = false; // `packet` holds a packet a decoder did not take yet
    bool draining = false; // the file is read to its end; the decoders give out what they hold
    bool videoDone = false;
    bool audioDone = false;
    qint64 startUs = 0; // the file's start time, subtracted from every time
    qint64 nextVideoUs = 0; // where a picture without a time goes
    qint64 nextAudioUs = 0;

    SwsContext* sws = nullptr;
    std::array<int, 5> swsKind{}; // size, pixel format, colour space and range `sws` is set for
    // The pictures handed out, each with the decoded picture it was made
    // from (when there is one to hand the encoders).
    struct Slot {
        QImage image;
        std::shared_ptr<const YuvTwin> twin;
    };
    std::vector<Slot> pool;
    // Pictures dropped from the full pool while still held elsewhere: never
    // written again, they keep their twins for as long as anyone holds them
    // (an encoder handed one of them whole still finds its planes).
    std::vector<Slot> retired;

    SwrContext* swr = nullptr;
    int swrFormat = -1;
    int swrRate = 0;
    AVChannelLayout swrLayout{};

    ~State() { close(); }

    void close()
    {
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        av_packet_free(&packet);
        av_frame_free(&frame);
        sws_freeContext(sws);
        sws = nullptr;
        swsKind = {};
        swr_free(&swr);
        av_channel_layout_uninit(&swrLayout);
        pool.clear();
        retired.clear();
        file.close();
        videoIndex = audioIndex = -1;
    }

    AVCodecContext* openDecoder(int index)
    {
        const AVStream* stream = format->streams[index];
        const AVCodec* codec = alphaDecoder(stream);
        if (!codec)
            codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec)
            return nullptr;
        AVCodecContext* context = avcodec_alloc_context3(codec);
        if (!context)
            return nullptr;
        context->thread_count = 0; // as many as the machine has
        context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        if (avcodec_parameters_to_context(context, stream->codecpar) < 0) {
            avcodec_free_context(&context);
            return nullptr;
        }
        context->pkt_timebase = stream->time_base;
        if (avcodec_open2(context, codec, nullptr) < 0)
            avcodec_free_context(&context);
        return context;
    }

    // The decoder of a VP8 or VP9 stream that carries an alpha channel (a
    // WebM's "alpha_mode" 1): FFmpeg's own decoders leave the alpha plane
    // (kept beside each picture) out, libvpx's decodes it with the picture.
    // Null for any other stream, or where libvpx is missing.
    static const AVCodec* alphaDecoder(const AVStream* stream)
    {
        const AVCodecID id = stream->codecpar->codec_id;
        if (id != AV_CODEC_ID_VP8 && id != AV_CODEC_ID_VP9)
            return nullptr;
        const AVDictionaryEntry* mode = av_dict_get(stream->metadata, "alpha_mode", nullptr, 0);
        if (!mode || qstrcmp(mode->value, "1") != 0)
            return nullptr;
        return avcodec_find_decoder_by_name(id == AV_CODEC_ID_VP9 ? "libvpx-vp9" : "libvpx");
    }

    qint64 toUs(int64_t ts, int index) const
    {
        return av_rescale_q(ts, format->streams[index]->time_base, kMicroseconds) - startUs;
    }

    // A picture of the pool that nobody else holds, else a new one put into
    // the pool. The pool's own copy is written to (held by nobody else, it
    // does not detach) and handed out shared.
    Slot* takePicture(int w, int h)
    {
        const QSize size(w, h);
        std::erase_if(retired, [](const Slot& slot) { return slot.image.isDetached(); });
        for (Slot& slot : pool) {
            if (slot.image.size() == size && slot.image.isDetached())
                return &slot;
        }
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return nullptr;
        // A full pool drops its oldest picture (of another size, or still held).
        if (pool.size() >= kPicturePool) {
            if (!pool.front().image.isDetached() && pool.front().twin)
                retired.push_back(std::move(pool.front()));
            pool.erase(pool.begin());
        }
        pool.push_back(Slot{std::move(image), nullptr});
        return &pool.back();
    }

    static void premultiply(QImage* image)
    {
        for (int y = 0; y < image->height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
            for (int x = 0; x < image->width(); ++x) {
                const QRgb pixel = line[x];
                if (qAlpha(pixel) != 255)
                    line[x] = qPremultiply(pixel);
            }
        }
    }

    bool convertPicture(const AVFrame* source, Picture* picture)
    {
        const int w = source->width;
        const int h = source->height;
        if (w <= 0 || h <= 0)
            return false;
        const auto pixelFormat = AVPixelFormat(source->format);
        sws = sws_getCachedContext(sws, w, h, pixelFormat, w, h, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr,
                                   nullptr);
        if (!sws)
            return false;
        // Untagged pictures of HD size are taken as BT.709, smaller ones as BT.601.
        int colourSpace = source->colorspace;
        if (colourSpace == AVCOL_SPC_UNSPECIFIED)
            colourSpace = h >= 720 ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
        const bool fullRange = source->color_range == AVCOL_RANGE_JPEG || pixelFormat == AV_PIX_FMT_YUVJ420P
            || pixelFormat == AV_PIX_FMT_YUVJ422P || pixelFormat == AV_PIX_FMT_YUVJ444P;
        // The conversion tables are made again only when the picture's kind changes.
        const std::array<int, 5> kind{w, h, int(pixelFormat), colourSpace, fullRange ? 1 : 0};
        if (kind != swsKind) {
            sws_setColorspaceDetails(sws, sws_getCoefficients(colourSpace), fullRange ? 1 : 0,
                                     sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
            swsKind = kind;
        }
        Slot* slot = takePicture(w, h);
        if (!slot)
            return false;
        QImage* image = &slot->image;
        slot->twin.reset();
        uint8_t* planes[4] = {image->bits(), nullptr, nullptr, nullptr};
        const int strides[4] = {int(image->bytesPerLine()), 0, 0, 0};
        if (sws_scale(sws, source->data, source->linesize, 0, h, planes, strides) != h)
            return false;
        // A picture with an alpha channel comes out of the scaler with its
        // colours as they are (straight): the picture holds them multiplied
        // by their alpha, as it is drawn, so that a transparent pixel adds
        // no colour of its own.
        if (const AVPixFmtDescriptor* kind = av_pix_fmt_desc_get(pixelFormat);
            kind && (kind->flags & AV_PIX_FMT_FLAG_ALPHA))
            premultiply(image);
        // Planar 4:2:0 in BT.709 or BT.601 is kept beside the picture for
        // encoders that take the picture whole (yuvtwins.h).
        if ((pixelFormat == AV_PIX_FMT_YUV420P || pixelFormat == AV_PIX_FMT_YUVJ420P)
            && (colourSpace == AVCOL_SPC_BT709 || colourSpace == AVCOL_SPC_SMPTE170M
                || colourSpace == AVCOL_SPC_BT470BG)) {
            auto twin = std::make_shared<YuvTwin>();
            twin->frame = av_frame_clone(source);
            twin->bt709 = colourSpace == AVCOL_SPC_BT709;
            twin->fullRange = fullRange;
            if (twin->frame) {
                slot->twin = twin;
                setYuvTwin(image->cacheKey(), slot->twin);
                // Converted from 4:2:0 without alpha: every pixel opaque.
                markOpaque(image->cacheKey());
            }
        }
        picture->image = *image;
        return true;
    }

    bool convertSound(const AVFrame* source, Sound* sound)
    {
        const int channels = source->ch_layout.nb_channels;
        const int samples = source->nb_samples;
        if (channels <= 0 || samples <= 0 || source->sample_rate <= 0)
            return false;
        const AudioConverter::SampleFormat packed = packedFormat(source->format);
        if (packed != AudioConverter::SampleFormat::Unknown) {
            const int bytes = av_get_bytes_per_sample(AVSampleFormat(source->format));
            sound->data
                = QByteArray(reinterpret_cast<const char*>(source->data[0]), qsizetype(samples) * channels * bytes);
            sound->format = {packed, channels, source->sample_rate};
            return true;
        }
        // Planar and wide formats become packed float of the same channels and rate.
        if (!swr || swrFormat != source->format || swrRate != source->sample_rate
            || av_channel_layout_compare(&swrLayout, &source->ch_layout) != 0) {
            swr_free(&swr);
            av_channel_layout_uninit(&swrLayout);
            if (av_channel_layout_copy(&swrLayout, &source->ch_layout) < 0
                || swr_alloc_set_opts2(&swr, &swrLayout, AV_SAMPLE_FMT_FLT, source->sample_rate, &swrLayout,
                                       AVSampleFormat(source->format), source->sample_rate, 0, nullptr)
                    < 0
                || swr_init(swr) < 0) {
                swr_free(&swr);
                av_channel_layout_uninit(&swrLayout);
                return false;
            }
            swrFormat = source->format;
            swrRate = source->sample_rate;
        }
        sound->data.resize(qsizetype(samples) * channels * qsizetype(sizeof(float)));
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(sound->data.data())};
        const int converted
            = swr_convert(swr, out, samples, const_cast<const uint8_t**>(source->extended_data), samples);
        if (converted <= 0)
            return false;
        sound->data.truncate(qsizetype(converted) * channels * qsizetype(sizeof(float)));
        sound->format = {AudioConverter::SampleFormat::Float, channels, source->sample_rate};
        return true;
    }

    // One decoded frame of a stream, converted; false when the decoder has
    // none now (or is done).
    bool receive(bool isVideo, Picture* picture, Sound* sound)
    {
        AVCodecContext* context = isVideo ? video : audio;
        bool& done = isVideo ? videoDone : audioDone;
        if (!context || done)
            return false;
        for (;;) {
            const int got = avcodec_receive_frame(context, frame);
            if (got == AVERROR_EOF) {
                done = true;
                return false;
            }
            if (got < 0)
                return false; // EAGAIN: it needs another packet
            const int index = isVideo ? videoIndex : audioIndex;
            const int64_t ts = frame->best_effort_timestamp;
            bool ok = false;
            if (isVideo) {
                const qint64 pts = ts == AV_NOPTS_VALUE ? nextVideoUs : toUs(ts, index);
                qint64 duration = frame->pkt_duration > 0
                    ? av_rescale_q(frame->pkt_duration, format->streams[index]->time_base, kMicroseconds)
                    : 0;
                if (duration <= 0) {
                    const AVRational rate = format->streams[index]->avg_frame_rate;
                    duration = rate.num > 0 && rate.den > 0 ? av_rescale_q(1, av_inv_q(rate), kMicroseconds) : 40000;
                }
                ok = convertPicture(frame, picture);
                picture->ptsUs = pts;
                picture->durationUs = duration;
                nextVideoUs = pts + duration;
            } else {
                const qint64 pts = ts == AV_NOPTS_VALUE ? nextAudioUs : toUs(ts, index);
                const qint64 duration
                    = frame->sample_rate > 0 ? av_rescale(frame->nb_samples, 1000000, frame->sample_rate) : 0;
                ok = convertSound(frame, sound);
                sound->ptsUs = pts;
                sound->durationUs = duration;
                nextAudioUs = pts + duration;
            }
            av_frame_unref(frame);
            if (ok)
                return true;
            // A frame that did not convert is passed over.
        }
    }

    // Hands the pending packet to its decoder; false when the decoder wants
    // its frames taken first.
    bool sendPending()
    {
        AVCodecContext* context = packet->stream_index == videoIndex ? video
            : packet->stream_index == audioIndex                     ? audio
                                                                     : nullptr;
        if (context) {
            const int sent = avcodec_send_packet(context, packet);
            if (sent == AVERROR(EAGAIN))
                return false;
        }
        av_packet_unref(packet);
        packetPending = false;
        return true;
    }
};

FileDecoder::FileDecoder()
    : d_(std::make_unique<State>())
{
}

FileDecoder::~FileDecoder() = default;

const char* heldDemuxers()
{
    // Containers of video and sound, raw streams a camera or encoder
    // writes, sound files, and pictures recognised by their bytes.
    return "mov,matroska,webm,avi,flv,mpegts,mpeg,mpegvideo,m4v,h264,hevc,asf,ogg,mxf,dv,nut,ivf,yuv4mpegpipe,"
           "wtv,rm,gxf,mjpeg,obu,vc1,dirac,"
           "wav,w64,mp3,aac,flac,aiff,caf,ac3,eac3,dts,dtshd,truehd,mlp,wv,ape,tta,au,amr,amrnb,amrwb,loas,mpc,"
           "mpc8,dsf,tak,voc,"
           "png_pipe,apng,jpeg_pipe,gif,gif_pipe,bmp_pipe,webp_pipe,tiff_pipe";
}

namespace {

// A held file opens nothing beside it: no other file, playlist entry or
// address that it names.
int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

} // namespace

bool FileDecoder::open(const QString& path, QString* error, bool held)
{
    d_->close();
    QString reason;
    // Media files may be as large as the disk; the check that matters is the kind of file.
    if (!platform::files::openRegular(path, std::numeric_limits<qint64>::max(), &d_->file, &reason)) {
        if (error)
            error->clear();
        return false;
    }
    const auto fail = [&](const QString& text) {
        d_->close();
        if (error)
            *error = text;
        return false;
    };
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    if (!buffer)
        return fail(libav::errorText(AVERROR(ENOMEM)));
    d_->io = avio_alloc_context(buffer, kIoBufferBytes, 0, &d_->file, readFile, nullptr, seekFile);
    if (!d_->io) {
        av_free(buffer);
        return fail(libav::errorText(AVERROR(ENOMEM)));
    }
    d_->format = avformat_alloc_context();
    if (!d_->format)
        return fail(libav::errorText(AVERROR(ENOMEM)));
    d_->format->pb = d_->io;
    d_->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // The name only helps FFmpeg guess the container; the bytes come from
    // the descriptor. A held file gets no name: its bytes alone decide.
    const QByteArray name = held ? QByteArray() : QFileInfo(path).fileName().toUtf8();
    AVDictionary* options = nullptr;
    if (held) {
        av_dict_set(&options, "format_whitelist", heldDemuxers(), 0);
        d_->format->io_open = refuseNestedOpen;
    }
    int code = avformat_open_input(&d_->format, name.constData(), nullptr, &options);
    av_dict_free(&options);
    if (code < 0) {
        d_->format = nullptr; // freed by avformat_open_input on failure
        return fail(libav::errorText(code));
    }
    code = avformat_find_stream_info(d_->format, nullptr);
    if (code < 0)
        return fail(libav::errorText(code));
    d_->startUs = d_->format->start_time != AV_NOPTS_VALUE ? d_->format->start_time : 0;

    int video = av_find_best_stream(d_->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // Cover art of a sound file is not a video.
    if (video >= 0 && (d_->format->streams[video]->disposition & AV_DISPOSITION_ATTACHED_PIC))
        video = -1;
    const int audio = av_find_best_stream(d_->format, AVMEDIA_TYPE_AUDIO, -1, video >= 0 ? video : -1, nullptr, 0);
    if (video >= 0 && (d_->video = d_->openDecoder(video)))
        d_->videoIndex = video;
    if (audio >= 0 && (d_->audio = d_->openDecoder(audio)))
        d_->audioIndex = audio;
    if (!d_->video && !d_->audio) {
        return fail(video < 0 && audio < 0 ? QStringLiteral("The file has no video or audio stream.")
                                           : QStringLiteral("The file's video and audio cannot be decoded."));
    }
    for (unsigned i = 0; i < d_->format->nb_streams; ++i) {
        if (int(i) != d_->videoIndex && int(i) != d_->audioIndex)
            d_->format->streams[i]->discard = AVDISCARD_ALL;
    }
    d_->packet = av_packet_alloc();
    d_->frame = av_frame_alloc();
    if (!d_->packet || !d_->frame)
        return fail(libav::errorText(AVERROR(ENOMEM)));
    d_->packetPending = d_->draining = false;
    d_->videoDone = !d_->video;
    d_->audioDone = !d_->audio;
    d_->nextVideoUs = d_->nextAudioUs = 0;
    return true;
}

bool FileDecoder::isOpen() const
{
    return d_->format != nullptr;
}

bool FileDecoder::hasVideo() const
{
    return d_->video != nullptr;
}

bool FileDecoder::hasAudio() const
{
    return d_->audio != nullptr;
}

QSize FileDecoder::videoSize() const
{
    return d_->video ? QSize(d_->video->width, d_->video->height) : QSize();
}

double FileDecoder::frameRate() const
{
    if (!d_->video || !d_->format)
        return 0.0;
    // The stream's base rate, unless it is a time base's rate (a variable
    // rate file) rather than its pictures': then their average.
    const AVStream* stream = d_->format->streams[d_->videoIndex];
    const auto value = [](AVRational rate) { return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0; };
    const double base = value(stream->r_frame_rate);
    const double average = value(stream->avg_frame_rate);
    return base > 0.0 && (average <= 0.0 || base < 2.0 * average) ? base : average;
}

qint64 FileDecoder::durationMs() const
{
    if (!d_->format || d_->format->duration == AV_NOPTS_VALUE || d_->format->duration < 0)
        return -1;
    return av_rescale(d_->format->duration, 1, 1000);
}

FileDecoder::Result FileDecoder::next(Picture* picture, Sound* sound)
{
    if (!d_->format)
        return Result::End;
    for (;;) {
        if (d_->receive(true, picture, sound))
            return Result::Picture;
        if (d_->receive(false, picture, sound))
            return Result::Sound;
        if (d_->videoDone && d_->audioDone)
            return Result::End;
        if (d_->packetPending) {
            if (!d_->sendPending()) {
                // Both decoders are full and gave nothing: a broken stream.
                av_packet_unref(d_->packet);
                d_->packetPending = false;
            }
            continue;
        }
        if (d_->draining) {
            // Drained decoders end with EOF; one that asks for more input has nothing left either.
            d_->videoDone = d_->audioDone = true;
            return Result::End;
        }
        const int read = av_read_frame(d_->format, d_->packet);
        if (read < 0) {
            // The end of the file, or a read error: what was read plays out.
            d_->draining = true;
            if (d_->video)
                avcodec_send_packet(d_->video, nullptr);
            if (d_->audio)
                avcodec_send_packet(d_->audio, nullptr);
            continue;
        }
        d_->packetPending = true;
    }
}

bool FileDecoder::seek(qint64 ms)
{
    if (!d_->format)
        return false;
    const int64_t target = av_rescale(std::max<qint64>(ms, 0), 1000, 1) + d_->startUs;
    const int code
        = avformat_seek_file(d_->format, -1, std::numeric_limits<int64_t>::min(), target, target, AVSEEK_FLAG_BACKWARD);
    if (d_->packetPending) {
        av_packet_unref(d_->packet);
        d_->packetPending = false;
    }
    if (d_->video)
        avcodec_flush_buffers(d_->video);
    if (d_->audio)
        avcodec_flush_buffers(d_->audio);
    d_->draining = false;
    d_->videoDone = !d_->video;
    d_->audioDone = !d_->audio;
    d_->nextVideoUs = d_->nextAudioUs = std::max<qint64>(ms, 0) * 1000;
    return code >= 0;
}

void FileDecoder::trim()
{
    std::erase_if(d_->pool, [](const State::Slot& slot) { return slot.image.isDetached(); });
}

void FileDecoder::swapPictures(FileDecoder& other)
{
    std::swap(d_->pool, other.d_->pool);
    std::swap(d_->retired, other.d_->retired);
}

} // namespace tolv::media
