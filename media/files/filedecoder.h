#pragma once
// tolv::media::FileDecoder: the pictures and sound of one media file, decoded
// with FFmpeg in file order.
//
// The decoder reads only a regular file: it opens the path without waiting
// and checks the open descriptor (platform/files.h) before FFmpeg sees a
// byte, so a named pipe, a device or a folder is refused and never blocks
// the reading thread. FFmpeg reads the file through that descriptor.
//
// Pictures are converted once, to premultiplied ARGB pictures of the
// stream's own size (libswscale), taken from a small pool that is reused
// once the consumers have let go of a picture. A stream's alpha channel is
// kept: that of a picture format with one (QuickTime RLE, say), and a
// WebM's VP8 or VP9 alpha ("alpha_mode" 1), which libvpx's decoder reads.
// Planar 4:2:0 pictures in BT.709 or BT.601 keep their decoded frame beside
// them (yuvtwins.h), for encoders handed the picture whole. Sound keeps
// its channels and its sample rate; packed 8-, 16-, 32-bit and float
// samples come as decoded, other sample formats (planar, double, 64-bit)
// are made packed float (libswresample). Times are microseconds from the
// start of the file.
//
// Threads: one decoder is used by one thread at a time; it keeps no state
// shared with anything else.

#include "audio/devices/audioconverter.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>
#include <vector>

namespace tolv::media {

// The demuxers a held input's file may open with, FFmpeg's names separated
// by commas (FFmpeg's format_whitelist).
const char* heldDemuxers();

class FileDecoder {
public:
    struct Picture {
        QImage image; // premultiplied ARGB, the stream's size
        qint64 ptsUs = 0;
        qint64 durationUs = 0;
    };
    struct Sound {
        QByteArray data; // interleaved samples of format
        AudioConverter::Format format;
        qint64 ptsUs = 0;
        qint64 durationUs = 0;
    };
    enum class Result { Picture, Sound, End };

    FileDecoder();
    ~FileDecoder();
    FileDecoder(const FileDecoder&) = delete;
    FileDecoder& operator=(const FileDecoder&) = delete;

    // Opens the file and the decoders of its best video and audio streams.
    // On failure answers false with the reason in *error: empty when the
    // path names no regular file that can be opened, else FFmpeg's text.
    //
    // held: the file of a held input (a caller on the network without the
    // API password named it). FFmpeg then judges it by its bytes alone (it
    // is given no name to guess from) and opens it only with a demuxer of
    // audio, video or a picture container (heldDemuxers), never with a
    // text, subtitle or terminal demuxer, a playlist or a list naming other
    // files; and it opens nothing beside it (no other file or address named
    // inside the file).
    bool open(const QString& path, QString* error, bool held = false);
    bool isOpen() const;
    bool hasVideo() const;
    bool hasAudio() const;
    // The file's duration in ms, -1 when the file does not say.
    qint64 durationMs() const;
    // The video stream's picture size (empty without video) and its frame
    // rate as the file gives it: its base rate, or the average rate of a
    // file whose pictures come at a varying rate; 0 when it gives none.
    QSize videoSize() const;
    double frameRate() const;

    // Decodes until one picture or one block of sound is ready, or the file
    // has ended (after a read error too: what was read is played out).
    Result next(Picture* picture, Sound* sound);
    // Goes to the key frame at or before ms; the next results start there
    // (frames before ms included, for the caller to skip).
    bool seek(qint64 ms);
    // Lets go of the pictures of its pool that nobody holds (a decoder that
    // will idle for a while).
    void trim();
    // Exchanges the pools of pictures with other's: a looping file's
    // decoder that takes over from the one that played the pass before
    // draws into that one's pictures, which the pass has filled to what
    // playing needs, and leaves it the few of its own start.
    void swapPictures(FileDecoder& other);

private:
    struct State;
    std::unique_ptr<State> d_;
};

} // namespace tolv::media
