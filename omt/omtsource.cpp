/*
 * Runs one OMT input on top of a receiver. Construction sets the sinks, then connects the signals,
 * then starts the receiver. From then on pictures and sound flow from the sinks without passing
 * through apply, which compares the item with what was last sent and passes on only the
 * differences. Changes that a running receiver cannot take up are part of the kind's signature
 * instead. StatusLog thins the status texts before they are logged.
 */
#include "omt/omtsource.h"

#include "audio/audioring.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "media/receivedinput.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace tolv::media {

namespace {

QString omtText(const char* text)
{
    // The context is written out because a free function has no tr() of its own. A text without a
    // translation comes back unchanged.
    return QCoreApplication::translate("tolv::media::OmtSource", text);
}

class OmtSource final : public ExtraSource {
public:
    // preview_ and quality_ start with the values that go into the start options below, so the
    // closing apply() finds no difference in them and sends neither twice.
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
        // Without a ring no audio sink is set, and the source delivers pictures only.
        if (ring) {
            auto converter = std::make_shared<ReceivedAudioConverter>();
            auto frames = std::make_shared<std::vector<float>>();
            // Captures shared pointers and not `this`, so the ring, the converter and the list
            // live as long as the sink does. The list is reused from call to call.
            receiver_->setAudioSink([ring, converter, frames](const float* samples, int channels, int samplesPerChannel,
                                                              int sampleRate, qint64) {
                converter->convert(samples, channels, samplesPerChannel, sampleRate, *frames);
                // The list holds interleaved stereo, so 960 floats are 480 frames.
                if (!frames->empty())
                    ring->write(frames->data(), int(frames->size() / 2));
            });
        }

        // Started before the status signal is connected, since elapsed() means nothing on a timer
        // that never ran.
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
        options.elsewhereOnly = item.elsewhereOnly;
        // Comes after the sinks and connections, so that no picture, sound or signal of the start
        // is missed.
        receiver_->start(options);
        // Sends the first tally. The class is final, so this virtual call in a constructor reaches
        // the override below.
        apply(item);
    }

    // receiver_ is declared first and so destroyed last; stopping it here ends its work before the
    // members its callbacks use are gone.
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
        // Without an engine there is no state to read a tally from, and the last one sent stands.
        if (!context().engine)
            return;
        bool preview = false;
        bool program = false;
        tallyOf(context().engine->state(), key(), &preview, &program);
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
    omt::StatusLog statusLog_;
    QElapsedTimer clock_;
};

} // namespace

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
                // Low bandwidth and quality are left out on purpose: apply() changes them on the
                // running receiver, without a rebuild.
                return media::signatureParts({item.omtSource, media::signatureWord(item.omtAudioOnly, "audio", "av"),
                                              media::signatureWord(item.omtIncreaseBuffer, "buffer+", "buffer"),
                                              item.omtDevice, media::signatureWord(item.elsewhereOnly, "held", "own")});
            }};
}

// A text first seen at 0 ms is returned as it is. Coming again every second it gives empty lines
// up to 59000 ms, and at 60000 ms "(60 attempts in 60 s)", after which the count starts over.
QString StatusLog::take(const QString& status, qint64 nowMs)
{
    auto it = seen_.find(status);
    if (it == seen_.end()) {
        // The 65th different text empties the table, so a text known before then counts as new.
        if (seen_.size() >= kMaxTexts)
            seen_.clear();
        seen_.insert(status, Seen{nowMs, 0});
        return status;
    }
    ++it->repeats;
    if (nowMs - it->loggedMs < kRepeatMs)
        return QString();
    // The three texts go in with one arg() call, so a "%2" inside the status is not taken for a
    // placeholder. Seconds are cut, not rounded: 61900 ms gives 61.
    const QString line = QStringLiteral("%1 (%2 attempts in %3 s)")
                             .arg(status, QString::number(it->repeats), QString::number((nowMs - it->loggedMs) / 1000));
    *it = Seen{nowMs, 0};
    return line;
}

} // namespace tolv::omt
