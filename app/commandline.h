#pragma once
// The command line and the environment of the program: the option table, the
// values read from it, the run kinds they make, the refusal of port options
// that are not port numbers, and the overrides they apply to the settings
// value before any service receives it.
//
// Threads: GUI thread, during the start-up.

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

class QCommandLineParser;

namespace tolv {

struct BenchOptions;
struct Settings;

namespace media {
struct StressOptions;
}

namespace platform::secrets {
class SecretStore;
}

namespace app {

// Every option of the command line; a value option that is absent is empty.
struct StartOptions {
    std::optional<QString> apiPort;
    std::optional<QString> apiBind;
    bool noApi = false;
    std::optional<QString> tcpPort;
    std::optional<QString> overlayModel;
    std::optional<QString> quitAfter;
    std::optional<QString> renderer;
    std::optional<QString> bench;
    std::optional<QString> benchOut;
    bool benchUpload = false;
    bool benchReadback = false;
    std::optional<QString> benchInputs;
    std::optional<QString> audioDevice;
    std::optional<QString> recordEncoder;
    std::optional<QString> grabSettings;
    std::optional<QString> recordFolder;
    std::optional<QString> stress;
    std::optional<QString> stressVideo;
    QStringList stressStreams; // every occurrence, in order
    bool stressNoRecord = false;
    std::optional<QString> stressSoak;
    std::optional<QString> stressFps;
    std::optional<QString> callPort;
    std::optional<QString> callRelay;
    std::optional<QString> language;
    std::optional<QString> updateUrl;
    bool updated = false;
    bool newInstance = false;
    QStringList positional;

    // A benchmark run: no splash, no preset files, no instance lock, no new
    // production, no full-screen output and no outputs on launch.
    bool benchmark() const { return bench.has_value(); }
    // Closing asks nothing and the last production is not autosaved otherwise.
    bool interactive() const { return !quitAfter && !bench && !grabSettings; }
    bool guardRuns() const { return interactive() && !newInstance; }
    // "cpu" (trimmed, any case) selects the CPU compositor.
    bool cpuRenderer() const;
    // The quit-after value as whole seconds; 0 when it is not a number.
    int quitAfterSeconds() const;
    // The load test runs only with both bench and stress.
    bool loadTest() const { return bench && stress; }
    // "none" (any case) as the audio device: the audio engine opens no device.
    bool noAudioDevice() const;
};

// The help text of --update-url; it names the build's manifest address as
// the default, and no default when the build has none.
QString updateUrlHelp(const QString& defaultManifest);

// Registers the description, help and version options, the options in their
// table order and the positional preset argument, with new-instance last.
void addOptions(QCommandLineParser& parser);
StartOptions readOptions(const QCommandLineParser& parser);

// The ports of api-port, tcp-port and call-port must be decimal numbers from
// 0 to 65535. The message for the first one that is not, else an empty text.
QString portError(const StartOptions& options);

// True when an argument after the program name is exactly "--probe-ffmpeg".
bool probeRequested(int argc, char** argv);

// The Qt platform a run takes where the environment names none: "offscreen"
// when neither DISPLAY nor WAYLAND_DISPLAY is set and QT_QPA_PLATFORM is not
// given, else empty (Qt's own choice). Settled before the application object
// exists: without a display Qt's xcb plug-in ends the process at once.
QByteArray headlessPlatform(const QProcessEnvironment& environment);

// "ZEVO <version>, Qt <run-time version>, <system>, arguments: <arguments>".
QString startLine(const QStringList& arguments);

// With "--updated" among the raw arguments and a usable relaunch record: the
// program name, the recorded arguments of the run before the update, then
// "--updated", and the earlier version in *fromVersion. Otherwise the raw
// arguments unchanged.
QStringList relaunchArguments(const QStringList& raw, QString* fromVersion);

// The overrides of options and environment, in their fixed order. An empty
// call room secret is filled with two new call tokens and kept at once in
// the secret store (never in the settings file).
void applyOverrides(Settings& settings, const StartOptions& options, const QProcessEnvironment& environment,
                    platform::secrets::SecretStore& secrets);

// The render benchmark's options: seconds from bench (at least 1, and 1 when
// it is not an integer), the report file, upload and readback.
BenchOptions benchOptions(const StartOptions& options);

// The load test's options from the command line.
media::StressOptions stressOptions(const StartOptions& options);

} // namespace app
} // namespace tolv
