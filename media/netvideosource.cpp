/*
 * Connects OMT and NDI receivers to the shared source machinery, one source object per input. Each
 * constructor opens the ring, installs the sinks and signal handlers, and only then starts the
 * receiver, so nothing it produces is missed. Pictures go straight to deliverPicture, while sound
 * passes through a converter into the ring as 48 kHz stereo. On the way back, apply compares the
 * switcher state with the last tally sent and passes on changes. Destructors stop the receiver
 * before the base class goes away.
 */
#include "media/netvideosource.h"

#include "audio/audiomixer.h"
#include "audio/audioring.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "ndi/ndireceiver.h"
#include "ndi/ndistatus.h"
#include "ndi/startup_ndi.h"
#include "omt/omtreceiver.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace tolv::media {

namespace {

constexpr int kOutputRate = 48000;
// In frames: half a second at 48 kHz, well above the largest first fill level used here, 9600.
constexpr int kRingHighWater = 24000;
constexpr int kStatusIntervalMs = 500;

QString omtText(const char* text)
{
    return QCoreApplication::translate("tolv::media::OmtSource", text);
}

QString ndiText(const char* text)
{
    return QCoreApplication::translate("tolv::media::NdiTexts", text);
}

QString keyWithoutBraces(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// The tally that was sent last, so that a change alone reaches the sender.
struct SentTally {
    // False until the first call of change, so that even a tally of false and false is sent once.
    bool sent = false;
    bool preview = false;
    bool program = false;

    // True (and stored) when nothing was sent yet or the tally changed.
    bool change(bool newPreview, bool newProgram)
    {
        if (sent && preview == newPreview && program == newProgram)
            return false;
        sent = true;
        preview = newPreview;
        program = newProgram;
        return true;
    }
};

// Runs one OMT receiver for an input. Connection changes set or clear the input's message, while
// status texts only go to the log. The low bandwidth and quality settings can change while it
// runs; the device, source and audio-only settings are read just once, in the constructor.
class OmtSource final : public ExtraSource {
public:
    OmtSource(const InputItem& item, const MediaContext& context, std::unique_ptr<omt::OmtReceiver> receiver,
              QObject* parent)
        : ExtraSource(item.key, context, parent)
        , receiver_(std::move(receiver))
        , source_(item.omtSource)
        , preview_(item.omtLowBandwidth)
        , quality_(item.omtQuality)
    {
        // An item with a device is shown by the device's name, or by the input's title when that
        // name is empty; otherwise the source's own name is shown.
        if (!item.omtDevice.isEmpty())
            displayName_ = item.omtDeviceName.isEmpty() ? item.title : item.omtDeviceName;
        else
            displayName_ = item.omtSource;

        // The fill level is 200 ms of sound at 48 kHz with the larger buffer (9600 frames), else
        // 100 ms (4800).
        std::shared_ptr<audio::AudioRing> ring
            = openAudio(item.title, item.omtIncreaseBuffer ? 9600 : 4800, kRingHighWater, true);

        receiver_->setVideoSink(
            [this](const QImage& picture, const omt::VideoHeader&, qint64) { deliverPicture(picture); });
        if (ring) {
            // The sink shares ownership of the converter, the list and the ring. The converter's
            // state therefore lasts from block to block, and the sound path touches no member of
            // the source.
            auto converter = std::make_shared<OmtAudioConverter>();
            auto frames = std::make_shared<std::vector<float>>();
            receiver_->setAudioSink([ring, converter, frames](const float* samples, int channels,
                                                              int samplesPerChannel, int sampleRate, qint64) {
                converter->convert(samples, channels, samplesPerChannel, sampleRate, *frames);
                // A block can give no frames, for example when its counts are invalid. Otherwise
                // the list holds left and right in turn, so half its size is the frame count.
                if (!frames->empty())
                    ring->write(frames->data(), int(frames->size() / 2));
            });
        }

        connect(receiver_.get(), &omt::OmtReceiver::connectedChanged, this, [this](bool connected) {
            if (connected) {
                reportError(QString());
                qInfo("OMT input %s: connected to %s (%s)", qUtf8Printable(keyWithoutBraces(key())),
                      qUtf8Printable(displayName_), qUtf8Printable(receiver_->peer()));
            } else {
                reportConnecting();
            }
        });
        connect(receiver_.get(), &omt::OmtReceiver::statusChanged, this, [this](const QString& status) {
            qInfo("OMT input %s: %s", qUtf8Printable(keyWithoutBraces(key())), qUtf8Printable(status));
        });

        // Put up before the start, so that it cannot overwrite a message caused by the receiver's
        // first signals.
        reportConnecting();
        omt::ReceiverOptions options;
        options.source = source_;
        options.device = item.omtDevice;
        options.receiveVideo = !item.omtAudioOnly;
        options.receiveAudio = true;
        options.preview = item.omtLowBandwidth;
        options.quality = omt::qualityFromName(item.omtQuality, omt::Quality::Default);
        receiver_->start(options);
        // preview_ and quality_ already match the item, so with an engine this call only sends the
        // first tally.
        apply(item);
    }

    // The video sink calls deliverPicture on this object, so the receiver is stopped while the
    // base and its context still exist.
    ~OmtSource() override { receiver_->stop(); }

    // Sends the receiver only what differs from the stored values, since this runs after every
    // engine state change, whichever input it concerns. The tally is worked out from the whole
    // switcher state, not from the item.
    void apply(const InputItem& item) override
    {
        if (item.omtLowBandwidth != preview_) {
            preview_ = item.omtLowBandwidth;
            receiver_->setPreview(preview_);
        }
        if (item.omtQuality != quality_) {
            quality_ = item.omtQuality;
            receiver_->setSuggestedQuality(omt::qualityFromName(quality_, omt::Quality::Default));
        }
        if (!context().engine)
            return;
        bool preview = false;
        bool program = false;
        omtTallyOf(context().engine->state(), key(), &preview, &program);
        if (tally_.change(preview, program))
            receiver_->setTally(omt::Tally{preview, program});
    }

private:
    void reportConnecting() { reportError(omtText("OMT 소스에 연결하는 중: %1").arg(displayName_)); }

    std::unique_ptr<omt::OmtReceiver> receiver_;
    QString source_;
    QString displayName_;
    bool preview_ = false;
    QString quality_;
    SentTally tally_;
};

// Runs one NDI receiver for an input and keeps its published status fresh. Unlike the OMT source,
// it takes every item setting once in the constructor; apply handles the tally alone.
class NdiSource final : public ExtraSource {
public:
    NdiSource(const InputItem& item, const MediaContext& context, std::unique_ptr<ndi::NdiReceiver> receiver,
              QObject* parent)
        : ExtraSource(item.key, context, parent)
        , receiver_(std::move(receiver))
        , source_(item.ndiSource.isEmpty() ? item.ndiUrl : item.ndiSource)
    {
        // Taken before the receiver starts, because resolving a name asks Discovery; the
        // destructor's release balances it.
        ndi::Discovery::instance()->acquire();
        // An audio-only input has sound even when ndiAudio is off. Without sound no ring is
        // registered, no audio sink is set and the receiver is not asked for audio.
        const bool sound = item.ndiAudioOnly || item.ndiAudio;
        std::shared_ptr<audio::AudioRing> ring;
        if (sound)
            ring = openAudio(item.title, ndiAudioPrefill(item.ndiLowLatency), kRingHighWater, true);

        receiver_->setVideoSink([this](const QImage& picture, const ndi::VideoFrame&) { deliverPicture(picture); });
        if (ring) {
            auto converter = std::make_shared<NdiAudioConverter>();
            auto frames = std::make_shared<std::vector<float>>();
            receiver_->setAudioSink([ring, converter, frames](const ndi::AudioFrame& frame) {
                converter->convert(frame.data, frame.channels, frame.samplesPerChannel, frame.channelStrideBytes,
                                   frame.sampleRate, *frames);
                if (!frames->empty())
                    ring->write(frames->data(), int(frames->size() / 2));
            });
        }

        connect(receiver_.get(), &ndi::NdiReceiver::stateChanged, this,
                [this](ndi::ReceiverState state) { stateChanged(state); });
        connect(receiver_.get(), &ndi::NdiReceiver::formatChanged, this,
                [this](int width, int height, int rateN, int rateD) {
                    qInfo("NDI input %s: %dx%d at %d/%d", qUtf8Printable(keyWithoutBraces(key())), width, height,
                          rateN, rateD);
                });

        ndi::ReceiverOptions options;
        options.sourceName = item.ndiSource;
        options.url = item.ndiUrl;
        options.lowBandwidth = item.ndiLowBandwidth;
        options.receiveVideo = !item.ndiAudioOnly;
        options.receiveAudio = sound;
        options.receiverName = QCoreApplication::applicationName() + QStringLiteral(" - ") + item.title;
        const QString url = item.ndiUrl;
        // A URL given by the item wins over the lookup by name. The lambda holds its own copy of
        // the URL, so it does not depend on the source or the item.
        options.resolve = [url](const QString& name) {
            return url.isEmpty() ? ndi::Discovery::instance()->urlOf(name) : url;
        };

        reportError(ndiText("NDI 소스에 연결하는 중: %1").arg(source_));
        receiver_->start(options);
        statusTimer_ = new QTimer(this);
        statusTimer_->setInterval(kStatusIntervalMs);
        connect(statusTimer_, &QTimer::timeout, this, [this] { publish(); });
        statusTimer_->start();
        // Publishes at once, so the status need not wait 500 ms for the first tick.
        publish();
        apply(item);
    }

    // The order matters: publish reads the receiver, and both a timer tick and a state signal lead
    // to it. The status is removed only after both have been stopped, so that no late publish puts
    // the entry back. Discovery is released last, once the receiver no longer needs names
    // resolved.
    ~NdiSource() override
    {
        statusTimer_->stop();
        receiver_->stop();
        ndi::removeInputStatus(key());
        ndi::Discovery::instance()->release();
    }

    void apply(const InputItem&) override
    {
        if (!context().engine)
            return;
        bool preview = false;
        bool program = false;
        omtTallyOf(context().engine->state(), key(), &preview, &program);
        // This receiver takes programme first and preview second, the reverse of the order used in
        // change and in omt::Tally.
        if (tally_.change(preview, program))
            receiver_->setTally(program, preview);
    }

private:
    // Turns the receiver's state into the input's message, then logs and publishes it whichever
    // state it is. Only Receiving clears the message explicitly.
    void stateChanged(ndi::ReceiverState state)
    {
        switch (state) {
        case ndi::ReceiverState::Unavailable:
            reportError(ndiProblemText(receiver_->problem()));
            break;
        case ndi::ReceiverState::Connecting:
            reportError(ndiText("NDI 소스에 연결하는 중: %1").arg(source_));
            break;
        case ndi::ReceiverState::NoSource:
            reportError(ndiText("NDI 소스를 찾을 수 없습니다: %1").arg(source_));
            break;
        case ndi::ReceiverState::Receiving:
            reportError(QString());
            qInfo("NDI input %s: connected to %s (%s)", qUtf8Printable(keyWithoutBraces(key())),
                  qUtf8Printable(source_), qUtf8Printable(receiver_->source().address));
            break;
        // Stopping leaves the last message as it was.
        case ndi::ReceiverState::Stopped:
            break;
        }
        qInfo("NDI input %s: %s", qUtf8Printable(keyWithoutBraces(key())), qUtf8Printable(ndi::stateName(state)));
        publish();
    }

    void publish()
    {
        ndi::publishInputStatus(
            key(), ndi::InputStatus{receiver_->state(), receiver_->problem(), receiver_->source(), receiver_->stats()});
    }

    std::unique_ptr<ndi::NdiReceiver> receiver_;
    QString source_;
    QTimer* statusTimer_ = nullptr; // a child: repeats every 500 ms
    SentTally tally_;
};

} // namespace

// A null key is never on preview; without that test it would match a state whose preview input is
// null too. An overlay channel counts only while its state is Preview, and either output pointer
// may be null when the caller does not want that half.
void omtTallyOf(const SwitcherState& state, const QUuid& key, bool* preview, bool* program)
{
    bool onPreview = !key.isNull() && state.preview == key;
    for (const OverlayChannel& channel : state.overlays) {
        if (!key.isNull() && channel.key == key && channel.state == OverlayChannel::Preview)
            onPreview = true;
    }
    if (preview)
        *preview = onPreview;
    if (program)
        *program = inputOnAir(state, key);
}

// At 48 kHz this is 40 ms of sound with low latency, else 100 ms.
int ndiAudioPrefill(bool lowLatency)
{
    return lowLatency ? 1920 : 4800;
}

QString ndiProblemText(const ndi::Problem& problem)
{
    switch (problem.kind) {
    case ndi::Problem::NotBuilt:
        return ndiText("이 ZEVO는 NDI 지원 없이 빌드되었습니다");
    case ndi::Problem::NotEnabled:
        return ndiText("이 프로그램에서는 NDI를 켜지 않았습니다");
    case ndi::Problem::RuntimeMissing:
        return ndiText("NDI 런타임 파일이 없습니다 (%1). ZEVO를 다시 설치하세요").arg(problem.text);
    case ndi::Problem::RuntimeUnloadable:
        return ndiText("NDI 런타임을 불러올 수 없습니다 (%1)").arg(problem.text);
    case ndi::Problem::CpuUnsupported:
        return ndiText("이 컴퓨터의 CPU는 NDI를 지원하지 않습니다");
    case ndi::Problem::CannotStart:
        return ndiText("NDI를 시작할 수 없습니다 (%1)").arg(problem.text);
    default:
        return QString();
    }
}

// Clearing rate_ makes the next valid block count as a change of rate, which also zeroes the last
// samples.
void OmtAudioConverter::reset()
{
    position_ = 0.0;
    hasLast_ = false;
    rate_ = 0;
}

// Positions are measured in input samples, with 0 at this block's first sample and -1 at the last
// sample of the block before. Each output frame advances by sampleRate / 48000. At 24000 Hz the
// step is 0.5, so a first block of 480 samples gives 958 frames and carries -1; each later block
// of 480 gives 960.
void OmtAudioConverter::convert(const float* samples, int channels, int samplesPerChannel, int sampleRate,
                                std::vector<float>& out)
{
    out.clear();
    // Invalid input leaves the carried position and samples alone, so the next good block goes on
    // from the last good one.
    if (!samples || channels <= 0 || samplesPerChannel <= 0 || sampleRate <= 0)
        return;
    // A carried position and sample belong to the old rate, so interpolation starts afresh.
    if (sampleRate != rate_) {
        position_ = 0.0;
        hasLast_ = false;
        lastLeft_ = lastRight_ = 0.0f;
        rate_ = sampleRate;
    }
    const float* left = samples;
    // A mono block has no second plane to read, so both sides use the first.
    const float* right = channels >= 2 ? samples + samplesPerChannel : samples;
    const int n = samplesPerChannel;
    // No interpolation is needed at the output rate. hasLast_ stays false here, because nothing is
    // carried between blocks.
    if (sampleRate == kOutputRate) {
        out.resize(size_t(n) * 2);
        float* o = out.data();
        for (int i = 0; i < n; ++i) {
            o[2 * i] = left[i];
            o[2 * i + 1] = right[i];
        }
        return;
    }
    const double step = double(sampleRate) / double(kOutputRate);
    double position = hasLast_ ? position_ : 0.0;
    // Interpolation needs the sample after the position, so the loops stop before the last one;
    // the next block covers the gap that follows it.
    const double end = double(n - 1);
    // Room for every frame this block can give; resizing down keeps the
    // storage, so no allocation once the list has grown to a block this size.
    const size_t most = size_t(std::ceil((end + 1.0) / step)) + 2;
    out.resize(most * 2);
    float* o = out.data();
    size_t frames = 0;
    // Frames that reach back into the previous block's last sample.
    while (position < 0.0 && position < end) {
        // Position -1 is the previous block's last sample and 0 is this block's first, so -0.5
        // gives t = 0.5, halfway between them.
        const float t = float(position + 1.0);
        o[2 * frames] = lastLeft_ + (left[0] - lastLeft_) * t;
        o[2 * frames + 1] = lastRight_ + (right[0] - lastRight_) * t;
        ++frames;
        position += step;
    }
    while (position < end) {
        // The position is below n - 1 here, so i + 1 is at most n - 1 and stays inside the plane.
        const int i = int(position);
        const float t = float(position - double(i));
        o[2 * frames] = left[i] + (left[i + 1] - left[i]) * t;
        o[2 * frames + 1] = right[i] + (right[i + 1] - right[i]) * t;
        ++frames;
        position += step;
    }
    out.resize(frames * 2);
    // Moves the origin to the next block. With 480 samples, stopping at 479 carries -1, which
    // starts on the saved last sample; at 96000 Hz the step is 2, the loop stops at 480 and
    // carries 0. The lower limit keeps rounding from reaching back further than the one saved
    // sample.
    position_ = std::max(position - double(n), -1.0);
    lastLeft_ = left[n - 1];
    lastRight_ = right[n - 1];
    hasLast_ = true;
}

// Packs up to two planes next to each other, as OmtAudioConverter expects them, and lets it do the
// resampling. The packing drops padding between planes: with 1600 samples and a stride of 8192
// bytes, the second plane starts at float 2048 and is copied to index 1600.
void NdiAudioConverter::convert(const float* data, int channels, int samplesPerChannel, int channelStrideBytes,
                                int sampleRate, std::vector<float>& out)
{
    out.clear();
    if (!data || channels <= 0 || samplesPerChannel <= 0 || sampleRate <= 0)
        return;
    const int stride = channelStrideBytes > 0 ? channelStrideBytes / int(sizeof(float)) : samplesPerChannel;
    // Planes that overlap are refused before the inner converter is called, so its carried state
    // stays as it was.
    if (stride < samplesPerChannel)
        return;
    const int used = std::min(channels, 2);
    // planes_ is a member so that its storage is reused from block to block.
    planes_.resize(size_t(samplesPerChannel) * size_t(used));
    std::copy(data, data + samplesPerChannel, planes_.begin());
    if (used == 2)
        std::copy(data + stride, data + stride + samplesPerChannel, planes_.begin() + samplesPerChannel);
    omt_.convert(planes_.data(), used, samplesPerChannel, sampleRate, out);
}

// Starts receiving before it returns, since the constructor starts the receiver. The source owns
// the receiver, and the parent, when there is one, owns the source.
ExtraSource* createOmtSource(const InputItem& item, const MediaContext& context, QObject* parent,
                             std::unique_ptr<omt::OmtReceiver> receiver)
{
    if (!receiver)
        receiver = std::make_unique<omt::OmtReceiver>();
    return new OmtSource(item, context, std::move(receiver), parent);
}

ExtraSource* createNdiSource(const InputItem& item, const MediaContext& context, QObject* parent,
                             std::unique_ptr<ndi::NdiReceiver> receiver)
{
    // A receiver passed in is taken over; a null one is replaced by a new receiver, so the
    // constructor can use it without a check.
    if (!receiver)
        receiver = std::make_unique<ndi::NdiReceiver>();
    return new NdiSource(item, context, std::move(receiver), parent);
}

} // namespace tolv::media
