#pragma once
// tolv::media::FileSource: plays the media file of one Video input. Its
// pictures go to the media cache ahead of their time, each due at its time
// on the player's clock, which must be the cache's live clock (the steady
// clock in the program; a test's manual clock set on both), and the frame
// tick of that time takes it (deliverTimedPicture); its sound, made
// interleaved stereo float at 48 kHz by the device sample converter, to the
// input's audio ring. It follows the input's play flag, loop flag and rate,
// seeks when the engine asks and reports position, duration, the end of the
// file and errors to the engine.
//
// Position reports reach the engine at most once per 90 ms of the engine's
// clock while the file plays; play, pause, seek, a new duration, loading and
// the end report at once. A seek asked for before the file has loaded is
// made once it has. A file that cannot be opened (a missing file, or a
// path that is not a regular file: a named pipe, a device, a folder) shows
// "파일을 열 수 없음", an error text of the player when it is readable. The
// file of a held input (InputItem::elsewhereOnly) opens under the decoder's
// held rule (FileDecoder::open): only as audio, video or a picture.
//
// Threads: the source lives on the GUI thread, where apply, seek and the
// player's reports run. pushAudio and the picture hand-over run on the
// player's thread; the converter and the scratch buffer are touched only
// there, and the ring has its own mutex. The destructor stops and deletes
// the player before anything it calls goes away.

#include "audio/devices/audioconverter.h"
#include "media/files/fileplayer.h"
#include "media/mediasource.h"

#include <QtMultimedia/QAudioBuffer>

#include <vector>

namespace tolv::media {

class FileSource : public MediaSource {
    Q_OBJECT

public:
    FileSource(const InputItem& item, const MediaContext& context, QObject* parent = nullptr);
    // The same, with the player paced by the given clock. With `previous`
    // (a file source of the same input about to go) the player takes over
    // that source's player thread (FilePlayer::adoptThread).
    FileSource(const InputItem& item, const MediaContext& context, std::shared_ptr<PlayClock> clock,
               QObject* parent = nullptr, FileSource* previous = nullptr);
    ~FileSource() override;

    void apply(const InputItem& item) override;
    void seek(qint64 ms) override;

    // A block of decoded sound: converted to 48 kHz stereo float and written
    // to the ring. Player's thread.
    void pushAudio(const QAudioBuffer& buffer);
    // Position and duration to the engine, at most once per 90 ms unless forced.
    void report(bool force);

    FilePlayer* player() const { return player_; }

private:
    static constexpr qint64 kReportIntervalMs = 90;

    void onMediaStatus(FilePlayer::Status status);
    void onError(const QString& text);
    void reportNow(qint64 positionMs);
    qint64 nowMs() const;

    FilePlayer* player_ = nullptr;
    AudioConverter converter_;
    std::vector<float> scratch_;
    qint64 lastReportMs_ = 0; // the engine clock at the last report
    bool loaded_ = false;
    qint64 pendingSeek_ = -1;
    bool playing_ = false;
    bool looping_ = false;
    double rate_ = 1.0;
};

} // namespace tolv::media
