#include "engine/settings/outputconfig.h"

#include "engine/settings/outputchoices.h"
#include "platform/secrets.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <variant>
#include <vector>

namespace tolv {

StreamingConfig::StreamingConfig()
{
    streamSlots[0].destination = QStringLiteral("Custom RTMP Server");
    streamSlots[0].useStream1Quality = false;
}

const StreamQuality& StreamingConfig::effectiveQuality(int slot) const
{
    const int index = std::clamp(slot, 0, int(streamSlots.size()) - 1);
    if (index > 0 && streamSlots[index].useStream1Quality)
        return streamSlots[0].quality;
    return streamSlots[index].quality;
}

OutputConfig::OutputConfig()
{
    external[0].virtualDevice = true;
}

namespace {

// One JSON key and the record member it stands for. Each record type has one
// ordered table shared by the writer and the reader; lists, nested records
// and "version" are handled outside the tables.
template <class R>
struct Field {
    const char* key;
    std::variant<QString R::*, int R::*, bool R::*, double R::*> member;
    bool secret = false;
};

template <class R>
using Fields = std::vector<Field<R>>;

const Fields<OutputConfig>& rootFields()
{
    static const Fields<OutputConfig> fields{
        {"recordingFormat", &OutputConfig::recordingFormat},
        {"recordingCodec", &OutputConfig::recordingCodec},
        {"recordingSource", &OutputConfig::recordingSource},
        {"ffmpegPath", &OutputConfig::ffmpegPath},
        {"recordingAudioOn", &OutputConfig::recordingAudioOn},
        {"recordingAudio", &OutputConfig::recordingAudio},
        {"recordingAudioDelayMs", &OutputConfig::recordingAudioDelayMs},
        {"recordingWav", &OutputConfig::recordingWav},
        {"recordingMp3Kbps", &OutputConfig::recordingMp3Kbps},
    };
    return fields;
}

const Fields<StreamingConfig>& streamingFields()
{
    static const Fields<StreamingConfig> fields{
        {"profile", &StreamingConfig::profile},
        {"application", &StreamingConfig::application},
        {"keyframeSec", &StreamingConfig::keyframeSec},
        {"delaySec", &StreamingConfig::delaySec},
        {"threads", &StreamingConfig::threads},
        {"networkBufferSec", &StreamingConfig::networkBufferSec},
        {"strictCbr", &StreamingConfig::strictCbr},
        {"nalCbr", &StreamingConfig::nalCbr},
        {"keyframeAligned", &StreamingConfig::keyframeAligned},
    };
    return fields;
}

const Fields<StreamDestination>& destinationFields()
{
    static const Fields<StreamDestination> fields{
        {"destination", &StreamDestination::destination},
        {"url", &StreamDestination::url},
        {"key", &StreamDestination::key, true},
        {"username", &StreamDestination::username},
        {"password", &StreamDestination::password, true},
        {"userAgent", &StreamDestination::userAgent},
        {"useStream1Quality", &StreamDestination::useStream1Quality},
        {"label", &StreamDestination::label},
        {"elsewhereOnly", &StreamDestination::elsewhereOnly},
    };
    return fields;
}

const Fields<StreamQuality>& qualityFields()
{
    static const Fields<StreamQuality> fields{
        {"name", &StreamQuality::name},
        {"videoKbps", &StreamQuality::videoKbps},
        {"width", &StreamQuality::width},
        {"height", &StreamQuality::height},
        {"maxFps", &StreamQuality::maxFps},
        {"audioKbps", &StreamQuality::audioKbps},
        {"source", &StreamQuality::source},
        {"format", &StreamQuality::format},
        {"profile", &StreamQuality::profile},
        {"level", &StreamQuality::level},
        {"preset", &StreamQuality::preset},
        {"crop", &StreamQuality::crop},
        {"audioChannels", &StreamQuality::audioChannels},
        {"hardwareEncoder", &StreamQuality::hardwareEncoder},
    };
    return fields;
}

const Fields<RazuzOvurovConfig>& razuzOvurovFields()
{
    static const Fields<RazuzOvurovConfig> fields{
        {"format", &RazuzOvurovConfig::format},
        {"folder", &RazuzOvurovConfig::folder},
        {"audio", &RazuzOvurovConfig::audio},
        {"newFileEvery", &RazuzOvurovConfig::newFileEvery},
        {"wav", &RazuzOvurovConfig::wav},
        {"ndiOriginal", &RazuzOvurovConfig::ndiOriginal},
        {"videoBitrateMbps", &RazuzOvurovConfig::videoBitrateMbps},
        {"profile", &RazuzOvurovConfig::profile},
        {"hardwareEncoder", &RazuzOvurovConfig::hardwareEncoder},
        {"audioKbps", &RazuzOvurovConfig::audioKbps},
        {"codec", &RazuzOvurovConfig::codec},
        {"quality", &RazuzOvurovConfig::quality},
    };
    return fields;
}

const Fields<OutputNetConfig>& netFields()
{
    static const Fields<OutputNetConfig> fields{
        {"ndi", &OutputNetConfig::ndi},
        {"omt", &OutputNetConfig::omt},
        {"srt", &OutputNetConfig::srt},
        {"audioChannels", &OutputNetConfig::audioChannels},
        {"boost20dB", &OutputNetConfig::boost20dB},
        {"alpha", &OutputNetConfig::alpha},
        {"resolution", &OutputNetConfig::resolution},
        {"omtQuality", &OutputNetConfig::omtQuality},
        {"srtType", &OutputNetConfig::srtType},
        {"srtHost", &OutputNetConfig::srtHost},
        {"srtPort", &OutputNetConfig::srtPort},
        {"srtLatencyMs", &OutputNetConfig::srtLatencyMs},
        {"srtPassphrase", &OutputNetConfig::srtPassphrase, true},
        {"srtKeyLength", &OutputNetConfig::srtKeyLength},
        {"srtStreamId", &OutputNetConfig::srtStreamId},
        {"srtCodec", &OutputNetConfig::srtCodec},
        {"srtVideoKbps", &OutputNetConfig::srtVideoKbps},
        {"srtAudioKbps", &OutputNetConfig::srtAudioKbps},
        {"srtKeyframeSec", &OutputNetConfig::srtKeyframeSec},
        {"srtCbr", &OutputNetConfig::srtCbr},
        {"srtSplitStereo", &OutputNetConfig::srtSplitStereo},
        {"srtHardwareEncoder", &OutputNetConfig::srtHardwareEncoder},
        {"srtLowPower", &OutputNetConfig::srtLowPower},
        {"srtElsewhereOnly", &OutputNetConfig::srtElsewhereOnly},
    };
    return fields;
}

const Fields<ExternalConfig>& externalFields()
{
    static const Fields<ExternalConfig> fields{
        {"virtualDevice", &ExternalConfig::virtualDevice},
        {"renderer", &ExternalConfig::renderer},
        {"useStreamingSettings", &ExternalConfig::useStreamingSettings},
        {"useDisplaySettings", &ExternalConfig::useDisplaySettings},
        {"virtualSize", &ExternalConfig::virtualSize},
        {"rendererSize", &ExternalConfig::rendererSize},
        {"device", &ExternalConfig::device},
        {"port", &ExternalConfig::port},
        {"audioDevice", &ExternalConfig::audioDevice},
        {"audioChannels", &ExternalConfig::audioChannels},
        {"alpha", &ExternalConfig::alpha},
        {"audioDelayMs", &ExternalConfig::audioDelayMs},
    };
    return fields;
}

const Fields<MultiViewConfig>& multiViewFields()
{
    static const Fields<MultiViewConfig> fields{
        {"layout", &MultiViewConfig::layout},
        {"titlesBottom", &MultiViewConfig::titlesBottom},
        {"inputHeadings", &MultiViewConfig::inputHeadings},
        {"showMeters", &MultiViewConfig::showMeters},
        {"inputsOnly", &MultiViewConfig::inputsOnly},
        {"clickToSelect", &MultiViewConfig::clickToSelect},
    };
    return fields;
}

const Fields<Recorder2Config>& recorder2Fields()
{
    static const Fields<Recorder2Config> fields{
        {"enabled", &Recorder2Config::enabled},
        {"source", &Recorder2Config::source},
        {"format", &Recorder2Config::format},
        {"stem", &Recorder2Config::stem},
        {"bitrateMbps", &Recorder2Config::bitrateMbps},
        {"audioKbps", &Recorder2Config::audioKbps},
        {"profile", &Recorder2Config::profile},
        {"hardwareEncoder", &Recorder2Config::hardwareEncoder},
        {"codec", &Recorder2Config::codec},
        {"audioOn", &Recorder2Config::audioOn},
        {"audio", &Recorder2Config::audio},
        {"audioDelayMs", &Recorder2Config::audioDelayMs},
        {"wav", &Recorder2Config::wav},
        {"mp3Kbps", &Recorder2Config::mp3Kbps},
    };
    return fields;
}

const Fields<Fullscreen2Config>& fullscreen2Fields()
{
    static const Fields<Fullscreen2Config> fields{
        {"display", &Fullscreen2Config::display},
        {"positionOn", &Fullscreen2Config::positionOn},
        {"x", &Fullscreen2Config::x},
        {"y", &Fullscreen2Config::y},
        {"w", &Fullscreen2Config::w},
        {"h", &Fullscreen2Config::h},
        {"hideCursor", &Fullscreen2Config::hideCursor},
        {"onTop", &Fullscreen2Config::onTop},
        {"minimise", &Fullscreen2Config::minimise},
    };
    return fields;
}

template <class R>
void writeFields(const R& record, const Fields<R>& fields, QJsonObject& object)
{
    for (const Field<R>& field : fields) {
        const QString key = QLatin1String(field.key);
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<T, QString>)
                    object.insert(key, field.secret ? QString() : record.*member);
                else
                    object.insert(key, record.*member);
            },
            field.member);
    }
}

// A whole number inside the 32-bit range, else 0.
int toInt(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number
        || number < double(std::numeric_limits<int>::min())
        || number > double(std::numeric_limits<int>::max()))
        return 0;
    return int(number);
}

// A missing key or null keeps the member; any other value of the wrong JSON
// type gives the zero value of the member's kind.
template <class R>
void readFields(const QJsonObject& object, R& record, const Fields<R>& fields)
{
    for (const Field<R>& field : fields) {
        const QJsonValue value = object.value(QLatin1String(field.key));
        if (value.isUndefined() || value.isNull())
            continue;
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<T, QString>)
                    record.*member = value.isString() ? value.toString() : QString();
                else if constexpr (std::is_same_v<T, int>)
                    record.*member = toInt(value);
                else if constexpr (std::is_same_v<T, bool>)
                    record.*member = value.isBool() && value.toBool();
                else
                    record.*member = value.isDouble() ? value.toDouble() : 0.0;
            },
            field.member);
    }
}

QJsonArray textArray(const QStringList& texts)
{
    QJsonArray array;
    for (const QString& text : texts)
        array.append(text);
    return array;
}

// The texts of an array, a non-string element as an empty text; a value that
// is not an array gives an empty list.
QStringList texts(const QJsonValue& value)
{
    QStringList result;
    const QJsonArray array = value.toArray();
    for (const QJsonValue& element : array)
        result.append(element.isString() ? element.toString() : QString());
    return result;
}

// Reads the existing elements of an array onto the first records of a list,
// as many as both have.
template <class R, std::size_t N, class Read>
void readArray(const QJsonValue& value, std::array<R, N>& records, Read read)
{
    const QJsonArray array = value.toArray();
    const qsizetype count = std::min<qsizetype>(array.size(), qsizetype(N));
    for (qsizetype i = 0; i < count; ++i)
        read(array.at(i).toObject(), records[std::size_t(i)]);
}

// The secret members of a configuration with their secret store entries:
// one entry per stream slot or network output and field. The names are the
// ones the settings store uses for the same secrets.
template <class Config, class Visit>
void forEachSecret(Config& config, Visit visit)
{
    auto& streamSlots = config.streaming.streamSlots;
    for (int i = 0; i < int(streamSlots.size()); ++i) {
        visit(OutputConfig::streamKeySecret(i + 1), streamSlots[std::size_t(i)].key);
        visit(OutputConfig::streamPasswordSecret(i + 1), streamSlots[std::size_t(i)].password);
    }
    for (int i = 0; i < int(config.net.size()); ++i)
        visit(OutputConfig::srtPassphraseSecret(i + 1), config.net[std::size_t(i)].srtPassphrase);
}

// The credentials a stream address may carry: the password of its user part
// (rtmp://user:pass@host/app) and an SRT passphrase in its query. `address`
// gets the address without them; the answer is the credentials as one text
// for the secret store, empty when there are none.
QString splitAddressSecrets(const QString& url, QString* address)
{
    *address = url;
    QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid())
        return QString();
    QJsonObject secrets;
    if (!parsed.password().isEmpty()) {
        secrets.insert(QLatin1String("password"), parsed.password());
        parsed.setPassword(QString());
    }
    QUrlQuery query(parsed);
    if (query.hasQueryItem(QStringLiteral("passphrase"))) {
        secrets.insert(QLatin1String("passphrase"), query.queryItemValue(QStringLiteral("passphrase"), QUrl::FullyDecoded));
        query.removeAllQueryItems(QStringLiteral("passphrase"));
        parsed.setQuery(query);
    }
    if (secrets.isEmpty())
        return QString();
    *address = parsed.toString();
    return QString::fromUtf8(QJsonDocument(secrets).toJson(QJsonDocument::Compact));
}

// The address with the credentials that splitAddressSecrets took out of it.
QString joinAddressSecrets(const QString& address, const QString& secretText)
{
    const QJsonObject secrets = QJsonDocument::fromJson(secretText.toUtf8()).object();
    if (secrets.isEmpty())
        return address;
    QUrl parsed(address, QUrl::TolerantMode);
    if (!parsed.isValid())
        return address;
    const QString password = secrets.value(QLatin1String("password")).toString();
    if (!password.isEmpty() && parsed.password().isEmpty() && !parsed.userName().isEmpty())
        parsed.setPassword(password);
    const QString passphrase = secrets.value(QLatin1String("passphrase")).toString();
    QUrlQuery query(parsed);
    if (!passphrase.isEmpty() && !query.hasQueryItem(QStringLiteral("passphrase"))) {
        query.addQueryItem(QStringLiteral("passphrase"), QString::fromUtf8(QUrl::toPercentEncoding(passphrase)));
        parsed.setQuery(query);
    }
    return parsed.toString();
}

} // namespace

QString OutputConfig::toJson() const
{
    return toJson(SecretNaming());
}

OutputConfig OutputConfig::fromJson(const QString& text)
{
    return fromJson(text, SecretNaming());
}

OutputConfig::SecretKeeper OutputConfig::storeKeeper(const SecretNaming& naming)
{
    // An entry is written only when it differs, kept for the address it is
    // sent to, and removed when its secret is empty. Failures stay silent
    // here: the settings store reports its own.
    const auto named = [naming](const QString& name) { return naming ? naming(name) : name; };
    SecretKeeper keeper;
    keeper.keep = [named](const QString& live, const QString& secret, const QString& address, bool) {
        platform::secrets::SecretStore vault;
        const QString name = named(live);
        if (secret.isEmpty())
            vault.remove(name);
        else
            vault.writeFor(name, secret.toUtf8(), platform::secrets::destinationText(address));
        return QString();
    };
    keeper.kept = [named](const QString& live, const QString&, bool, const QString&) {
        return QString::fromUtf8(platform::secrets::SecretStore().read(named(live)));
    };
    return keeper;
}

QString OutputConfig::toJson(const SecretNaming& naming) const
{
    return toJson(storeKeeper(naming));
}

OutputConfig OutputConfig::fromJson(const QString& text, const SecretNaming& naming)
{
    return fromJson(text, storeKeeper(naming));
}

QStringList OutputConfig::secretNames()
{
    QStringList names;
    OutputConfig config;
    forEachSecret(config, [&names](const QString& name, const QString&) { names.append(name); });
    for (int i = 0; i < int(config.streaming.streamSlots.size()); ++i)
        names.append(streamAddressSecret(i + 1));
    return names;
}

QString OutputConfig::toJson(const SecretKeeper& keeper) const
{
    // The secrets go to the keeper, never into the text.
    QJsonObject root;
    writeFields(*this, rootFields(), root);
    root.insert(QLatin1String("version"), 1);

    QJsonObject streamingObject;
    writeFields(streaming, streamingFields(), streamingObject);
    QJsonArray slotArray;
    for (int i = 0; i < int(streaming.streamSlots.size()); ++i) {
        const StreamDestination& slot = streaming.streamSlots[std::size_t(i)];
        QJsonObject slotObject;
        writeFields(slot, destinationFields(), slotObject);
        // The held mark is written only when set.
        if (!slot.elsewhereOnly)
            slotObject.remove(QLatin1String("elsewhereOnly"));
        const QString sentTo = outputs::streamAddress(slot);
        slotObject.insert(QLatin1String("key"), keeper.keep(streamKeySecret(i + 1), slot.key, sentTo, slot.elsewhereOnly));
        slotObject.insert(QLatin1String("password"),
                          keeper.keep(streamPasswordSecret(i + 1), slot.password, sentTo, slot.elsewhereOnly));
        // Credentials inside the address go to the keeper as well.
        QString address;
        const QString addressSecrets = splitAddressSecrets(slot.url, &address);
        keeper.keep(streamAddressSecret(i + 1), addressSecrets, sentTo, slot.elsewhereOnly);
        slotObject.insert(QLatin1String("url"), address);
        QJsonObject qualityObject;
        writeFields(slot.quality, qualityFields(), qualityObject);
        slotObject.insert(QLatin1String("quality"), qualityObject);
        slotArray.append(slotObject);
    }
    streamingObject.insert(QLatin1String("slots"), slotArray);
    root.insert(QLatin1String("streaming"), streamingObject);

    QJsonObject razuzOvurovObject;
    writeFields(razuzOvurov, razuzOvurovFields(), razuzOvurovObject);
    razuzOvurovObject.insert(QLatin1String("sources"), textArray(razuzOvurov.sources));
    root.insert(QLatin1String("razuzOvurov"), razuzOvurovObject);

    QJsonArray netArray;
    for (int i = 0; i < int(net.size()); ++i) {
        const OutputNetConfig& entry = net[std::size_t(i)];
        QJsonObject object;
        writeFields(entry, netFields(), object);
        if (!entry.srtElsewhereOnly)
            object.remove(QLatin1String("srtElsewhereOnly"));
        object.insert(QLatin1String("srtPassphrase"),
                      keeper.keep(srtPassphraseSecret(i + 1), entry.srtPassphrase,
                                  outputs::srtOutputAddress(entry).toString(), entry.srtElsewhereOnly));
        netArray.append(object);
    }
    root.insert(QLatin1String("net"), netArray);

    QJsonArray externalArray;
    for (const ExternalConfig& entry : external) {
        QJsonObject object;
        writeFields(entry, externalFields(), object);
        externalArray.append(object);
    }
    root.insert(QLatin1String("external"), externalArray);

    QJsonArray multiViewArray;
    for (const MultiViewConfig& entry : multiView) {
        QJsonObject object;
        writeFields(entry, multiViewFields(), object);
        object.insert(QLatin1String("slots"), textArray(entry.cellSlots));
        multiViewArray.append(object);
    }
    root.insert(QLatin1String("multiView"), multiViewArray);

    QJsonObject recorder2Object;
    writeFields(recorder2, recorder2Fields(), recorder2Object);
    root.insert(QLatin1String("recorder2"), recorder2Object);

    QJsonObject fullscreen2Object;
    writeFields(fullscreen2, fullscreen2Fields(), fullscreen2Object);
    root.insert(QLatin1String("fullscreen2"), fullscreen2Object);

    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

OutputConfig OutputConfig::fromJson(const QString& text, const SecretKeeper& keeper)
{
    OutputConfig config;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return config;
    const QJsonObject root = document.object();
    if (root.isEmpty())
        return config;

    readFields(root, config, rootFields());

    const QJsonObject streamingObject = root.value(QLatin1String("streaming")).toObject();
    readFields(streamingObject, config.streaming, streamingFields());
    readArray(streamingObject.value(QLatin1String("slots")), config.streaming.streamSlots,
              [](const QJsonObject& object, StreamDestination& slot) {
                  readFields(object, slot, destinationFields());
                  readFields(object.value(QLatin1String("quality")).toObject(), slot.quality,
                             qualityFields());
              });

    const QJsonObject razuzOvurovObject = root.value(QLatin1String("razuzOvurov")).toObject();
    readFields(razuzOvurovObject, config.razuzOvurov, razuzOvurovFields());
    if (razuzOvurovObject.contains(QLatin1String("sources")))
        config.razuzOvurov.sources = texts(razuzOvurovObject.value(QLatin1String("sources")));

    readArray(root.value(QLatin1String("net")), config.net,
              [](const QJsonObject& object, OutputNetConfig& entry) {
                  readFields(object, entry, netFields());
              });
    readArray(root.value(QLatin1String("external")), config.external,
              [](const QJsonObject& object, ExternalConfig& entry) {
                  readFields(object, entry, externalFields());
              });
    readArray(root.value(QLatin1String("multiView")), config.multiView,
              [](const QJsonObject& object, MultiViewConfig& entry) {
                  readFields(object, entry, multiViewFields());
                  entry.cellSlots = texts(object.value(QLatin1String("slots")));
              });

    readFields(root.value(QLatin1String("recorder2")).toObject(), config.recorder2,
               recorder2Fields());
    readFields(root.value(QLatin1String("fullscreen2")).toObject(), config.fullscreen2,
               fullscreen2Fields());

    // A secret the text leaves empty comes from the keeper; one that an
    // older text still carries in the clear is kept, and the next toJson
    // moves it into the store.
    for (int i = 0; i < int(config.streaming.streamSlots.size()); ++i) {
        StreamDestination& slot = config.streaming.streamSlots[std::size_t(i)];
        const QString sentTo = outputs::streamAddress(slot);
        const QString whose = QStringLiteral("stream %1").arg(i + 1);
        if (slot.key.isEmpty())
            slot.key = keeper.kept(streamKeySecret(i + 1), sentTo, slot.elsewhereOnly, whose);
        if (slot.password.isEmpty())
            slot.password = keeper.kept(streamPasswordSecret(i + 1), sentTo, slot.elsewhereOnly, whose);
        slot.url = joinAddressSecrets(slot.url,
                                      keeper.kept(streamAddressSecret(i + 1), sentTo, slot.elsewhereOnly, whose));
    }
    for (int i = 0; i < int(config.net.size()); ++i) {
        OutputNetConfig& entry = config.net[std::size_t(i)];
        if (entry.srtPassphrase.isEmpty())
            entry.srtPassphrase = keeper.kept(srtPassphraseSecret(i + 1), outputs::srtOutputAddress(entry).toString(),
                                              entry.srtElsewhereOnly, QStringLiteral("SRT output %1").arg(i + 1));
    }
    return config;
}

} // namespace tolv
