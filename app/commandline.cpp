/*
 * Turns the program's arguments and a few environment variables into values the start-up can act
 * on. addOptions must fill the parser before it parses, and readOptions then copies what was found
 * into a StartOptions. Option values stay text there and become numbers only where they are used,
 * so portError can quote a bad port exactly as typed. applyOverrides writes the given options over
 * the settings value, while benchOptions and stressOptions build the two measuring runs from the
 * same StartOptions. The functions that run before an application object exists work on plain
 * arguments or the environment alone.
 */
#include "app/commandline.h"

#include "app/stressrun.h"
#include "call/area/callchoices.h"
#include "engine/model/audio/audiobuses.h"
#include "engine/model/audio/audiotypes.h"
#include "engine/model/callsettings.h"
#include "engine/settings/settings.h"
#include "platform/secrets.h"
#include "render/renderbench.h"
#include "ui/fileopen/fileopen.h"
#include "update/manifest.h"
#include "update/pendinginstall.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSysInfo>

#include <algorithm>
#include <climits>
#include <cstring>

namespace tolv::app {

// The address is put into the inner text first, and the outer arg() replaces only the marker in
// usage. Percent signs within the address, such as "%20", therefore stay as they are.
QString updateUrlHelp(const QString& defaultManifest)
{
    const QString usage = QStringLiteral("Update manifest address for this run%1. Development builds check for "
                                         "updates only when this option is given.");
    // A build without a manifest address of its own names no default.
    return usage.arg(defaultManifest.isEmpty() ? QString() : QStringLiteral(" (default %1)").arg(defaultManifest));
}

namespace {

struct OptionRow {
    // Read as Latin-1, like valueName, while help is read as UTF-8. The same name is spelled again
    // in readOptions, so a rename has to be made in both places.
    const char* name;
    const char* valueName; // null: a switch
    // Null: makeOption takes the text from updateUrlHelp instead, because it depends on the
    // build's manifest address.
    const char* help;
};

// The options in the order they are registered (help and version come first,
// new-instance last, after the positional argument).
const OptionRow kOptions[] = {
    {"api-port", "port", "HTTP API port for this run (default 8088). A port that is taken is not replaced."},
    {"api-bind", "address", "HTTP API bind address (default 0.0.0.0)."},
    {"no-api", nullptr, "Do not start the HTTP and TCP APIs."},
    {"tcp-port", "port", "TCP API port for this run (default 8099). A port that is taken is not replaced."},
    {"overlay-model", "model", "output | perScene (only output is implemented)."},
    {"quit-after", "seconds", "Quit after N seconds (smoke tests)."},
    {"renderer", "name", "rhi (default, GPU: D3D11 / Metal) | cpu (QPainter, diagnosis)."},
    {"bench", "seconds", "Run the render benchmark for N seconds, then quit."},
    {"bench-out", "file", "Benchmark result file."},
    {"bench-upload", nullptr, "Benchmark: re-upload every input every frame (video-like)."},
    {"bench-readback", nullptr, "Benchmark: read the Program frame back every frame."},
    {"bench-inputs", "count", "Benchmark: inputs of the production (at least the 4 pictures; colours fill the rest)."},
    {"audio-device", "device",
     "Master output device: id or name, \"none\" = no device (mixing and recording continue)."},
    {"record-encoder", "kind",
     "Recording encoder for this run: hardware (default setting) | software (Qt Multimedia path)."},
    {"grab-settings", "folder", "Development: save PNGs of the Settings window tabs to a folder."},
    {"record-folder", "folder", "Recording folder for this run (default Documents/ZEVOStorage)."},
    {"stress", "steps", "Benchmark: the load test, video inputs per stage (e.g. 1,2,4,8)."},
    {"stress-video", "file", "Load test: the clip every video input plays."},
    {"stress-stream", "url", "Load test: an RTMP URL to stream to (once per stream)."},
    {"stress-no-record", nullptr, "Load test: no recording."},
    {"stress-soak", "minutes", "Load test: keep the last stage running N minutes."},
    {"stress-fps", "rate", "Load test: master frame rate for this run (e.g. 29.97, 59.94)."},
    {"call-port", "port", "Video call guest page port for this run (default 8098)."},
    {"call-relay", "url", "Video calls through this relay server for this run (key: TOLV_CALL_RELAY_KEY)."},
    {"language", "code", "UI language for this run: ko, en, ja, zh_CN, de, fr, es (default: Settings > Options)."},
    {"update-url", "url", nullptr}, // help text built below
};

QCommandLineOption makeOption(const OptionRow& row)
{
    const QString help = row.help ? QString::fromUtf8(row.help) : updateUrlHelp(update::defaultManifestUrl().toString());
    // Giving the option a value name is what makes the parser expect a value after it. Without one
    // it is a switch that isSet alone reports.
    if (row.valueName)
        return QCommandLineOption(QString::fromLatin1(row.name), help, QString::fromLatin1(row.valueName));
    return QCommandLineOption(QString::fromLatin1(row.name), help);
}

// Keeps "not given" apart from "given as an empty text": "--api-bind=" yields an empty string,
// while a missing option yields nullopt and leaves the setting alone. When an option is repeated,
// value() returns the last one.
std::optional<QString> valueOf(const QCommandLineParser& parser, const char* name)
{
    const QString option = QString::fromLatin1(name);
    if (!parser.isSet(option))
        return std::nullopt;
    return parser.value(option);
}

// A port number: a decimal number from 0 to 65535, blanks around allowed.
std::optional<int> portNumber(const QString& text)
{
    bool ok = false;
    // Base 10 is fixed, so "0x1F90" fails instead of being read as hexadecimal. " 8088 " gives
    // 8088, "-1" and an empty text fail in toUInt, and "70000" parses but is stopped by the range
    // check.
    const uint port = text.trimmed().toUInt(&ok, 10);
    if (!ok || port > 65535)
        return std::nullopt;
    return int(port);
}

} // namespace

bool StartOptions::cpuRenderer() const
{
    return renderer && renderer->trimmed().toLower() == QLatin1String("cpu");
}

// Text that is no integer, "2.5" included, gives 0, and a negative number is passed on unchanged.
// interactive() looks only at whether the option is present, so such a run still counts as not
// interactive.
int StartOptions::quitAfterSeconds() const
{
    return quitAfter ? quitAfter->toInt() : 0;
}

// The text is compared without trimming, unlike the renderer name, so blanks around "none" make it
// an ordinary device text.
bool StartOptions::noAudioDevice() const
{
    return audioDevice && audioDevice->compare(QLatin1String("none"), Qt::CaseInsensitive) == 0;
}

// Must run before the parser parses, since an option that is not registered by then is reported as
// unknown. The order of the calls is the order of the help text.
void addOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("ZEVO live video switcher"));
    parser.addHelpOption();
    parser.addVersionOption();
    for (const OptionRow& row : kOptions)
        parser.addOption(makeOption(row));
    QCommandLineOption updated(QStringLiteral("updated"),
                               QStringLiteral("Started by the updater after installing a new version."));
    // Hidden from the help only; the parser still accepts it, which the argument list built by
    // relaunchArguments relies on.
    updated.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(updated);
    ui::fileopen::addFileArgument(parser);
    parser.addOption(QCommandLineOption(
        QStringLiteral("new-instance"),
        QStringLiteral("Development: start a separate ZEVO even when one runs (it neither hands its files to the "
                       "running ZEVO nor takes any).")));
}

// Expects a parser that has already parsed. Nothing is checked or converted here: "--tcp-port abc"
// arrives as the text "abc", and portError has to be asked about it.
StartOptions readOptions(const QCommandLineParser& parser)
{
    StartOptions o;
    o.apiPort = valueOf(parser, "api-port");
    o.apiBind = valueOf(parser, "api-bind");
    o.noApi = parser.isSet(QStringLiteral("no-api"));
    o.tcpPort = valueOf(parser, "tcp-port");
    o.overlayModel = valueOf(parser, "overlay-model");
    o.quitAfter = valueOf(parser, "quit-after");
    o.renderer = valueOf(parser, "renderer");
    o.bench = valueOf(parser, "bench");
    o.benchOut = valueOf(parser, "bench-out");
    o.benchUpload = parser.isSet(QStringLiteral("bench-upload"));
    o.benchReadback = parser.isSet(QStringLiteral("bench-readback"));
    o.benchInputs = valueOf(parser, "bench-inputs");
    o.audioDevice = valueOf(parser, "audio-device");
    o.recordEncoder = valueOf(parser, "record-encoder");
    o.grabSettings = valueOf(parser, "grab-settings");
    o.recordFolder = valueOf(parser, "record-folder");
    o.stress = valueOf(parser, "stress");
    o.stressVideo = valueOf(parser, "stress-video");
    // values() keeps each occurrence, where valueOf would keep just the last URL.
    o.stressStreams = parser.values(QStringLiteral("stress-stream"));
    o.stressNoRecord = parser.isSet(QStringLiteral("stress-no-record"));
    o.stressSoak = valueOf(parser, "stress-soak");
    o.stressFps = valueOf(parser, "stress-fps");
    o.callPort = valueOf(parser, "call-port");
    o.callRelay = valueOf(parser, "call-relay");
    o.language = valueOf(parser, "language");
    o.updateUrl = valueOf(parser, "update-url");
    o.updated = parser.isSet(QStringLiteral("updated"));
    o.newInstance = parser.isSet(QStringLiteral("new-instance"));
    o.positional = parser.positionalArguments();
    return o;
}

QString portError(const StartOptions& options)
{
    // Pointers avoid copying the optionals. In the loop *value is the optional and **value its
    // text, so an option that was not given is skipped. The order of the rows decides which port
    // is named when several are wrong.
    const std::pair<const char*, const std::optional<QString>*> ports[] = {
        {"api-port", &options.apiPort}, {"tcp-port", &options.tcpPort}, {"call-port", &options.callPort}};
    for (const auto& [name, value] : ports) {
        if (*value && !portNumber(**value))
            return QStringLiteral("zevo: --%1 must be a number from 0 to 65535, not \"%2\".")
                .arg(QLatin1String(name), **value);
    }
    return QString();
}

// Compares the raw C strings because main asks this before any application object is made. The
// search starts at 1 to pass over the program name.
bool probeRequested(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i] && std::strcmp(argv[i], "--probe-ffmpeg") == 0)
            return true;
    }
    return false;
}

QByteArray headlessPlatform(const QProcessEnvironment& environment)
{
    // One variable with a value is enough to leave the choice to Qt. A variable that is set but
    // empty counts the same as one that is not set.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!environment.value(QLatin1String(name)).isEmpty())
            return QByteArray();
    }
    return QByteArrayLiteral("offscreen");
}

// All four texts go in through one arg() call, so a "%1" typed in an argument is printed as it is
// and not taken for a marker. mid(1) drops the program name.
QString startLine(const QStringList& arguments)
{
    return QStringLiteral("ZEVO %1, Qt %2, %3, arguments: %4")
        .arg(QCoreApplication::applicationVersion(), QString::fromLatin1(qVersion()), QSysInfo::prettyProductName(),
             arguments.mid(1).join(QLatin1Char(' ')));
}

QStringList relaunchArguments(const QStringList& raw, QString* fromVersion)
{
    if (!raw.contains(QStringLiteral("--updated")))
        return raw;
    QString from;
    QStringList recorded;
    // Without a usable record the raw arguments are returned, still with "--updated" among them,
    // and *fromVersion is left untouched.
    if (!update::takeRelaunch(update::relaunchFile(), 1800, &from, &recorded))
        return raw;
    qInfo("Updated from %s, arguments of that run: %s", qPrintable(from),
          qPrintable(recorded.join(QLatin1Char(' '))));
    if (fromVersion)
        *fromVersion = from;
    // Other raw arguments are dropped in favour of the recorded ones: "zevo --updated" with the
    // record "--api-port 8090" becomes "zevo --api-port 8090 --updated". The switch is added again
    // so that readOptions still sets updated.
    QStringList arguments{raw.value(0)};
    arguments += recorded;
    arguments.append(QStringLiteral("--updated"));
    return arguments;
}

void applyOverrides(Settings& settings, const StartOptions& o, const QProcessEnvironment& environment,
                    platform::secrets::SecretStore& secrets)
{
    // A text that portError would refuse becomes 0 here without a message, so the ports should be
    // checked before this call.
    if (o.apiPort)
        settings.api.port = portNumber(*o.apiPort).value_or(0);
    if (o.apiBind)
        settings.api.bindAddress = *o.apiBind;
    if (o.tcpPort)
        settings.api.tcpPort = portNumber(*o.tcpPort).value_or(0);
    if (o.overlayModel)
        settings.switcher.overlayModel = Settings::parseOverlayModel(*o.overlayModel);
    if (o.audioDevice)
        settings.audio.outputDevice = *o.audioDevice;
    if (o.recordFolder)
        settings.recording.folder = *o.recordFolder;
    // Only "software", in any case, turns the hardware encoder off; any other text turns it on.
    if (o.recordEncoder)
        settings.recording.hardwareEncoder = o.recordEncoder->compare(QLatin1String("software"), Qt::CaseInsensitive) != 0;
    if (o.stressFps) {
        bool ok = false;
        const double fps = o.stressFps->toDouble(&ok);
        // Any rate above 0 that a production can run at; a rate the frame
        // clock cannot keep (or no number) leaves the setting alone.
        if (ok && fps > 0.0 && Settings::isFrameRate(fps))
            settings.display.frameRate = fps;
    }

    // The call room secret: made once, then kept in the secret store only.
    if (settings.call.roomSecret.isEmpty()) {
        // The secret stays in the settings value even when the store refuses it, so a failed write
        // costs a warning and the run goes on with this secret.
        settings.call.roomSecret = call::newToken() + call::newToken();
        QString error;
        if (!secrets.write(QString::fromLatin1(Settings::kCallRoomSecretEntry), settings.call.roomSecret.toUtf8(), &error))
            qWarning("Call room secret cannot be stored: %s", qPrintable(error));
    }

    if (o.callPort)
        settings.call.port = portNumber(*o.callPort).value_or(0);
    // Giving the option also switches the relay on, whatever the stored setting says.
    if (o.callRelay) {
        settings.call.relay = true;
        settings.call.relayUrl = *o.callRelay;
    }

    // The key is read from the environment, so it is not among the arguments that startLine
    // prints. It replaces the stored key even without --call-relay, and an empty variable keeps
    // the stored one.
    const QString relayKey = environment.value(QStringLiteral("TOLV_CALL_RELAY_KEY"));
    if (!relayKey.isEmpty())
        settings.call.relayKey = relayKey;

    // Each character is taken as one bus name: "AB" asks for the slot of "A", then for that of
    // "B". Names whose slot is not above 0 are ignored, and a bus that already has a device keeps
    // it.
    for (const QChar c : environment.value(QStringLiteral("TOLV_AUDIO_BUSES"))) {
        const int slot = audioBusSlot(QString(c));
        if (slot > 0 && audioBusDevice(settings, slot).isEmpty())
            setAudioBusDevice(settings, slot, QStringLiteral("enabled"));
    }
}

BenchOptions benchOptions(const StartOptions& o)
{
    BenchOptions b;
    bool ok = false;
    const int seconds = o.bench ? o.bench->toInt(&ok) : 0;
    // "30" gives 30, while "0", a negative number, "abc" and a missing option all give 1.
    b.seconds = ok ? qMax(seconds, 1) : 1;
    b.out = o.benchOut.value_or(QString());
    b.upload = o.benchUpload;
    b.readback = o.benchReadback;
    if (o.benchInputs) {
        const int inputs = o.benchInputs->toInt(&ok);
        // "2" is raised to 4, "500" is cut to 100, and text that is no integer gives 4. Without
        // the option the default of BenchOptions stays.
        b.inputs = ok ? std::clamp(inputs, 4, 100) : 4;
    }
    return b;
}

// Most fields are written only when their option was given, so the defaults of StressOptions hold
// for the others.
media::StressOptions stressOptions(const StartOptions& o)
{
    media::StressOptions s;
    if (o.stressVideo)
        s.video = *o.stressVideo;
    if (o.stress) {
        QList<int> stages;
        for (const QString& part : o.stress->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = part.toInt(&ok);
            // Parts that are no integer or are below 1 are left out and the rest keep their order:
            // "1,x,0,8" gives the stages 1 and 8. If nothing remains, the default steps stay.
            if (ok && n >= 1)
                stages.append(n);
        }
        if (!stages.isEmpty())
            s.steps = stages;
    }
    // In a load test the bench value is the length of one stage, with a floor of 5 seconds instead
    // of the 1 of benchOptions: "3" gives 5.
    if (o.bench) {
        bool ok = false;
        const int seconds = o.bench->toInt(&ok);
        s.stageSeconds = ok ? qMax(seconds, 5) : 5;
    }
    s.streamUrls = o.stressStreams;
    s.record = !o.stressNoRecord;
    if (o.stressSoak)
        s.soakMinutes = o.stressSoak->toInt();
    if (o.benchOut)
        s.resultFile = *o.benchOut;
    return s;
}

} // namespace tolv::app
