/*
 * Builds one production in memory whose parts refer to each other through numbered keys, and turns
 * document text back into a production through preset::read. The number given to fixedKey ties it
 * together: an input made with number 3 is the one that preview, overlays or routes name with
 * fixedKey(3). Hand-written bodies go through presetDocument and then readValid, which ends the
 * process on a refused document. The order of elements in written bytes is checked with
 * firstOutOfOrder. The helpers keep no state of their own, but isolateUserFolders changes the
 * environment of the whole process.
 */
#pragma once
// Shared test helpers: a production that sets every field the preset file
// stores to a value other than its default, and a document builder for
// hand-written preset files.

#include "engine/preset/presetdata.h"
#include "engine/preset/presetxml.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>

namespace tolv::testing {

// Points the user's data and configuration folders into `dir`: writing an
// output configuration stores its secrets in the user's secret store.
inline void isolateUserFolders(const QTemporaryDir& dir)
{
    // The variables hold for the whole process and stay set after the call, so `dir` has to
    // outlive whatever uses these folders. Call this before code that looks the folders up.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
}

// The same number gives the same key on each call, so a reference needs no lookup. The number is
// padded to twelve decimal digits: 3 ends the key in 000000000003. It must not be negative, since
// a minus sign does not parse as part of a UUID.
inline QUuid fixedKey(int n)
{
    return QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0')));
}

// An input as the reader gives it back: the colour always holds a value.
inline InputItem makeInput(int n, InputType type, const QString& title)
{
    InputItem item;
    item.key = fixedKey(n);
    item.type = type;
    item.title = title;
    item.colour = QColor(0, 0, 0);
    return item;
}

// Inputs get the keys 1 to 8 in list order, and the later parts point back at them by those
// numbers. Renumbering an input means changing each fixedKey that names it.
inline PresetData richPreset()
{
    PresetData d;
    d.width = 1280;
    d.height = 720;
    d.frameRate = 29.97;

    InputItem colour = makeInput(1, InputType::Colour, QStringLiteral("Backdrop"));
    // Replaces the opaque black from makeInput; the alpha of 0x80 shows whether transparency
    // survives the file.
    colour.colour = QColor(0x12, 0x34, 0x56, 0x80);
    colour.category = 3;
    colour.clickAction = QStringLiteral("Overlay2");
    colour.goAction = QStringLiteral("Transition3");
    colour.aspectRatio = QStringLiteral("16:9");
    colour.collapsed = true;
    d.inputs.append(colour);

    // The Korean title needs correct UTF-8, and the ampersand in the path below needs XML
    // escaping, to come back unchanged.
    InputItem video = makeInput(2, InputType::Video, QStringLiteral("Opener 한글"));
    video.file = QStringLiteral("/media/clips/opener & intro.mp4");
    video.position = 1500;
    video.duration = 90000;
    video.loop = true;
    video.rate = 1.25;
    video.autoPlay = false;
    video.autoRestart = true;
    video.autoPause = false;
    video.mirror = true;
    video.sharpen = true;
    video.deinterlaceBlend = true;
    video.flattenLayers = true;
    video.audioAuto = false;
    video.hasAudio = true;
    video.volume = 150;  // audio volumes are not clamped
    video.balance = -0.25;
    video.muted = true;
    video.sendToMaster = true;
    video.solo = true;
    video.audio.busses = 0b0000101;  // A and C
    // Has more digits than the usual six significant ones, so a writer that shortens numbers
    // changes it.
    video.audio.gainDb = 3.14159265359;
    video.audio.channelMode = InputAudioSettings::kChannelModeSeparateMono;
    video.audio.channelVolume = {90, 80};
    video.audio.channelGainDb = {1.5, 2.5};
    video.audio.channelMixer[0] = 10;
    video.audio.channelMixer[15] = 55.5;
    video.audio.delayMs = 120;
    video.audio.autoGain = true;
    video.audio.eq = true;
    // Mixes negative, zero and fractional values, and one so small that it is commonly printed
    // with an exponent.
    video.audio.eqDb = {-12, -6, 0, 1.5, 3, 6, 9, 12, -1e-05, 0};
    video.audio.compressor = true;
    video.audio.compressorRatio = 4;
    video.audio.compressorThresholdDb = -30;
    video.audio.gate = true;
    video.audio.gateThresholdDb = -55;
    video.audio.soloPFL = true;
    video.audio.visibleInMixer = false;
    video.audio.metersPreFader = true;
    video.audio.headphonesVolume = 70;
    video.audio.busVolume = {100, 90, 80, 70, 60, 50, 40, 30};
    video.aiAudio = true;
    video.audioRole = AudioRole::micRole(3);
    // A pair of channels here; the mic input below takes a single one, so both forms occur.
    DeviceChannels::parse(QStringLiteral("3+4"), &video.deviceChannels);
    d.inputs.append(video);

    InputItem camera = makeInput(3, InputType::Camera, QStringLiteral("Cam 1"));
    camera.deviceId = QStringLiteral("usb-0001");
    camera.deviceName = QStringLiteral("Studio camera");
    camera.width = 1920;
    camera.height = 1080;
    camera.fps = 59.94;
    camera.audioDeviceId = QStringLiteral("hw:1");
    camera.hasAudio = true;
    camera.sendToMaster = false;
    camera.audio.busses = 0b1000000;  // G
    camera.audioRole = AudioRole::bgmRole(QStringLiteral("jazz"));
    d.inputs.append(camera);

    InputItem mic = makeInput(4, InputType::AudioInput, QStringLiteral("Mic"));
    mic.deviceId = QStringLiteral("hw:2");
    mic.deviceName = QStringLiteral("USB mic");
    mic.hasAudio = true;
    mic.sendToMaster = false;  // feeds nothing
    DeviceChannels::parse(QStringLiteral("5"), &mic.deviceChannels);
    d.inputs.append(mic);

    InputItem image = makeInput(5, InputType::Image, QStringLiteral("Logo"));
    image.file = QStringLiteral("/media/logo.png");
    d.inputs.append(image);

    d.inputs.append(makeInput(6, InputType::Title, QStringLiteral("Lower third")));
    d.inputs.append(makeInput(7, InputType::Blank, QStringLiteral("Blank")));
    d.inputs.append(makeInput(8, InputType::Mix, QStringLiteral("Mix 1")));

    d.preview = fixedKey(3);
    d.active = fixedKey(2);

    // Durations differ per channel, 250 for index 0 and 260 for index 10, so channels that change
    // places are noticed. The entries edited below keep the effect and duration set here.
    for (int i = 0; i < kOverlayChannels; ++i) {
        OverlaySettings& o = d.overlaySettings[std::size_t(i)];
        o.effect = i < 8 ? QStringLiteral("Zoom") : QStringLiteral("Cut");
        o.effectDuration = 250 + i;
    }
    OverlaySettings& pip = d.overlaySettings[0];
    pip.type = 1;
    pip.autoOff = 5000;
    pip.zoom = 0.3;
    pip.zoomX = 0.35;
    pip.zoomY = 0.25;
    pip.panX = -0.5;
    pip.panY = 0.75;
    pip.cropLeft = 0.1;
    pip.cropTop = 0.2;
    pip.cropRight = 0.3;
    pip.cropBottom = 0.4;
    pip.borderColour = QColor(0xaa, 0xbb, 0xcc, 0x40);
    pip.borderThickness = 4;
    pip.alpha = 0.8;
    pip.borderRadius = 12;
    pip.rotateZ = -15;
    OverlaySettings& stinger = d.overlaySettings[10];  // Stinger 3
    stinger.stingerInput = fixedKey(2);
    stinger.stingerCutPoint = 800;
    stinger.stingerUnderOverlays = true;

    d.transitionButtons = {TransitionButton{QStringLiteral("Fade"), 500},
                           TransitionButton{QStringLiteral("Merge"), 1000},
                           TransitionButton{QStringLiteral("Wipe"), 750},
                           TransitionButton{QStringLiteral("Stinger1"), 0}};

    d.masterVolume = 85.5;
    d.masterMuted = true;
    d.masterGainDb = 6;
    d.headphonesVolume = 40;
    d.audioMix.masterSolo = true;
    d.audioMix.headphonesPostMaster = true;
    d.audioMix.master.autoGain = true;
    d.audioMix.master.eq = true;
    d.audioMix.master.eqDb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    d.audioMix.master.compressor = true;
    d.audioMix.master.compressorRatio = 2.5;
    d.audioMix.master.compressorThresholdDb = -12;
    d.audioMix.master.gate = true;
    d.audioMix.master.gateThresholdDb = -70;
    // Each field follows its own pattern, so swapped buses or flags show. Index 3 gets volume 40,
    // gain 3, unmuted, sent to master; index 6 gets volume 70, gain 6, muted, sent to master and
    // solo.
    for (int i = 0; i < kAudioBuses; ++i) {
        AudioBusState& bus = d.audioMix.buses[std::size_t(i)];
        bus.volume = 10.0 * (i + 1);
        bus.muted = i % 2 == 0;
        bus.gainDb = i;
        bus.sendToMaster = i % 3 == 0;
        bus.solo = i == 6;
    }

    d.hasRecording = true;
    d.recordingFolder = QStringLiteral("/recordings/show");
    d.recordingStem = QStringLiteral("evening");
    d.recordingBitrateMbps = 20;
    d.recordingAudioKbps = 192;
    d.recordingProfile = QStringLiteral("H264High");
    d.recordingHardwareEncoder = false;
    d.recordingNewFileEvery = 30;
    d.recordingFaultTolerant = true;

    // Filled by position: reordering members of the same type in Shortcut would shift these values
    // without a compile error. The first entry covers empty strings.
    d.shortcuts = {Shortcut{QStringLiteral("Ctrl+1"), QStringLiteral("Cut"), QString(), QString(), 1000, false, true},
                   Shortcut{QStringLiteral("MIDI/1/Note/60"), QStringLiteral("SetVolume"),
                            QStringLiteral("3"), QStringLiteral("50"), 250, true, true}};

    // Index 0 keeps its defaults in both route lists. The Mix route carries a mix number and the
    // Input route a key, while 0x00ff sets the low eight overlay bits and 0 sets none.
    d.hasRoutes = true;
    d.outputRoutes[1].source = OutputSource::Preview;
    d.outputRoutes[2].source = OutputSource::Mix;
    d.outputRoutes[2].mix = 3;
    d.outputRoutes[3].source = OutputSource::Input;
    d.outputRoutes[3].input = fixedKey(3);
    d.outputRoutes[3].overlays = 0x00ff;
    d.fullscreenRoutes[1].source = OutputSource::MultiView2;
    d.fullscreenRoutes[1].overlays = 0;
    // With this set, call isolateUserFolders before writing the production.
    d.hasOutputConfig = true;
    d.outputConfig.recordingFormat = QStringLiteral("MOV");
    d.outputConfig.recordingMp3Kbps = 320;
    d.outputConfig.streaming.streamSlots[1].destination = QStringLiteral("Custom RTMP Server");
    d.outputConfig.streaming.streamSlots[1].url = QStringLiteral("rtmp://example.invalid/live");
    return d;
}

// The first of `texts` that does not occur in `bytes` after the one before
// it; empty when all appear in this order.
inline QByteArray firstOutOfOrder(const QByteArray& bytes, const QList<QByteArray>& texts)
{
    qsizetype last = -1;
    for (const QByteArray& text : texts) {
        // Searching from one past the last match makes a repeated text need a further occurrence:
        // in "abab", "ab" is found at 0 and 2, and a third "ab" is returned as out of order.
        const qsizetype at = bytes.indexOf(text, last + 1);
        if (at < 0)
            return text;
        last = at;
    }
    return {};
}

// A preset document around `body`.
inline QByteArray presetDocument(const QString& body)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zevoPreset version=\"1\">%1</zevoPreset>")
        .arg(body)
        .toUtf8();
}

// Reads a document that must be valid.
inline PresetData readValid(const QByteArray& bytes, const preset::Sections& sections = {})
{
    PresetData data;
    QString error;
    // Tests of refused documents must call preset::read themselves, because qFatal aborts the
    // whole test program.
    if (!preset::read(bytes, &data, &error, sections))
        qFatal("preset read failed: %s", qPrintable(error));
    return data;
}

} // namespace tolv::testing
