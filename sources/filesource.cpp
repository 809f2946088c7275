#include "sources/filesource.h"

#include "audio/audioring.h"
#include "engine/engine.h"

#include <QChar>

namespace tolv::media {

namespace {

// The converter's sample formats are QAudioFormat's, in the same order.
static_assert(int(AudioConverter::SampleFormat::Float) == int(QAudioFormat::Float)
              && int(AudioConverter::SampleFormat::UInt8) == int(QAudioFormat::UInt8));

AudioConverter::Format converterFormat(const QAudioFormat& format)
{
    return {AudioConverter::SampleFormat(int(format.sampleFormat())), format.channelCount(), format.sampleRate()};
}

// The player hands each block of sound over once its start is
// kSoundLeadMs ahead of its time, and the mixer reads the sources for a
// block of 10 ms once that block's time has passed. So a ring that puts
// every sample at its own time in the mix holds the lead, a mix block and
// on average half a decoded block more (an AAC block lasts 21 ms, an MP3
// one 24 ms). The ring starts playing at this level and skips what it holds
// beyond it; below it a file's sound goes out ahead of its pictures, which
// show at the frame tick they are due at.
constexpr int kRingStartFrames = int(FilePlayer::kSoundLeadMs + 10 + 10) * 48;
// Trimmed back above 250 ms, as every other source.
constexpr int kRingHighWaterFrames = 250 * 48;

} // namespace

FileSource::FileSource(const InputItem& item, const MediaContext& context, QObject* parent)
    : FileSource(item, context, nullptr, parent)
{
}

FileSource::FileSource(const InputItem& item, const MediaContext& context, std::shared_ptr<PlayClock> clock,
                       QObject* parent, FileSource* previous)
    : MediaSource(item.key, context, parent)
{
    openAudio(item.title, kRingStartFrames, kRingHighWaterFrames, false);
    converter_.setFormat({AudioConverter::SampleFormat::Float, 2, 48000});

    player_ = new FilePlayer(std::move(clock), this);
    // These run on the player's thread. The pictures come ahead of their
    // time and wait in the media cache for the frame tick they are due at;
    // the player's clock is the cache's live clock.
    player_->setPictureHandler([this](const FilePlayer::Picture& picture) {
        deliverTimedPicture(picture.image, picture.dueUs, picture.durationUs);
    });
    player_->setWithdrawHandler([this](qint64 fromUs) { withdrawPictures(fromUs); });
    player_->setSoundHandler([this](const QAudioBuffer& buffer) { pushAudio(buffer); });
    connect(player_, &FilePlayer::positionChanged, this, [this] { report(false); });
    connect(player_, &FilePlayer::durationChanged, this, [this] { report(true); });
    connect(player_, &FilePlayer::mediaStatusChanged, this, &FileSource::onMediaStatus);
    connect(player_, &FilePlayer::errorOccurred, this, &FileSource::onError);

    if (previous)
        player_->adoptThread(*previous->player_);
    lastReportMs_ = nowMs();
    // A held input's file opens only as media (FileDecoder::open).
    player_->setSource(item.file, item.elsewhereOnly);
    apply(item);
}

FileSource::~FileSource()
{
    // The player's thread calls into this object: it stops before anything here goes.
    delete player_;
    player_ = nullptr;
}

qint64 FileSource::nowMs() const
{
    const Engine* engine = context().engine;
    return engine && engine->clock() ? engine->clock()->now() : 0;
}

void FileSource::apply(const InputItem& item)
{
    if (item.loop != looping_) {
        looping_ = item.loop;
        player_->setLoops(looping_ ? -1 : 1);
    }
    // Equal within a relative 1e-12: a rate written back unchanged does not touch the player.
    if (!qFuzzyCompare(item.rate, rate_)) {
        rate_ = item.rate;
        player_->setPlaybackRate(rate_);
    }
    if (item.playing != playing_) {
        playing_ = item.playing;
        if (playing_)
            player_->play();
        else
            player_->pause();
        report(true);
    }
}

void FileSource::seek(qint64 ms)
{
    // Sound buffered for the old position is not played.
    if (ring())
        ring()->clear();
    if (!loaded_) {
        pendingSeek_ = ms;
        return;
    }
    player_->setPosition(ms);
    report(true);
}

void FileSource::report(bool force)
{
    if (!force && nowMs() - lastReportMs_ < kReportIntervalMs)
        return;
    reportNow(player_->position());
}

void FileSource::reportNow(qint64 positionMs)
{
    lastReportMs_ = nowMs();
    if (Engine* engine = context().engine)
        engine->reportPlayback(key(), positionMs, player_->duration());
}

void FileSource::onMediaStatus(FilePlayer::Status status)
{
    switch (status) {
    case FilePlayer::Status::Invalid:
        reportError(tr("파일을 열 수 없음"));
        break;
    case FilePlayer::Status::EndOfMedia:
        report(true);
        if (!looping_) {
            playing_ = false;
            if (Engine* engine = context().engine)
                engine->reportMediaEnded(key());
        }
        break;
    case FilePlayer::Status::Loaded:
        if (loaded_)
            break;
        loaded_ = true;
        if (pendingSeek_ >= 0) {
            const qint64 ms = pendingSeek_;
            pendingSeek_ = -1;
            player_->setPosition(ms);
            reportNow(ms);
        } else {
            report(true);
        }
        if (!playing_)
            player_->pause();
        break;
    default:
        break;
    }
}

void FileSource::onError(const QString& text)
{
    const QString trimmed = text.trimmed();
    qWarning("File source %s: the file cannot be played (%s)", qPrintable(key().toString(QUuid::WithoutBraces)),
             trimmed.isEmpty() ? "not a regular file that can be read" : qPrintable(trimmed));
    // The decoder's own text stays in the log: the input says in the
    // interface language what kind of file it wanted.
    reportError(trimmed.isEmpty() ? tr("파일을 열 수 없음")
                                  : tr("이 프로그램이 열 수 있는 비디오·소리·그림 파일이 아닙니다"));
}

void FileSource::pushAudio(const QAudioBuffer& buffer)
{
    const std::shared_ptr<audio::AudioRing>& ring = this->ring();
    if (!ring || !buffer.isValid())
        return;
    const AudioConverter::Format format = converterFormat(buffer.format());
    const AudioConverter::Format& current = converter_.format();
    if (format.sampleFormat != current.sampleFormat || format.channelCount != current.channelCount
        || format.sampleRate != current.sampleRate)
        converter_.setFormat(format);
    scratch_.clear();
    converter_.convert(buffer.constData<char>(), buffer.byteCount(), scratch_);
    if (scratch_.size() >= 2)
        ring->write(scratch_.data(), int(scratch_.size() / 2));
}

} // namespace tolv::media

#include "moc_filesource.cpp"
