/*
 * Runs an NDI input as a media source around one receiver. The constructor prepares the ring,
 * sinks and signal connections before it starts the receiver, either at once or after a host name
 * lookup. From then on pictures and sound flow through the sinks on the receiving thread, while
 * state changes, tally and the status timer are handled on the GUI thread. The destructor stops
 * the receiver before the members its callbacks use go away. The end of the file registers the
 * source kind and its signature.
 */
#include "ndi/ndisource.h"

#include "audio/audioring.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "ndi/ndidiscovery.h"
#include "ndi/ndistatus.h"
#include "ndi/ndireceiver.h"
#include "platform/net/hostlookup.h"
#include "platform/net/thiscomputer.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace tolv::media {

namespace {

constexpr int kStatusIntervalMs = 500;

// The context is a fixed string that the translation entries must match; changing it loses the
// translations of these texts.
QString ndiText(const char* text)
{
    return QCoreApplication::translate("tolv::media::NdiTexts", text);
}

QString keyWithoutBraces(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

class NdiSource final : public ExtraSource {
public:
    NdiSource(const InputItem& item, const MediaContext& context, std::unique_ptr<ndi::NdiReceiver> receiver,
              QObject* parent)
        : ExtraSource(item.key, context, parent)
        , receiver_(std::move(receiver))
        , source_(item.ndiSource.isEmpty() ? item.ndiUrl : item.ndiSource)
    {
        ndi::Discovery::instance()->acquire();
        // An audio-only input gets sound even when its audio flag is off. Without sound there is
        // no ring, and no audio sink is set.
        const bool sound = item.ndiAudioOnly || item.ndiAudio;
        std::shared_ptr<audio::AudioRing> ring;
        if (sound)
            ring = openAudio(item.title, ndiAudioPrefill(item.ndiLowLatency), kReceiverRingHighWater, true);

        // Both sinks must be in place before startReceiver, because the receiving thread calls
        // them without a lock around the setter.
        receiver_->setVideoSink([this](const QImage& picture, const ndi::VideoFrame&) { deliverPicture(picture); });
        if (ring) {
            auto converter = std::make_shared<NdiAudioConverter>();
            auto frames = std::make_shared<std::vector<float>>();
            // The captures are shared pointers held by value, so ring, converter and buffer live
            // as long as the callback and its copies. The buffer is reused from frame to frame.
            receiver_->setAudioSink([ring, converter, frames](const ndi::AudioFrame& frame) {
                converter->convert(frame.data, frame.channels, frame.samplesPerChannel, frame.channelStrideBytes,
                                   frame.sampleRate, *frames);
                // Empty means the converter refused the frame or had nothing to give. The ring
                // counts stereo frames, not floats: 960 floats are written as 480 frames.
                if (!frames->empty())
                    ring->write(frames->data(), int(frames->size() / 2));
            });
        }

        // The signal is emitted on the receiving thread, so with this object as context it is
        // queued and handled on the GUI thread.
        connect(receiver_.get(), &ndi::NdiReceiver::stateChanged, this,
                [this](ndi::ReceiverState state) { stateChanged(state); });
        connect(receiver_.get(), &ndi::NdiReceiver::formatChanged, this,
                [this](int width, int height, int rateN, int rateD) {
                    qInfo("NDI input %s: %dx%d at %d/%d", qUtf8Printable(keyWithoutBraces(key())), width, height, rateN,
                          rateD);
                });

        ndi::ReceiverOptions options;
        options.name = item.ndiSource;
        options.url = item.ndiUrl;
        options.bandwidth = item.ndiLowBandwidth ? 1 : 0;
        options.video = !item.ndiAudioOnly;
        options.audio = sound;
        options.receiverName = QCoreApplication::applicationName() + QStringLiteral(" - ") + item.title;
        options.elsewhereOnly = item.elsewhereOnly;

        reportError(ndiText("NDI 소스에 연결하는 중: %1").arg(source_));
        // A held input's sender named by its host name is looked up once
        // here, and the receiver given the address judged.
        const qsizetype colon = item.ndiUrl.lastIndexOf(QLatin1Char(':'));
        // Splitting at the last colon keeps the colons inside an IPv6 address: "[v6]:5961" gives
        // "[v6]", whose brackets are then removed, and "studio:5961" gives "studio". Without a
        // colon, or with nothing before it, the host is empty and no lookup is made.
        QString host = colon > 0 ? item.ndiUrl.left(colon).trimmed() : QString();
        if (host.startsWith(u'[') && host.endsWith(u']'))
            host = host.mid(1, host.size() - 2);
        // Only a held input with a real host name waits for a lookup; a literal address needs none
        // and goes to the receiver as it stands.
        if (item.elsewhereOnly && !host.isEmpty() && platform::net::literalAddress(host).isNull()) {
            const QString port = item.ndiUrl.mid(colon + 1);
            lookUp_ = platform::net::lookUpHost(host, this, [this, options, port](const QList<QHostAddress>& found) {
                // The lookup has ended, so its id is dropped and the destructor has none left to
                // abort.
                lookUp_ = -1;
                const bool elsewhere = platform::net::allElsewhere(found);
                const QString judged = found.isEmpty() ? QString() : found.first().toString();
                // The found addresses must pass together before the first is used; otherwise the
                // empty text makes startReceiver's resolver ask discovery by name. An address
                // containing a colon is IPv6 and is bracketed again, so that the port stays
                // separable.
                startReceiver(options, !elsewhere           ? QString()
                                           : judged.contains(u':') ? u'[' + judged + QStringLiteral("]:") + port
                                                                   : judged + u':' + port);
            });
        } else {
            startReceiver(options, item.ndiUrl);
        }
        statusTimer_ = new QTimer(this);
        statusTimer_->setInterval(kStatusIntervalMs);
        connect(statusTimer_, &QTimer::timeout, this, [this] { publish(); });
        statusTimer_->start();
        // Gives the input a status at once instead of after the first 500 ms; apply then passes on
        // the tally that already holds.
        publish();
        apply(item);
    }

    ~NdiSource() override
    {
        platform::net::abortHostLookUp(lookUp_);
        statusTimer_->stop();
        // Joins the receiving thread, so no sink can still be using this object or the ring
        // afterwards. The status is removed only then.
        receiver_->stop();
        ndi::removeInputStatus(key());
        ndi::Discovery::instance()->release();
    }

    // Takes over nothing but the tally, and does nothing without an engine. Mind the argument
    // order: tallyOf and change take preview first, setTally takes programme first.
    void apply(const InputItem&) override
    {
        if (!context().engine)
            return;
        bool preview = false;
        bool program = false;
        tallyOf(context().engine->state(), key(), &preview, &program);
        if (tally_.change(preview, program))
            receiver_->setTally(program, preview);
    }

private:
    // Receives from the sender's address, or the discovered one of its name.
    void startReceiver(ndi::ReceiverOptions options, const QString& url)
    {
        options.url = url;
        // The receiver asks this again at each reconnection. With an empty url discovery is
        // queried anew, so a sender that came back under another address is found; a given url is
        // the answer every time.
        options.resolve
            = [url](const QString& name) { return url.isEmpty() ? ndi::Discovery::instance()->urlOf(name) : url; };
        receiver_->start(options);
    }

    // Runs after the change it reports, so problem and source are read as they are by then.
    // Receiving clears the message with an empty text; Stopped leaves the last one standing.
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
                  qUtf8Printable(source_), qUtf8Printable(receiver_->source().url));
            break;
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
    int lookUp_ = -1; // a held sender's host name being looked up
    // Used for messages and log lines only: the source name, or the address when the item has no
    // name.
    QString source_;
    QTimer* statusTimer_ = nullptr; // a child: repeats every 500 ms
    SentTally tally_;
};

} // namespace

// At the mixer's 48 kHz, 1920 frames are 40 ms of sound and 4800 are 100 ms.
int ndiAudioPrefill(bool lowLatency)
{
    return lowLatency ? 1920 : 4800;
}

// Three kinds put problem.text into their message; a missing runtime, for instance, shows the
// library name that probe stored there.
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

void NdiAudioConverter::convert(const float* data, int channels, int samplesPerChannel, int channelStrideBytes,
                                int sampleRate, std::vector<float>& out)
{
    // Cleared before the checks, so a refused block leaves an empty list and not the previous
    // block's sound.
    out.clear();
    if (!data || channels <= 0 || samplesPerChannel <= 0 || sampleRate <= 0)
        return;
    // Bytes become floats: with 480 samples a stride of 1920 bytes is 480 floats and passes, while
    // 1000 bytes is 250 floats, which would make the planes overlap, and is refused.
    const int stride = channelStrideBytes > 0 ? channelStrideBytes / int(sizeof(float)) : samplesPerChannel;
    if (stride < samplesPerChannel)
        return;
    // Channels beyond the second are ignored, and mono stays a single plane.
    const int used = std::min(channels, 2);
    planes_.resize(size_t(samplesPerChannel) * size_t(used));
    std::copy(data, data + samplesPerChannel, planes_.begin());
    // Packs the second plane directly behind the first, dropping padding: with 480 samples it
    // starts at index 480 whatever the stride was.
    if (used == 2)
        std::copy(data + stride, data + stride + samplesPerChannel, planes_.begin() + samplesPerChannel);
    stereo_.convert(planes_.data(), used, samplesPerChannel, sampleRate, out);
}

ExtraSource* createNdiSource(const InputItem& item, const MediaContext& context, QObject* parent,
                             std::unique_ptr<ndi::NdiReceiver> receiver)
{
    if (!receiver)
        receiver = std::make_unique<ndi::NdiReceiver>();
    return new NdiSource(item, context, std::move(receiver), parent);
}

} // namespace tolv::media

namespace tolv::ndi {

media::SourceKind ndiSourceKind()
{
    return {InputType::NDI, media::SourceKind::Keeper::InputSources,
            [](const InputItem& item, const media::MediaContext& context, QObject* parent) -> media::MediaSource* {
                return media::createNdiSource(item, context, parent);
            },
            [](const InputItem& item) {
                // These values are read when a source is constructed and not in apply, so a
                // running input takes up a change to one of them only by being rebuilt.
                return media::signatureParts({item.ndiSource, item.ndiUrl,
                                              media::signatureWord(item.ndiLowBandwidth, "lowest", "highest"),
                                              media::signatureWord(item.ndiAudioOnly, "audio", "av"),
                                              media::signatureWord(item.ndiAudio, "sound", "mute"),
                                              media::signatureWord(item.ndiLowLatency, "low", "normal"),
                                              media::signatureWord(item.elsewhereOnly, "held", "own")});
            }};
}

} // namespace tolv::ndi
