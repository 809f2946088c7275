#pragma once
// tolv::omt::OmtSender: the sending side of OMT. A TCP server on the first
// free port from 6400 to 6600 accepts any number of receivers, learns from
// each what it wants (video, audio, metadata, preview-size video, a
// quality, a tally), encodes pictures with VMX only while someone watches,
// packs sound as FPA1 and sends every frame to the receivers that
// subscribed to it. It can advertise itself through OMT discovery, tells
// each receiver who it is and the tally all its receivers report together,
// and offers its own clock for time stamps.
//
// The server listens beyond loopback, so what a receiver may cost is
// bounded: connections are admitted within the API listener's caps (per
// client address and in all, api/apilistener.h); a receiver must send a
// control text it understands within kRequestTimeoutMs of connecting and
// may hold at most kMaxRequestBytes of unread requests; a receiver that
// does not read loses whole frames (video past max(3 frames, 1 MiB)
// unwritten, audio past 512 KiB) and its tally updates wait until it
// drains, so nothing it does makes the sender's memory grow without end.
// One encoded picture at most waits for the network thread: a newer one
// replaces it (counted as skipped for every video subscriber).
//
// Threads: start, stop and the destructor are called on the owner's thread,
// never on the network thread ("OMT sender"), where the server, the
// sockets and the receivers' records live. The send calls may come from any
// thread: video calls are serialised by one mutex and audio calls by
// another, encoding runs on the calling thread and the finished frames are
// handed to the network thread in order. tally, encodeQuality, stats,
// clockTicks, port and localUrl may be called from any thread. The signals
// are emitted on the network thread, except those stop emits on its
// caller's thread.

#include "omt/omtcontrol.h"
#include "omt/omtframe.h"
#include "omt/vmxcodec.h"

#include <QHostAddress>
#include <QImage>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>

class QThread;

namespace tolv::omt {

class SenderNet;

// Ports tried by default.
inline constexpr int kSenderPortFirst = 6400;
inline constexpr int kSenderPortLast = 6600;
// A receiver's unwritten bytes past which a frame for it is skipped: video
// above max(3 x the frame, kVideoBacklogFloor), audio above kAudioBacklog.
inline constexpr qint64 kVideoBacklogFloor = 1048576;
inline constexpr qint64 kAudioBacklog = 524288;
// The most samples (channels x samples per channel) of one audio frame.
inline constexpr int kMaxAudioSamples = 262144;

struct SenderOptions {
    QString name; // source part of the name; empty: "ZEVO"
    QString machine; // machine part; empty: machineName()
    Quality quality = Quality::Default; // fixed; Default lets the receivers decide
    QHostAddress address = QHostAddress(QHostAddress::Any);
    int portFirst = kSenderPortFirst; // 0 or less: a port the system picks
    int portLast = kSenderPortLast;
    bool advertise = true; // register in OMT discovery
    QMap<QString, QString> txt;
    SenderInfo info;
};

struct SenderStats {
    qint64 videoFramesSent = 0; // reached at least one receiver
    qint64 audioFramesSent = 0;
    qint64 skippedSends = 0; // deliveries skipped for a backed-up receiver
    qint64 bytesSent = 0;
    double encodeMs = 0; // of the last encoded picture
    qint32 lastFrameBytes = 0; // the last full video frame on the wire
};

// What one receiver asked for through its control texts.
struct ReceiverRequests {
    quint32 subscriptions = 0; // bits of FrameType: 1 metadata, 2 video, 4 audio; never cleared
    bool preview = false;
    Tally tally;
    int quality = 0; // the suggested quality's value, 0 until one came

    // Takes one control text: a subscription or a preview setting (matched
    // exactly), a tally, a quality. True when the text was understood.
    bool apply(const QString& text);
};

// The largest number of bytes a receiver may have sent that do not yet make
// a whole frame; past it the connection is closed. Receivers send only
// short control texts. Requests are read at most half of this at a time.
inline constexpr qint64 kMaxRequestBytes = 65536;

enum class RequestRead {
    Nothing, // no text the sender understands (frames of other types are passed over)
    Understood, // at least one text changed or restated what the receiver asked for
    Broken, // the frame reader refused the stream (reader.error says why)
    TooLong, // more than kMaxRequestBytes wait for the rest of their frame
};
// Takes one read of a receiver's bytes: every whole frame's control text
// goes to requests, in order.
RequestRead takeRequests(FrameReader& reader, ReceiverRequests& requests, const char* bytes, qint64 length);
// How long a new connection may stay without a control text the sender
// understands before it is closed.
inline constexpr int kRequestTimeoutMs = 10000;

class OmtSender : public QObject {
    Q_OBJECT

public:
    explicit OmtSender(QObject* parent = nullptr);
    ~OmtSender() override;

    // Listens (stopping first); false with *error when no port could be had.
    bool start(const SenderOptions& options, QString* error = nullptr);
    // Withdraws the advertisement, closes every connection and the server
    // and ends the thread; waits for a send in progress. Safe when stopped.
    void stop();

    // A negative time stamp stands for clockTicks(). Each returns false,
    // doing nothing, while stopped, without subscribers for its kind or for
    // bad arguments.
    bool sendImage(const QImage& image, int frameRateN, int frameRateD, long long timestamp);
    // 32-bit pixels in memory order B, G, R, A (alpha) or X.
    bool sendVideo(const uchar* bgra, int stride, int width, int height, bool alpha, int frameRateN, int frameRateD,
                   long long timestamp);
    bool sendVideoNv12(const uchar* y, int yStride, const uchar* uv, int uvStride, int width, int height,
                       int frameRateN, int frameRateD, long long timestamp);
    // An encoded VMX picture whose first previewLength bytes make its preview.
    bool deliverVideo(const QByteArray& vmx, int previewLength, int width, int height, bool alpha, int frameRateN,
                      int frameRateD, long long timestamp);
    // Planar samples as encodeFpa1 takes them.
    bool sendAudio(const float* samples, int channels, int samplesPerChannel, int sampleRate, long long timestamp);
    // A text to every metadata subscriber (while running).
    void sendMetadata(const QString& xml);

    // 100 ns ticks since start on the process's monotonic clock.
    qint64 clockTicks() const;
    // The port listened on (0 while stopped) and "omt://127.0.0.1:<port>".
    quint16 port() const { return port_.load(); }
    QString localUrl() const;
    // "MACHINE (Source)" of the last start (owner's thread).
    QString fullName() const;
    // The OR over the receivers' tallies.
    Tally tally() const;
    // The fixed quality, else the one the receivers suggest.
    Quality encodeQuality() const;
    SenderStats stats() const;
    int connections() const { return connections_.load(); }
    int videoSubscribers() const { return videoSubscribers_.load(); }
    int audioSubscribers() const { return audioSubscribers_.load(); }

    // How long a new connection may stay silent (tests; kRequestTimeoutMs by default).
    void setRequestTimeout(int ms) { requestTimeoutMs_ = ms; }

signals:
    void connectionsChanged(int count);
    void tallyChanged(bool preview, bool program);

private:
    friend class SenderNet;

    bool deliverLocked(const QByteArray& vmx, int previewLength, int width, int height, bool alpha, int frameRateN,
                       int frameRateD, long long timestamp);
    void closeAllOnWorker(); // blocking
    void endThread(); // joins the thread and deletes it and the worker

    SenderOptions options_;
    QString fullName_;
    std::atomic<quint16> port_{0};
    int registration_ = 0;
    std::atomic<bool> running_{false};
    std::atomic<qint64> startNs_{0};
    VmxEncoder encoder_;
    QMutex videoMutex_;
    QMutex audioMutex_;
    // The encoded picture handed over and not yet taken by the network thread.
    struct WaitingVideo {
        QByteArray full;
        QByteArray preview;
        bool pending = false;
    };
    QMutex waitingMutex_;
    WaitingVideo waiting_;
    mutable QMutex statsMutex_;
    SenderStats stats_;
    QThread* thread_ = nullptr;
    SenderNet* worker_ = nullptr;
    int requestTimeoutMs_ = kRequestTimeoutMs;

    std::atomic<int> connections_{0};
    std::atomic<int> videoSubscribers_{0};
    std::atomic<int> audioSubscribers_{0};
    std::atomic<int> previewRequests_{0};
    std::atomic<int> tally_{0}; // bit 0 preview, bit 1 program
    std::atomic<int> suggestedQuality_{0};
};

} // namespace tolv::omt
