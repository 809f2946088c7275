#include "omt/omtsource.h"

#include "audio/audioring.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace tolv::media {

namespace {

constexpr int kOutputRate = 48000;

QString omtText(const char* text)
{
    return QCoreApplication::translate("tolv::media::OmtSource", text);
}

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
        if (!item.omtDevice.isEmpty())
            displayName_ = item.omtDeviceName.isEmpty() ? item.title : item.omtDeviceName;
        else
            displayName_ = item.omtSource;

        std::shared_ptr<audio::AudioRing> ring
            = openAudio(item.title, item.omtIncreaseBuffer ? 9600 : 4800, kReceiverRingHighWater, true);

        receiver_->setVideoSink(
            [this](const QImage& picture, const omt::VideoHeader&, qint64) { deliverPicture(picture); });
        if (ring) {
            auto converter = std::make_shared<OmtAudioConverter>();
            auto frames = std::make_shared<std::vector<float>>();
            receiver_->setAudioSink([ring, converter, frames](const float* samples, int channels, int samplesPerChannel,
                                                              int sampleRate, qint64) {
                converter->convert(samples, channels, samplesPerChannel, sampleRate, *frames);
                if (!frames->empty())
                    ring->write(frames->data(), int(frames->size() / 2));
            });
        }

        clock_.start();
        connect(receiver_.get(), &omt::OmtReceiver::connectedChanged, this, [this](bool connected) {
            if (connected) {
                statusLog_.reset();
                reportError(QString());
                qInfo("OMT input %s: connected to %s (%s)", qUtf8Printable(key().toString(QUuid::WithoutBraces)),
                      qUtf8Printable(displayName_), qUtf8Printable(receiver_->peer()));
            } else {
                reportConnecting();
            }
        });
        connect(receiver_.get(), &omt::OmtReceiver::statusChanged, this, [this](const QString& status) {
            const QString line = statusLog_.take(status, clock_.elapsed());
            if (!line.isEmpty())
                qInfo("OMT input %s: %s", qUtf8Printable(key().toString(QUuid::WithoutBraces)), qUtf8Printable(line));
        });

        reportConnecting();
        omt::ReceiverOptions options;
        options.source = source_;
        options.device = item.omtDevice;
        options.video = !item.omtAudioOnly;
        options.audio = true;
        options.preview = item.omtLowBandwidth;
        options.quality = omt::qualityFromName(item.omtQuality, omt::Quality::Default);
        receiver_->start(options);
        apply(item);
    }

    ~OmtSource() override { receiver_->stop(); }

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
    omt::SentTally tally_;
    omt::StatusLog statusLog_;
    QElapsedTimer clock_;
};

} // namespace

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

void OmtAudioConverter::reset()
{
    position_ = 0.0;
    hasLast_ = false;
    rate_ = 0;
}

void OmtAudioConverter::convert(const float* samples, int channels, int samplesPerChannel, int sampleRate,
                                std::vector<float>& out)
{
    out.clear();
    if (!samples || channels <= 0 || samplesPerChannel <= 0 || sampleRate <= 0)
        return;
    if (sampleRate != rate_) {
        position_ = 0.0;
        hasLast_ = false;
        lastLeft_ = lastRight_ = 0.0f;
        rate_ = sampleRate;
    }
    const float* left = samples;
    const float* right = channels >= 2 ? samples + samplesPerChannel : samples;
    const int n = samplesPerChannel;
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
    const double end = double(n - 1);
    // Room for every frame this block can give; resizing down keeps the
    // storage, so no allocation once the list has grown to a block this size.
    const size_t most = size_t(std::ceil((end + 1.0) / step)) + 2;
    out.resize(most * 2);
    float* o = out.data();
    size_t frames = 0;
    // Frames that reach back into the previous block's last sample.
    while (position < 0.0 && position < end) {
        const float t = float(position + 1.0);
        o[2 * frames] = lastLeft_ + (left[0] - lastLeft_) * t;
        o[2 * frames + 1] = lastRight_ + (right[0] - lastRight_) * t;
        ++frames;
        position += step;
    }
    while (position < end) {
        const int i = int(position);
        const float t = float(position - double(i));
        o[2 * frames] = left[i] + (left[i + 1] - left[i]) * t;
        o[2 * frames + 1] = right[i] + (right[i + 1] - right[i]) * t;
        ++frames;
        position += step;
    }
    out.resize(frames * 2);
    position_ = std::max(position - double(n), -1.0);
    lastLeft_ = left[n - 1];
    lastRight_ = right[n - 1];
    hasLast_ = true;
}

ExtraSource* createOmtSource(const InputItem& item, const MediaContext& context, QObject* parent,
                             std::unique_ptr<omt::OmtReceiver> receiver)
{
    if (!receiver)
        receiver = std::make_unique<omt::OmtReceiver>();
    return new OmtSource(item, context, std::move(receiver), parent);
}

} // namespace tolv::media

namespace tolv::omt {

media::SourceKind omtSourceKind()
{
    return {InputType::OMT, media::SourceKind::Keeper::InputSources,
            [](const InputItem& item, const media::MediaContext& context, QObject* parent) -> media::MediaSource* {
                return media::createOmtSource(item, context, parent);
            },
            [](const InputItem& item) {
                return media::signatureParts({item.omtSource, media::signatureWord(item.omtAudioOnly, "audio", "av"),
                                              media::signatureWord(item.omtIncreaseBuffer, "buffer+", "buffer"),
                                              item.omtDevice});
            }};
}

QString StatusLog::take(const QString& status, qint64 nowMs)
{
    auto it = seen_.find(status);
    if (it == seen_.end()) {
        if (seen_.size() >= kMaxTexts)
            seen_.clear();
        seen_.insert(status, Seen{nowMs, 0});
        return status;
    }
    ++it->repeats;
    if (nowMs - it->loggedMs < kRepeatMs)
        return QString();
    const QString line = QStringLiteral("%1 (%2 attempts in %3 s)")
                             .arg(status)
                             .arg(it->repeats)
                             .arg((nowMs - it->loggedMs) / 1000);
    *it = Seen{nowMs, 0};
    return line;
}

} // namespace tolv::omt
