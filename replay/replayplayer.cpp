/*
 * Turns the engine's replay state into pictures and sound on each frame tick. onTick looks up the
 * recorded frame of each slot and hands it to schedule, which runs one decode per slot on a small
 * thread pool; runDecode puts the result into the slot and, for replay inputs, the media cache.
 * The same tick lets tickAudio write the sound for the time since the previous tick into the
 * mixer's rings, which syncInputs creates when it ties slots to inputs. The mutex guards what
 * ticks and pool jobs share, and renderMultiView paints from the stored pictures.
 */
#include "replay/replayplayer.h"

#include "audio/audioengine.h"
#include "audio/audioring.h"
#include "audio/mixer/timestretch.h"
#include "engine/engine.h"
#include "engine/model/replaystate.h"
#include "engine/replaysession.h"
#include "render/mediacache.h"
#include "render/renderengine.h"

#include <QtCore/QMutexLocker>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace tolv::replay {

namespace {

constexpr int kSampleRate = 48000;
const QSize kQuadSize(960, 540);
const QSize kAngleSize(480, 270);
const QSize kBlankSize(192, 108);
const QColor kIdle(70, 70, 70);

// Two references to the same bytes of the same segment count as one picture, which spares a
// channel standing still from being decoded again.
bool sameFrame(const FrameRef& a, const FrameRef& b)
{
    return a.segment == b.segment && a.offset == b.offset && a.size == b.size;
}

// The channel whose transport a slot follows: A for C and D, and for B in
// "AB" mode; else its own.
int leadOf(const ReplayState& state, int slot)
{
    if (slot >= 2 || (slot == 1 && state.channelMode == QLatin1String("AB")))
        return 0;
    return slot;
}

int clampCamera(int camera)
{
    return std::clamp(camera, 1, kReplayCameras);
}

bool queueItemValid(const ReplayChannel& ch)
{
    return ch.queueIndex >= 0 && ch.queueIndex < ch.queue.size();
}

// Frame k of interleaved sound as a stereo pair: left from channel 0, right
// from channel 1 (channel 0 again for mono).
void takeStereo(const float* in, int channels, int k, float* left, float* right)
{
    *left = in[size_t(k) * size_t(channels)];
    *right = in[size_t(k) * size_t(channels) + (channels > 1 ? 1 : 0)];
}

qint64 lastMs(const Engine& engine)
{
    const ReplaySession* session = replaySession(engine);
    return session ? session->replayLastMs() : 0;
}

} // namespace

// Decides whether a tick needs a new decode, so each field that alters the picture has to take
// part; one left out would leave an old picture standing.
bool ReplayPlayer::Request::operator==(const Request& other) const
{
    return sameFrame(frame, other.frame) && sameFrame(fromFrame, other.fromFrame) && camera == other.camera &&
           fromCamera == other.fromCamera && mix == other.mix && blank == other.blank;
}

ReplayPlayer::ReplayPlayer(Engine& engine, RenderEngine& render, MediaCache& cache, media::AudioEngine& audio,
                           ReplayReader& reader, QObject* parent)
    : QObject(parent), engine_(engine), cache_(cache), audio_(audio), reader_(reader)
{
    pool_.setObjectName(QStringLiteral("ReplayDecoders"));
    pool_.setMaxThreadCount(4);
    connect(&render, &RenderEngine::frameTick, this, &ReplayPlayer::onTick);
    connect(&engine, &Engine::inputsChanged, this, &ReplayPlayer::syncInputs);
    syncInputs();
}

ReplayPlayer::~ReplayPlayer()
{
    pool_.waitForDone(3000);
    QMutexLocker lock(&mutex_);
    for (ChannelSlot& slot : channelSlots_) {
        if (slot.ring && !slot.inputKey.isNull())
            audio_.mixer().removeSource(slot.inputKey);
        slot.ring.reset();
    }
}

void ReplayPlayer::setMusic(const QString& file, std::vector<float> samples)
{
    QMutexLocker lock(&mutex_);
    musicPath_ = file;
    musicSamples_ = std::move(samples);
    musicFrame_ = 0;
}

QString ReplayPlayer::musicFile() const
{
    QMutexLocker lock(&mutex_);
    return musicPath_;
}

QImage ReplayPlayer::channelImage(int slot) const
{
    if (slot < 0 || slot >= int(channelSlots_.size()))
        return QImage();
    QMutexLocker lock(&mutex_);
    return channelSlots_[size_t(slot)].image;
}

int ReplayPlayer::decodesStarted() const
{
    QMutexLocker lock(&mutex_);
    return decodes_;
}

void ReplayPlayer::onTick()
{
    const qint64 now = engine_.clock()->now();
    // 0 on the first tick, which makes tickAudio write nothing. lastTickMs_ also advances while
    // replay is inactive, so the first active tick does not ask for the sound of the whole pause.
    const double elapsed = lastTickMs_ < 0 ? 0.0 : double(now - lastTickMs_);
    lastTickMs_ = now;
    const ReplayState& state = engine_.state().replay;
    if (!state.active)
        return;
    // The reader is refreshed more often while recording, and before the frames are looked up, so
    // that this tick already works with the refreshed state.
    if (refreshMs_ < 0 || now - refreshMs_ >= (state.recording ? 100 : 500)) {
        reader_.refresh();
        refreshMs_ = now;
    }

    const int slotCount = state.quad ? 4 : 2;
    for (int i = 0; i < slotCount; ++i) {
        const ReplayChannel& ch = state.channels[size_t(leadOf(state, i))];
        // The transport comes from the lead channel but the camera from the slot itself: C and D
        // show their own cameras at A's position.
        const int camera = clampCamera(state.channels[size_t(i)].camera);
        // The live picture of an input camera while the channel stands idle.
        if (state.showLiveSources && state.live && !ch.playing && !queueItemValid(ch)) {
            const ReplayCameraSource& source = state.config.cameras[size_t(camera - 1)];
            if (source.kind == ReplayCameraSource::Input) {
                const QImage live = cache_.frame(source.inputKey);
                if (!live.isNull()) {
                    ChannelSlot& slot = channelSlots_[size_t(i)];
                    QMutexLocker lock(&mutex_);
                    if (!slot.inputKey.isNull())
                        cache_.setLiveFrame(slot.inputKey, live);
                    // No decode stands behind this picture, so the last request is marked stale;
                    // otherwise a return to the same recorded frame would be skipped as already
                    // shown.
                    slot.currentValid = false;
                    slot.image = live;
                    continue;
                }
            }
        }
        const qint64 position = ch.positionMs > 0 ? ch.positionMs : lastMs(engine_);
        Request request;
        request.frame = reader_.frameAt(camera, position);
        request.camera = camera;
        if (ch.transitioning && ch.transitionProgress < 1.0) {
            // A slot that follows another keeps its own camera on both sides of the blend, as
            // transitionFromCamera belongs to the lead channel.
            request.fromCamera = leadOf(state, i) == i ? clampCamera(ch.transitionFromCamera) : camera;
            request.fromFrame = reader_.frameAt(request.fromCamera, ch.transitionFromMs);
            // Sixteen steps instead of the exact progress: 0.50 and 0.55 both give 8, so ticks
            // within one step can share a decode when their frames match too.
            request.mix = std::clamp(int(ch.transitionProgress * 16.0), 0, 15);
        }
        request.blank = request.frame.segment < 0;
        {
            QMutexLocker lock(&mutex_);
            const ChannelSlot& slot = channelSlots_[size_t(i)];
            if (slot.currentValid && slot.current == request)
                continue;
        }
        schedule(i, request);
    }
    tickAudio(0, elapsed);
    tickAudio(1, elapsed);
}

// At most one decode runs per slot. While it is busy the newest request replaces the one waiting,
// so slow decoding skips pictures instead of building up a queue.
void ReplayPlayer::schedule(int slot, const Request& request)
{
    ChannelSlot& s = channelSlots_[size_t(slot)];
    {
        QMutexLocker lock(&mutex_);
        if (s.busy) {
            s.pending = request;
            s.hasPending = true;
            return;
        }
        // Set under the lock that tested busy, so no second job can start. current is recorded
        // before the decode ends, which keeps later ticks from scheduling the same request again.
        s.busy = true;
        s.current = request;
        s.currentValid = true;
    }
    pool_.start([this, slot, request] { runDecode(slot, request); });
}

QImage ReplayPlayer::decodePicture(const Request& request, QSize size) const
{
    if (request.blank) {
        QImage black(kBlankSize, QImage::Format_ARGB32_Premultiplied);
        black.fill(Qt::black);
        return black;
    }
    QImage picture = reader_.decode(request.camera, request.frame, size);
    if (picture.isNull())
        return picture;
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (request.mix >= 0) {
        const QImage from = reader_.decode(request.fromCamera, request.fromFrame, picture.size());
        if (!from.isNull()) {
            QPainter painter(&picture);
            // The outgoing picture lies on top and fades: mix 0 gives opacity 1.0, 8 gives 0.5 and
            // 15 gives 0.0625. When it cannot be decoded, the incoming picture is shown alone.
            painter.setOpacity(1.0 - request.mix * 0.0625);
            painter.drawImage(QRect(QPoint(0, 0), picture.size()), from);
        }
    }
    return picture;
}

// The pool job of one slot. It carries on with the waiting request until none is left, so a slot's
// pictures come out in order. Decoding happens outside the lock, so that ticks are not held up by
// it.
void ReplayPlayer::runDecode(int slot, Request request)
{
    ChannelSlot& s = channelSlots_[size_t(slot)];
    const QSize size = slot < 2 ? QSize() : kQuadSize;
    for (;;) {
        {
            QMutexLocker lock(&mutex_);
            ++decodes_;
        }
        const QImage picture = decodePicture(request, size);
        QUuid key;
        {
            QMutexLocker lock(&mutex_);
            // Read after the decode, as syncInputs may have changed the key meanwhile. C and D
            // have none, so their pictures stay in the slot and do not reach the cache.
            key = s.inputKey;
        }
        if (!picture.isNull() && !key.isNull())
            cache_.setLiveFrame(key, picture);
        QMutexLocker lock(&mutex_);
        // A failed decode keeps the previous picture but invalidates the request, so a later tick
        // can try it again.
        if (!picture.isNull())
            s.image = picture;
        else
            s.currentValid = false;
        if (s.hasPending && !(s.pending == s.current)) {
            s.current = s.pending;
            s.currentValid = true;
            s.hasPending = false;
            request = s.current;
            continue;
        }
        s.hasPending = false;
        // Cleared in the same locked section that found nothing waiting. With a gap between the
        // two, schedule could store a request that no job would pick up.
        s.busy = false;
        return;
    }
}

void ReplayPlayer::syncInputs()
{
    const ReplayState& state = engine_.state().replay;
    const QUuid keys[2] = {state.active ? state.inputA : QUuid(), state.active ? state.inputB : QUuid()};
    QMutexLocker lock(&mutex_);
    for (int i = 0; i < 2; ++i) {
        ChannelSlot& slot = channelSlots_[size_t(i)];
        // An unchanged input keeps its ring and picture, so an inputsChanged about some other
        // input does not interrupt the replay.
        if (slot.inputKey == keys[i])
            continue;
        // Removing the source needs the old key, so it comes before the slot takes the new one.
        if (slot.ring && !slot.inputKey.isNull())
            audio_.mixer().removeSource(slot.inputKey);
        slot.ring.reset();
        slot.inputKey = keys[i];
        slot.currentValid = false;
        slot.hasPending = false;
        slot.image = QImage();
        slot.audioSynced = false;
        if (!keys[i].isNull())
            slot.ring = audio_.mixer().addSource(keys[i], i == 0 ? QStringLiteral("Replay A") : QStringLiteral("Replay B"));
    }
    // C and D have no key to compare, so they are emptied here, along with the angle pictures.
    if (!state.active) {
        for (int i = 2; i < 4; ++i) {
            channelSlots_[size_t(i)].image = QImage();
            channelSlots_[size_t(i)].currentValid = false;
        }
        for (AngleSlot& angle : angles_)
            angle = AngleSlot();
    }
}

// Picks whose sound a slot plays, from the current audio source or, when that is empty, the
// configured one. "Camera 3" gives 3 if that camera has sound; "Camera 0", an unreadable number, a
// camera without audio channels and other text give 9.
int ReplayPlayer::audioCameraFor(const ReplayState& state, int slot) const
{
    const QString text = (state.currentAudioSource.isEmpty() ? state.config.audioSource : state.currentAudioSource)
                             .trimmed();
    int n = 9;
    if (text.compare(QLatin1String("Follow"), Qt::CaseInsensitive) == 0) {
        n = state.channels[size_t(std::clamp(slot, 0, 3))].camera;
    } else if (text.startsWith(QLatin1String("Camera"), Qt::CaseInsensitive)) {
        bool ok = false;
        n = text.mid(6).toInt(&ok, 10);
        if (!ok)
            n = 0;
    }
    if (n == 9 || (n >= 1 && n <= kReplayCameras && reader_.audioChannels(n) > 0))
        return n;
    return 9;
}

void ReplayPlayer::tickAudio(int slot, double elapsedMs)
{
    ChannelSlot& s = channelSlots_[size_t(slot)];
    if (elapsedMs <= 0.0 || !s.ring)
        return;
    const ReplayState& state = engine_.state().replay;
    const ReplayChannel& ch = state.channels[size_t(leadOf(state, slot))];
    double speed = ch.speed;
    if (ch.fastSpeed > 0)
        speed = ch.fastSpeed;
    else if (queueItemValid(ch))
        speed = ch.queue.at(ch.queueIndex).speed;

    const int source = audioCameraFor(state, slot);
    if (source != s.audioSource) {
        // Another source means other sound, so the position tracking starts over.
        s.audioSource = source;
        s.audioSynced = false;
    }
    const int channels = reader_.audioChannels(source);

    bool audible = false;
    // The recording is heard only playing forwards, without fastSpeed, from a source that has
    // channels. Between 0.05 and 0.999 it also takes audioBelow100; at 0.05 or less it is silent.
    if (ch.playing && !ch.reverse && ch.fastSpeed <= 0 && channels >= 1) {
        if (speed >= 0.999)
            audible = true;
        else if (speed > 0.05)
            audible = state.audioBelow100;
    }
    bool music = false;
    if (slot == 0) {
        const ReplayChannel& a = state.channels[0];
        QMutexLocker lock(&mutex_);
        // Music goes with channel A's queue. Outside a queue item it is rewound, so that the next
        // queue starts it from the beginning.
        if (a.playing && queueItemValid(a))
            music = state.music && !musicSamples_.empty();
        else
            musicFrame_ = 0;
    }
    if (!audible && !music) {
        s.audioSynced = false;
        return;
    }
    // The amount written follows the clock, not the recording: 20 ms give 960 frames at any play
    // speed.
    const int n = int(std::lround(elapsedMs * kSampleRate / 1000.0));
    if (n < 1)
        return;
    std::vector<float> out(size_t(n) * 2, 0.0f);

    if (audible) {
        const double pos = double(ch.positionMs);
        // Compares how far the position moved with how far it should have. A move of 1000 ms in a
        // 20 ms tick at speed 1 is off by 980 and resyncs; differences up to 250 ms are absorbed.
        // lastAudioMs is then set one tick back, so that this tick has sound to read.
        if (!s.audioSynced || std::abs((pos - s.lastAudioMs) - speed * elapsedMs) > 250.0) {
            s.lastAudioMs = pos - speed * elapsedMs;
            s.ring->clear();
            s.audioSynced = true;
            s.stretchPrimed = false;
        }
        const double delta = pos - s.lastAudioMs;
        if (speed >= 0.999) {
            if (delta > 0) {
                s.stretchPrimed = false;
                const int m = std::max(int(std::lround(delta * kSampleRate / 1000.0)), 1);
                const std::vector<float> in = reader_.readAudio(s.lastAudioMs, m, source);
                const int inChannels = int(in.size() / size_t(m));
                for (int k = 0; k < n; ++k) {
                    // Fits m recorded frames into n output frames by linear interpolation. At
                    // speed 2 a 20 ms tick reads 1920 frames for 960, so x steps by 2 and the
                    // pitch rises with the speed. Both indexes stop at the last frame.
                    const double x = double(m) * k / n;
                    const int i0 = std::min(int(std::floor(x)), m - 1);
                    const int i1 = std::min(i0 + 1, m - 1);
                    const double f = x - i0;
                    float l0 = 0, r0 = 0, l1 = 0, r1 = 0;
                    takeStereo(in.data(), inChannels, i0, &l0, &r0);
                    takeStereo(in.data(), inChannels, i1, &l1, &r1);
                    out[size_t(k) * 2] = float(l0 + f * (l1 - l0));
                    out[size_t(k) * 2 + 1] = float(r0 + f * (r1 - r0));
                }
            }
        } else {
            if (!s.stretch)
                s.stretch = std::make_shared<audio::TimeStretch>(channels);
            // The stretcher starts over after a resync, and when more than 27072 frames (564 ms at
            // 48 kHz) have piled up. Reading then resumes one tick behind the position, but not
            // before 0.
            if (!s.stretchPrimed || s.stretch->bufferedFrames() > 27072) {
                s.stretch->reset(channels);
                s.stretchReadMs = std::max(pos - speed * elapsedMs, 0.0);
                s.stretchPrimed = true;
            }
            s.stretch->setRate(speed);
            // Feeds the stretcher up to 64 ms ahead of the position. stretchReadMs marks what has
            // been pushed, so successive ticks read adjoining pieces.
            if (s.stretchReadMs < pos + 64.0) {
                const int m = int(std::lround((pos + 64.0 - s.stretchReadMs) * kSampleRate / 1000.0));
                if (m > 0) {
                    const std::vector<float> in = reader_.readAudio(s.stretchReadMs, m, source);
                    s.stretch->push(in.data(), int(in.size() / size_t(s.stretch->channels())));
                    s.stretchReadMs += double(m) * 1000.0 / kSampleRate;
                }
            }
            const int stretchChannels = s.stretch->channels();
            std::vector<float> pulled(size_t(n) * size_t(stretchChannels));
            s.stretch->pull(pulled.data(), n);
            for (int k = 0; k < n; ++k)
                takeStereo(pulled.data(), stretchChannels, k, &out[size_t(k) * 2], &out[size_t(k) * 2 + 1]);
        }
        s.lastAudioMs = pos;
    } else {
        s.audioSynced = false;
    }

    if (music) {
        QMutexLocker lock(&mutex_);
        // The lock was released since the first test, so the length is read again. Music is added
        // to the channel's sound and wraps: with 1000 frames, a start at 900 and n of 960, the
        // next tick begins at 860.
        const quint64 frames = musicSamples_.size() / 2;
        if (frames > 0) {
            quint64 f = musicFrame_ % frames;
            for (int k = 0; k < n; ++k) {
                out[size_t(k) * 2] += musicSamples_[size_t(f) * 2];
                out[size_t(k) * 2 + 1] += musicSamples_[size_t(f) * 2 + 1];
                if (++f == frames)
                    f = 0;
            }
            musicFrame_ = (musicFrame_ + quint64(n)) % frames;
        }
    }
    s.ring->write(out.data(), n);
}

// Brings one camera's multiview picture up to date without waiting: the caller paints what the
// slot holds now, and a finished decode shows on a later paint. The same frame is decoded again
// only if its image is null, and a moment without a recording clears the picture.
void ReplayPlayer::requestAngle(int camera, qint64 ms)
{
    const FrameRef ref = reader_.frameAt(camera, ms);
    AngleSlot& angle = angles_[size_t(camera - 1)];
    {
        QMutexLocker lock(&mutex_);
        if (angle.busy || (sameFrame(angle.frame, ref) && !angle.image.isNull()))
            return;
        angle.frame = ref;
        if (ref.segment < 0) {
            angle.image = QImage();
            return;
        }
        angle.busy = true;
        ++decodes_;
    }
    pool_.start([this, camera, ref] {
        QImage picture = reader_.decode(camera, ref, kAngleSize);
        QMutexLocker lock(&mutex_);
        AngleSlot& slot = angles_[size_t(camera - 1)];
        slot.image = picture;
        slot.busy = false;
    });
}

void ReplayPlayer::renderMultiView(QImage& image)
{
    image.fill(QColor(12, 12, 12));
    const ReplayState& state = engine_.state().replay;
    if (!state.active || image.isNull())
        return;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const double W = image.width();
    const double H = image.height();
    const double s = std::max(H / 270.0, 2.0);
    QFont font = painter.font();
    font.setPixelSize(std::max(int(H / 40.0), 10));
    font.setWeight(QFont::Bold);
    painter.setFont(font);

    const auto tile = [&](QRectF unit, const QImage& picture, const QString& label, const QColor& colour) {
        // The outline is drawn centred on the rectangle's edge, so an inset of half its width
        // keeps it inside the tile's cell.
        const QRectF rect(unit.x() * W + s / 2, unit.y() * H + s / 2, unit.width() * W - s, unit.height() * H - s);
        painter.fillRect(rect, Qt::black);
        if (!picture.isNull())
            painter.drawImage(rect, picture);
        if (!state.onlyVideoOnMultiView && !label.isEmpty()) {
            const QRectF band(rect.left(), rect.top(), rect.width(), std::max(rect.height() * 0.1, 14.0));
            painter.fillRect(band, QColor(0, 0, 0, 170));
            painter.setPen(Qt::white);
            painter.drawText(band.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, label);
        }
        painter.setPen(QPen(colour, s, Qt::SolidLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
    };
    const auto cameraName = [this, &state](int camera) {
        const ReplayCameraSource& source = state.config.cameras[size_t(clampCamera(camera) - 1)];
        if (source.kind == ReplayCameraSource::Input) {
            const InputItem* item = engine_.input(source.inputKey);
            return item ? item->title : QString();
        }
        if (source.kind == ReplayCameraSource::Output)
            return QStringLiteral("Output %1").arg(source.output);
        return QString();
    };
    const Settings& settings = engine_.settings();
    const auto channelTile = [&](int slot, QRectF unit) {
        const int camera = state.channels[size_t(slot)].camera;
        const QString label =
            QStringLiteral("%1  %2 %3").arg(QChar(u'A' + slot)).arg(camera).arg(cameraName(camera));
        QColor colour = kIdle;
        if (slot < 2) {
            const QUuid key = slot == 0 ? state.inputA : state.inputB;
            if (key == engine_.state().program)
                colour = settings.display.outputColour;
            else if (key == engine_.state().preview)
                colour = settings.display.previewColour;
        }
        tile(unit, channelImage(slot), label, colour);
    };

    if (state.quad) {
        channelTile(0, QRectF(0, 0, 0.5, 0.5));
        channelTile(1, QRectF(0.5, 0, 0.5, 0.5));
        channelTile(2, QRectF(0, 0.5, 0.5, 0.5));
        channelTile(3, QRectF(0.5, 0.5, 0.5, 0.5));
        return;
    }
    channelTile(0, QRectF(0, 0, 0.5, 0.5));
    channelTile(1, QRectF(0.5, 0, 0.5, 0.5));
    const qint64 anglesAt = state.channels[0].positionMs > 0 ? state.channels[0].positionMs : lastMs(engine_);
    for (int c = 1; c <= kReplayCameras; ++c) {
        const ReplayCameraSource& source = state.config.cameras[size_t(c - 1)];
        QImage picture;
        // With previewAllAngles and live off, cameras show their recordings at channel A's
        // position. Otherwise input cameras show their cached picture and the rest stay black.
        if (state.previewAllAngles && !state.live && source.kind != ReplayCameraSource::None) {
            requestAngle(c, anglesAt);
            QMutexLocker lock(&mutex_);
            picture = angles_[size_t(c - 1)].image;
        } else if (source.kind == ReplayCameraSource::Input) {
            picture = cache_.frame(source.inputKey);
        }
        const QString name = cameraName(c);
        const QString label = name.isEmpty() ? QString() : QStringLiteral("%1 %2").arg(c).arg(name);
        QColor colour = kIdle;
        if (c == state.channels[0].camera)
            colour = QColor(60, 210, 110);
        else if (c == state.channels[1].camera)
            colour = QColor(29, 111, 196);
        // Four tiles to a row in the lower half: camera 6 lands in the second column of the second
        // row, at 0.25, 0.75.
        tile(QRectF(((c - 1) % 4) / 4.0, 0.5 + ((c - 1) / 4) * 0.25, 0.25, 0.25), picture, label, colour);
    }
}

} // namespace tolv::replay

#include "moc_replayplayer.cpp"
