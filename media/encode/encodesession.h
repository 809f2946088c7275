#pragma once
// tolv::media::EncodeSession: one running FFmpeg output fed from the live
// system. It takes the picture of an output (1 to 4) or of one input from
// the output frames, the sound of an audio route from the audio engine,
// stamps both on one time line and hands them to its LibavOutput. The output
// manager starts one session per stream, SRT output, multi-recorder source
// and file recording, and follows its three signals:
// - opened(ok, error) once the destination is open and the picture sink and
//   audio tap are in place, or opening failed (then nothing is registered);
// - failed(error) at most once, after the first write or encoder error of a
//   running session; the sink and tap are gone by then, nothing more is fed,
//   and the owner stops or destroys the session;
// - finished(ok, error) once after stop: later, when the trailer is written,
//   for stop(true) on an opened session; at once, inside the call, for
//   stop(false) and for stop(true) before the session opened. A stop(false)
//   while a stop(true) still finishes cuts the finish short: the output is
//   aborted and finished(false, "Cancelled.") comes at once instead.
//
// Time line: a picture's index follows from its time on the render engine's
// clock since the first picture, at the render engine's frame rate, so that
// a jittery picture keeps the next slot and a late one takes its own slot;
// the slots it missed get the picture before again in a file (its queue has
// a bound in bytes, EncodeConfig::queueBytes), so the file follows the clock
// and its sound, and stay empty in a live output, whose viewers see the
// time stamps move on. Either way they count as lost (Lost).
//
// Pictures reach the output as its queue takes them: the frames of ticks the
// render engine drew inside a window's job come in one burst at its next
// full step (up to RenderEngine::kMaxDeferredFrames), more than a live
// output's queue holds, so what the queue does not take at once waits here,
// in order with the repeats, and is handed over as the queue frees (at each
// picture and on a short timer), never offered to be refused. Beyond
// kMaxDeferredFrames, or the render engine's kMaxDeferredBytes of
// pictures, the oldest waiting picture is dropped and counted with the
// queue's losses; so are those still waiting at the stop. The sound's
// position follows from the audio engine's sample
// position, with the first picture at the route's delay (a positive delay
// plays the sound later than the picture, a negative one earlier). The output
// fills gaps in the sound with silence and cuts overlaps.
//
// Threads: the GUI thread constructs and destroys a session, calls every
// member function and receives every signal. The audio tap runs on the audio
// thread and touches nothing but the audio queue under its mutex. The
// output's worker hands its open, error and finish results to the session as
// queued calls bound to the session object, so a destroyed session receives
// nothing.

#include "audio/audioroutes.h"
#include "media/encode/encodeconfig.h"
#include "media/encode/libavoutput.h"
#include "media/encode/pictureslots.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtCore/QUuid>

#include <deque>
#include <mutex>

namespace tolv {
class OutputFrames;
class RenderEngine;
struct CpuFrame;
} // namespace tolv

namespace tolv::media {

class AudioEngine;

class EncodeSession : public QObject {
    Q_OBJECT

public:
    // Audio blocks (480 frames, 10 ms) that wait at most between two pictures.
    static constexpr std::size_t kMaxAudioBlocks = 1000;
    // Audio blocks kept before the first picture, plus one per 10 ms of a
    // positive route delay.
    static constexpr std::size_t kAudioBlocksBeforePicture = FeedTimeline::kBlocksBeforePicture;
    // Stereo pairs an output takes at most (16 channels).
    static constexpr int kMaxAudioPairs = 8;

    EncodeSession(RenderEngine& render, AudioEngine& audio, OutputFrames& frames, QObject* parent = nullptr);
    // Removes the sink and the tap, then destroys the output, which waits for
    // a requested finish and aborts anything else.
    ~EncodeSession() override;

    // The output the session feeds; its owner reads stats() and takeLog().
    LibavOutput output;
    // The sound that is encoded, set before start; by default the master.
    audio::AudioRoute route;

    // Opens the output with `config` adjusted to the route (2 channels for an
    // input route, 2 per mixer output, none without either); a route of more
    // than eight outputs keeps its first eight, as an output carries at most
    // 16 channels. A non-null `input` takes that input's pictures, else those
    // of output `outputNumber` (1 to 4). A session starts once; later calls
    // do nothing.
    void start(const EncodeConfig& config, int outputNumber, const QUuid& input);
    // Ends the session; with `finish` the file or stream is closed properly,
    // else aborted. Only the first call acts, but for a stop(false) while a
    // finish is under way, which aborts it.
    void stop(bool finish);
    // True from stop(true) on an opened session until its finish reports.
    bool finishing() const { return finishing_; }
    // Removes the picture sink and the audio tap; the output is left alone.
    void detach();
    // Milliseconds since start while opened, else 0.
    qint64 elapsedMs() const;

    // The open result, on the session's thread.
    void onOpened(bool ok, const QString& error);
    // The picture sink's body.
    void onFrame(const CpuFrame& frame);
    // Hands the queued audio blocks to the output; before the first picture
    // it only trims the queue.
    void drainAudio();
    // Audio blocks waiting now.
    std::size_t queuedAudioBlocks() const;
    // Pictures and repeats waiting for room in the output's queue now.
    std::size_t heldPictures() const { return held_.size(); }

    // The pictures the output lacks against the frame clock since it
    // opened, by cause: frames the render engine made that never came,
    // slots whose frames came late, pictures its queue refused or that
    // waited for it beyond the bound. A file output's repeats of the
    // picture before count here too.
    struct Lost {
        qint64 renderReadback = 0;
        qint64 renderTiming = 0;
        qint64 queue = 0;
        qint64 total() const { return renderReadback + renderTiming + queue; }
    };
    Lost lost() const;

signals:
    void opened(bool ok, const QString& error);
    void failed(const QString& error);
    void finished(bool ok, const QString& error);

private:
    struct AudioBlock {
        qint64 position = 0; // the audio engine's sample position of the first frame
        QByteArray samples; // interleaved float frames
    };

    // A picture (or, without one, a repeat) of slot `slot` for the output.
    struct Held {
        QImage picture;
        qint64 slot = 0;
        PictureBase base;
    };
    // Queues it behind those waiting, then hands over what the output's
    // queue takes.
    void hold(Held held);
    void handOver();

    void onError(const QString& error);
    // Called on the audio thread.
    void queueAudio(const float* samples, int channels, int frames, qint64 position);
    int delayMs() const;

    RenderEngine& render_;
    AudioEngine& audio_;
    OutputFrames& frames_;
    EncodeConfig config_;
    int outputNumber_ = 1;
    QUuid input_;
    int sinkId_ = 0;
    int tapId_ = 0;
    bool started_ = false;
    bool opened_ = false;
    bool stopping_ = false;
    bool finishing_ = false; // a finish is under way and has not reported
    FeedTimeline feed_; // from the open on
    qint64 renderReadback_ = 0;
    qint64 renderTiming_ = 0;
    std::deque<Held> held_;   // oldest first
    qint64 heldBytes_ = 0;    // their pictures' memory
    qint64 heldDropped_ = 0;  // dropped beyond the bound or at the stop
    QTimer handTimer_;        // hands over what waits between pictures
    qint64 startMs_ = 0; // wall clock at start(), ms since the epoch
    mutable std::mutex audioMutex_;
    std::deque<AudioBlock> audioQueue_;
};

} // namespace tolv::media
