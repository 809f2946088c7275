/*
 * Turns replay events into video files on a worker thread. start() checks the job and launches
 * run(), which splits the events into files made of camera segments, then walks each file picture
 * by picture: the reader finds the stored frame for a time, a FileSink takes it, and the matching
 * stretch of sound follows. AviSink passes the stored JPEG on, while Mp4Sink decodes on a small
 * pool and feeds an encoder in frame order. A sink is opened once, fed pictures before their
 * sound, and then closed even after an error. Two atomics, running_ and cancel_, are all that the
 * calling thread and the worker share during a run.
 */
#include "replay/recordings/replayexporter.h"

#include "engine/model/replaytext.h"
#include "media/encode/encodeconfig.h"
#include "media/encode/libavoutput.h"
#include "media/libav.h"
#include "callers/callerwrites.h"
#include "platform/net/networkparts.h"
#include "platform/lowpriority.h"
#include "platform/sysinfo.h"
#include "replay/recordings/aviwriter.h"
#include "replay/recordings/replayreader.h"
#include "replay/recordings/replaystorage.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMetaObject>
#include <QtCore/QTemporaryFile>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtCore/QtEndian>
#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace tolv::replay {

namespace {

// Upper limit of the summed picture count, so that it fits the int of the progress signal whatever
// times the events carry.
constexpr qint64 kTotalCap = qint64(1) << 30;
constexpr int kProgressEvery = 15;
constexpr int kBlackQuality = 80;

// One camera of one event.
struct Segment {
    int camera = 1;
    qint64 inMs = 0;
    qint64 outMs = 0;
};

// One file: its name without the extension and its segments in play order.
struct Group {
    QString name;
    QList<Segment> segments;
};

// The segments of an event: one per camera bit in order, camera 1 without bits.
QList<Segment> segmentsOf(const ReplayEvent& event)
{
    QList<Segment> out;
    for (int k = 0; k < kReplayCameras; ++k) {
        if (event.cameras & (1u << k))
            out.append({k + 1, event.inMs, event.outMs});
    }
    if (out.isEmpty())
        out.append({1, event.inMs, event.outMs});
    return out;
}

// Rounds up, so that a started picture is shown in full: 1000 ms at 59.94 pictures a second is
// 59.94 pictures and gives 60. An empty or reversed segment gives 0, and run() passes over it.
qint64 framesOf(const Segment& segment, double frameMs)
{
    if (segment.outMs <= segment.inMs)
        return 0;
    return qint64(std::ceil(double(segment.outMs - segment.inMs) / frameMs));
}

// The sound source of a segment: 9 the master, 1 to 8 a camera with sound.
int soundSource(const QString& audioSource, int camera, const ReplayReader& reader)
{
    const QString text = audioSource.trimmed();
    // Text that is neither "Follow" nor "Camera..." keeps this value and so means the master.
    int source = kMasterSoundNumber;
    if (text.compare(QLatin1String("Follow"), Qt::CaseInsensitive) == 0) {
        source = camera;
    } else if (text.startsWith(QLatin1String("Camera"), Qt::CaseInsensitive)) {
        bool ok = false;
        // "Camera3" gives 3. Without a readable number the source becomes 0, which the reader has
        // no sound for, so the check below turns it into the master.
        source = text.mid(6).toInt(&ok);
        if (!ok)
            source = 0;
    }
    if (source != kMasterSoundNumber && reader.audioChannels(source) < 1)
        source = kMasterSoundNumber;
    return source;
}

// A sound sample as 16 bits: below -1 gives -32767, above 1 is cut to 1,
// NaN is silence.
qint16 sample16(float v)
{
    // NaN has to be caught first: it passes both comparisons below unchanged, and converting it to
    // an integer is undefined.
    if (std::isnan(v))
        return 0;
    if (v < -1.0f)
        return -32767;
    // The product is cut towards zero: 0.5 gives 16383.
    return qint16(std::min(v, 1.0f) * 32767.0f);
}

// The channels of interleaved sound of `frames` frames, as the reader's
// answer holds them (0 when empty).
size_t interleavedChannels(const std::vector<float>& sound, int frames)
{
    // Derived from the real size of the buffer, so the sinks can step through it without reading
    // past its end: 1600 samples for 800 frames are 2 channels.
    return frames > 0 ? sound.size() / size_t(frames) : 0;
}

// Waits on the export thread for one callback of the FFmpeg output's thread.
class Callback {
public:
    media::LibavOutput::ResultHandler handler()
    {
        // The handler keeps a plain pointer to this object, so the owner has to call wait() before
        // the object goes out of scope. Notifying while the mutex is held keeps the waiter from
        // returning, and destroying the object, before notify_all is done.
        return [this](bool ok, const QString& text) {
            std::lock_guard lock(mutex_);
            done_ = true;
            ok_ = ok;
            text_ = text;
            wake_.notify_all();
        };
    }
    bool wait(QString* text)
    {
        std::unique_lock lock(mutex_);
        // The condition covers a callback that came before this wait as well as a spurious
        // wake-up.
        wake_.wait(lock, [this] { return done_; });
        *text = text_;
        return ok_;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    bool ok_ = false;
    QString text_;
};

// What the export thread writes one file with.
class FileSink {
public:
    virtual ~FileSink() = default;
    // Opens the file at path; false with *error.
    virtual bool open(const QString& path, QString* error) = 0;
    // The picture of frame f (ref of camera); false with *error ends the export.
    virtual bool picture(const ReplayReader& reader, int camera, const FrameRef& ref, qint64 f, QString* error) = 0;
    // `frames` sound frames of srcChannels channels (silence when empty),
    // the first at 48 kHz position `position` of the file.
    virtual void sound(const std::vector<float>& source, int srcChannels, int frames, qint64 position) = 0;
    // Completes the file; false when it is not complete (it is removed).
    // *error is set only when it is empty.
    virtual bool close(QString* error) = 0;
};

class AviSink final : public FileSink {
public:
    AviSink(QSize size, int num, int den, int channels) : size_(size), num_(num), den_(den), channels_(channels) {}

    bool open(const QString& path, QString* error) override
    {
        return writer_.open(path, size_, num_, den_, channels_, error);
    }
    bool picture(const ReplayReader& reader, int camera, const FrameRef& ref, qint64, QString* error) override
    {
        // A negative segment means that the reader found no frame for this time. A frame that was
        // found but cannot be read comes back empty too, and both take the black picture.
        QByteArray jpeg = ref.segment >= 0 ? reader.readFrame(camera, ref) : QByteArray();
        if (jpeg.isEmpty())
            jpeg = black();
        if (writer_.addVideo(jpeg))
            return true;
        *error = QStringLiteral("The clip is larger than an AVI file can hold.");
        return false;
    }
    void sound(const std::vector<float>& source, int srcChannels, int frames, qint64) override
    {
        // Starts as silence, which is what remains when there is no source and in channels the
        // source does not have.
        QByteArray pcm(qsizetype(frames) * channels_ * 2, '\0');
        auto* out = reinterpret_cast<qint16*>(pcm.data());
        const size_t step = interleavedChannels(source, frames);
        // The smallest of the announced channels, those really in the buffer and those of the
        // file. A mono source in a 2-channel file fills the first channel and leaves the second
        // silent; extra source channels are left out.
        const int shared = int(std::min<size_t>(size_t(std::max(srcChannels, 0)), std::min(step, size_t(channels_))));
        for (int i = 0; i < frames; ++i) {
            for (int k = 0; k < shared; ++k)
                out[i * channels_ + k] = qToLittleEndian(sample16(source[size_t(i) * step + size_t(k)]));
        }
        // A refusal shows at the next picture or at finish.
        writer_.addAudio(pcm);
    }
    bool close(QString* error) override
    {
        QString text;
        if (writer_.finish(&text))
            return true;
        // An error from an earlier picture is the cause the user should see, so the text from
        // finishing the file does not replace it.
        if (error->isEmpty())
            *error = text.isEmpty() ? QStringLiteral("The AVI file could not be finished.") : text;
        return false;
    }

private:
    // A black picture of the session size, encoded once.
    const QByteArray& black()
    {
        // Made on first need, so an export without gaps never encodes it.
        if (black_.isEmpty()) {
            QImage image(size_, QImage::Format_RGB32);
            image.fill(Qt::black);
            black_ = encodeJpeg(image, kBlackQuality);
        }
        return black_;
    }

    AviWriter writer_;
    QSize size_;
    int num_;
    int den_;
    int channels_;
    QByteArray black_;
};

// Decoding runs in parallel but the output needs frames in order. picture() therefore queues a
// future for each frame as it starts the decoding, and pushFirst() takes from the front only,
// whichever decoder is done first. The job and the cancel flag are held by reference and have to
// outlive the sink.
class Mp4Sink final : public FileSink {
public:
    Mp4Sink(const ReplayExporter::Job& job, int channels, const std::atomic<bool>& cancel)
        : job_(job), size_(job.config.width, job.config.height), channels_(channels), cancel_(cancel)
    {
        // Pictures are decoded a few frames ahead on threads of their own,
        // so that decoding keeps up with the encoder's threads.
        decoders_.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2 - 1, 1, kMaxDecoders));
        black_ = QImage(size_, QImage::Format_RGBA8888);
        black_.fill(Qt::black);
    }
    ~Mp4Sink() override
    {
        // The order matters: decoding tasks use this object's members, so they have to end first,
        // and the output goes before the file it writes is removed. The temporary name is still
        // set here unless close() gave the file its final name.
        decoders_.waitForDone();
        output_.reset();
        if (!temporary_.isEmpty())
            QFile::remove(temporary_);
    }

    bool open(const QString& path, QString* error) override
    {
        path_ = path;
        // A temporary file beside the file, which takes its name when complete.
        QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
        // The QTemporaryFile only reserves a name here. With automatic removal it would delete the
        // file when it goes out of scope at the end of open().
        file.setAutoRemove(false);
        // The name is made only when asked for; it can still fail then.
        if (file.open())
            temporary_ = file.fileName();
        if (temporary_.isEmpty()) {
            *error = QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(path));
            return false;
        }
        file.close();
        // From here on a failure needs no clean-up of its own, because the destructor removes the
        // file named in temporary_. Waiting for the callback makes the asynchronous opening a
        // blocking one for the export thread.
        output_ = std::make_unique<media::LibavOutput>();
        Callback opened;
        output_->openAsync(ReplayExporter::mp4Config(job_, temporary_, channels_), opened.handler());
        QString text;
        if (opened.wait(&text))
            return true;
        *error = text;
        return false;
    }
    bool picture(const ReplayReader& reader, int camera, const FrameRef& ref, qint64 f, QString* error) override
    {
        // Shared because the task has to be copyable to go into the pool, and a std::promise can
        // only be moved.
        auto promise = std::make_shared<std::promise<QImage>>();
        pending_.push_back({f, promise->get_future()});
        // The task refers to the reader, which has to live until the pool is idle, and calls it
        // alongside other decoders and the export thread; the reader's mutex allows for that.
        decoders_.start([this, &reader, camera, ref, promise] {
            platform::lowerThreadPriority(platform::LowPriorityPool::kNice);
            promise->set_value(prepared(ref.segment >= 0 ? reader.decode(camera, ref) : QImage()));
        });
        // Limits the decoded pictures held in memory. With 3 decoders the fourth call hands over
        // frame 0 and leaves three pending, so the export thread is slowed to the speed of the
        // encoder here.
        while (int(pending_.size()) > decoders_.maxThreadCount()) {
            if (!pushFirst(error))
                return false;
        }
        return true;
    }
    void sound(const std::vector<float>& source, int srcChannels, int frames, qint64 position) override
    {
        // Always two channels of float, zeroed, so an empty source gives silence of the right
        // length.
        QByteArray bytes(qsizetype(frames) * 2 * qsizetype(sizeof(float)), '\0');
        const size_t step = interleavedChannels(source, frames);
        if (step >= 1 && srcChannels >= 1) {
            auto* out = reinterpret_cast<float*>(bytes.data());
            // Index of the sample for the right side: the second channel when there is one, else
            // the first again, so that mono is heard on both sides. Channels after the second are
            // not used.
            const size_t right = srcChannels >= 2 && step >= 2 ? 1 : 0;
            for (int i = 0; i < frames; ++i) {
                out[2 * i] = source[size_t(i) * step];
                out[2 * i + 1] = source[size_t(i) * step + right];
            }
        }
        // Sound can run ahead of the pictures still in pending_; its position, and not the order
        // of calls, says where it belongs.
        output_->pushAudio(bytes, position);
    }
    bool close(QString* error) override
    {
        // Hands over the pictures still being decoded, oldest first. After a failure the rest is
        // dropped, once their tasks have ended.
        while (!pending_.empty()) {
            if (!pushFirst(error))
                break;
        }
        decoders_.waitForDone();
        pending_.clear();
        Callback done;
        // Finishes the output after a failed picture too, and waits for its answer before the
        // output is destroyed.
        output_->finish(done.handler());
        QString text;
        const bool ok = done.wait(&text);
        output_.reset();
        if (!ok || !error->isEmpty()) {
            if (error->isEmpty())
                *error = text;
            return false;
        }
        // QFile::rename does not overwrite, so a file that took the name during the export is kept
        // and this one fails. The output is gone by now, so nothing writes to the file while it is
        // renamed.
        if (!QFile::rename(temporary_, path_)) {
            *error = QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(path_));
            return false;
        }
        // Tells the destructor that there is no temporary file left to remove.
        temporary_.clear();
        return true;
    }

private:
    static constexpr int kMaxDecoders = 3;

    // The decoded picture as the output takes it: the session size, 32-bit
    // RGBA; black when there is none.
    QImage prepared(QImage image) const
    {
        // Runs on the decoder threads and only reads members. A null image stands for a missing
        // frame as well as for a JPEG that could not be decoded.
        if (image.isNull())
            return black_;
        if (image.size() != size_)
            image = image.scaled(size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image.convertTo(QImage::Format_RGBA8888);
        return image;
    }

    // Hands the oldest decoded picture to the output, waiting for room
    // rather than dropping it (the output takes ten pictures ahead).
    bool pushFirst(QString* error)
    {
        const qint64 f = pending_.front().first;
        // Blocks until the decoder of this frame is done.
        const QImage image = pending_.front().second.get();
        pending_.pop_front();
        while (!output_->pushVideo(image, f)) {
            // A cancelled export drops the picture and reports no error, so that run() ends with
            // the message for a cancel and not with that of a failure.
            if (cancel_.load())
                return true;
            // A refusal by itself only means "not now"; the error text tells a failed output from
            // a full one, which is tried again after 2 ms.
            const QString failed = output_->stats().error;
            if (!failed.isEmpty()) {
                *error = failed;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    const ReplayExporter::Job& job_;
    QSize size_;
    int channels_;
    const std::atomic<bool>& cancel_;
    std::unique_ptr<media::LibavOutput> output_;
    QString path_;
    QString temporary_;
    QImage black_;
    QThreadPool decoders_;
    std::deque<std::pair<qint64, std::future<QImage>>> pending_;
};

// Decides between the two sinks: whatever does not begin with "MP4" is written as AVI.
bool isMp4(const QString& quality)
{
    return quality.startsWith(QLatin1String("MP4"), Qt::CaseInsensitive);
}

} // namespace

ReplayExporter::ReplayExporter(QObject* parent) : QObject(parent) {}

ReplayExporter::~ReplayExporter()
{
    // The flag has to be set before the join, or the join would last until the whole export is
    // done. A std::thread destroyed while still joinable would end the program.
    cancel_.store(true);
    if (worker_.joinable())
        worker_.join();
}

QString ReplayExporter::defaultFolder(const QString& sessionFolder)
{
    return sessionFolder + QStringLiteral("/export");
}

const QStringList& ReplayExporter::qualities()
{
    static const QStringList list{QStringLiteral("Avi"), QStringLiteral("MP4High"), QStringLiteral("MP4Medium"),
                                  QStringLiteral("MP4Low")};
    return list;
}

void ReplayExporter::rateFraction(const QString& frameRate, int* num, int* den)
{
    const double fps = frameRateValue(frameRate);
    const double n = std::round(fps);
    // 59.94 is near 60 but not equal, and 59.94 x 1.001 = 59.99994 is within 0.01 of it, so it
    // becomes 60000/1001. 25 fails the first test and becomes 25000/1000. That test also keeps low
    // whole rates out: 5 x 1.001 = 5.005 would pass the second one.
    if (std::abs(fps - n) > 0.001 && std::abs(n - fps * 1.001) < 0.01) {
        *num = int(n) * 1000;
        *den = 1001;
    } else {
        *num = int(std::llround(fps * 1000.0));
        *den = 1000;
    }
}

QString ReplayExporter::cleanName(const QString& name)
{
    static const QString kReplaced = QStringLiteral("\\/:*?\"<>|");
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (kReplaced.contains(c))
            out += u'_';
        else if (c.category() != QChar::Other_Control)
            out += c;
    }
    // "../a?b" has become ".._a_b" by now and ends as "_a_b". The outer spaces go first, as the
    // dots are counted from the first character. The result can be empty, and run() then uses a
    // default name.
    out = out.trimmed();
    qsizetype dots = 0;
    while (dots < out.size() && out.at(dots) == u'.')
        ++dots;
    return out.mid(dots).trimmed();
}

media::EncodeConfig ReplayExporter::mp4Config(const Job& job, const QString& path, int channels)
{
    media::EncodeConfig c;
    c.url = path;
    // Named outright because the path is the temporary name, which does not end in ".mp4".
    c.format = QStringLiteral("mp4");
    c.width = c.outWidth = job.config.width;
    c.height = c.outHeight = job.config.height;
    rateFraction(job.config.frameRate, &c.fpsNum, &c.fpsDen);
    c.videoCodec = QStringLiteral("H264");
    c.profile = QStringLiteral("High");
    // The bit rate grows with the picture area: 1920 x 1080 is 2.0736 megapixels, which gives
    // 20736 kbit/s at 10000 per megapixel, 10368 at 5000 and 5184 at 2500.
    const double megapixels = double(job.config.width) * double(job.config.height) / 1000000.0;
    const int perMegapixel = job.quality.endsWith(QLatin1String("Low"))      ? 2500
                             : job.quality.endsWith(QLatin1String("Medium")) ? 5000
                                                                              : 10000;
    c.videoKbps = int(std::llround(megapixels * perMegapixel));
    c.audioOn = channels > 0;
    c.audioKbps = 192;
    // Archive encoding, as file recordings: no live low-latency settings.
    c.realtime = false;
    return c;
}

bool ReplayExporter::start(const Job& job, QString* error)
{
    const auto refuse = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (running_.load())
        return refuse(QStringLiteral("An export is already running."));
    if (job.events.isEmpty())
        return refuse(QStringLiteral("There are no events to export."));
    if (isMp4(job.quality) && !media::libav::available())
        return refuse(QStringLiteral("MP4 export needs the FFmpeg (LGPL) libraries."));
    // The thread of an earlier export stays joinable after run() has returned, and assigning to a
    // joinable std::thread would end the program.
    if (worker_.joinable())
        worker_.join();
    // Both flags are set before the thread exists: a cancel left from the last export would stop
    // this one at once, and run() clears running_ itself at its end.
    cancel_.store(false);
    running_.store(true);
    worker_ = std::thread([this, job] { run(job); });
    return true;
}

void ReplayExporter::run(Job job)
{
    // The files of a caller's export count in its network's part.
    const platform::net::CallerOnThisThread caller(job.network);
    // An export is off air: it yields to the frame clock and the programme
    // when the machine is short, and every thread it starts (the encoder's
    // too) inherits that.
    platform::lowerThreadPriority(platform::LowPriorityPool::kNice);
    // Refreshed once, so the export works on the recordings as indexed at this moment. The reader
    // is declared before the sinks and so outlives their decoding tasks.
    ReplayReader reader(job.sessionFolder);
    reader.refresh();

    QString destination = job.folder.isEmpty() ? defaultFolder(job.sessionFolder) : job.folder;
    destination = QDir::cleanPath(QFileInfo(destination).absoluteFilePath());
    QDir().mkpath(destination);

    int num = 60000;
    int den = 1001;
    rateFraction(job.config.frameRate, &num, &den);
    const double fps = frameRateValue(job.config.frameRate);
    // The lower bound of 1 avoids a division by zero when the rate text gives 0.
    const double frameMs = 1000.0 / std::max(fps, 1.0);
    const QSize size(job.config.width, job.config.height);
    const bool mp4 = isMp4(job.quality);

    // Decided once for all files: if any source has sound, each file gets a sound track, and a
    // segment without sound is filled with silence.
    bool anySound = reader.audioChannels() > 0;
    for (int k = 1; k <= kReplayCameras && !anySound; ++k)
        anySound = reader.audioChannels(k) > 0;
    int channels = 0;
    // Zero channels mean no sound track. MP4 is always stereo; for AVI up to 2 gives 2, 3 stays 3
    // and more gives 4.
    if (anySound)
        channels = mp4 ? 2 : job.audioChannels < 3 ? 2 : job.audioChannels > 3 ? 4 : 3;

    const QString clean = cleanName(job.name);
    QList<Group> groups;
    if (job.separate) {
        for (const ReplayEvent& event : std::as_const(job.events)) {
            const QString id = eventIdText(event.id, job.idDigits);
            // Both parts go into one arg() call, which fills the places in a single pass, so a
            // name that itself contains "%2" is kept as it is.
            groups.append({clean.isEmpty() ? QStringLiteral("Event %1").arg(id)
                                           : QStringLiteral("%1 %2").arg(clean, id),
                           segmentsOf(event)});
        }
    } else {
        Group all;
        all.name = clean.isEmpty()
            ? QStringLiteral("Events %1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss")))
            : clean;
        for (const ReplayEvent& event : std::as_const(job.events))
            all.segments += segmentsOf(event);
        groups.append(all);
    }

    qint64 total = 0;
    for (const Group& group : std::as_const(groups)) {
        for (const Segment& segment : group.segments)
            total = std::min(total + framesOf(segment, frameMs), kTotalCap);
    }
    // The conversion cannot overflow, as the sum was capped at each addition.
    const int totalFrames = int(total);
    qint64 done = 0;
    const auto postProgress = [this, &done, totalFrames] {
        const int value = int(std::min<qint64>(done, totalFrames));
        // The values are copied into the queued call because it runs later on the exporter's
        // thread, when the local variables here may be gone.
        QMetaObject::invokeMethod(
            this, [this, value, totalFrames] { emit progress(value, totalFrames); }, Qt::QueuedConnection);
    };

    const QString extension = mp4 ? QStringLiteral(".mp4") : QStringLiteral(".avi");
    QString error;
    QStringList files;
    for (const Group& group : std::as_const(groups)) {
        if (!error.isEmpty() || cancel_.load())
            break;
        QString path = destination + u'/' + group.name + extension;
        // Checked anew for each file, after the one before has been closed, so two groups of the
        // same name in one job also get different files: "Goal.avi", then "Goal (2).avi".
        for (int counter = 2; QFileInfo::exists(path); ++counter)
            path = destination + u'/' + QStringLiteral("%1 (%2)%3").arg(group.name, QString::number(counter), extension);
        QString refused;
        if (job.fromNetwork && !platform::CallerWrites::shared().mayWrite(path, 0, &refused)) {
            error = QStringLiteral("Cannot write %1 (%2)").arg(QDir::toNativeSeparators(path), refused);
            break;
        }

        // Lives for one pass of the loop. Leaving the pass by any way destroys it, and with it an
        // unfinished temporary file of an MP4.
        std::unique_ptr<FileSink> sink;
        if (mp4)
            sink = std::make_unique<Mp4Sink>(job, channels, cancel_);
        else
            sink = std::make_unique<AviSink>(size, num, den, channels);
        if (!sink->open(path, &error))
            break;

        // Both counts run on across the segments of a file and restart only with the next file, so
        // the rounding of sound lengths does not add up at camera changes.
        qint64 f = 0;
        qint64 written = 0;
        for (const Segment& segment : group.segments) {
            const qint64 frames = framesOf(segment, frameMs);
            if (frames < 1)
                continue;
            // Chosen for each segment, since "Follow" changes with the camera.
            const int source = soundSource(job.audioSource, segment.camera, reader);
            const int srcChannels = reader.audioChannels(source);
            for (qint64 i = 0; i < frames && error.isEmpty() && !cancel_.load(); ++i) {
                // Computed from the start of the segment rather than by adding up steps, so
                // rounding errors do not grow with its length.
                const double t = double(segment.inMs) + double(i) * frameMs;
                const FrameRef ref = reader.frameAt(segment.camera, std::llround(t));
                // Sound up to the end of this picture, in whole 48 kHz frames
                // rounded half up: 800 or 801 a picture at 59.94.
                const qint64 target = ((f + 1) * kSoundRate * qint64(den) * 2 + num) / (qint64(num) * 2);
                // At 60000/1001 the targets are 801, 1602, 2402, 3203 and 4004, so these pictures
                // get 801, 801, 800, 801 and 801 sound frames.
                const int soundFrames = int(target - written);
                if (!sink->picture(reader, segment.camera, ref, f, &error))
                    break;
                if (channels > 0 && soundFrames >= 1) {
                    const std::vector<float> samples =
                        srcChannels >= 1 ? reader.readAudio(t, soundFrames, source) : std::vector<float>();
                    sink->sound(samples, srcChannels, soundFrames, written);
                }
                // Moves on even without a sound track. `done` counts over all files for the
                // progress, while `f` numbers the pictures of this file.
                written = target;
                ++f;
                ++done;
                if (done % kProgressEvery == 0)
                    postProgress();
            }
            if (!error.isEmpty() || cancel_.load())
                break;
        }
        // Passes on the first error, which the sinks keep, and lets them finish or discard what
        // was written so far.
        const bool complete = sink->close(&error);
        if (complete && job.fromNetwork)
            platform::CallerWrites::shared().wrote(path);
        if (complete && error.isEmpty() && !cancel_.load())
            files.append(path);
    }
    // Gives the end value, which the steps of fifteen pictures would mostly miss.
    postProgress();

    bool ok = false;
    QString message;
    // A cancel goes before an error that came up at the same time.
    if (cancel_.load()) {
        message = QStringLiteral("Export cancelled.");
    } else if (!error.isEmpty()) {
        message = error;
    } else {
        ok = true;
        message = QStringLiteral("%1 file(s) exported to %2").arg(files.size()).arg(QDir::toNativeSeparators(destination));
    }
    // Cleared before `finished` is posted, so that a slot connected to it can start the next
    // export at once.
    running_.store(false);
    QMetaObject::invokeMethod(
        this, [this, ok, message, files] { emit finished(ok, message, files); }, Qt::QueuedConnection);
}

} // namespace tolv::replay

#include "moc_replayexporter.cpp"
