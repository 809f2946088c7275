#pragma once
// The application settings as one value: API access, tally and control
// devices, display and theme, operator options, audio, recording, the whole
// output configuration, alerts, video calls, performance and decoder choices,
// AI services, keyboard shortcuts and the overlay model. A default-constructed
// value holds every default.
//
// Every persistent member has one store key "group/name" and sits in the
// member group of that name (api/port is api.port). Settings::fields() lists
// them in key order, the order in which they are stored, compared and merged.
//
// Threads: a plain value copied by value. The application's copy lives on the
// GUI thread; a copy handed to another thread belongs to that thread.

#include "engine/settings/aisettings.h"
#include "engine/settings/shortcut.h"
#include "engine/settings/outputconfig.h"

#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include <variant>
#include <vector>

class QSettings;

namespace tolv {

// Where overlay channels apply: to the output as a whole, or per scene.
enum class OverlayModel { Output = 0, PerScene = 1 };

struct Settings {
    struct Api {
        bool enabled = true;
        int port = 8088;
        QString bindAddress = QStringLiteral("0.0.0.0");
        QString username = QStringLiteral("admin");
        QString password; // a secret: kept in the secret store
        bool localWithoutLogin = true;
        bool lanOnly = true;
        bool tcpEnabled = true;
        int tcpPort = 8099;
        bool tcpLanOnly = true;
        QString noLoginPages;
    } api;

    struct Tally {
        QString arduinoPins;
        bool radioFar = false;
    } tally;

    struct Activators {
        QString list;
        QString devices;
    } activators;

    struct Scripting {
        QString list;
    } scripting;

    struct Controllers {
        QString midiInputs;
        bool gamepad = true;
    } controllers;

    struct Display {
        QSize outputSize{1920, 1080};
        double frameRate = 59.94;
        QString theme = QStringLiteral("graphite"); // one of displayThemeIds()
        QColor previewColour{0x1f, 0xe0, 0x6a};
        QColor outputColour{0xff, 0x2d, 0x3d};
        QString aspect = QStringLiteral("Widescreen");
        QString inputSize = QStringLiteral("208x156");
        int fullscreenDisplay = 0;
        bool fullscreenPositionOn = false;
        int fullscreenX = 0;
        int fullscreenY = 0;
        int fullscreenW = 1920;
        int fullscreenH = 1080;
        bool fullscreenHideCursor = false;
        bool fullscreenOnTop = false;
        bool fullscreenMinimise = false;
    } display;

    struct Ui {
        QString language; // empty: none chosen
        QStringList categoryNames;
    } ui;

    struct Options {
        QString rovodAvurEffect = QStringLiteral("Fade");
        int rovodAvurDuration = 500; // ms
        int ftbDuration = 500;       // ms
        bool autoPlayActive = true;
        bool autoRestartActive = false;
        bool autoPausePreview = true;
        bool startAdvanced = true;
        bool startFullscreen = false;
        bool startMaximised = true;
        bool startExternal = false;
        bool startSrt = false;
        bool rememberWindowPosition = true;
        bool confirmRecording = true;
        bool confirmInputClose = false;
        bool showRovodAvur = true;
        bool showTransitions24 = true;
        bool showFtb = true;
        bool showOverlayButtons = true;
        bool showTBar = true;
        bool showProductionClocks = false;
        bool rovodAvurOnPreviewClick = false;
        bool viscaOverNdi = false;
        bool tbarTriggers = true;
        bool controlSurface = true;
        bool controllerPlugAndPlay = true;
        bool dataSourcesGlobal = false;
        bool multipleInstances = false;
    } options;

    struct Update {
        bool checkOnStartup = true;
    } update;

    struct Audio {
        bool ftbIncludesAudio = true;
        bool autoMixing = true;
        bool showMasterMeter = true;
        bool showInputMeters = true;
        QString outputDevice;
        bool hideMixersByCategory = false;
        bool disableMixerScrollWheel = false;
        bool notificationSounds = false;
        int defaultDelayMs = 0;
        QString gapHandling = QStringLiteral("Drop");
        bool defaultSoloPFL = false;
        bool defaultMetersPreFader = false;
        bool voiceShortcuts = false;
        QString voiceSource = QStringLiteral("SystemMicrophone");
        int voiceConfidence = 90;
        QString outputChannels = QStringLiteral("1 + 2");
        QString headphonesDevice = QStringLiteral("none");
        QString headphonesChannels = QStringLiteral("1 + 2");
        QString busDevices;
        QString busChannels;
        QString defaultBus = QStringLiteral("M");
        bool showAllBusButtons = false;
        QString ai;
    } audio;

    struct Recording {
        QString folder; // empty: see recordingDirectory()
        QString stem = QStringLiteral("capture");
        int bitrateMbps = 8;
        int audioKbps = 384;
        QString profile = QStringLiteral("H264Baseline");
        bool hardwareEncoder = true;
        int newFileEvery = 0; // 0: never split
        bool faultTolerant = true; // fragmented MP4: a crash loses at most the fragment in progress
        bool configured = false;
        int audioOffsetMs = 0;
        int memoryBuffer = 10;
        bool autoSetup = false;
    } recording;

    struct Outputs {
        OutputConfig config;
    } outputs;

    struct Alerts {
        bool volume = false;
        double volumeDb = -50.0;
        bool fadeToBlack = false;
        bool noRecording = false;
    } alerts;

    struct Call {
        int port = 8098;
        bool lanEnabled = false;
        QString hostAddress;
        bool https = true;
        QString certificate; // path of a PEM file
        QString privateKey;  // path of a PEM file
        QString iceServers;  // JSON text
        QString guestResolution = QStringLiteral("1280x720");
        bool relay = false;
        QString relayUrl;    // the relay service address of a deployment; none is built in
        QString relayKey;   // a secret: kept in the secret store
        QString roomSecret; // a secret: kept in the secret store
        // Relay certificates trusted on first use, one "<fingerprint> <url>"
        // per relay host socket address (SHA-256 in hex); forgotten when the
        // relay address or key is set.
        QStringList relayPins;
    } call;
    // The secret store entry of the call room secret.
    static constexpr char kCallRoomSecretEntry[] = "call-room-secret";

    // The outside services of news bar tickers.
    struct Ticker {
        // The MET Norway service; its forecast path is appended.
        QString metNoBase = QStringLiteral("https://api.met.no");
        // The contact address every ticker request names in its User-Agent.
        QString contactUrl = QStringLiteral("https://zevo.app");
    } ticker;

    struct Performance {
        bool lowLatencyCapture = false;
        bool highInputMode = false;
        bool ndiThumbnails = true;
        bool disableWindowsUpdate = true;
        bool gpuCpuAlerts = false;
        bool statusNetwork = true;
        QString displayMethod = QStringLiteral("Auto");
        int clockAdjustMs = 0;
        QString renderAdapter = QStringLiteral("Default");
        QString outputFormat = QStringLiteral("UYVY");
        QString videoRenderer = QStringLiteral("VMR9");
        int previewSkip = 0;
        QString priority = QStringLiteral("Normal");
        bool yuvRange = true;
        bool disableInputEffects = false;
        bool flipExFullscreen = true;
        bool flipExPreview = true;
        bool syncRefresh = false;
        bool gtSurfaceLock = false;
        bool memoryLock = false;
        bool highPower = false;
        bool optimus = false;
        bool feim = false;
    } performance;

    struct Ndi {
        QString extraIps;
        QString groups;
    } ndi;

    struct Decoders {
        QString deinterlaceCamera = QStringLiteral("Blend");
        QString deinterlacePlayback = QStringLiteral("Blend");
        QString ffmpegExtensions = QStringLiteral("*.mov,*.qt,*.mxf,*.mp4");
        QString mpeg2Video = QStringLiteral("Auto");
        QString mpegAudio = QStringLiteral("Auto");
        QString x264Video = QStringLiteral("Auto");
        bool useDeinterlacing = false;
    } decoders;

    // Kept under the key group "ai".
    ai::AiSettings ai;

    struct Shortcuts {
        QList<Shortcut> list; // loaded shortcuts never carry the preset-only flag
    } shortcuts;

    struct Switcher {
        OverlayModel overlayModel = OverlayModel::Output;
    } switcher;

    // Not persistent: never loaded, stored, compared or merged.
    QString reportedVersion;                // empty: the state document reports appVersion()
    QString edition = QStringLiteral("ZEVO"); // the edition the state document reports
    int defaultTransitionMs = 500;          // a transition call without a Duration

    // True when every persistent member is equal.
    bool operator==(const Settings& other) const;

    // Takes into this value every persistent member that differs between
    // before and after; members on which they agree keep this value's own.
    void takeChanges(const Settings& before, const Settings& after);

    static QString appVersion();
    // A master frame rate a production can run at: a number from 1 to 240.
    static bool isFrameRate(double fps);
    // The output format label: height, "p", the rate with two decimals
    // without trailing zeros (1080p59.94, 720p50).
    QString formatLabel() const;
    static QString overlayModelName(OverlayModel model);
    // "output" or "perScene" ignoring case and blanks; anything else gives
    // Output and sets *ok (when given) to false.
    static OverlayModel parseOverlayModel(const QString& text, bool* ok = nullptr);
    // The trimmed recording folder, or the documents folder + "/ZEVOStorage".
    QString recordingDirectory() const;
    // One recording's settings in the second recording's form: recording 2's
    // block as it stands (index 1), or the programme recording's fields
    // gathered from the output configuration and the recording group
    // (index 0, `enabled` true).
    Recorder2Config recordingSetup(int index) const;

    // The settings store (settingsstore.cpp). Every persistent member sits
    // under its key; a key the store lacks means the default. The secrets
    // (the API password, the call relay key and room secret, and the output
    // configuration's stream keys, stream passwords and SRT passphrases) live
    // only in the secret store's default folder, never in a settings store or
    // an exported file. These functions run on the GUI thread; each opens its
    // own store object and closes it before returning.
    //
    // A complete value: the defaults, overridden by what `store` holds, with
    // the secrets from the secret store. Loading never fails.
    static Settings loadFrom(QSettings& store);
    // Writes every persistent member to `store` and each secret to the secret
    // store (an empty secret removes its entry). False, with the names of the
    // secrets in *error, when the secret store could not take a secret: that
    // secret then keeps what was stored before, in the secret store and, for a
    // value of an older store kept in the clear, in `store` as well.
    bool saveTo(QSettings& store, QString* error = nullptr) const;
    // The same on the default store (a plain QSettings object); saving also
    // fails when the store cannot be written.
    static Settings load();
    bool save(QString* error = nullptr) const;
    // Only the recording keys (not recording/memoryBuffer or
    // recording/autoSetup), or only ui/categoryNames, to the default store.
    bool saveRecording(QString* error = nullptr) const;
    bool saveCategoryNames(QString* error = nullptr) const;
    // Only call/relayPins, to the default store.
    bool saveRelayPins(QString* error = nullptr) const;
    // Writes an INI file carrying "tolv/settingsVersion" 1 and
    // "tolv/appVersion", and every persistent member but the secrets. The
    // suffix ".ini" is appended when missing. The file is written beside the
    // target and replaces it only when complete; on failure the file that
    // stood there before is kept. Like saveTo it puts the value's secrets in
    // the secret store, and a secret the store cannot take fails the export.
    bool exportTo(const QString& path, QString* error = nullptr) const;
    // Reads an exported file (a regular file up to kMaxImportBytes) into *out
    // as a complete value (secrets from the secret store); only settings
    // version 1 is accepted. On failure *out is untouched and *error says why.
    static bool importFrom(const QString& path, Settings* out, QString* error = nullptr);
    static constexpr qint64 kMaxImportBytes = 16 * 1024 * 1024;

    // One persistent member: its store key and where it lives in a value.
    using FieldRef = std::variant<bool*, int*, double*, QString*, QSize*, QColor*, QStringList*,
                                  OutputConfig*, ai::AiSettings*, QList<Shortcut>*, OverlayModel*>;
    struct Field {
        const char* key;
        FieldRef (*ref)(Settings&);
    };
    // Every persistent member in key order.
    static const std::vector<Field>& fields();
};

// One visitor made of several lambdas, for std::visit over a FieldRef.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The theme ids in display order: "graphite", "slate", "navy", "mahogany", "black".
QStringList displayThemeIds();
// The theme id a text names (ignoring case and blanks, older names mapped);
// "graphite" for anything else.
QString displayThemeId(const QString& text);

} // namespace tolv
