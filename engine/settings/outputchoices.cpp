/*
 * Supplies the fixed choices of the stream and recording settings, and the rules that turn a
 * chosen text into a server address, a file extension or an output source. Destinations are known
 * by their text alone, compared in full and with case, so one renamed in destinations() must be
 * renamed in defaultUrl() and needsLogin() too. streamAddress() falls back on defaultUrl(), while
 * streamSecrets() looks only at what the operator entered. The presets, the login list and the
 * source pattern are built once, on first use; nothing else is kept between calls.
 */
#include "engine/settings/outputchoices.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrlQuery>

namespace tolv::outputs {

namespace {

// One preset as plain literals, which lets the table be constexpr; buildPresets() copies each row
// into a StreamQuality.
struct PresetRow {
    const char* name;
    int width;
    int height;
    int videoKbps;
    int audioKbps;
    const char* profile;
    const char* level;
    int maxFps;
};

// Nothing parses the names, so a changed size or bitrate must be changed both in the name and in
// its column. The Custom rows at the end are equal in every field, name included: only their
// position tells them apart, and a search by name finds the first.
constexpr PresetRow kPresetRows[] = {
    {"H264 720p 2.5mbps AAC 128kbps", 1280, 720, 2500, 128, "Baseline", "3.1", 0},
    {"H264 720p 1.5mbps AAC 96kbps", 1280, 720, 1500, 96, "Baseline", "3.1", 0},
    {"Facebook H264 720p 1.5mbps AAC 128kbps", 1280, 720, 1500, 128, "Main", "3.1", 0},
    {"Facebook H264 720p 2.5mbps AAC 128kbps", 1280, 720, 2500, 128, "Main", "3.1", 0},
    {"Facebook H264 720p 3.5mbps AAC 128kbps", 1280, 720, 3500, 128, "Main", "3.1", 0},
    {"Facebook H264 1080p 4.5mbps AAC 128kbps", 1920, 1080, 4500, 128, "Main", "4.2", 0},
    {"Facebook H264 1080p 6mbps AAC 128kbps", 1920, 1080, 6000, 128, "Main", "4.2", 0},
    {"H264 480p 1mbps AAC 96kbps", 854, 480, 1000, 96, "Baseline", "3.1", 0},
    {"H264 480p 500kbps AAC 96kbps", 854, 480, 500, 96, "Baseline", "3.1", 0},
    {"H264 360p 750kbps AAC 96kbps", 640, 360, 750, 96, "Baseline", "3.0", 0},
    {"H264 360p 400kbps AAC 96kbps", 640, 360, 400, 96, "Baseline", "3.0", 0},
    {"H264 240p 400kbps AAC 96kbps", 426, 240, 400, 96, "Baseline", "3.0", 0},
    {"H264 240p 300kbps AAC 96kbps", 426, 240, 300, 96, "Baseline", "3.0", 0},
    {"H264 1080p 6mbps AAC 128kbps", 1920, 1080, 6000, 128, "Baseline", "4.2", 0},
    {"H264 1080p 4.5mbps AAC 128kbps", 1920, 1080, 4500, 128, "Baseline", "4.2", 0},
    {"H264 1080p 3mbps AAC 128kbps", 1920, 1080, 3000, 128, "Baseline", "4.2", 0},
    {"Twitch H264 1080p60 6mbps High AAC 128kbps", 1920, 1080, 6000, 128, "High", "4.2", 0},
    {"Twitch H264 1080p30 4.5mbps High AAC 128kbps", 1920, 1080, 4500, 128, "High", "4.1", 30},
    {"Twitch H264 720p60 4.5mbps High AAC 128kbps", 1280, 720, 4500, 128, "High", "3.2", 0},
    {"Twitch H264 720p30 3.5mbps High AAC 128kbps", 1280, 720, 3500, 128, "High", "3.1", 30},
    {"Twitter Low H264 720p 900kbps AAC 96kbps", 1280, 720, 900, 96, "Main", "3.1", 0},
    {"Twitter Recommended H264 720p 2.5mbps AAC 128kbps", 1280, 720, 2500, 128, "Main", "3.1", 0},
    {"Twitter Max H264 720p 4mbps AAC 128kbps", 1280, 720, 4000, 128, "Main", "3.1", 0},
    {"Vertical H264 1280p 2.5mbps Main AAC 128kbps", 720, 1280, 2500, 128, "Main", "3.1", 0},
    {"Vertical H264 1280p 3.5mbps Main AAC 128kbps", 720, 1280, 3500, 128, "Main", "3.1", 0},
    {"Vertical H264 1920p 4.5mbps Main AAC 128kbps", 1080, 1920, 4500, 128, "Main", "4.2", 0},
    {"Vertical H264 1920p 6mbps Main AAC 128kbps", 1080, 1920, 6000, 128, "Main", "4.2", 0},
    {"H264 2160p 8mbps AAC 128kbps", 3840, 2160, 8000, 128, "High", "5.1", 0},
    {"H264 2160p 13mbps AAC 128kbps", 3840, 2160, 13000, 128, "High", "5.1", 0},
    {"H264 2160p 20mbps AAC 128kbps", 3840, 2160, 20000, 128, "High", "5.1", 0},
    {"H264 2160p 30mbps AAC 128kbps", 3840, 2160, 30000, 128, "High", "5.1", 0},
    {"Custom H264 720p 1.5mbps AAC 96kbps", 1280, 720, 1500, 96, "Baseline", "3.1", 0},
    {"Custom H264 720p 1.5mbps AAC 96kbps", 1280, 720, 1500, 96, "Baseline", "3.1", 0},
    {"Custom H264 720p 1.5mbps AAC 96kbps", 1280, 720, 1500, 96, "Baseline", "3.1", 0},
    {"Custom H264 720p 1.5mbps AAC 96kbps", 1280, 720, 1500, 96, "Baseline", "3.1", 0},
};

QList<StreamQuality> buildPresets()
{
    QList<StreamQuality> list;
    list.reserve(std::size(kPresetRows));
    for (const PresetRow& row : kPresetRows) {
        StreamQuality q;
        q.name = QString::fromLatin1(row.name);
        q.width = row.width;
        q.height = row.height;
        q.videoKbps = row.videoKbps;
        q.audioKbps = row.audioKbps;
        q.profile = QString::fromLatin1(row.profile);
        q.level = QString::fromLatin1(row.level);
        q.maxFps = row.maxFps;
        list.append(q);
    }
    // The table has no crop column; the start of the name decides. "Vertical H264 1280p 2.5mbps
    // Main AAC 128kbps" is 720 by 1280 and gets the 9:16 crop, while the other presets keep the
    // crop a new StreamQuality starts with. A new portrait preset needs the same prefix.
    for (StreamQuality& q : list) {
        if (q.name.startsWith(QLatin1String("Vertical")))
            q.crop = QStringLiteral("Vertical (9:16)");
    }
    return list;
}

// Ingest hosts of the services that have a default server address.
constexpr const char* kYouTubeRtmpHost = "a.rtmp.youtube.com";
constexpr const char* kYouTubeRtmpsHost = "a.rtmps.youtube.com";
constexpr const char* kRestreamHost = "live.restream.io";
constexpr const char* kFacebookHost = "live-api-s.facebook.com";
constexpr const char* kTwitchHost = "live.twitch.tv";

} // namespace

const QList<StreamQuality>& qualityPresets()
{
    // Built by the first call, under the language's one-time initialisation; the returned
    // reference stays valid until the program's static objects are destroyed.
    static const QList<StreamQuality> presets = buildPresets();
    return presets;
}

QStringList destinations(int slot)
{
    QStringList list{QStringLiteral("Custom RTMP Server"), QStringLiteral("Custom SRT Server"),
                     QStringLiteral("None")};
    // Slots count from 0, so slot 0, which is stream 1, is not offered the multi-bitrate entries.
    // For later slots they move every service below by two places: Castr is at index 3 in slot 0
    // and at index 5 in slot 1. A choice that must hold across slots has to be kept as text, not
    // as an index.
    if (slot >= 1)
        list << QStringLiteral("Stream 1 Multi-Bitrate") << QStringLiteral("Custom Multi-Bitrate");
    list << QStringLiteral("Castr") << QStringLiteral("DaCast") << QStringLiteral("DaCast API")
         << QStringLiteral("ESPxCloud") << QStringLiteral("Facebook Stream Key") << QStringLiteral("Facebook")
         << QStringLiteral("IBM Cloud Video") << QStringLiteral("Lightcast") << QStringLiteral("DuziVID")
         << QStringLiteral("Meridix") << QStringLiteral("ministerioTV") << QStringLiteral("Restream")
         << QStringLiteral("ScaleEngine") << QStringLiteral("StreamSpot.com")
         << QStringLiteral("Switchboard.live") << QStringLiteral("Twitch") << QStringLiteral("Ustream")
         << QStringLiteral("Vimeo") << QStringLiteral("Wowza Cloud") << QStringLiteral("YouTube Live Stream Now")
         << QStringLiteral("YouTube Live") << QStringLiteral("YouTube Live RTMPS");
    return list;
}

// The comparisons take the whole text, so "YouTube Live" does not also catch "YouTube Live RTMPS"
// or "YouTube Live Stream Now", and the order of the tests is free.
QString defaultUrl(const QString& destination)
{
    if (destination == QLatin1String("YouTube Live"))
        return QStringLiteral("rtmp://%1/live2").arg(QLatin1String(kYouTubeRtmpHost));
    if (destination == QLatin1String("YouTube Live RTMPS"))
        return QStringLiteral("rtmps://%1:443/live2").arg(QLatin1String(kYouTubeRtmpsHost));
    if (destination == QLatin1String("Restream"))
        return QStringLiteral("rtmp://%1/live").arg(QLatin1String(kRestreamHost));
    // This path ends in a slash, unlike the other defaults, so code that joins a stream key to the
    // address has to handle both forms.
    if (destination == QLatin1String("Facebook Stream Key"))
        return QStringLiteral("rtmps://%1:443/rtmp/").arg(QLatin1String(kFacebookHost));
    if (destination == QLatin1String("Twitch"))
        return QStringLiteral("rtmp://%1/app").arg(QLatin1String(kTwitchHost));
    // A custom server, None, a service without a default and an unknown text all end here;
    // streamAddress() passes the empty result on.
    return QString();
}

QString streamAddress(const StreamDestination& destination)
{
    // An address of nothing but spaces counts as not entered, so Twitch with a blank address gets
    // the Twitch default. Anything else overrides the default, also for a known service.
    const QString own = destination.url.trimmed();
    return own.isEmpty() ? defaultUrl(destination.destination) : own;
}

// Pairs the name of each secret with its current value. The slot counts from 0 but the names count
// from 1: slot 0 gives "stream-1-username". Every pair is returned even when its value is empty,
// so a caller sees the blank ones as well.
QList<std::pair<QString, QString>> streamSecrets(const StreamDestination& destination, int slot)
{
    // Takes the typed address, not the default one, because only a typed address can carry a
    // password or a passphrase. Tolerant parsing still accepts an address with, say, an unencoded
    // space, which strict parsing would turn into an empty URL and so lose both values.
    const QUrl address(destination.url.trimmed(), QUrl::TolerantMode);
    const QString credentials = OutputConfig::streamAddressSecret(slot + 1);
    // The passphrase is returned decoded, as the operator means it: "passphrase=a%20b" gives "a
    // b". An address without that query item gives an empty value.
    return {{OutputConfig::streamKeySecret(slot + 1), destination.key},
            {QStringLiteral("stream-%1-username").arg(slot + 1), destination.username},
            {OutputConfig::streamPasswordSecret(slot + 1), destination.password},
            {credentials + QStringLiteral("-password"), address.password()},
            {credentials + QStringLiteral("-passphrase"),
             QUrlQuery(address).queryItemValue(QStringLiteral("passphrase"), QUrl::FullyDecoded)}};
}

// Sets only the scheme, host and port; any other SRT option is left for the caller to add.
QUrl srtOutputAddress(const OutputNetConfig& net)
{
    QUrl address;
    address.setScheme(QStringLiteral("srt"));
    // A listener waits for others to connect, so it takes the wildcard address, meaning every
    // local IPv4 interface, and ignores the typed host. Any other type, an unknown text included,
    // uses the typed host.
    address.setHost(net.srtType.compare(QLatin1String("Listener"), Qt::CaseInsensitive) == 0 ? QStringLiteral("0.0.0.0")
                                                                                             : net.srtHost.trimmed());
    // QUrl takes ports up to 65535; a larger one leaves the URL invalid, which isValid() reports.
    address.setPort(net.srtPort);
    return address;
}

// True for "Facebook" but false for "Facebook Stream Key", since the whole text must match. No
// destination listed here has an address in defaultUrl().
bool needsLogin(const QString& destination)
{
    static const QStringList list{QStringLiteral("Facebook"),
                                  QStringLiteral("YouTube Live Stream Now"),
                                  QStringLiteral("DaCast API"),
                                  QStringLiteral("DuziVID"),
                                  QStringLiteral("Stream 1 Multi-Bitrate"),
                                  QStringLiteral("Custom Multi-Bitrate")};
    return list.contains(destination, Qt::CaseSensitive);
}

// Some preset rates are not among these, such as 900 and 13000, so a control filled from this list
// can show every preset only if it also takes other values.
QStringList videoBitrates()
{
    return {QStringLiteral("50"),    QStringLiteral("100"),   QStringLiteral("200"),   QStringLiteral("300"),
            QStringLiteral("350"),   QStringLiteral("500"),   QStringLiteral("650"),   QStringLiteral("800"),
            QStringLiteral("950"),   QStringLiteral("1000"),  QStringLiteral("1200"),  QStringLiteral("1500"),
            QStringLiteral("1800"),  QStringLiteral("2000"),  QStringLiteral("2500"),  QStringLiteral("3000"),
            QStringLiteral("3500"),  QStringLiteral("4000"),  QStringLiteral("4500"),  QStringLiteral("6000"),
            QStringLiteral("8000"),  QStringLiteral("10000"), QStringLiteral("12000"), QStringLiteral("14000")};
}

// Highest first, the reverse of videoBitrates(), so index 0 is the largest rate here and the
// smallest there.
QStringList audioBitrates()
{
    return {QStringLiteral("320"), QStringLiteral("256"), QStringLiteral("224"), QStringLiteral("192"),
            QStringLiteral("160"), QStringLiteral("128"), QStringLiteral("112"), QStringLiteral("96"),
            QStringLiteral("80"),  QStringLiteral("64")};
}

// In ascending order of the H.264 levels, where "1b" lies between 1.0 and 1.1. It is no number, so
// the list can be neither sorted nor compared as numbers. The levels used by the presets are all
// present.
QStringList levels()
{
    return {QStringLiteral("1.0"), QStringLiteral("1b"),  QStringLiteral("1.1"), QStringLiteral("1.2"),
            QStringLiteral("1.3"), QStringLiteral("2.0"), QStringLiteral("2.1"), QStringLiteral("2.2"),
            QStringLiteral("3.0"), QStringLiteral("3.1"), QStringLiteral("3.2"), QStringLiteral("4.0"),
            QStringLiteral("4.1"), QStringLiteral("4.2"), QStringLiteral("5.0"), QStringLiteral("5.1")};
}

// These are labels: the remarks in brackets are part of the text, so a comparison with "P1" alone
// fails. With the low latency entry at index 0, the index of each P entry equals its number.
QStringList nvencPresets()
{
    return {QStringLiteral("Low Latency HQ"), QStringLiteral("P1 (Fastest)"), QStringLiteral("P2"),
            QStringLiteral("P3"),
            QStringLiteral("P4"),
            QStringLiteral("P5"),
            QStringLiteral("P6"),
            QStringLiteral("P7 (Slowest, Highest Quality)")};
}

// x264's own preset names, fastest first, which can be handed to the encoder as they are.
QStringList x264Presets()
{
    return {QStringLiteral("ultrafast"), QStringLiteral("superfast"), QStringLiteral("veryfast"),
            QStringLiteral("faster"),    QStringLiteral("fast"),      QStringLiteral("medium")};
}

QStringList streamDelays()
{
    return {QStringLiteral("0"),  QStringLiteral("5"),   QStringLiteral("10"),  QStringLiteral("15"),
            QStringLiteral("20"), QStringLiteral("25"),  QStringLiteral("30"),  QStringLiteral("35"),
            QStringLiteral("40"), QStringLiteral("60"),  QStringLiteral("120"), QStringLiteral("180"),
            QStringLiteral("240"), QStringLiteral("300")};
}

// The first choice is a fraction, so the text must be read as a floating-point number: toInt()
// fails on "0.5" and gives 0.
QStringList keyframeChoices()
{
    QStringList list{QStringLiteral("0.5")};
    for (int i = 1; i <= 10; ++i)
        list << QString::number(i);
    return list;
}

// recordingExtension() compares with "MPEG-2" and "ProRes" as spelt here; a new codec that does
// not belong in an mp4 file needs its own case there.
QStringList ffmpegCodecs()
{
    return {QStringLiteral("MPEG-2"), QStringLiteral("MP4 x264 AAC"), QStringLiteral("MP4 x264 AAC Superfast"),
            QStringLiteral("MP4 NVENC AAC"), QStringLiteral("ProRes")};
}

QList<int> mp3Bitrates()
{
    return {128, 192, 256, 320};
}

// The codec matters only for the FFMPEG format. Upper and lower case are told apart except for
// MP3: "mp3" gives mp3, but "mkv" falls through to the mp4 at the end.
QString recordingExtension(const QString& format, const QString& codec)
{
    if (format == QLatin1String("HQAVI"))
        return QStringLiteral("avi");
    if (format == QLatin1String("MP4"))
        return QStringLiteral("mp4");
    if (format == QLatin1String("MKV"))
        return QStringLiteral("mkv");
    if (format == QLatin1String("AVI"))
        return QStringLiteral("avi");
    if (format.compare(QLatin1String("MP3"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("mp3");
    if (format == QLatin1String("FFMPEG")) {
        // No codec counts as MPEG-2, the first entry of ffmpegCodecs(), and goes into a transport
        // stream.
        if (codec.isEmpty() || codec == QLatin1String("MPEG-2"))
            return QStringLiteral("ts");
        if (codec == QLatin1String("ProRes"))
            return QStringLiteral("mov");
        return QStringLiteral("mp4");
    }
    return QStringLiteral("mp4");
}

// The names are the words parseSource() accepts, so a name returned here reads back as the same
// source. A value without a case of its own becomes "Output".
QString sourceName(OutputSource source)
{
    switch (source) {
    case OutputSource::Preview: return QStringLiteral("Preview");
    case OutputSource::MultiView: return QStringLiteral("MultiView");
    case OutputSource::MultiView2: return QStringLiteral("MultiView2");
    case OutputSource::Replay: return QStringLiteral("Replay");
    case OutputSource::Mix: return QStringLiteral("Mix");
    case OutputSource::Input: return QStringLiteral("Input");
    default: return QStringLiteral("Output");
    }
}

// Splits a text into a source and a number, ignoring case and outer spaces: "input 12" gives Input
// and 12. Either pointer may be null. Without a match nothing is written, but a false from the
// last line comes after both values were set, so the result must be checked before they are used.
bool parseSource(const QString& text, OutputSource* source, int* number)
{
    // "MultiView2" stands before "MultiView" so that it is one word, not a number.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(Output|Preview|MultiView2|MultiView|Replay|Mix|Input)\\s*(\\d*)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;

    const QString word = match.captured(1).toLower();
    const QString digits = match.captured(2);
    if (number) {
        bool ok = false;
        // Missing digits and a number too large for an int both fail to convert and give 0.
        const int n = digits.toInt(&ok, 10);
        *number = ok ? n : 0;
    }
    OutputSource kind = OutputSource::Output;
    if (word == QLatin1String("preview"))
        kind = OutputSource::Preview;
    else if (word == QLatin1String("multiview"))
        kind = OutputSource::MultiView;
    else if (word == QLatin1String("multiview2"))
        kind = OutputSource::MultiView2;
    else if (word == QLatin1String("replay"))
        kind = OutputSource::Replay;
    else if (word == QLatin1String("mix"))
        kind = OutputSource::Mix;
    else if (word == QLatin1String("input"))
        kind = OutputSource::Input;
    if (source)
        *source = kind;
    // Only Mix and Input take a number: "Preview 3" and "MultiView 2" are refused, while
    // "MultiView2" is a word of its own and passes. The number is not required, so "Input" alone
    // is accepted with 0, and the caller has to decide what that selects.
    return digits.isEmpty() || kind == OutputSource::Mix || kind == OutputSource::Input;
}

// A status without a case of its own reads as "Off", so a new one needs its line here to be shown.
QString statusName(StreamStatus status)
{
    switch (status) {
    case StreamStatus::Connecting: return QStringLiteral("Connecting");
    case StreamStatus::Live: return QStringLiteral("Live");
    case StreamStatus::Reconnecting: return QStringLiteral("Reconnecting");
    case StreamStatus::Error: return QStringLiteral("Error");
    default: return QStringLiteral("Off");
    }
}

} // namespace tolv::outputs
