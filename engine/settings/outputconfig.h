#pragma once
// The whole output configuration as one value: five stream slots with their
// qualities and shared stream settings, the programme recording, a second
// recording, the multi-recorder, four network outputs, four external outputs,
// two multiviews and a second full-screen output. Its JSON text is the one
// stored form everywhere (settings, presets, streaming profiles).
// The secrets (stream keys, stream passwords, SRT passphrases) are plain
// members in memory; the JSON text carries them empty and the platform's
// secret store keeps them, one entry per stream slot or network output and
// field, so that a text read back on the same computer has them again.
// Threads: plain values; the configuration in force lives on the GUI thread
// and copies are handed to encoders and outputs when they start. toJson and
// fromJson may run on any thread (their key tables are built once, safely).

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <functional>

namespace tolv {

// One streaming quality; also the element type of the quality presets.
struct StreamQuality {
    QString name = QStringLiteral("H264 720p 2.5mbps AAC 128kbps");
    int videoKbps = 2500;
    int width = 1280;
    int height = 720;
    int maxFps = 0; // 0 = no ceiling
    int audioKbps = 128;
    int source = 1; // output 1 to 4 whose picture is sent
    QString format = QStringLiteral("H264");
    QString profile = QStringLiteral("Baseline");
    QString level = QStringLiteral("3.1");
    QString preset = QStringLiteral("Low Latency HQ");
    QString crop = QStringLiteral("Original");
    QString audioChannels = QStringLiteral("Master");
    bool hardwareEncoder = true;

    friend bool operator==(const StreamQuality&, const StreamQuality&) = default;
};

// One stream slot. The default is an unused slot that follows stream 1's
// quality; StreamingConfig makes slot 1 a custom RTMP server of its own.
struct StreamDestination {
    QString destination = QStringLiteral("None"); // "None" = slot not used
    QString url;
    QString key;      // secret: never written into the JSON text
    QString username;
    QString password; // secret: never written into the JSON text
    QString userAgent = QStringLiteral("FMLE/3.0");
    QString label;
    bool useStream1Quality = true;
    StreamQuality quality;
    // The address came from a caller on the network without the API
    // password, or with a preset such a caller opened: the stream connects
    // to no address of this computer (media/encode/heldoutput.h). Cleared
    // when a trusted caller gives the address; written only when set.
    bool elsewhereOnly = false;

    friend bool operator==(const StreamDestination&, const StreamDestination&) = default;
};

struct StreamingConfig {
    StreamingConfig();

    // The quality in force for a 0-based slot: the index is clamped to 0..4;
    // a slot above 0 that follows stream 1 answers slot 0's quality.
    const StreamQuality& effectiveQuality(int slot) const;

    QString profile = QStringLiteral("Default");
    QString application = QStringLiteral("FFMPEG");
    // Streams 1 to 5 (JSON key "slots"; "slots" is a Qt keyword in C++).
    std::array<StreamDestination, 5> streamSlots;
    double keyframeSec = 2.0;
    int delaySec = 0;
    int threads = 4;
    int networkBufferSec = 20;
    bool strictCbr = false;
    bool nalCbr = false;
    bool keyframeAligned = false;

    friend bool operator==(const StreamingConfig&, const StreamingConfig&) = default;
};

// One external output (the shared-memory virtual device or a renderer).
struct ExternalConfig {
    bool virtualDevice = false; // OutputConfig turns it on for external output 1
    bool renderer = false;
    bool useStreamingSettings = true;
    bool useDisplaySettings = true;
    QString virtualSize = QStringLiteral("1280x720");
    QString rendererSize = QStringLiteral("1920x1080");
    QString device = QStringLiteral("None");
    QString port = QStringLiteral("Default");
    QString audioDevice = QStringLiteral("None");
    QString audioChannels = QStringLiteral("Master");
    QString alpha = QStringLiteral("None");
    int audioDelayMs = 0;

    friend bool operator==(const ExternalConfig&, const ExternalConfig&) = default;
};

// The multi-recorder.
struct RazuzOvurovConfig {
    QString format = QStringLiteral("MP4");
    QString folder;
    QString audio = QStringLiteral("Input");
    int newFileEvery = 0; // minutes, 0 = none
    bool wav = false;
    bool ndiOriginal = true;
    int videoBitrateMbps = 8;
    QString profile = QStringLiteral("H264Baseline");
    bool hardwareEncoder = true;
    int audioKbps = 384;
    QString codec;
    QString quality = QStringLiteral("HQ");
    QStringList sources;

    friend bool operator==(const RazuzOvurovConfig&, const RazuzOvurovConfig&) = default;
};

// The network outputs (SRT, with NDI and OMT switches) of one output.
struct OutputNetConfig {
    bool ndi = false;
    bool omt = false;
    bool srt = false;
    QString audioChannels = QStringLiteral("Master");
    bool boost20dB = false;
    QString alpha = QStringLiteral("None");
    QString resolution = QStringLiteral("Default");
    QString omtQuality = QStringLiteral("Default");
    QString srtType = QStringLiteral("Caller");
    QString srtHost;
    int srtPort = 10000;
    int srtLatencyMs = 200;
    QString srtPassphrase; // secret: never written into the JSON text
    int srtKeyLength = 32;
    QString srtStreamId;
    QString srtCodec = QStringLiteral("H264");
    int srtVideoKbps = 2000;
    int srtAudioKbps = 128;
    double srtKeyframeSec = 2.0;
    bool srtCbr = false;
    bool srtSplitStereo = false;
    bool srtHardwareEncoder = true;
    bool srtLowPower = true;
    // The SRT settings came with a preset that a caller on the network
    // without the API password opened: the SRT output connects to no
    // address of this computer (media/encode/heldoutput.h); written only
    // when set.
    bool srtElsewhereOnly = false;

    friend bool operator==(const OutputNetConfig&, const OutputNetConfig&) = default;
};

// One multiview.
struct MultiViewConfig {
    int layout = 0;
    // Per cell, the key of the input shown there; empty = automatic order
    // (JSON key "slots"; "slots" is a Qt keyword in C++).
    QStringList cellSlots;
    bool titlesBottom = true;
    bool inputHeadings = false;
    bool showMeters = true;
    bool inputsOnly = false;
    bool clickToSelect = false;

    friend bool operator==(const MultiViewConfig&, const MultiViewConfig&) = default;
};

// The second recording, started and stopped with the programme recording.
struct Recorder2Config {
    bool enabled = false;
    int source = 1;
    QString format = QStringLiteral("MP4");
    QString stem = QStringLiteral("capture");
    int bitrateMbps = 8;
    int audioKbps = 384;
    QString profile = QStringLiteral("H264Baseline");
    bool hardwareEncoder = true;
    QString codec;
    bool audioOn = true;
    QString audio = QStringLiteral("Master");
    int audioDelayMs = 0;
    bool wav = false;
    int mp3Kbps = 192;

    friend bool operator==(const Recorder2Config&, const Recorder2Config&) = default;
};

// The second full-screen output; display -1 means it never opens.
struct Fullscreen2Config {
    int display = -1;
    bool positionOn = false;
    int x = 0;
    int y = 0;
    int w = 1920;
    int h = 1080;
    bool hideCursor = false;
    bool onTop = false;
    bool minimise = false;

    friend bool operator==(const Fullscreen2Config&, const Fullscreen2Config&) = default;
};

struct OutputConfig {
    OutputConfig();

    // Compact JSON text with "version" 1. The secret members are written as
    // empty texts, and stream addresses without the credentials they carry;
    // each secret is written to the secret store (an empty one removes its
    // entry).
    QString toJson() const;
    // Starts from the defaults and takes every usable member the text holds;
    // text that is no JSON object, or an empty object, gives the defaults.
    // A secret the text leaves empty is taken from the secret store.
    static OutputConfig fromJson(const QString& text);

    // The name under which a secret is kept, from the name the configuration
    // in force uses for it (streamKeySecret and the others below). A text
    // kept apart from the configuration in force (a streaming profile) names
    // its secrets itself, so that writing or reading it never touches the
    // secrets of the slots that run; an empty naming keeps the names in force.
    using SecretNaming = std::function<QString(const QString& name)>;
    QString toJson(const SecretNaming& naming) const;
    static OutputConfig fromJson(const QString& text, const SecretNaming& naming);
    // Where a text's secrets go when it is written and come from when it
    // is read, one call per secret: the name in force (streamKeySecret and
    // the others below), the secret, the address it is sent to (a slot's
    // outputs::streamAddress, an SRT output's outputs::srtOutputAddress)
    // and whether that address is held (a caller on the network gave it).
    // keep answers what the text carries in the secret's place (empty, or
    // what a write that only compares marks it with); kept answers the
    // secret for an empty one, whose naming the slot or output ("stream 2")
    // for a log line. The credentials inside a slot's address are one
    // secret, under streamAddressSecret.
    struct SecretKeeper {
        std::function<QString(const QString& name, const QString& secret, const QString& address, bool held)> keep;
        std::function<QString(const QString& name, const QString& address, bool held, const QString& whose)> kept;
    };
    QString toJson(const SecretKeeper& keeper) const;
    static OutputConfig fromJson(const QString& text, const SecretKeeper& keeper);
    // The secret store under the naming's names: every secret written (for
    // its address), removed when empty, and read back whatever it was kept for.
    static SecretKeeper storeKeeper(const SecretNaming& naming);
    // Every name of the configuration in force's secrets, the address
    // credentials included.
    static QStringList secretNames();

    // Names of the secret store entries of the secret members; slots and
    // network outputs are numbered from 1.
    static QString streamKeySecret(int slot) { return QStringLiteral("stream-%1-key").arg(slot); }
    static QString streamPasswordSecret(int slot) { return QStringLiteral("stream-%1-password").arg(slot); }
    static QString srtPassphraseSecret(int output) { return QStringLiteral("srt-%1-passphrase").arg(output); }
    // Credentials inside a stream slot's address (a user's password, an SRT
    // passphrase in the query): the text keeps the address without them.
    static QString streamAddressSecret(int slot) { return QStringLiteral("stream-%1-address").arg(slot); }

    StreamingConfig streaming;
    std::array<ExternalConfig, 4> external;
    RazuzOvurovConfig razuzOvurov;
    std::array<OutputNetConfig, 4> net;
    std::array<MultiViewConfig, 2> multiView;
    Recorder2Config recorder2;
    Fullscreen2Config fullscreen2;
    QString recordingFormat = QStringLiteral("MP4");
    QString recordingCodec;
    int recordingSource = 1;
    QString ffmpegPath;
    bool recordingAudioOn = true;
    QString recordingAudio = QStringLiteral("Master");
    int recordingAudioDelayMs = 0;
    bool recordingWav = false;
    int recordingMp3Kbps = 192;

    friend bool operator==(const OutputConfig&, const OutputConfig&) = default;
};

} // namespace tolv
