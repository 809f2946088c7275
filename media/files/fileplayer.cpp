#include "media/files/fileplayer.h"

#include "media/files/filedecoder.h"
#include "platform/sysinfo.h"

#include <QMetaObject>
#include <QThreadPool>
#include <QtMultimedia/QAudioFormat>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <vector>

namespace tolv::media {

namespace {

// Decoded ahead beyond the pictures handed over (kPictureLeadMs); a 1080p
// picture is 8 MB.
constexpr std::size_t kMaxPictures = 3;
constexpr qint64 kMaxSoundUs = 1000000; // sound decoded ahead
constexpr qint64 kPositionStepUs = 40000; // position reports while playing
constexpr qint64 kMaxFillUs = 200000; // the most silence a pass's sound is filled up with
constexpr qint64 kEndHoldUs = 500000; // sound this near a looping file's end waits for its pictures
constexpr qint64 kPrimeAheadUs = 1500000; // a looping file's next pass is opened this long before its end
constexpr std::size_t kPrimePictures = 2; // and so many of its pictures decoded
constexpr qint64 kPrimeSoundUs = 200000; // or, without pictures, this much of its sound
constexpr int kDecoderNice = 5; // the player's thread and its decoder threads

// The threads players run on. A thread a player lets go finishes closing its
// file and then waits a while for the next file, so a new file rarely makes
// a thread: making one on the GUI thread maps its stack, which waits for
// every thread of the process that is taking memory at that moment. At the
// end of the process it waits for the threads still closing their files.
QThreadPool& playerThreads()
{
    static QThreadPool pool;
    static const bool ready = [] {
        pool.setMaxThreadCount(4096); // one thread a playing file
        pool.setExpiryTimeout(60000);
        return true;
    }();
    Q_UNUSED(ready);
    return pool;
}

} // namespace

struct FilePlayer::Link {
    // The file to play and the commands for it; a manual clock wakes the
    // thread through this lock.
    std::mutex mutex;
    std::condition_variable wake;
    QString openPath; // guarded by mutex; empty: no media
    bool openHeld = false; // guarded by mutex: openPath opens under the held rule (FileDecoder::open)
    quint64 openGeneration = 0; // guarded by mutex: the player's generation of openPath
    std::deque<Command> commands; // guarded by mutex, for openGeneration
    bool quit = false; // guarded by mutex

    // Held while the thread calls a handler or posts a report; the player
    // changes the handlers and the generation they serve, and lets the
    // thread go, under it.
    std::mutex out;
    bool gone = false; // guarded by out
    quint64 outGeneration = 0; // guarded by out
    PictureHandler picture; // guarded by out
    WithdrawHandler withdraw; // guarded by out
    SoundHandler sound; // guarded by out
    FilePlayer* player = nullptr;

    std::shared_ptr<PlayClock> clock;
    int clockWatch = 0;
};

// The player's thread: decoding, pacing and presenting. Everything here but
// the command queue belongs to the thread alone.
//
// Times: the thread keeps one play time line in microseconds. A pass of a
// looping file starts where the pass before ended on it (passBaseUs_ is the
// play time of the decoded pass's file time 0); a seek or a stop starts the
// line again at the file time sought. The clock maps play time to clock time
// through the anchor and the rate.
class FilePlayer::Worker {
public:
    Worker(std::shared_ptr<Link> link, QString path, bool held, quint64 generation)
        : link_(std::move(link))
        , clock_(*link_->clock)
        , path_(std::move(path))
        , held_(held)
        , generation_(generation)
    {
    }

    // Plays the file until the player lets the thread go or names another
    // file; a file named again before this one opened is not opened at all.
    void run()
    {
        {
            std::lock_guard lock(link_->mutex);
            if (superseded())
                return;
        }
        QString error;
        if (!decoder_->open(path_, &error, held_)) {
            post([error](FilePlayer& p) { p.onFailed(error); });
            return;
        }
        durationUs_ = decoder_->durationMs() >= 0 ? decoder_->durationMs() * 1000 : -1;
        // The play time line starts at the load, before the load is
        // reported: a command given once the player reported it was loaded
        // takes effect when it was given.
        anchorClockUs_ = clock_.nowUs();
        post([ms = decoder_->durationMs()](FilePlayer& p) { p.onLoaded(ms); });

        for (;;) {
            std::deque<Command> commands;
            {
                std::lock_guard lock(link_->mutex);
                if (superseded())
                    return;
                commands.swap(link_->commands);
            }
            for (const Command& command : commands)
                apply(command);

            const qint64 now = clock_.nowUs();
            present(now);
            if (running_ && eof_ && pictures_.empty() && sounds_.empty() && positionAt(now) >= endUs_) {
                finish();
                continue;
            }
            if (!eof_ && pictures_.size() < kMaxPictures && soundQueuedUs_ < kMaxSoundUs) {
                decodeOne();
                continue;
            }
            if (primeWanted()) {
                primeOne();
                continue;
            }
            wait(now);
        }
    }

private:
    struct Handed {
        qint64 ptsUs = 0; // play time
        qint64 durationUs = 0;
        QImage image;
    };

    // The player let the thread go or named another file (under link_->mutex).
    bool superseded() const { return link_->quit || link_->openGeneration != generation_; }
    // The player still wants what this file gives (under link_->out).
    bool current() const { return !link_->gone && link_->outGeneration == generation_; }

    // Queues a report for the GUI thread, unless the player moved on.
    void post(std::function<void(FilePlayer&)> report)
    {
        std::lock_guard lock(link_->out);
        if (!current())
            return;
        FilePlayer* player = link_->player;
        QMetaObject::invokeMethod(
            player,
            [player, generation = generation_, report = std::move(report)] {
                if (player->generation_ == generation)
                    report(*player);
            },
            Qt::QueuedConnection);
    }

    void handPicture(const QImage& image, qint64 dueUs, qint64 durationUs)
    {
        runEnded_ = false;
        std::lock_guard lock(link_->out);
        if (current() && link_->picture)
            link_->picture(Picture{image, dueUs, durationUs});
    }

    void withdrawFrom(qint64 dueUs)
    {
        std::lock_guard lock(link_->out);
        if (current() && link_->withdraw)
            link_->withdraw(dueUs);
    }

    // Nothing follows the pictures handed over for now (a pause, the end):
    // told once until pictures come again.
    void endRun()
    {
        if (runEnded_)
            return;
        runEnded_ = true;
        withdrawFrom(std::numeric_limits<qint64>::max());
    }

    qint64 positionAt(qint64 nowUs) const
    {
        if (!running_)
            return anchorUs_;
        return anchorUs_ + qint64(std::llround(double(nowUs - anchorClockUs_) * rate_));
    }

    // The clock time at which the play position reaches ptsUs.
    qint64 clockAt(qint64 ptsUs) const
    {
        return anchorClockUs_ + qint64(std::ceil(double(ptsUs - anchorUs_) / rate_));
    }

    void rebase(qint64 nowUs)
    {
        anchorUs_ = positionAt(nowUs);
        anchorClockUs_ = nowUs;
    }

    qint64 clampMs(qint64 us) const
    {
        qint64 ms = std::max<qint64>(us / 1000, 0);
        if (durationUs_ >= 0)
            ms = std::min(ms, durationUs_ / 1000);
        return ms;
    }

    // The pictures handed over that are not due yet by `nowUs` come back to
    // be handed over again on the new time line.
    void takeBack(qint64 nowUs)
    {
        const qint64 position = positionAt(nowUs);
        bool any = false;
        qint64 fromUs = 0;
        while (!handed_.empty() && handed_.back().ptsUs >= position) {
            Handed& back = handed_.back();
            fromUs = clockAt(back.ptsUs);
            any = true;
            FileDecoder::Picture picture;
            picture.image = std::move(back.image);
            picture.ptsUs = back.ptsUs;
            picture.durationUs = back.durationUs;
            pictures_.push_front(std::move(picture));
            handed_.pop_back();
        }
        if (any)
            withdrawFrom(fromUs);
    }

    // Drops what was decoded and starts reading at the key frame before `us`
    // (file time); what lies before `us` is passed over. The play time line
    // starts again at `us`.
    void restartAt(qint64 us, qint64 nowUs)
    {
        if (!handed_.empty())
            withdrawFrom(std::numeric_limits<qint64>::min());
        handed_.clear();
        decoder_->seek(us / 1000);
        pictures_.clear();
        sounds_.clear();
        soundQueuedUs_ = 0;
        eof_ = false;
        skipBeforeUs_ = us;
        anchorUs_ = us;
        anchorClockUs_ = nowUs;
        endUs_ = us;
        postedUs_ = us;
        passBaseUs_ = 0;
        presentBaseUs_ = 0;
        passStarts_.clear();
        passes_ = 1;
        passVideoEndUs_ = passAudioEndUs_ = 0;
        dropPrimed();
        showNext_ = decoder_->hasVideo();
    }

    void apply(const Command& command)
    {
        // A command takes effect at the time it was given, not when this thread got to it.
        const qint64 now = std::max(command.atUs, anchorClockUs_);
        serial_ = command.serial;
        switch (command.kind) {
        case Command::Play:
            if (ended_) {
                ended_ = false;
                restartAt(0, now);
                post([serial = serial_](FilePlayer& p) { p.onRestarted(serial); });
            }
            if (!running_) {
                anchorClockUs_ = now;
                running_ = true;
            }
            break;
        case Command::Pause:
            if (running_) {
                takeBack(now);
                rebase(now);
                running_ = false;
            }
            if (!shownAny_ && decoder_->hasVideo())
                showNext_ = true;
            break;
        case Command::Stop:
            running_ = false;
            if (ended_) {
                ended_ = false;
                post([serial = serial_](FilePlayer& p) { p.onRestarted(serial); });
            }
            restartAt(0, now);
            showNext_ = false;
            break;
        case Command::Seek: {
            qint64 us = std::max<qint64>(command.ms, 0) * 1000;
            if (durationUs_ >= 0)
                us = std::min(us, durationUs_);
            if (ended_) {
                ended_ = false;
                post([serial = serial_](FilePlayer& p) { p.onRestarted(serial); });
            }
            restartAt(us, now);
            break;
        }
        case Command::Rate:
            takeBack(now);
            rebase(now);
            rate_ = command.rate;
            break;
        case Command::Loops:
            loops_ = command.loops;
            followLoops();
            break;
        }
    }

    bool loopsAgain() const { return loops_ < 0 || passes_ < loops_; }

    // The loop count changed: a pass decoded ahead that is not wanted any
    // more goes, and one that is wanted now is decoded.
    void followLoops()
    {
        if (!passStarts_.empty() && !(loops_ < 0 || passes_ - qint64(passStarts_.size()) < loops_)) {
            // The pass playing is the last: what lies beyond its end goes.
            const qint64 end = passStarts_.front();
            passes_ -= qint64(passStarts_.size());
            passStarts_.clear();
            std::erase_if(pictures_, [end](const FileDecoder::Picture& p) { return p.ptsUs >= end; });
            soundQueuedUs_ = 0;
            std::erase_if(sounds_, [end](const FileDecoder::Sound& s) { return s.ptsUs >= end; });
            for (const FileDecoder::Sound& sound : sounds_)
                soundQueuedUs_ += sound.durationUs;
            if (!handed_.empty() && handed_.back().ptsUs >= end) {
                qint64 fromUs = 0;
                while (!handed_.empty() && handed_.back().ptsUs >= end) {
                    fromUs = clockAt(handed_.back().ptsUs);
                    handed_.pop_back();
                }
                withdrawFrom(fromUs);
            }
            decodedEndUs_ = end;
            eof_ = true;
            // The decoder went on past the end into the pass that goes: the
            // spare knows nothing of it, and the decoder is not at the start.
            dropPrimed();
        } else if (eof_ && !ended_ && decodedEndUs_ > 0 && loopsAgain()) {
            // Decoding had ended with the last pass: the next one follows it.
            fitSound(decodedEndUs_);
            beginPass(decodedEndUs_);
        }
    }

    // The next pass starts at play time `startUs`: the spare decoder takes
    // over with what it decoded ahead, or the decoder goes back to the start.
    void beginPass(qint64 startUs)
    {
        ++passes_;
        passBaseUs_ = startUs;
        passStarts_.push_back(startUs);
        skipBeforeUs_ = 0;
        passVideoEndUs_ = passAudioEndUs_ = 0;
        eof_ = false;
        if (!spare_ || !spareAtStart_ || (primedPictures_.empty() && primedSounds_.empty())) {
            dropPrimed();
            decoder_->seek(0);
            return;
        }
        std::swap(decoder_, spare_);
        // The decoder taking over draws into the pictures of the pass that
        // ended, as many as playing needs: new ones at every pass would be
        // new memory, a page fault for every page drawn. The one that ended
        // waits at its end with the few pictures of the start it decoded
        // ahead, until the next seam comes near.
        decoder_->swapPictures(*spare_);
        spareAtStart_ = false;
        spare_->trim();
        for (FileDecoder::Sound& sound : primedSounds_)
            takeSound(std::move(sound));
        for (FileDecoder::Picture& picture : primedPictures_)
            takePicture(std::move(picture));
        primedSounds_.clear();
        primedPictures_.clear();
        primedEnd_ = false;
    }

    // The spare decodes the next pass's start while this pass's last second
    // decodes, a few pictures (or a little sound) of it.
    bool primeWanted() const
    {
        if (eof_ || spareFailed_ || primedEnd_ || !loopsAgain() || durationUs_ <= 0)
            return false;
        if (std::max(passVideoEndUs_, passAudioEndUs_) < durationUs_ - kPrimeAheadUs)
            return false;
        if (decoder_->hasVideo())
            return primedPictures_.size() < kPrimePictures;
        qint64 primed = 0;
        for (const FileDecoder::Sound& sound : primedSounds_)
            primed += sound.durationUs;
        return primed < kPrimeSoundUs;
    }

    void primeOne()
    {
        if (!spare_) {
            spare_ = std::make_unique<FileDecoder>();
            QString error;
            if (!spare_->open(path_, &error, held_)) {
                spare_.reset();
                spareFailed_ = true;
                return;
            }
            spareAtStart_ = true;
        }
        if (!spareAtStart_) {
            dropPrimed();
            spare_->seek(0);
            spareAtStart_ = true;
        }
        FileDecoder::Picture picture;
        FileDecoder::Sound sound;
        switch (spare_->next(&picture, &sound)) {
        case FileDecoder::Result::Picture:
            primedPictures_.push_back(std::move(picture));
            break;
        case FileDecoder::Result::Sound:
            primedSounds_.push_back(std::move(sound));
            break;
        case FileDecoder::Result::End:
            primedEnd_ = true;
            break;
        }
    }

    // What the spare decoded is not wanted (the time line moved, or no pass follows).
    void dropPrimed()
    {
        primedPictures_.clear();
        primedSounds_.clear();
        primedEnd_ = false;
    }

    void takePicture(FileDecoder::Picture picture)
    {
        passVideoEndUs_ = std::max(passVideoEndUs_, picture.ptsUs + picture.durationUs);
        picture.ptsUs += passBaseUs_;
        pictures_.push_back(std::move(picture));
    }

    void takeSound(FileDecoder::Sound sound)
    {
        passAudioEndUs_ = std::max(passAudioEndUs_, sound.ptsUs + sound.durationUs);
        lastFormat_ = sound.format;
        sound.ptsUs += passBaseUs_;
        soundQueuedUs_ += sound.durationUs;
        sounds_.push_back(std::move(sound));
    }

    void decodeOne()
    {
        FileDecoder::Picture picture;
        FileDecoder::Sound sound;
        switch (decoder_->next(&picture, &sound)) {
        case FileDecoder::Result::Picture:
            if (picture.ptsUs + picture.durationUs > skipBeforeUs_)
                takePicture(std::move(picture));
            break;
        case FileDecoder::Result::Sound:
            if (sound.ptsUs + sound.durationUs > skipBeforeUs_)
                takeSound(std::move(sound));
            break;
        case FileDecoder::Result::End:
            endPass();
            break;
        }
    }

    // The decoder read the pass to its end. A pass is as long as its
    // pictures, unless its sound runs on well beyond them (a file that is
    // mostly sound); a looping file's sound is made exactly that long and
    // the file goes on into its next pass.
    void endPass()
    {
        const qint64 video = decoder_->hasVideo() ? passVideoEndUs_ : 0;
        const qint64 length = video > 0 && passAudioEndUs_ <= video + kMaxFillUs ? video : passAudioEndUs_;
        if (length <= 0) {
            // Nothing to play: a file without a picture or a sound ends
            // rather than loop on nothing.
            eof_ = true;
            decodedEndUs_ = 0;
            return;
        }
        decodedEndUs_ = passBaseUs_ + length;
        if (!loopsAgain()) {
            eof_ = true;
            return;
        }
        fitSound(decodedEndUs_);
        beginPass(decodedEndUs_);
    }

    // Sound near the end of a looping pass waits for the pass's pictures:
    // the pass may end with them, and what lies beyond is cut off
    // (fitSound). Only the end of the pass tells (a video decoder running
    // on threads gives its pictures some frames after the sound beside
    // them). The play time sound may reach now.
    qint64 soundLimitUs() const
    {
        if (eof_ || !decoder_->hasVideo() || !loopsAgain())
            return std::numeric_limits<qint64>::max();
        return passBaseUs_ + passVideoEndUs_;
    }
    bool soundHeld(const FileDecoder::Sound& sound) const
    {
        const qint64 end = sound.ptsUs + sound.durationUs;
        return end > soundLimitUs() && (durationUs_ < 0 || end - passBaseUs_ > durationUs_ - kEndHoldUs);
    }

    // Cuts the queued sound at play time `end` and fills a short gap before
    // it with silence.
    void fitSound(qint64 end)
    {
        while (!sounds_.empty() && sounds_.back().ptsUs >= end) {
            soundQueuedUs_ -= sounds_.back().durationUs;
            sounds_.pop_back();
        }
        const int frameBytes = lastFormat_.channelCount * sampleBytes(lastFormat_.sampleFormat);
        if (!sounds_.empty() && frameBytes > 0) {
            FileDecoder::Sound& last = sounds_.back();
            const qint64 lastEnd = last.ptsUs + last.durationUs;
            if (lastEnd > end && last.format.sampleRate > 0) {
                const qint64 keep = std::llround(double(end - last.ptsUs) * last.format.sampleRate / 1e6);
                const int bytes = last.format.channelCount * sampleBytes(last.format.sampleFormat);
                last.data.truncate(qsizetype(std::max<qint64>(keep, 0)) * bytes);
                soundQueuedUs_ -= last.durationUs;
                last.durationUs = end - last.ptsUs;
                soundQueuedUs_ += last.durationUs;
            }
        }
        const qint64 soundEnd = passBaseUs_ + passAudioEndUs_;
        if (decoder_->hasAudio() && passAudioEndUs_ > 0 && soundEnd < end && end - soundEnd <= kMaxFillUs
            && frameBytes > 0 && lastFormat_.sampleRate > 0) {
            FileDecoder::Sound silence;
            silence.format = lastFormat_;
            silence.ptsUs = soundEnd;
            silence.durationUs = end - soundEnd;
            const qint64 frames = std::llround(double(silence.durationUs) * lastFormat_.sampleRate / 1e6);
            // Unsigned 8-bit samples are silent at their middle value.
            const char zero = lastFormat_.sampleFormat == AudioConverter::SampleFormat::UInt8 ? char(0x80) : char(0);
            silence.data = QByteArray(qsizetype(frames) * frameBytes, zero);
            soundQueuedUs_ += silence.durationUs;
            sounds_.push_back(std::move(silence));
        }
    }

    void deliverSound(const FileDecoder::Sound& sound)
    {
        QAudioFormat format;
        // The converter's sample formats are QAudioFormat's, in the same order.
        format.setSampleFormat(QAudioFormat::SampleFormat(int(sound.format.sampleFormat)));
        format.setChannelCount(sound.format.channelCount);
        // Played faster or slower, the sound keeps its pace with its pitch.
        format.setSampleRate(std::max(1, int(std::lround(double(sound.format.sampleRate) * rate_))));
        const QAudioBuffer buffer(sound.data, format, sound.ptsUs);
        std::lock_guard lock(link_->out);
        if (current() && link_->sound)
            link_->sound(buffer);
    }

    void present(qint64 nowUs)
    {
        if (!running_) {
            if (showNext_ && !pictures_.empty()) {
                // The picture at the position while paused, shown at once;
                // it stays queued for play.
                withdrawFrom(std::numeric_limits<qint64>::min());
                handPicture(pictures_.front().image, nowUs, pictures_.front().durationUs);
                endRun();
                showNext_ = false;
                shownAny_ = true;
            } else if (showNext_ && eof_) {
                showNext_ = false;
            }
            return;
        }
        const qint64 position = positionAt(nowUs);
        const qint64 soundLead = qint64(double(kSoundLeadMs * 1000) * rate_);
        while (!sounds_.empty() && sounds_.front().ptsUs <= position + soundLead && !soundHeld(sounds_.front())) {
            const FileDecoder::Sound& sound = sounds_.front();
            endUs_ = std::max(endUs_, sound.ptsUs + sound.durationUs);
            soundQueuedUs_ -= sound.durationUs;
            deliverSound(sound);
            sounds_.pop_front();
        }
        const qint64 pictureLead = qint64(double(kPictureLeadMs * 1000) * rate_);
        while (!pictures_.empty() && pictures_.front().ptsUs <= position + pictureLead) {
            FileDecoder::Picture& picture = pictures_.front();
            endUs_ = std::max(endUs_, picture.ptsUs + picture.durationUs);
            const qint64 due = clockAt(picture.ptsUs);
            const qint64 length = std::max<qint64>(clockAt(picture.ptsUs + picture.durationUs) - due, 1);
            handPicture(picture.image, due, length);
            handed_.push_back({picture.ptsUs, picture.durationUs, std::move(picture.image)});
            pictures_.pop_front();
            showNext_ = false;
            shownAny_ = true;
        }
        // The last picture of the file is handed over: nothing follows it.
        if (eof_ && pictures_.empty())
            endRun();
        // What has been shown is not taken back any more.
        while (!handed_.empty() && handed_.front().ptsUs + handed_.front().durationUs <= position)
            handed_.pop_front();
        // A pass that began: the position counts from its start.
        while (!passStarts_.empty() && position >= passStarts_.front()) {
            presentBaseUs_ = passStarts_.front();
            passStarts_.pop_front();
            postedUs_ = presentBaseUs_;
            post([serial = serial_](FilePlayer& p) { p.onPosition(0, serial); });
        }
        if (std::abs(position - postedUs_) >= kPositionStepUs) {
            postedUs_ = position;
            post([ms = clampMs(position - presentBaseUs_), serial = serial_](FilePlayer& p) {
                p.onPosition(ms, serial);
            });
        }
    }

    // The end of the last pass has played.
    void finish()
    {
        running_ = false;
        ended_ = true;
        handed_.clear();
        const qint64 fileEnd = durationUs_ >= 0 ? durationUs_ : endUs_ - presentBaseUs_;
        anchorUs_ = endUs_;
        post([ms = clampMs(fileEnd), serial = serial_](FilePlayer& p) { p.onEnded(ms, serial); });
    }

    // Sleeps until the next picture or block of sound is due to be handed
    // over, or the end of the last one has played, or a command or a move of
    // a manual clock comes.
    void wait(qint64 nowUs)
    {
        qint64 dueUs = -1; // play time
        bool anyDue = false;
        if (running_) {
            const auto earliest = [&](qint64 t) {
                dueUs = anyDue ? std::min(dueUs, t) : t;
                anyDue = true;
            };
            if (!sounds_.empty() && !soundHeld(sounds_.front()))
                earliest(sounds_.front().ptsUs - qint64(double(kSoundLeadMs * 1000) * rate_));
            if (!pictures_.empty())
                earliest(pictures_.front().ptsUs - qint64(double(kPictureLeadMs * 1000) * rate_));
            if (!passStarts_.empty())
                earliest(passStarts_.front());
            if (eof_ && pictures_.empty() && sounds_.empty())
                earliest(endUs_);
            // The next position report is due too.
            if (anyDue)
                earliest(postedUs_ + kPositionStepUs);
        }
        // The clock time at which the play time is reached.
        const qint64 atUs = anyDue ? clockAt(dueUs) : -1;

        std::unique_lock lock(link_->mutex);
        if (superseded() || !link_->commands.empty())
            return;
        // Read again under the lock: a manual clock wakes through this lock.
        const qint64 now = clock_.nowUs();
        if (anyDue && atUs <= now)
            return;
        if (!anyDue || clock_.manual())
            link_->wake.wait(lock);
        else
            link_->wake.wait_for(lock, std::chrono::microseconds(atUs - now));
    }

    const std::shared_ptr<Link> link_;
    PlayClock& clock_;
    const QString path_;
    const bool held_;
    const quint64 generation_;
    std::unique_ptr<FileDecoder> decoder_ = std::make_unique<FileDecoder>();
    // The next pass of a looping file, opened and its first pictures decoded
    // while the pass before still decodes: at the seam it takes over with
    // them ready, instead of the decoder seeking back and starting again.
    std::unique_ptr<FileDecoder> spare_;
    bool spareAtStart_ = false; // spare_ is at the file's start, primed_* hold what it gave since
    bool spareFailed_ = false; // the file did not open a second time: seams seek
    bool primedEnd_ = false; // the spare gave the whole file
    std::deque<FileDecoder::Picture> primedPictures_; // file time
    std::deque<FileDecoder::Sound> primedSounds_;

    std::deque<FileDecoder::Picture> pictures_; // decoded, play time
    std::deque<Handed> handed_; // handed over and not played yet
    std::deque<FileDecoder::Sound> sounds_; // play time
    qint64 soundQueuedUs_ = 0;
    bool eof_ = false; // nothing more is decoded

    qint64 durationUs_ = -1;
    bool running_ = false; // the clock moves the position
    bool ended_ = false;
    double rate_ = 1.0;
    int loops_ = 1;
    qint64 passes_ = 1; // passes decoded since the start, the one decoding included
    qint64 passBaseUs_ = 0; // the play time of the decoded pass's start
    qint64 presentBaseUs_ = 0; // the play time of the playing pass's start
    std::deque<qint64> passStarts_; // starts of passes decoded but not playing yet
    qint64 passVideoEndUs_ = 0; // file time: the decoded pass's pictures and sound end
    qint64 passAudioEndUs_ = 0;
    qint64 decodedEndUs_ = 0; // play time: the end of the last pass decoded to its end
    AudioConverter::Format lastFormat_;
    qint64 anchorUs_ = 0; // the position at anchorClockUs_
    qint64 anchorClockUs_ = 0;
    qint64 skipBeforeUs_ = 0; // file time
    qint64 endUs_ = 0; // the end of what was presented
    qint64 postedUs_ = 0; // the position last reported
    bool runEnded_ = false; // told that nothing follows the pictures handed over
    bool showNext_ = false; // show the next picture though paused
    bool shownAny_ = false;
    quint64 serial_ = 0; // the transport serial of the last command applied
};

FilePlayer::FilePlayer(std::shared_ptr<PlayClock> clock, QObject* parent)
    : QObject(parent)
    , clock_(clock ? std::move(clock) : std::make_shared<SteadyPlayClock>())
{
}

FilePlayer::~FilePlayer()
{
    stopThread();
}

void FilePlayer::stopThread()
{
    if (!link_)
        return;
    std::shared_ptr<Link> link = std::move(link_);
    link->clock->unwatch(link->clockWatch);
    {
        std::lock_guard lock(link->mutex);
        link->quit = true;
    }
    link->wake.notify_all();
    // The handlers go on this thread: what they hold belongs to the caller.
    PictureHandler picture;
    WithdrawHandler withdraw;
    SoundHandler sound;
    {
        std::lock_guard lock(link->out);
        link->gone = true;
        picture = std::move(link->picture);
        withdraw = std::move(link->withdraw);
        sound = std::move(link->sound);
    }
}

void FilePlayer::startThread()
{
    auto link = std::make_shared<Link>();
    link->player = this;
    link->clock = clock_;
    link->clockWatch = clock_->watch([l = link.get()] {
        std::lock_guard lock(l->mutex);
        l->wake.notify_all();
    });
    link_ = link;
    playerThreads().start([link = std::move(link)] {
        pthread_setname_np(pthread_self(), "ZEVO file");
        // Decoding may fall behind; the frame clock and the sound may not.
        // FFmpeg's decoder threads, started from here, inherit the value.
        platform::lowerThreadPriority(kDecoderNice);
        quint64 played = 0;
        for (;;) {
            QString path;
            bool held = false;
            quint64 generation = 0;
            {
                std::unique_lock lock(link->mutex);
                link->wake.wait(lock, [&] { return link->quit || link->openGeneration != played; });
                if (link->quit)
                    return;
                path = link->openPath;
                held = link->openHeld;
                generation = played = link->openGeneration;
            }
            // The file closes when its worker goes, before the next opens.
            if (!path.isEmpty())
                Worker(link, path, held, generation).run();
        }
    });
}

void FilePlayer::adoptThread(FilePlayer& other)
{
    if (link_ || !other.link_)
        return;
    if (other.clock_ != clock_) {
        // Two steady clocks tell the same time; manual ones do not.
        if (clock_->manual() || other.clock_->manual())
            return;
        clock_ = other.clock_;
    }
    // Both players are the GUI thread's; the thread reads the player under
    // `out` only for what is current, and nothing is until setSource.
    link_ = std::move(other.link_);
    generation_ = other.generation_;
    std::lock_guard lock(link_->out);
    link_->player = this;
    link_->outGeneration = 0;
    link_->picture = nullptr;
    link_->withdraw = nullptr;
    link_->sound = nullptr;
}

void FilePlayer::setSource(const QString& path, bool held)
{
    state_ = State::Stopped;
    position_ = 0;
    duration_ = 0;
    setStatus(path.isEmpty() ? Status::NoMedia : Status::Loading);
    if (!link_ && path.isEmpty())
        return;
    if (!link_)
        startThread();
    const quint64 generation = ++generation_;
    {
        std::lock_guard lock(link_->out);
        link_->outGeneration = generation;
        link_->picture = pictureHandler_;
        link_->withdraw = withdrawHandler_;
        link_->sound = soundHandler_;
    }
    {
        std::lock_guard lock(link_->mutex);
        link_->openPath = path;
        link_->openHeld = held;
        link_->openGeneration = generation;
        link_->commands.clear();
        // The file starts with the settings made so far.
        if (!path.isEmpty()) {
            link_->commands.push_back({Command::Loops, 0, 1.0, loops_, transportSerial_, 0});
            link_->commands.push_back({Command::Rate, 0, rate_, 1, transportSerial_, 0});
        }
    }
    link_->wake.notify_all();
}

void FilePlayer::send(Command command)
{
    if (!link_)
        return;
    command.atUs = clock_->nowUs();
    {
        std::lock_guard lock(link_->mutex);
        link_->commands.push_back(command);
    }
    link_->wake.notify_all();
}

void FilePlayer::play()
{
    transport(State::Playing, Command::Play);
}

void FilePlayer::pause()
{
    transport(State::Paused, Command::Pause);
}

void FilePlayer::stop()
{
    if (!transport(State::Stopped, Command::Stop))
        return;
    seekSerial_ = transportSerial_;
    if (position_ != 0) {
        position_ = 0;
        emit positionChanged(position_);
    }
}

bool FilePlayer::transport(State state, Command::Kind kind)
{
    if (status_ == Status::Invalid || status_ == Status::NoMedia)
        return false;
    ++transportSerial_;
    if (state_ != state) {
        state_ = state;
        emit playbackStateChanged(state_);
    }
    send({kind, 0, 1.0, 1, transportSerial_});
    return true;
}

void FilePlayer::setPosition(qint64 ms)
{
    if (status_ == Status::Invalid || status_ == Status::NoMedia)
        return;
    ms = std::max<qint64>(ms, 0);
    if (status_ != Status::Loading && duration_ > 0)
        ms = std::min(ms, duration_);
    ++transportSerial_;
    seekSerial_ = transportSerial_;
    send({Command::Seek, ms, 1.0, 1, transportSerial_});
    position_ = ms;
    emit positionChanged(position_);
}

void FilePlayer::setLoops(int loops)
{
    if (loops == 0 || loops < -1 || loops == loops_)
        return;
    loops_ = loops;
    send({Command::Loops, 0, 1.0, loops, transportSerial_});
}

void FilePlayer::setPlaybackRate(double rate)
{
    if (!(rate > 0.0) || rate == rate_)
        return;
    rate_ = rate;
    send({Command::Rate, 0, rate, 1, transportSerial_});
    emit playbackRateChanged(rate_);
}

void FilePlayer::setStatus(Status status)
{
    if (status_ == status)
        return;
    status_ = status;
    emit mediaStatusChanged(status_);
}

void FilePlayer::onLoaded(qint64 durationMs)
{
    const qint64 duration = std::max<qint64>(durationMs, 0);
    if (duration != duration_) {
        duration_ = duration;
        emit durationChanged(duration_);
    }
    setStatus(Status::Loaded);
}

void FilePlayer::onFailed(const QString& text)
{
    state_ = State::Stopped;
    setStatus(Status::Invalid);
    emit errorOccurred(text);
}

void FilePlayer::onPosition(qint64 ms, quint64 serial)
{
    // A report from before the last seek is old news.
    if (serial < seekSerial_ || ms == position_)
        return;
    position_ = ms;
    emit positionChanged(position_);
}

void FilePlayer::onEnded(qint64 ms, quint64 serial)
{
    // A play, pause, stop or seek sent since then decides what happens next.
    if (serial != transportSerial_)
        return;
    if (ms != position_) {
        position_ = ms;
        emit positionChanged(position_);
    }
    if (state_ != State::Stopped) {
        state_ = State::Stopped;
        emit playbackStateChanged(state_);
    }
    setStatus(Status::EndOfMedia);
}

void FilePlayer::onRestarted(quint64)
{
    if (status_ == Status::EndOfMedia)
        setStatus(Status::Loaded);
}

} // namespace tolv::media

#include "moc_fileplayer.cpp"
