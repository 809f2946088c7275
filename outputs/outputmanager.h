#pragma once
// tolv::media::OutputManager: the one service that runs the outputs of the
// programme besides the programme recorder. It is the engine's
// OutputControl: the output functions start and stop its outputs through it,
// and it reports what they do through the engine's output setters
// (Engine::setStreamStatus), which the state document, the stream windows
// and the stream health tracker read.
//
// Stream slots 0 to 4 (shown as streams 1 to 5): each running stream is one
// EncodeSession that sends the pictures of one output and the sound of an
// audio route to an RTMP, RTMPS or SRT address built from the slot's
// destination. A stream that fails while it is active is launched again
// 5000 ms later, from the configuration in force then, without limit, until
// it is stopped or its configuration fails. Every start writes a stream log
// ("stream<n> - <date time>.log" in streamLogFolder()), of which the newest
// 300 lines are also kept in memory.
//
// A stream the operator stops is Off at once, and its connection drains:
// the pictures still queued and those the encoder holds back are sent and
// the stream is closed properly, so that the viewers get its last second.
// A drain that has not ended kDrainMs later (a stalled or dead network) is
// cut off; a start of the slot meanwhile, and the destructor, cut it off at
// once. The log's "Stopped:" line, written when the drain ends, says which.
// An SRT connection stays open for the receiver's latency after its last
// packet and its close waits until the receiver has acknowledged what was
// sent (kSrtHoldMaxMs and kSrtLingerSec at most, within the drain), so that
// a drained SRT stream's frame count is what the receiver played. SRT
// outputs drain the same way when they are stopped.
//
// Secrets: stream keys, passwords and SRT passphrases reach the encoder only
// inside the final address. Every address that is logged or shown is masked
// (maskUrl), and every text passed on from the encoder (failure texts,
// FFmpeg's lines) is cleaned of the address and of the slot's secrets before
// it is logged, shown or reported. RTMPS servers must present a certificate
// the system trusts for the host, or the connection fails before any RTMP
// byte is sent.
//
// External outputs: startExternal opens one shared-memory virtual output
// (SharedMemoryExternal) per external output whose virtual device is on and
// feeds it the pictures of the output of its number through an output sink
// and the sound of its audio route through a route tap, with the audio delay
// applied to the sound (positive) or the picture (negative). stopExternal
// removes the sinks and taps before it closes the blocks, so no callback
// runs on a closed backend.
//
// SRT outputs 1 to 4 each send the output of their number as MPEG-TS over
// SRT with the encoder settings of their network output record, launched
// again 5000 ms after every failure while active; their status texts are
// cleaned of the address and the passphrase.
//
// File recordings 1 and 2 (media/filerecordings.cpp): recording 1 when the
// recording router does not give it to the programme recorder, recording 2
// always. Each is one FFmpeg file of an output (MP4, MKV, AVI, HQAVI or
// FFMPEG) through an EncodeSession, or an MP3 file of its audio through an
// Mp3FileRecorder; either may have a WAV companion of the same base name.
// Every file is created exclusively under a free name. The state goes to the
// engine (setRecordingStatus for recording 1, setRecording2Status for 2);
// failures while recording are reported through `message` and end the
// recording, its file finished as far as it goes. A stopped FFmpeg
// recording is off at once while its encoder still writes what it queued:
// until its file is closed it is finishing (recordingsFinishing, with the
// seconds of pictures left; finishingChanged when one begins or ends), as
// the programme recorder's stopped files are (Recorder::Health).
//
// The multi-recorder (media/multirecorder.cpp) records every source of the
// output configuration's razuzOvurov record (outputs 1 to 4, inputs) at once,
// each into its own file through an EncodeSession, with a WAV file beside it
// when asked for. When the stop has finished every file, an XMEML timeline
// document beside them places all of them on aligned tracks. Each run keeps
// its own start time and sources, so a new run that starts while the
// previous one is still finishing leaves both timelines intact.
//
// Threads: everything, signals and timers included, runs on the GUI thread;
// the static members are pure and may be called from any thread. The encode
// sessions report their output's events on the GUI thread; a report of a
// session that is no longer its slot's current one is ignored.

#include "audio/audioroutes.h"
#include "engine/model/outputstate.h"
#include "engine/services.h"
#include "engine/settings/outputconfig.h"
#include "media/addressmask.h"
#include "media/encode/encodeconfig.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimer>

#include <array>
#include <deque>
#include <functional>
#include <memory>

namespace tolv {

class Engine;
class OutputFrames;
class RenderEngine;
enum class StreamStatus : qint32;

namespace media {

class AudioEngine;
class EncodeSession;
class ExternalBackend;
class Mp3FileRecorder;
class WavFileRecorder;

class OutputManager final : public QObject, public OutputControl {
    Q_OBJECT

public:
    static constexpr int kStreamSlots = 5;
    // The pause between a failure of an active stream and its next launch.
    static constexpr qint64 kRetryMs = 5000;
    // Lines of each slot's stream log kept in memory.
    static constexpr int kLogLines = 300;
    // The longest a stopped stream drains before it is cut off.
    static constexpr qint64 kDrainMs = 3000;
    // An external output that lost frames logs its counts at most this often
    // (and once when it stops).
    static constexpr qint64 kExternalLogMs = 10000;
    // A stopped SRT connection stays open for the receiver's latency (and
    // 100 ms), at most kSrtHoldMaxMs, then its close waits for the
    // receiver's acknowledgements at most kSrtLingerSec: its drain ends
    // before it is cut off.
    static constexpr int kSrtHoldMaxMs = 1000;
    static constexpr int kSrtLingerSec = 1;
    static_assert(kSrtHoldMaxMs + kSrtLingerSec * 1000 < kDrainMs);

    // What the stream windows read of one slot.
    struct StreamInfo {
        StreamStatus status{};
        QString destination; // the slot's service at the last launch
        QString url; // the masked address of the last launch
        QString encoder;
        double kbps = 0;
        qint64 frames = 0;
        // Every picture the stream lacks against the frame clock since its
        // launch, and of those, the ones the render engine did not deliver
        // in time (read-back, timing); the rest its queue refused.
        qint64 dropped = 0;
        qint64 droppedReadback = 0;
        qint64 droppedTiming = 0;
        // Every picture the stream lacked since the operator started the
        // slot, over all its connections (the one running and those that
        // failed); kept after the stop until the next start. The figure the
        // stream windows show as the stream's total.
        qint64 droppedRun = 0;
        qint64 bytes = 0;
        qint64 liveMs = 0; // running time while Connecting, Live or Reconnecting
        int queued = 0;
        qint64 writingMs = 0; // the connection's time spent sending, since it opened
        int attempts = 0; // reconnections since the start
        qint64 retryInMs = -1; // until the next launch; -1 when none is due
        QString statusText;
        QString logFile; // the file name of the stream log
    };

    // What the recording windows read of an MP3 recording; all zero or empty
    // when the recording has no MP3 recorder.
    struct Mp3Status {
        bool running = false; // the recorder encodes
        QString file; // the file it writes now
        QString audio; // the audio source text
        int kbps = 0;
        int channels = 0;
        int delayMs = 0;
        qint64 durationMs = 0;
        qint64 frames = 0; // audio frames encoded
        qint64 dropped = 0;
        qint64 bytes = 0; // in all its files
    };

    // One row of the multi-recorder window.
    struct McRow {
        QString source;
        QString name;
        QString path;
        qint64 elapsedMs = 0;
        qint64 dropped = 0; // every picture the file lacks against the frame clock
        bool running = false;
    };

    OutputManager(Engine& engine, RenderEngine& render, AudioEngine& audio, OutputFrames& frames,
                  QObject* parent = nullptr);
    // Stops every running stream and the external outputs, finishes the
    // file recordings and their WAV companions.
    ~OutputManager() override;

    // ---- OutputControl ----
    // Checks the slot's destination and starts it: the slot goes Connecting
    // and answers true, or nothing changes and *error says why.
    bool startStream(int n, QString& error) override;
    // Stops the slot, cancels a pending relaunch and sets it Off; its
    // connection drains (at most kDrainMs), then its log is closed. A slot
    // that does not run is only set Off.
    void stopStream(int n) override;
    bool startRazuzOvurov(QString& error) override;
    void stopRazuzOvurov() override;
    // Checks SRT output n's record (0..3) and starts it: it goes connecting
    // and answers true, or nothing changes and error says why.
    bool startSrtOutput(int n, QString& error) override;
    // Stops SRT output n: off at once, its connection drains (at most
    // kDrainMs).
    void stopSrtOutput(int n) override;
    // True while SRT output n's stopped connection drains.
    bool srtOutputDraining(int n) const;
    // Starts every external output whose virtual device is on (replacing
    // what runs); true when at least one runs, a renderer switched on or an
    // output that cannot open being reported through `message`. False with
    // the problems, or that no device is set, when none runs.
    bool startExternal(QString& error) override;
    void stopExternal() override;

    // One running external output: its number, picture size, the frames
    // it wrote a second since it started, and of the programme's frames
    // the ones it wrote and did not write (ExternalBackend::Counts).
    struct ExternalRow {
        int number = 0;
        QString name;
        QSize size;
        double fps = 0.0;
        quint64 written = 0;
        quint64 notWritten = 0;
    };
    QList<ExternalRow> externalRows() const;

    // ---- multi-recorder ----
    // The sources of the running recording, else of the one finishing last.
    QList<McRow> razuzOvurovRows() const;
    // The sound of a multi-recorder source: none for the audio "None" (any
    // case); for an output (1 to 4) its network record's audio channels;
    // for an input with the audio "Input" the input's own sound; else the
    // audio text's route.
    audio::AudioRoute razuzOvurovRoute(const RazuzOvurovConfig& config, int output, const QUuid& input) const;
    // The XMEML version 5 timeline of `files`, each placed at time 0 for
    // `duration` frames at fps.
    static QByteArray timelineXml(const QString& name, const QList<QString>& files, qint64 duration, double fps);

    // ---- file recordings 1 and 2 ----
    // Starts recording n (below 2: recording 1, else 2) in its format; an
    // MP3 format goes to startMp3Recording. True with the engine told the
    // path; false with an operator text in *error.
    bool startFileRecording(int n, QString* error);
    bool startMp3Recording(int n, QString* error);
    // Stops recording n (above 1: recording 2, else 1) and finishes its
    // file; its WAV companion runs on.
    void stopFileRecording(int n);
    // Starts recording n's WAV companion beside basePath when its WAV switch
    // is on and its format is not MP3 (a running one is replaced).
    void startWavRecording(int n, const QString& basePath);
    void stopWavRecording(int n);
    // The WAV companion's file, or empty.
    QString wavPath(int n) const;
    // Recording n runs: its session is alive, or it has an MP3 recorder.
    bool fileRecording(int n) const;
    // The stopped recordings whose files are still being written.
    struct Finishing {
        double seconds = 0; // of pictures their encoders still hold, in all
        QStringList files; // oldest first
        bool any() const { return !files.isEmpty(); }
    };
    Finishing recordingsFinishing() const;
    Mp3Status mp3Status(int n) const;
    // The sound of recording n in `format`: its audio source with its
    // clamped delay when its audio is on or the format is MP3, else none.
    static audio::AudioRoute recordingRoute(const OutputConfig& config, int n, const QString& format);
    // Makes a new empty file in `folder` under the first free name of
    // "base.ext", "base (2).ext", ... and answers its path (native
    // separators); empty when the folder takes no file.
    QString uniquePath(const QString& folder, const QString& base, const QString& ext) const;
    // The fragmented layout of an MP4 or MOV file, which a crash or a full
    // disk leaves readable up to its last fragment; other formats are left
    // alone.
    static void makeFaultTolerant(EncodeConfig* config);

    // ---- stream slots ----
    StreamInfo streamInfo(int n) const;
    // The slot's newest log lines, oldest first.
    QList<QString> streamLog(int n) const;
    // Launches again every active slot whose relaunch is due on the engine
    // clock, and cuts off every stopped stream's drain that is overdue. The
    // retry and drain timers call it when they fire; a caller that moves a
    // manual engine clock calls it itself.
    void runDueRetries();
    // True while slot n's stopped connection drains.
    bool streamDraining(int n) const;

    // ---- pure ----
    // The application-local data folder followed by "/logs/streaming".
    static QString streamLogFolder();
    // The address as it may be logged or shown: no user information, no
    // query, and for RTMP addresses the last path segment (the stream key)
    // as "••••"; a text that is no address gives "••••".
    static QString maskUrl(const QString& url);
    // The final address, the muxer and the options of a destination; false
    // with an operator text in *error when it cannot be streamed to. Only
    // the out-parameters the rules name are written.
    static bool resolveStream(const StreamDestination& destination, QString* url, QString* format,
                              QHash<QString, QString>* options, QString* error);
    // The encoder configuration of slot n (clamped to 0..4) for pictures of
    // sourceSize at fps. When the destination cannot be resolved *error says
    // why and the defaults come back; callers test the error.
    static EncodeConfig streamConfig(const StreamingConfig& streaming, int n, QSize sourceSize, double fps,
                                     QString* error);
    // The exact rational rate of a frame rate: 23.976, 29.97, 59.94 and
    // 119.88 (within 0.01) as n000/1001, every other rate rounded to
    // thousandths over 1000.
    static void fpsFraction(double fps, int* num, int* den);
    // The encoder configuration of a file recording. format is "AVI",
    // "HQAVI", "FFMPEG" (codec "MPEG-2", "ProRes" or an MP4 choice), "MKV" or
    // anything else for MP4; profile is a combined text such as
    // "H264Baseline" or "HEVCMain". url stays empty for the caller to set.
    static EncodeConfig fileConfig(const QString& format, const QString& codec, const QString& quality, int bitrateMbps,
                                   const QString& profile, bool hardwareEncoder, int audioKbps, bool audioOn,
                                   QSize size, double fps);

    // The encoder configuration of an SRT output record for pictures of
    // sourceSize at fps; *error says why when the record cannot be sent.
    static EncodeConfig srtConfig(const OutputNetConfig& net, QSize sourceSize, double fps, QString* error);

    // The render engine's frame rate and the master output size.
    double fps() const;
    QSize masterSize() const;

signals:
    // An operator text (failures and results of the outputs).
    void message(const QString& text);
    // The multi-recorder's rows changed: after a start, a source's open
    // result, a stop, a timeline, and every second while it records.
    void razuzOvurovChanged();
    // A stopped recording began or ended finishing its file;
    // recordingsFinishing tells which still do.
    void finishingChanged();

private:
    // A stopped connection while it sends what it still holds, and the
    // engine clock ms at which it is cut off.
    struct Drain {
        QPointer<EncodeSession> session;
        QTimer timer; // single shot; fires at the cut-off
        qint64 until = -1;
    };

    struct StreamSlot {
        QPointer<EncodeSession> session;
        Drain drain;
        bool active = false;
        QTimer retryTimer; // single shot; fires at the relaunch
        qint64 retryAt = -1; // engine clock ms of the relaunch; -1 when none is due
        int attempts = 0;
        QFile logFile;
        QString maskedUrl;
        QString destination;
        QString lastError;
        AddressMask secrets; // the last launch's address and secrets
        std::deque<QString> logLines;
        qint64 lostBefore = 0; // pictures lacked by the ended connections since the start
    };

    struct SrtSlot {
        QPointer<EncodeSession> session;
        Drain drain;
        bool active = false;
        QTimer retryTimer; // single shot; fires at the relaunch
        qint64 retryAt = -1; // engine clock ms of the relaunch; -1 when none is due
        AddressMask secrets; // the last launch's address and passphrase
    };

    // A stopped file recording while its file is being written.
    struct FinishingFile {
        QPointer<EncodeSession> session;
        QString path;
    };

    // One running file recording.
    struct RecordingSlot {
        QPointer<EncodeSession> session; // the FFmpeg recording's
        std::unique_ptr<Mp3FileRecorder> mp3; // an MP3 recording's
        QString audio; // the audio source text (MP3)
        int delayMs = 0; // the clamped audio delay (MP3)
        QString path;

        RecordingSlot();
        ~RecordingSlot();
    };

    // One source of a multi-recorder run; shared with its session's handlers.
    struct McSource {
        QString source; // the configured text
        QString name; // "Output n" or the input's title
        QString path;
        QPointer<EncodeSession> session;
        std::shared_ptr<WavFileRecorder> wav;
        bool done = false;
        qint64 elapsedMs = 0;
        qint64 frames = 0;
    };
    // One multi-recorder run: its start time and its sources.
    struct McRun {
        QDateTime start;
        QList<std::shared_ptr<McSource>> sources;
    };

    struct ExternalEntry {
        std::shared_ptr<ExternalBackend> backend;
        int number = 0;
        QSize size;
        int sinkId = 0;
        int tapId = 0;
        qint64 startedMs = 0;     // on the engine's clock
        quint64 loggedLoss = 0;   // the frames not written when the log last said
        qint64 loggedAtMs = 0;
    };
    // The log line of an external output's counts.
    void logExternal(const ExternalEntry& entry) const;

    // Finishes a recording's file without telling the engine: an MP3
    // recorder is stopped and its result reported, a live session finishes
    // its file (finishing until then) and reports when it is written.
    void finishRecording(std::unique_ptr<RecordingSlot> slot);
    void setRecordingStatus(int n, bool on, const QString& path);
    // Takes a recording's WAV companion out of use and stops it.
    void dropWav(int index);

    // Writes the run's timeline once every source of it is done, then lets
    // the run go.
    void finishRazuzOvurov(const std::shared_ptr<McRun>& run);

    void launchSrt(int n);
    void srtDown(int n, EncodeSession* session, const QString& text);

    void launchStream(int n);
    void streamDown(int n, const QString& error, bool retry);
    void writeStreamLog(int n, const QString& text);
    void flushLogs();
    // Moves the session's remaining FFmpeg lines into the slot's log.
    void drainSessionLog(int n, EncodeSession* session);
    // The session stops and drains (stop(true)); `ended` runs when it has
    // finished (ok, or failing with the error), unless it is cut off first.
    void beginDrain(Drain& drain, EncodeSession* session, std::function<void(bool, const QString&)> ended);
    // The draining session, taken out of the drain (null when none drains).
    static EncodeSession* takeDrain(Drain& drain);
    // Aborts a draining session at once: its own end is not reported.
    void abortDrain(EncodeSession* session);
    // True when the drain's cut-off is due (and clears it); else re-arms
    // its timer.
    bool drainDue(Drain& drain) const;
    // Ends slot n's drain: its "Stopped:" line with how it ended (`how`),
    // then the session goes and the log is closed.
    void endDrain(int n, const QString& how);
    // Cuts off slot n's drain at once, if one is under way; `how` for the
    // log line.
    void cutDrain(int n, const QString& how);
    // Cuts off slot n's drain when its time is up, else waits for it.
    void cutDrainIfDue(int n);
    // Ends the slot's session at once (no finishing), if one runs.
    void dropSession(int n);
    // Relaunches stream slot n when its relaunch is due, else waits for it.
    void retryIfDue(int n);
    // The same for SRT output n.
    void retrySrtIfDue(int n);
    // Cuts off SRT output n's drain now, or when its time is up.
    void cutSrtDrain(int n);
    void cutSrtDrainIfDue(int n);
    // True when the relaunch at retryAt is due (and clears it); otherwise
    // re-arms the timer for what is left and answers false.
    bool relaunchDue(QTimer& timer, qint64& retryAt) const;
    qint64 now() const;

    Engine& engine_;
    RenderEngine& render_;
    AudioEngine& audio_;
    OutputFrames& frames_;
    std::array<StreamSlot, kStreamSlots> streams_;
    std::array<SrtSlot, kSrtOutputs> srts_;
    QList<ExternalEntry> externals_;
    std::array<std::unique_ptr<RecordingSlot>, 2> recordings_;
    QList<FinishingFile> finishing_; // oldest first
    std::array<std::unique_ptr<WavFileRecorder>, 2> wavs_;
    std::shared_ptr<McRun> mcRunning_; // the recording run, null while none records
    QList<std::shared_ptr<McRun>> mcFinishing_; // stopped runs whose files are finishing, oldest first
    QTimer mcTimer_; // the rows' once-a-second change while recording
    QTimer logTimer_;
};

} // namespace media
} // namespace tolv
