#pragma once
// tolv::media::FilePlayer: plays one media file at its own pace, handing its
// pictures and sound to callbacks and its status, position and duration to
// the GUI thread through signals. It plays, pauses, seeks, loops a set
// number of times (-1 for ever) and changes rate.
//
// A thread of the player opens the file (regular files only, see
// FileDecoder), decodes a little ahead and presents by a PlayClock: each
// picture kPictureLeadMs ahead of its time, with the time on the clock it is
// due at, so that whoever shows it (the media cache) takes it at the frame
// tick of that time and a picture decoded a little late is still on time;
// each block of sound kSoundLeadMs ahead of its time, so sound goes out at
// the pace it plays (a ring that receives it never fills up). Pictures
// handed over and not due yet are withdrawn when the time line changes (a
// pause, a seek, a rate change, a loop ended early). At a rate other than 1
// the sound plays faster or slower with its pitch: its blocks carry a sample
// rate scaled by the rate. While paused after loading or after a seek, the
// picture at the position is handed over due at once.
//
// A looping file's next pass is opened on a second decoder shortly before
// the pass playing ends (its first pictures decoded ahead), and it takes over
// where the first reaches the end: the pictures and sound of the next pass
// follow the last ones of this one on one time line, without a gap. A pass is as long as its pictures
// (its sound when it has none); sound beyond that end is cut off and sound
// that ends a little before it is filled with silence, so each pass's sound
// is exactly as long as its pictures and the sound runs on sample by sample.
//
// The position follows the clock from the moment play starts; reports of it
// reach the GUI thread about every 40 ms of playing. Errors come as
// errorOccurred with a text, empty when the file could not be opened at all,
// after the status turned Invalid.
//
// Threads: the player is made, called and destroyed on the GUI thread, where
// its signals are emitted. The picture, withdraw and sound handlers run on
// the player's thread and must be set before setSource; they must not call the player.
// The player has one thread, on the players' thread pool, for every file it
// plays in turn. A new source waits only for a handler call or report in
// progress: from then on nothing of the old file reaches the handlers or the
// player; the thread closes that file and opens the newest one named (a
// file named and replaced before it opened is never opened). The destructor
// lets the thread go the same way: it closes its file by itself and ends. So
// the GUI thread never waits for a file being opened or closed. The player's thread,
// and FFmpeg's decoder threads it starts, run at a lower priority than the
// GUI and audio threads: a late picture is passed over, a late frame tick
// or sound block is not.

#include "media/files/playclock.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QtMultimedia/QAudioBuffer>

#include <functional>
#include <memory>

namespace tolv::media {

class FilePlayer : public QObject {
    Q_OBJECT

public:
    enum class Status { NoMedia, Loading, Loaded, EndOfMedia, Invalid };
    Q_ENUM(Status)
    enum class State { Stopped, Playing, Paused };
    Q_ENUM(State)

    static constexpr qint64 kSoundLeadMs = 60;
    static constexpr qint64 kPictureLeadMs = 80;

    // A picture and the time on the player's clock it is due at and how long
    // it shows there (microseconds, the rate applied).
    struct Picture {
        QImage image;
        qint64 dueUs = 0;
        qint64 durationUs = 0;
    };
    using PictureHandler = std::function<void(const Picture&)>;
    // The pictures handed over that are due at fromUs or later are not to
    // be shown.
    using WithdrawHandler = std::function<void(qint64 fromUs)>;
    using SoundHandler = std::function<void(const QAudioBuffer&)>;

    // Without a clock the player paces by the machine's steady clock.
    explicit FilePlayer(std::shared_ptr<PlayClock> clock = nullptr, QObject* parent = nullptr);
    ~FilePlayer() override;

    void setPictureHandler(PictureHandler handler) { pictureHandler_ = std::move(handler); }
    void setWithdrawHandler(WithdrawHandler handler) { withdrawHandler_ = std::move(handler); }
    void setSoundHandler(SoundHandler handler) { soundHandler_ = std::move(handler); }

    // Takes over the thread of `other` (a player about to go, on the same
    // clock or both on steady ones) for the files this one plays: nothing of other's file reaches
    // this player, and the thread closes it before it opens this one's. Does
    // nothing once this player has a thread of its own.
    void adoptThread(FilePlayer& other);
    // Starts loading the file; the status becomes Loading, then Loaded or
    // Invalid. held: the file of a held input, opened under the held rule
    // (FileDecoder::open).
    void setSource(const QString& path, bool held = false);
    void play();
    void pause();
    // Stops and goes back to the start.
    void stop();
    void setPosition(qint64 ms);
    // How often the file plays before it ends: -1 for ever, 1 once.
    void setLoops(int loops);
    void setPlaybackRate(double rate);

    Status mediaStatus() const { return status_; }
    State playbackState() const { return state_; }
    qint64 position() const { return position_; }
    qint64 duration() const { return duration_; }
    int loops() const { return loops_; }
    double playbackRate() const { return rate_; }

signals:
    void mediaStatusChanged(tolv::media::FilePlayer::Status status);
    void playbackStateChanged(tolv::media::FilePlayer::State state);
    void positionChanged(qint64 ms);
    void durationChanged(qint64 ms);
    void playbackRateChanged(double rate);
    void errorOccurred(const QString& text);

private:
    struct Command {
        enum Kind { Play, Pause, Stop, Seek, Rate, Loops } kind = Play;
        qint64 ms = 0;
        double rate = 1.0;
        int loops = 1;
        quint64 serial = 0; // the transport serial after this command
        qint64 atUs = 0; // the clock when it was given: the player acts as of then
    };
    class Worker;
    struct Link; // what the player and one thread of it share

    void send(Command command);
    // Play, pause or stop: the new state at once, the command to the thread;
    // false (and nothing done) without media.
    bool transport(State state, Command::Kind kind);
    // Starts the player's thread, which plays the file setSource names last.
    void startThread();
    // Lets the player's thread go (see above); nothing when none runs.
    void stopThread();
    void setStatus(Status status);
    // Reports of the player's thread, run on the GUI thread.
    void onLoaded(qint64 durationMs);
    void onFailed(const QString& text);
    void onPosition(qint64 ms, quint64 serial);
    void onEnded(qint64 ms, quint64 serial);
    void onRestarted(quint64 serial);

    std::shared_ptr<PlayClock> clock_;
    PictureHandler pictureHandler_;
    WithdrawHandler withdrawHandler_;
    SoundHandler soundHandler_;

    // GUI thread.
    Status status_ = Status::NoMedia;
    State state_ = State::Stopped;
    qint64 position_ = 0;
    qint64 duration_ = 0;
    int loops_ = 1;
    double rate_ = 1.0;
    quint64 transportSerial_ = 0; // counts play, pause, stop and seek
    quint64 seekSerial_ = 0; // the transport serial of the last seek

    // The running thread's link (null when none runs) and its number: a
    // report of an earlier thread, still queued, is dropped.
    std::shared_ptr<Link> link_;
    quint64 generation_ = 0;
};

} // namespace tolv::media
