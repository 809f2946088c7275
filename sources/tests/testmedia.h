#pragma once
// Media files for the tests, made with FFmpeg's filter sources (lavfi) and
// encoders through the libraries: a filter graph per track, encoded and
// written to the container the file name's suffix picks.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

namespace tolv::test {

struct MediaSpec {
    // A video source graph ending in the pictures to encode with H.264
    // (e.g. "color=c=red:s=320x240:r=25:d=1"); empty for none.
    QString video;
    // A sound source graph (e.g. "sine=frequency=1000:duration=1,volume=4");
    // empty for none. 16-bit PCM in ".wav" files, AAC otherwise.
    QString audio;
    // The video encoder and the pixel format it is given: "libx264" and
    // "yuv420p", or another pair (libvpx-vp9 encodes yuva420p losslessly,
    // its alpha beside each picture; qtrle takes argb).
    QString videoEncoder = QStringLiteral("libx264");
    QString pixelFormat = QStringLiteral("yuv420p");
};

// Writes the file; false with FFmpeg's reason in *error.
bool makeMedia(const QString& path, const MediaSpec& spec, QString* error);

// The sound the tests play: 1 kHz peaking at 0.5 (lavfi's sine has a peak of 1/8).
QString toneGraph(double seconds);

// Sends a media file to a network address as MPEG-TS, in real time (its
// first 1.4 s at once, to fill the receiver's probe), over and over until
// destroyed: what a camera or an encoder on the network does. An address it
// cannot open yet (a listener not up) is tried again every 50 ms.
class StreamSender {
public:
    StreamSender(const QString& file, const QString& url);
    ~StreamSender();
    StreamSender(const StreamSender&) = delete;
    StreamSender& operator=(const StreamSender&) = delete;

private:
    bool sendOnce();

    QByteArray file_;
    QByteArray url_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace tolv::test
