#pragma once
// tolv::replay::ReplayRecorder: records the replay cameras of the current
// replay session while the production runs. On every frame tick it takes
// one picture per camera at the session's replay frame rate (an input's
// picture from the media cache, an output's from an output sink), encodes it
// to JPEG on the pool "ReplayEncoders" and writes each camera's pictures in
// slot order into MJPEG segments with video indexes (replaystorage.h). An
// unchanged picture (the same revision, or for an output camera the same
// pixels) becomes a repeat record without new bytes; a camera may have at
// most the session's buffer of pictures in encoding, a further one is
// dropped and counted. It writes the master sound into float WAV segments,
// runs the camera sound recorder (replaycameraaudio.h), cuts every file into
// 20-minute segments, watches the free disk space (deleting the session's
// oldest generation of segments or stopping), measures its data rate and
// keeps a plain-text session log.
//
// Deleting old recordings goes by this session's own index files in its
// data folder, taken by name; each data file's path is built from that name
// and the camera's configured storage folder. Paths stored in index headers
// are never used and storage folders (which sessions share) never listed,
// so only this session's files can go.
//
// The disk check and the rate run on the replay clock (Engine's replay
// session, replaysession.h), as the frame slots do.
//
// A tick the render engine draws inside a window's job or rides out after
// a hold (its catchUpTick, asked for with keepEveryTick while recording)
// fills its slot too, the slot of the tick's time (RenderEngine::tickNs): an
// input camera's picture is taken there; an output camera's slot waits for
// the frame its output had published by then, which reaches the output's
// sink with the frames of those ticks at the next full tick, in order.
// Only the slots are taken there; the sound, the rate and the disk check
// wait for the next full tick.
//
// Threads: GUI thread for every member but the taps and the encoding: the
// pool's threads encode and write a camera's files under that camera's
// mutex, the master sound tap runs on the audio thread and only copies and
// queues. No code holds two of these locks at once.

#include "engine/model/replaystate.h"
#include "replay/recordings/replaystorage.h"

#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QThreadPool>
#include <QtGui/QImage>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tolv {

class Engine;
class MediaCache;
class OutputFrames;
class RenderEngine;

namespace media {
class AudioEngine;
}

namespace replay {

class ReplayCameraAudio;

class ReplayRecorder : public QObject {
    Q_OBJECT

public:
    struct CameraStats {
        int number = 0;
        QString name;       // "Output <n>", or the input's title
        qint64 frames = 0;  // index records written, repeats included
        qint64 encoded = 0; // pictures written
        qint64 dropped = 0; // slots dropped because the encoding buffer was full
        qint64 missed = 0;  // slots without a picture, and slots between ticks
        qint64 bytes = 0;   // picture bytes written
    };
    // The free bytes of the volume that holds a folder; negative when unknown.
    using FreeSpace = std::function<qint64(const QString& folder)>;

    ReplayRecorder(Engine& engine, RenderEngine& render, MediaCache& cache, OutputFrames& frames,
                   media::AudioEngine& audio, QObject* parent = nullptr);
    ~ReplayRecorder() override;

    // Starts recording the engine's replay session with the session log at
    // logPath (appended to; empty: none). True when recording runs, also
    // when it already ran; else *error says why ("There is no Instant Replay
    // input.", "Cannot write <path>", "No replay cameras are configured.").
    bool start(const QString& logPath, QString* error);
    // Ends recording: taps and sinks go, encoding is waited for (at most 5 s),
    // what has completed is written, the statistics logged, the files closed.
    void stop();
    bool isRecording() const { return recording_; }

    // The measured rate of all files being written, bytes a second.
    double bytesPerSecond() const { return bytesPerSecond_; }
    QList<CameraStats> stats() const;
    // The absolute paths of every file open for writing.
    QStringList currentFiles() const;
    // Deletes the oldest generation of this session's segments that is not
    // being written; the files deleted.
    int deleteOldest();

    // The free-space look-up of the disk check (default: the volume's).
    void setFreeSpace(FreeSpace freeSpace) { freeSpace_ = std::move(freeSpace); }
    QThreadPool& encoderPool() { return pool_; }

signals:
    // Recording stopped on its own; the message is for the operator.
    void failed(const QString& message);
    // The oldest recordings were deleted to free disk space.
    void segmentsDeleted();

private:
    friend struct ReplayRecorderTestAccess;

    struct Pending {
        qint64 ms = 0;
        QByteArray jpeg; // empty for a repeat or a skip
        bool repeat = false;
        bool skip = false;
    };
    struct Cam {
        int number = 1;
        ReplayCameraSource source;
        QString cameraFolder;
        QString sessionDataFolder;
        QSize size;
        double fps = 59.94;
        int quality = 92;
        VideoSegmentWriter writer;       // guarded by mutex
        qint64 segmentStartMs = 0;       // guarded by mutex
        QMutex mutex;
        std::map<qint64, Pending> completed; // guarded by mutex
        qint64 nextSeq = 0;   // GUI thread
        qint64 nextWrite = 0; // guarded by mutex
        std::atomic<int> inFlight{0};
        bool hasLast = false;
        quint64 lastRevision = 0;
        int sinkId = 0;
        QImage latest;
        qint64 latestCount = 0;
        // An output camera's frames since the last full tick, oldest first
        // (the one before them kept in front), and the slots of ticks drawn
        // inside a window's job waiting for them, with the frame number the
        // programme had published at each such tick.
        struct Received {
            quint64 frameNumber = 0;
            qint64 count = 0; // latestCount with it
            QImage picture;
        };
        struct Awaiting {
            qint64 seq = 0;
            qint64 ms = 0;
            quint64 published = 0;
        };
        std::deque<Received> received;
        std::deque<Awaiting> awaiting;
        QImage lastImage;
        std::atomic<bool> writeFailed{false};
        CameraStats stats; // frames, encoded, bytes guarded by mutex; missed, dropped GUI thread
    };
    struct AudioBlock {
        qint64 position = 0;
        std::vector<float> samples;
    };

    qint64 nowMs() const;
    void onTick();
    // A tick drawn inside a window's job: its slot only.
    void onCatchUpTick();
    // The slot the replay clock is in now, when it is a new one; inside a
    // window's job an output camera's slot waits (Cam::awaiting).
    void takeSlot(bool caughtUp);
    // One camera's picture for slot `seq` at `ms`: a repeat of the picture
    // before, an encoding, or a drop.
    void takePicture(const std::shared_ptr<Cam>& cam, qint64 seq, qint64 ms, const QImage& picture,
                     quint64 revision);
    // An output camera's waiting slots get the frames their ticks had
    // published; the newest frame stays in front.
    void fillAwaiting(const std::shared_ptr<Cam>& cam);
    void drainAudio();
    void checkDisk();
    void log(const QString& text);
    static bool openVideoSegment(Cam& cam, qint64 ms, QString* error);
    bool openMasterSegment(qint64 ms);
    void removeSinks();
    // The path of a data file of this session from its index file's name.
    QString dataPathOf(const QString& indexName) const;

    static void encodeFrame(const std::shared_ptr<Cam>& cam, qint64 seq, qint64 ms, QImage picture);
    static void complete(Cam& cam, qint64 seq, Pending pending);
    static void writeReady(Cam& cam);

    Engine& engine_;
    RenderEngine& render_;
    MediaCache& cache_;
    OutputFrames& frames_;
    media::AudioEngine& audio_;
    QThreadPool pool_;
    QList<std::shared_ptr<Cam>> cams_;
    bool recording_ = false;
    ReplaySessionConfig config_;
    qint64 startMs_ = 0;
    qint64 lastSlot_ = -1;
    double intervalMs_ = 1000.0 / 59.94;
    QString folder_;
    QFile log_;
    int masterTapId_ = 0;
    int masterChannelCount_ = 2;
    qint64 audioStartSample_ = 0;
    qint64 audioStartMs_ = 0;
    QMutex audioMutex_;
    std::deque<AudioBlock> pendingAudio_; // guarded by audioMutex_
    AudioSegmentWriter masterWriter_;
    qint64 masterSegmentStartMs_ = 0;
    bool masterFailureLogged_ = false; // in this master segment
    std::unique_ptr<ReplayCameraAudio> cameraAudio_;
    qint64 diskTimerMs_ = 0; // replay clock at the last disk check
    qint64 rateTimerMs_ = 0; // replay clock at the last rate update
    qint64 lastBytes_ = 0;
    double bytesPerSecond_ = 0.0;
    FreeSpace freeSpace_;
};

} // namespace replay
} // namespace tolv
