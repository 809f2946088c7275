#pragma once
// tolv::media::Recorder: the programme recorder. It records the composed
// programme picture (the render engine's programme sink) and the sound of one
// mixer output (an audio engine tap) to an MP4 file in the recording folder,
// and is the engine's recording control. One recording runs at a time.
//
// A start answers at once: the file's FFmpeg writer opens on its own worker,
// the engine is told at once that a recording runs, and the recording begins
// when the writer is open (or ends, with a message, when it cannot open).
// Every picture gets a slot on the recording's time line from its time on
// the frame clock (media/encode/pictureslots.h); the sound starts at the sample that
// lines up with the first picture, moved by the recording's audio offset.
// Every slot gets a picture: one the programme did not make in time (a late
// tick, a missed read-back) gets the picture before again, counted by its
// cause, so the file's pictures follow the clock and its sound. Pictures are
// only viewed and queued (the writer holds seconds of them, up to the file
// queue's bytes, media/encode/encodeconfig.h), so the encoder never holds up the
// frame clock; a full queue drops the picture and counts it.
//
// What the operator must see at once is its health: the pictures and sound
// gaps lost in the last ten seconds of the frame clock (the programme's own
// sound gaps, AudioMixer::programmeGaps, among them), the seconds of
// pictures waiting for the encoder (more than five is falling behind), and
// a stopped recording whose file is still being written, with the seconds
// of pictures left to write (finishingChanged when one begins or ends).
//
// By default the file is a fragmented MP4 that a crash or a full disk leaves
// readable up to its last fragment; a writer error (a full disk) stops the
// recording at once and tells the engine. Every file gets a text log in the
// folder "logs" beside it: its settings at the start, notes on demand
// (addLogNote), its counters and the audio engine's state at the end; the
// counters include the pictures the sources on air lost (OnAirSlips), which
// the stop message names beside the dropped frames.
//
// With a part length (TOLV_RECORD_SPLIT_SECONDS, else "recording/newFileEvery"
// minutes) a recording goes on in consecutive part files without a pause:
// the next file's writer opens a few seconds ahead, the switch happens at the
// picture where the live part's frame slots are full, the new part's slots
// and sound continue exactly where the old part's end, and the old part
// takes the rest of its sound before it closes. A part that is not ready in
// time makes the live part one second longer, as often as needed.
//
// The Qt Multimedia path (QVideoFrameInput and QAudioBufferInput) needs Qt
// 6.8; on this Qt, startQt answers that the recorder could not start.
//
// Threads: GUI thread only - every member, every signal, the programme sink.
// The audio tap runs on the audio thread and only copies its block and posts
// it; the writer's callbacks run on its worker and only post queued calls
// that carry their part's id, so answers for a part that is gone are ignored.

#include "engine/services.h"
#include "engine/settings/settings.h"
#include "media/encode/encodeconfig.h"
#include "media/encode/pictureslots.h"
#include "outputs/losswindow.h"
#include "outputs/onairslips.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <deque>
#include <memory>
#include <vector>

namespace tolv {
class Engine;
class RenderEngine;
struct CpuFrame;
} // namespace tolv

namespace tolv::media {

class AudioEngine;
class LibavOutput;

class Recorder : public QObject, public RecordingControl {
    Q_OBJECT

public:
    struct Stats {
        QString file; // the reported part's file
        QString encoder; // such as "libx264 (FFmpeg)"
        qint64 elapsedMs = 0;
        qint64 framesWritten = 0; // pictures and repeats the file got
        // Slots the programme did not fill in time, given the picture before
        // again: render frames that never reached the recorder, and beyond
        // those, slots whose frames came late.
        qint64 droppedRenderReadback = 0;
        qint64 droppedRenderTiming = 0;
        qint64 droppedEncoderQueue = 0; // frames refused or lost by the writer's queue
        // Pictures of the sources on air the part shows again although the
        // next was due, and ones it never shows (OnAirSlips): what the
        // sources lost, which the frames above do not count.
        qint64 sourceRepeats = 0;
        qint64 sourceSkips = 0;
        // Of those, the ones on slots the dropped frames above count too: a
        // late slot the programme missed, which the sources on air lost as
        // well (the file holds it once, as the picture before it again).
        qint64 sameSlotRepeats = 0;
        qint64 sameSlotSkips = 0;
        qint64 queuePeakBytes = 0; // the most the writer's queue held (known once the part is finalised)
        qint64 audioSamples = 0; // audio frames handed to the writer
        qint64 droppedSamples = 0; // audio frames discarded
        // Gaps in the part's sound: silence written where the tapped sound
        // jumped ahead, and the programme's gaps (AudioMixer::programmeGaps)
        // while the part recorded; with their silence in audio frames.
        qint64 soundGaps = 0;
        qint64 soundGapFrames = 0;
        double fps = 0; // written frames per second
        QString error; // first error of the part

        // Every picture the part lacks against the frame clock, whatever
        // lost it: the sum of the three causes.
        qint64 dropped() const { return droppedRenderReadback + droppedRenderTiming + droppedEncoderQueue; }
    };

    // What the operator must see at once, from the frame clock's time now.
    struct Health {
        bool recording = false; // a recording runs (or its writer opens)
        QString file; // the live part's, else the newest finishing one's
        // Losses of the last LossWindow::kWindowMs while recording: pictures
        // (every cause, as Stats::dropped counts them) and sound gaps.
        qint64 lostPictures = 0;
        qint64 soundGaps = 0;
        // The live writer's queue: the pictures the encoder has not taken
        // yet, and what they are in seconds of the frame clock.
        int queuedPictures = 0;
        double queuedSeconds = 0;
        // A stopped recording whose file is still being written, and the
        // seconds of pictures its writer still has to encode.
        bool finishing = false;
        double finishingSeconds = 0;

        bool losing() const { return lostPictures > 0 || soundGaps > 0; }
        // More than kBehindSeconds of pictures wait for the encoder.
        bool fallingBehind() const { return recording && queuedSeconds > kBehindSeconds; }
    };
    static constexpr double kBehindSeconds = 5.0;

    // Audio blocks kept before the first picture, plus one per 10 ms of a
    // positive audio offset.
    static constexpr int kChunksBeforePicture = FeedTimeline::kBlocksBeforePicture;
    // Silence written at most for one gap in the sound (5 s).
    static constexpr qint64 kMaxGapFrames = 240000;

    Recorder(Engine& engine, RenderEngine& render, AudioEngine& audio, const Settings& settings,
             QObject* parent = nullptr);
    // Stops a running recording and waits up to about 8 s for the files to
    // be finalised; every part still finalising then gets its log footer.
    ~Recorder() override;

    // The settings read when a recording starts; the owner may assign a new
    // value between recordings.
    Settings settings;

    // True when the recording started, is opening or already runs; false
    // with *error set when it cannot start.
    bool startRecording(QString* error);
    // Stops the running recording; its file is finalised afterwards.
    void stopRecording();
    // A recording runs or its writer is opening.
    bool isRecording() const { return recording_ || pending_; }

    // RecordingControl.
    bool start(QString& error) override { return startRecording(&error); }
    void stop() override { stopRecording(); }

    // The live part's counters, else the newest part's still finalising,
    // else zeros.
    Stats stats() const;
    Health health() const;
    // Pictures the live part's writer has not taken yet; for a producer that runs faster than real time, such as a test.
    int writerQueue() const;
    // Whether the prepared following part's writer is open, so that the
    // next switch can take it; for a producer that runs faster than real
    // time, such as a test.
    bool nextPartReady() const;
    // The file name of a recording started at `time` under `settings`: the
    // trimmed stem ("capture" when empty) and the time in the system
    // locale's "dd MMMM yyyy - hh-mm-ss AP", joined as "%1 - %2.mp4".
    static QString fileNameFor(const Settings& settings, const QDateTime& time);
    // Frames per part under the current settings; 0 when a recording stays
    // in one file.
    qint64 splitFrames() const;
    // "%1:%2:%3": hours (at least two digits, unbounded), minutes, seconds
    // of a duration in ms; a negative one counts as 0.
    static QString durationText(qint64 ms);

public slots:
    // Appends a note line to the live part's log; dropped while nothing
    // records.
    void addLogNote(const QString& note);

signals:
    void statsChanged();
    // A stopped part began or ended finishing its file; health().finishing
    // tells whether any still does.
    void finishingChanged();
    // An operator text (Korean, translated in the context
    // "tolv::media::Recorder").
    void message(const QString& text);

private:
    struct AudioChunk {
        qint64 position = 0; // the audio engine's sample position of its first frame
        QByteArray samples; // interleaved stereo float, 8 bytes a frame
    };

    // One part file.
    struct Session {
        QString path; // native separators
        QString logPath;
        QDateTime startTime;
        QDateTime endTime;
        QElapsedTimer partTimer;
        qint64 durationMs = 0;
        // The part's way from the programme and the sound into its file:
        // the opening moment, the audio offset, the first picture, the slots.
        FeedTimeline feed;
        qint64 audioWrittenSample = 0; // set at the part's first picture
        std::deque<AudioChunk> pendingAudio;
        int id = 0;
        int generation = 0;
        int part = 1;
        qint64 splitFrames = 0; // frame slots of the part; 0: no split
        qint64 audioEndSample = -1; // audio position where the part ends; -1: open
        std::deque<AudioChunk> carryAudio; // tapped sound beyond audioEndSample
        bool nextReady = false; // a prepared part whose writer is open
        bool discard = false;
        bool ffmpeg = false; // writes through FFmpeg (else the Qt path)
        Stats stats;
        QString note;
        EncodeConfig config;
        std::unique_ptr<LibavOutput> output;
        bool finished = false;

        Session();
        ~Session();
    };

    std::unique_ptr<Session> makeSession(const QDateTime& time);
    bool startQt(Session& part, QString* error);
    void beginSession(std::unique_ptr<Session> part);
    void writerOpened(int id, bool ok, const QString& error);
    void onWriterError(int id, const QString& error);
    void onAudioChunk(int generation, qint64 position, const QByteArray& samples);
    void onProgramFrame(const CpuFrame& frame);
    // Splitting (the live part has splitFrames > 0): prepares, switches or
    // lengthens the live part for a picture at `timeNs`.
    void splitAt(qint64 timeNs, double rate);
    void prepareNext(qint64 framesAhead);
    void nextWriterOpened(int id, bool ok, const QString& error);
    void switchToNext();
    void dropNext();
    void closingAudio(const AudioChunk& chunk);
    // Takes the programme's sound gaps since the last look into the live
    // part and the loss window.
    void takeProgrammeGaps();
    // The frame clock's time in ms, the loss windows' clock.
    qint64 nowMs() const;
    void drainAudio(Session& part, bool final);
    void writeAudio(Session& part, const QByteArray& samples);
    void flushVideo(Session& part);
    void closeSession(std::unique_ptr<Session> part);
    void sessionStopped(Session* part);
    void finishSession(Session* part);
    bool isFinishing(const Session* part) const;
    std::unique_ptr<Session> takeFinishing(Session* part);

    // The session log (recorderlog.cpp).
    void writeLogHeader(const Session& part) const;
    void writeLogFooter(const Session& part) const;

    Engine& engine_;
    RenderEngine& render_;
    AudioEngine& audio_;
    std::unique_ptr<Session> live_;
    std::unique_ptr<Session> pending_;
    std::unique_ptr<Session> next_; // the prepared following part
    std::unique_ptr<Session> closing_; // the previous part, taking its last sound
    QElapsedTimer recordTimer_;
    int startCount_ = 0;
    bool stopRequested_ = false;
    std::vector<std::unique_ptr<Session>> finishing_;
    bool recording_ = false;
    int sinkId_ = 0;
    int tapId_ = 0;
    // The sources on air, looked at with each picture of the recording.
    OnAirSlips onAir_;
    // Late slots and sources' slips of the last picture not yet found to be
    // the same slots (the sources may count theirs a picture before or after
    // the slot's placement): repeats, then skips.
    struct SameSlots {
        qint64 missed = 0;
        qint64 slips = 0;
        // How many of this picture's missed slots and slips are the same
        // slots, carrying what is left of this picture's to the next one.
        qint64 match(qint64 missedNow, qint64 slipsNow);
    };
    SameSlots sameRepeats_;
    SameSlots sameSkips_;
    LossWindow lostPictures_;
    LossWindow soundGaps_;
    qint64 gapsSeen_ = 0; // the programme's gaps at the last look, and their silence
    qint64 gapFramesSeen_ = 0;
    QElapsedTimer fpsTimer_;
    qint64 framesSinceFps_ = 0;
    double fps_ = 0;
};

} // namespace tolv::media
