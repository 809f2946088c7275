/*
 * Turns lavfi filter graphs into encoded media files, and sends such a file out as MPEG-TS in a
 * loop from a thread of its own. For each track makeMedia builds the filter graph first, because
 * the encoder takes its format and time base from the configured sink, and the output stream then
 * copies the encoder's parameters. Once the header is written, step moves one frame at a time from
 * sink to encoder to file until both kinds of track are drained. Negative FFmpeg codes travel up
 * to makeMedia, which turns them into text. StreamSender instead retries failed passes, and its
 * destructor ends the thread through the stop flag.
 */
#include "sources/tests/testmedia.h"

#include "media/libav.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace tolv::test {

namespace {

// One track: its filter graph, its encoder and its stream.
struct Track {
    AVFilterGraph* graph = nullptr;
    AVFilterContext* sink = nullptr;
    AVCodecContext* encoder = nullptr;
    AVStream* stream = nullptr;
    // Where the track's next frame is due. makeMedia compares it across tracks to choose which one
    // to step.
    int64_t nextPts = 0; // in the encoder's time base
    bool done = false;

    // Both calls accept a null pointer, so a track whose set-up failed halfway is freed the same
    // way. The sink belongs to the graph and the stream to the output context, so neither is freed
    // here.
    ~Track()
    {
        avcodec_free_context(&encoder);
        avfilter_graph_free(&graph);
    }
};

// Makes the sink first and offers it to the parser as the open end called "out", the name a
// description's unlabelled last output gets by default. The sink's size, rate and format can be
// read only after the final configure step.
int buildGraph(Track& track, const QString& description, bool video)
{
    track.graph = avfilter_graph_alloc();
    if (!track.graph)
        return AVERROR(ENOMEM);
    int code = avfilter_graph_create_filter(&track.sink, avfilter_get_by_name(video ? "buffersink" : "abuffersink"),
                                            "out", nullptr, nullptr, track.graph);
    if (code < 0)
        return code;
    AVFilterInOut* open = avfilter_inout_alloc();
    open->name = av_strdup("out");
    open->filter_ctx = track.sink;
    open->pad_idx = 0;
    open->next = nullptr;
    code = avfilter_graph_parse_ptr(track.graph, description.toUtf8().constData(), &open, nullptr, nullptr);
    // The parser may have changed the list, so what is left of it is freed through the same
    // pointer, before the result is looked at.
    avfilter_inout_free(&open);
    if (code < 0)
        return code;
    return avfilter_graph_config(track.graph, nullptr);
}

// Needs a configured graph. Options and flags are set before avcodec_open2, which reads them,
// while the frame size and the stream parameters are taken after it, when the encoder has filled
// them in.
int openEncoder(Track& track, AVFormatContext* output, bool video, bool pcm, const QString& videoEncoder)
{
    const QByteArray encoderName = videoEncoder.toLatin1();
    const AVCodec* codec = video ? avcodec_find_encoder_by_name(encoderName.constData())
                                 : avcodec_find_encoder(pcm ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_AAC);
    if (!codec)
        return AVERROR_ENCODER_NOT_FOUND;
    track.encoder = avcodec_alloc_context3(codec);
    AVCodecContext* c = track.encoder;
    if (video) {
        c->width = av_buffersink_get_w(track.sink);
        c->height = av_buffersink_get_h(track.sink);
        c->pix_fmt = AVPixelFormat(av_buffersink_get_format(track.sink));
        c->time_base = av_buffersink_get_time_base(track.sink);
        c->framerate = av_buffersink_get_frame_rate(track.sink);
        c->gop_size = 25;
        if (encoderName == "libx264") {
            av_opt_set(c->priv_data, "preset", "ultrafast", 0);
        } else if (encoderName == "libvpx-vp9") {
            av_opt_set(c->priv_data, "lossless", "1", 0);
            av_opt_set(c->priv_data, "deadline", "realtime", 0);
            av_opt_set(c->priv_data, "cpu-used", "8", 0);
        }
    } else {
        c->sample_fmt = AVSampleFormat(av_buffersink_get_format(track.sink));
        c->sample_rate = av_buffersink_get_sample_rate(track.sink);
        av_buffersink_get_ch_layout(track.sink, &c->ch_layout);
        c->time_base = AVRational{1, c->sample_rate};
        c->bit_rate = 128000;
    }
    // Containers such as MP4 keep the codec's set-up data in the file header, so the encoder must
    // put it in extradata and not in the packets.
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int code = avcodec_open2(c, codec, nullptr);
    if (code < 0)
        return code;
    // AAC takes frames of a fixed number of samples, so the sink is told to cut the sound to that
    // size. PCM reports a frame size of 0 and takes blocks as they come.
    if (!video && c->frame_size > 0)
        av_buffersink_set_frame_size(track.sink, unsigned(c->frame_size));
    track.stream = avformat_new_stream(output, nullptr);
    if (!track.stream)
        return AVERROR(ENOMEM);
    // Only a wish: the muxer may pick another time base when the header is written, which is why
    // writePackets rescales each packet.
    track.stream->time_base = c->time_base;
    return avcodec_parameters_from_context(track.stream->codecpar, c);
}

// Empties the encoder into the file. EAGAIN (it wants another frame) and EOF (it is fully flushed)
// both end the loop as success.
int writePackets(Track& track, AVFormatContext* output, AVPacket* packet)
{
    for (;;) {
        const int code = avcodec_receive_packet(track.encoder, packet);
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
            return 0;
        if (code < 0)
            return code;
        av_packet_rescale_ts(packet, track.encoder->time_base, track.stream->time_base);
        packet->stream_index = track.stream->index;
        // Takes over the packet's data and leaves the packet blank, so the same one can receive
        // the next output.
        const int written = av_interleaved_write_frame(output, packet);
        if (written < 0)
            return written;
    }
}

// Pulls one frame through the track (or flushes it at the end).
int step(Track& track, AVFormatContext* output, AVFrame* frame, AVPacket* packet)
{
    int code = av_buffersink_get_frame(track.sink, frame);
    if (code == AVERROR_EOF) {
        track.done = true;
        // A null frame starts the flush: the encoder then hands out the packets it held back for
        // delayed frames.
        code = avcodec_send_frame(track.encoder, nullptr);
        return code < 0 ? code : writePackets(track, output, packet);
    }
    if (code < 0)
        return code;
    // Clears any picture type the frame carries, so the encoder decides itself where key frames
    // go.
    frame->pict_type = AV_PICTURE_TYPE_NONE;
    const AVRational from = av_buffersink_get_time_base(track.sink);
    frame->pts = av_rescale_q(frame->pts, from, track.encoder->time_base);
    // The end of this frame: picture 3 in a 1/25 s time base gives 4 (160 ms), and a sound frame
    // of 1024 samples starting at 2048 gives 3072.
    track.nextPts = frame->pts + (track.encoder->codec_type == AVMEDIA_TYPE_AUDIO ? frame->nb_samples : 1);
    code = avcodec_send_frame(track.encoder, frame);
    av_frame_unref(frame);
    return code < 0 ? code : writePackets(track, output, packet);
}

} // namespace

QString toneGraph(double seconds)
{
    return QStringLiteral("sine=frequency=1000:duration=%1,volume=4").arg(seconds);
}

bool makeMedia(const QString& path, const MediaSpec& spec, QString* error)
{
    const bool pcm = path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive);
    AVFormatContext* output = nullptr;
    const QByteArray name = path.toUtf8();
    int code = avformat_alloc_output_context2(&output, nullptr, nullptr, name.constData());
    if (code < 0) {
        *error = media::libav::errorText(code);
        return false;
    }
    // Closes the file and frees the context on every return from here on. A context whose file was
    // never opened has a null pb.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> owner(output, [](AVFormatContext* c) {
        if (c->pb)
            avio_closep(&c->pb);
        avformat_free_context(c);
    });
    std::vector<std::unique_ptr<Track>> tracks;
    // Appends a format filter so the sink delivers what the encoder takes: s16 for PCM, planar
    // float for AAC, the requested pixel format for video.
    const auto add = [&](const QString& graph, bool video) {
        auto track = std::make_unique<Track>();
        QString description = graph;
        if (video)
            description += QStringLiteral(",format=") + spec.pixelFormat;
        else
            description
                += pcm ? QStringLiteral(",aformat=sample_fmts=s16") : QStringLiteral(",aformat=sample_fmts=fltp");
        int result = buildGraph(*track, description, video);
        if (result >= 0)
            result = openEncoder(*track, output, video, pcm, spec.videoEncoder);
        tracks.push_back(std::move(track));
        return result;
    };
    if (!spec.video.isEmpty() && (code = add(spec.video, true)) < 0) {
        *error = media::libav::errorText(code);
        return false;
    }
    if (!spec.audio.isEmpty() && (code = add(spec.audio, false)) < 0) {
        *error = media::libav::errorText(code);
        return false;
    }
    // The streams of all tracks must exist by now, since the header describes them.
    if ((code = avio_open(&output->pb, name.constData(), AVIO_FLAG_WRITE)) < 0
        || (code = avformat_write_header(output, nullptr)) < 0) {
        *error = media::libav::errorText(code);
        return false;
    }
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    for (;;) {
        // The track that is furthest behind goes next, so the file comes interleaved.
        Track* next = nullptr;
        for (const auto& track : tracks) {
            // With video due at 40 ms and sound at 1024/48000 s (21 ms), sound goes next. The
            // comparison is strict, so on a tie the track added first, the video, wins.
            if (!track->done
                && (!next
                    || av_compare_ts(track->nextPts, track->encoder->time_base, next->nextPts, next->encoder->time_base)
                        < 0))
                next = track.get();
        }
        if (!next)
            break;
        if ((code = step(*next, output, frame, packet)) < 0)
            break;
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    if (code < 0) {
        *error = media::libav::errorText(code);
        return false;
    }
    if ((code = av_write_trailer(output)) < 0) {
        *error = media::libav::errorText(code);
        return false;
    }
    return true;
}

namespace {

// FFmpeg polls this while it blocks on the network; 1 makes it give up, so a sender waiting for a
// peer can still be stopped.
int interrupted(void* opaque)
{
    return static_cast<std::atomic<bool>*>(opaque)->load() ? 1 : 0;
}

} // namespace

StreamSender::StreamSender(const QString& file, const QString& url)
    : file_(file.toUtf8())
    , url_(url.toUtf8())
{
    // A pass that succeeds is followed by the next at once; only a failed one waits 50 ms.
    thread_ = std::thread([this] {
        while (!stop_.load()) {
            if (!sendOnce())
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
}

// The flag must be set before the join, as nothing else ends the thread's loop.
StreamSender::~StreamSender()
{
    stop_.store(true);
    thread_.join();
}

// One pass over the file, copying packets without encoding them again. Being stopped midway still
// counts as success; failing to open either side or to write does not.
bool StreamSender::sendOnce()
{
    AVFormatContext* in = nullptr;
    if (avformat_open_input(&in, file_.constData(), nullptr, nullptr) < 0)
        return false;
    AVFormatContext* out = nullptr;
    bool ok = avformat_find_stream_info(in, nullptr) >= 0
        && avformat_alloc_output_context2(&out, nullptr, "mpegts", url_.constData()) >= 0;
    for (unsigned i = 0; ok && i < in->nb_streams; ++i) {
        AVStream* stream = avformat_new_stream(out, nullptr);
        ok = stream && avcodec_parameters_copy(stream->codecpar, in->streams[i]->codecpar) >= 0;
        if (ok) {
            // The tag belongs to the source container; 0 lets the MPEG-TS muxer choose its own.
            stream->codecpar->codec_tag = 0;
            stream->time_base = in->streams[i]->time_base;
        }
    }
    const AVIOInterruptCB interrupt{interrupted, &stop_};
    ok = ok && avio_open2(&out->pb, url_.constData(), AVIO_FLAG_WRITE, &interrupt, nullptr) >= 0
        && avformat_write_header(out, nullptr) >= 0;
    AVPacket* packet = av_packet_alloc();
    const auto start = std::chrono::steady_clock::now();
    while (ok && !stop_.load() && av_read_frame(in, packet) >= 0) {
        const AVRational from = in->streams[packet->stream_index]->time_base;
        if (packet->dts != AV_NOPTS_VALUE) {
            const qint64 ms = av_rescale_q(packet->dts, from, AVRational{1, 1000});
            // A packet due at 1400 ms or earlier goes at once, one due at 2000 ms goes 600 ms
            // after the start. Waiting for a point in time rather than for a span keeps small
            // delays from adding up.
            std::this_thread::sleep_until(start + std::chrono::milliseconds(std::max<qint64>(ms - 1400, 0)));
        }
        av_packet_rescale_ts(packet, from, out->streams[packet->stream_index]->time_base);
        ok = av_interleaved_write_frame(out, packet) >= 0;
    }
    // Reached with ok set only when the header was written, which the trailer requires.
    if (ok)
        av_write_trailer(out);
    av_packet_free(&packet);
    if (out)
        avio_closep(&out->pb);
    avformat_free_context(out);
    avformat_close_input(&in);
    return ok;
}


} // namespace tolv::test
