// Tests of the settings value: every default, equality and change taking
// over every member, the small derived texts, the output configuration's JSON
// form and the AI services' part of the settings store.
#include "engine/settings/settings.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtTest/QTest>

#include <set>

using namespace tolv;

namespace {

// Every default of the plain members, by store key.
const QList<QPair<const char*, QVariant>>& plainDefaults()
{
    static const QList<QPair<const char*, QVariant>> rows{
        {"api/enabled", QVariant(true)},
        {"api/port", QVariant(8088)},
        {"api/bindAddress", QVariant(QStringLiteral("0.0.0.0"))},
        {"api/username", QVariant(QStringLiteral("admin"))},
        {"api/password", QVariant(QString())},
        {"api/localWithoutLogin", QVariant(true)},
        {"api/lanOnly", QVariant(true)},
        {"api/tcpEnabled", QVariant(true)},
        {"api/tcpPort", QVariant(8099)},
        {"api/tcpLanOnly", QVariant(true)},
        {"api/noLoginPages", QVariant(QString())},
        {"tally/arduinoPins", QVariant(QString())},
        {"tally/radioFar", QVariant(false)},
        {"activators/list", QVariant(QString())},
        {"activators/devices", QVariant(QString())},
        {"scripting/list", QVariant(QString())},
        {"controllers/midiInputs", QVariant(QString())},
        {"controllers/gamepad", QVariant(true)},
        {"display/outputSize", QVariant(QSize(1920, 1080))},
        {"display/frameRate", QVariant(59.94)},
        {"display/theme", QVariant(QStringLiteral("graphite"))},
        {"ui/language", QVariant(QString())},
        {"display/previewColour", QVariant(QColor(QStringLiteral("#1fe06a")))},
        {"display/outputColour", QVariant(QColor(QStringLiteral("#ff2d3d")))},
        {"ui/categoryNames", QVariant(QStringList())},
        {"display/aspect", QVariant(QStringLiteral("Widescreen"))},
        {"display/inputSize", QVariant(QStringLiteral("208x156"))},
        {"display/fullscreenDisplay", QVariant(0)},
        {"display/fullscreenPositionOn", QVariant(false)},
        {"display/fullscreenX", QVariant(0)},
        {"display/fullscreenY", QVariant(0)},
        {"display/fullscreenW", QVariant(1920)},
        {"display/fullscreenH", QVariant(1080)},
        {"display/fullscreenHideCursor", QVariant(false)},
        {"display/fullscreenOnTop", QVariant(false)},
        {"display/fullscreenMinimise", QVariant(false)},
        {"options/rovodAvurEffect", QVariant(QStringLiteral("Fade"))},
        {"options/rovodAvurDuration", QVariant(500)},
        {"options/ftbDuration", QVariant(500)},
        {"options/autoPlayActive", QVariant(true)},
        {"options/autoRestartActive", QVariant(false)},
        {"options/autoPausePreview", QVariant(true)},
        {"options/startAdvanced", QVariant(true)},
        {"options/startFullscreen", QVariant(false)},
        {"options/startMaximised", QVariant(true)},
        {"options/startExternal", QVariant(false)},
        {"options/startSrt", QVariant(false)},
        {"options/rememberWindowPosition", QVariant(true)},
        {"options/confirmRecording", QVariant(true)},
        {"options/confirmInputClose", QVariant(false)},
        {"options/showRovodAvur", QVariant(true)},
        {"options/showTransitions24", QVariant(true)},
        {"options/showFtb", QVariant(true)},
        {"options/showOverlayButtons", QVariant(true)},
        {"options/showTBar", QVariant(true)},
        {"options/showProductionClocks", QVariant(false)},
        {"options/rovodAvurOnPreviewClick", QVariant(false)},
        {"options/viscaOverNdi", QVariant(false)},
        {"options/tbarTriggers", QVariant(true)},
        {"options/controlSurface", QVariant(true)},
        {"options/controllerPlugAndPlay", QVariant(true)},
        {"options/dataSourcesGlobal", QVariant(false)},
        {"options/multipleInstances", QVariant(false)},
        {"update/checkOnStartup", QVariant(true)},
        {"audio/ftbIncludesAudio", QVariant(true)},
        {"audio/autoMixing", QVariant(true)},
        {"audio/showMasterMeter", QVariant(true)},
        {"audio/showInputMeters", QVariant(true)},
        {"audio/outputDevice", QVariant(QString())},
        {"audio/hideMixersByCategory", QVariant(false)},
        {"audio/disableMixerScrollWheel", QVariant(false)},
        {"audio/notificationSounds", QVariant(false)},
        {"audio/defaultDelayMs", QVariant(0)},
        {"audio/gapHandling", QVariant(QStringLiteral("Drop"))},
        {"audio/defaultSoloPFL", QVariant(false)},
        {"audio/defaultMetersPreFader", QVariant(false)},
        {"audio/voiceShortcuts", QVariant(false)},
        {"audio/voiceSource", QVariant(QStringLiteral("SystemMicrophone"))},
        {"audio/voiceConfidence", QVariant(90)},
        {"audio/outputChannels", QVariant(QStringLiteral("1 + 2"))},
        {"audio/headphonesDevice", QVariant(QStringLiteral("none"))},
        {"audio/headphonesChannels", QVariant(QStringLiteral("1 + 2"))},
        {"audio/busDevices", QVariant(QString())},
        {"audio/busChannels", QVariant(QString())},
        {"audio/defaultBus", QVariant(QStringLiteral("M"))},
        {"audio/showAllBusButtons", QVariant(false)},
        {"audio/ai", QVariant(QString())},
        {"recording/folder", QVariant(QString())},
        {"recording/stem", QVariant(QStringLiteral("capture"))},
        {"recording/bitrateMbps", QVariant(8)},
        {"recording/audioKbps", QVariant(384)},
        {"recording/profile", QVariant(QStringLiteral("H264Baseline"))},
        {"recording/hardwareEncoder", QVariant(true)},
        {"recording/newFileEvery", QVariant(0)},
        {"recording/faultTolerant", QVariant(true)},
        {"recording/configured", QVariant(false)},
        {"recording/audioOffsetMs", QVariant(0)},
        {"recording/memoryBuffer", QVariant(10)},
        {"recording/autoSetup", QVariant(false)},
        {"alerts/volume", QVariant(false)},
        {"alerts/volumeDb", QVariant(-50.0)},
        {"alerts/fadeToBlack", QVariant(false)},
        {"alerts/noRecording", QVariant(false)},
        {"call/port", QVariant(8098)},
        {"call/lanEnabled", QVariant(false)},
        {"call/hostAddress", QVariant(QString())},
        {"call/https", QVariant(true)},
        {"call/certificate", QVariant(QString())},
        {"call/privateKey", QVariant(QString())},
        {"call/iceServers", QVariant(QString())},
        {"call/guestResolution", QVariant(QStringLiteral("1280x720"))},
        {"call/relay", QVariant(false)},
        {"call/relayKey", QVariant(QString())},
        {"call/relayPins", QVariant(QStringList())},
        {"call/roomSecret", QVariant(QString())},
        {"ticker/metNoBase", QVariant(QStringLiteral("https://api.met.no"))},
        {"ticker/contactUrl", QVariant(QStringLiteral("https://zevo.app"))},
        {"performance/lowLatencyCapture", QVariant(false)},
        {"performance/highInputMode", QVariant(false)},
        {"performance/ndiThumbnails", QVariant(true)},
        {"ndi/extraIps", QVariant(QString())},
        {"ndi/groups", QVariant(QString())},
        {"performance/disableWindowsUpdate", QVariant(true)},
        {"performance/gpuCpuAlerts", QVariant(false)},
        {"performance/statusNetwork", QVariant(true)},
        {"performance/displayMethod", QVariant(QStringLiteral("Auto"))},
        {"performance/clockAdjustMs", QVariant(0)},
        {"performance/renderAdapter", QVariant(QStringLiteral("Default"))},
        {"performance/outputFormat", QVariant(QStringLiteral("UYVY"))},
        {"performance/videoRenderer", QVariant(QStringLiteral("VMR9"))},
        {"performance/previewSkip", QVariant(0)},
        {"performance/priority", QVariant(QStringLiteral("Normal"))},
        {"performance/yuvRange", QVariant(true)},
        {"performance/disableInputEffects", QVariant(false)},
        {"performance/flipExFullscreen", QVariant(true)},
        {"performance/flipExPreview", QVariant(true)},
        {"performance/syncRefresh", QVariant(false)},
        {"performance/gtSurfaceLock", QVariant(false)},
        {"performance/memoryLock", QVariant(false)},
        {"performance/highPower", QVariant(false)},
        {"performance/optimus", QVariant(false)},
        {"performance/feim", QVariant(false)},
        {"decoders/deinterlaceCamera", QVariant(QStringLiteral("Blend"))},
        {"decoders/deinterlacePlayback", QVariant(QStringLiteral("Blend"))},
        {"decoders/ffmpegExtensions", QVariant(QStringLiteral("*.mov,*.qt,*.mxf,*.mp4"))},
        {"decoders/mpeg2Video", QVariant(QStringLiteral("Auto"))},
        {"decoders/mpegAudio", QVariant(QStringLiteral("Auto"))},
        {"decoders/x264Video", QVariant(QStringLiteral("Auto"))},
        {"decoders/useDeinterlacing", QVariant(false)},
    };
    return rows;
}

// Members whose defaults are checked by their own tests.
const QStringList compoundKeys{QStringLiteral("call/relayUrl"), QStringLiteral("outputs/config"),
                               QStringLiteral("ai"), QStringLiteral("shortcuts/list"),
                               QStringLiteral("switcher/overlayModel")};

const Settings::Field* findField(const QByteArray& key)
{
    for (const Settings::Field& f : Settings::fields()) {
        if (key == f.key)
            return &f;
    }
    return nullptr;
}

// A plain member's value; compound members give an invalid variant.
QVariant valueOf(Settings& settings, const Settings::Field& field)
{
    return std::visit(Overloaded{
                          [](bool* v) { return QVariant(*v); },
                          [](int* v) { return QVariant(*v); },
                          [](double* v) { return QVariant(*v); },
                          [](QString* v) { return QVariant(*v); },
                          [](QSize* v) { return QVariant(*v); },
                          [](QColor* v) { return QVariant(*v); },
                          [](QStringList* v) { return QVariant(*v); },
                          [](auto*) { return QVariant(); },
                      },
                      field.ref(settings));
}

// Gives a member a value other than its default.
void change(Settings::FieldRef ref)
{
    std::visit(Overloaded{
                   [](bool* v) { *v = !*v; },
                   [](int* v) { *v += 1; },
                   [](double* v) { *v += 0.5; },
                   [](QString* v) { v->append(QLatin1Char('x')); },
                   [](QSize* v) { v->rwidth() += 1; },
                   [](QColor* v) { *v = QColor(1, 2, 3); },
                   [](QStringList* v) { v->append(QStringLiteral("x")); },
                   [](OutputConfig* v) { v->net[3].srtLowPower = false; },
                   [](ai::AiSettings* v) {
                       v->entries[QStringLiteral("speech/deepgram")].model = QStringLiteral("nova-3");
                   },
                   [](QList<Shortcut>* v) {
                       Shortcut s;
                       s.key = QStringLiteral("F1");
                       s.function = QStringLiteral("Cut");
                       v->append(s);
                   },
                   [](OverlayModel* v) { *v = OverlayModel::PerScene; },
               },
               ref);
}

// JSON paths: object keys and array indexes.
using Path = QVariantList;

QJsonValue at(const QJsonValue& root, const Path& path)
{
    QJsonValue value = root;
    for (const QVariant& step : path) {
        if (step.typeId() == QMetaType::Int)
            value = value.toArray().at(step.toInt());
        else
            value = value.toObject().value(step.toString());
    }
    return value;
}

QJsonValue replaced(const QJsonValue& root, const Path& path, qsizetype depth, const QJsonValue& leaf)
{
    if (depth == path.size())
        return leaf;
    const QVariant& step = path.at(depth);
    if (step.typeId() == QMetaType::Int) {
        QJsonArray array = root.toArray();
        array[step.toInt()] = replaced(array.at(step.toInt()), path, depth + 1, leaf);
        return array;
    }
    QJsonObject object = root.toObject();
    object[step.toString()] = replaced(object.value(step.toString()), path, depth + 1, leaf);
    return object;
}

void collectLeaves(const QJsonValue& value, const Path& path, QList<Path>& leaves)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            collectLeaves(it.value(), path + Path{it.key()}, leaves);
    } else if (value.isArray() && !value.toArray().isEmpty() && value.toArray().first().isObject()) {
        const QJsonArray array = value.toArray();
        for (int i = 0; i < array.size(); ++i)
            collectLeaves(array.at(i), path + Path{i}, leaves);
    } else {
        leaves.append(path);
    }
}

QString pathName(const Path& path)
{
    QStringList parts;
    for (const QVariant& step : path)
        parts.append(step.toString());
    return parts.join(QLatin1Char('/'));
}

QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

QJsonObject configJson(const OutputConfig& config)
{
    return QJsonDocument::fromJson(config.toJson().toUtf8()).object();
}

const std::set<QString> secretKeys{QStringLiteral("key"), QStringLiteral("password"),
                                   QStringLiteral("srtPassphrase")};

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fieldTable();
    void defaults_data();
    void defaults();
    void compoundDefaults();
    void equalityAndTakeChanges_data();
    void equalityAndTakeChanges();
    void nonPersistentMembers();
    void takeChangesKeepsAgreedMembers();
    void shortcutPresetOnlyCounts();
    void formatLabel_data();
    void formatLabel();
    void displayThemeId_data();
    void displayThemeId();
    void overlayModel_data();
    void overlayModel();
    void recordingDirectory_data();
    void recordingDirectory();
    void recordingSetupGathersEachRecording();

    void outputDefaultsJson();
    void outputDefaultText_data();
    void outputDefaultText();
    void outputMemberRoundTrip_data();
    void outputMemberRoundTrip();
    void outputFromJson_data();
    void outputFromJson();
    void effectiveQuality_data();
    void effectiveQuality();

    void aiPutWritesEveryRow();
    void aiGetKeepsAndTrims();
    void aiEquality();

private:
    QTemporaryDir dir_;
};

// Reading and writing an output configuration reaches the secret store: it
// lives in a temporary folder here, never in the user's own.
void TestSettings::initTestCase()
{
    QVERIFY(dir_.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path()));
}

void TestSettings::fieldTable()
{
    QStringList keys;
    for (const Settings::Field& f : Settings::fields())
        keys.append(QLatin1String(f.key));
    // 153 keys plus the AI group, each once.
    QCOMPARE(keys.size(), 154);
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());

    // Each key reaches a member of its own.
    Settings settings;
    std::set<const void*> members;
    for (const Settings::Field& f : Settings::fields())
        members.insert(std::visit([](auto* member) -> const void* { return member; }, f.ref(settings)));
    QCOMPARE(members.size(), std::size_t(keys.size()));

    // Key order is the order of the defaults table plus the compound members.
    QStringList expected;
    for (const auto& [key, value] : plainDefaults())
        expected.append(QLatin1String(key));
    QStringList plainKeys = keys;
    for (const QString& key : compoundKeys)
        QVERIFY2(plainKeys.removeOne(key), qPrintable(key));
    QCOMPARE(plainKeys, expected);
    QCOMPARE(keys.indexOf(QStringLiteral("outputs/config")),
             keys.indexOf(QStringLiteral("recording/autoSetup")) + 1);
    QCOMPARE(keys.mid(151), (QStringList{QStringLiteral("ai"), QStringLiteral("shortcuts/list"),
                                         QStringLiteral("switcher/overlayModel")}));
}

void TestSettings::defaults_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QVariant>("expected");
    for (const auto& [key, value] : plainDefaults())
        QTest::newRow(key) << QByteArray(key) << value;
}

void TestSettings::defaults()
{
    QFETCH(QByteArray, key);
    QFETCH(QVariant, expected);
    const Settings::Field* field = findField(key);
    QVERIFY2(field, key.constData());
    Settings settings;
    const QVariant actual = valueOf(settings, *field);
    QCOMPARE(actual.typeId(), expected.typeId());
    if (expected.typeId() == QMetaType::Double)
        QCOMPARE(actual.toDouble(), expected.toDouble());
    else if (expected.typeId() == QMetaType::QColor)
        QCOMPARE(actual.value<QColor>(), expected.value<QColor>());
    else
        QCOMPARE(actual, expected);
}

void TestSettings::compoundDefaults()
{
    const Settings settings;
    // No relay address is built in: a deployment sets its own.
    QVERIFY(settings.call.relayUrl.isEmpty());

    QVERIFY(settings.outputs.config == OutputConfig());
    QVERIFY(settings.ai.entries.isEmpty());
    QVERIFY(settings.shortcuts.list.isEmpty());
    QCOMPARE(settings.switcher.overlayModel, OverlayModel::Output);

    QCOMPARE(settings.formatLabel(), QStringLiteral("1080p59.94"));
    QCOMPARE(settings.display.previewColour.name(), QStringLiteral("#1fe06a"));
    QCOMPARE(settings.display.outputColour.name(), QStringLiteral("#ff2d3d"));
    QCOMPARE(Settings::appVersion(), QStringLiteral("0.1.29"));

    const Shortcut shortcut;
    QCOMPARE(shortcut.duration, 1000);
    QVERIFY(!shortcut.inputByNumber);
    QVERIFY(!shortcut.presetOnly);
    QVERIFY(shortcut.key.isEmpty() && shortcut.function.isEmpty());
}

void TestSettings::equalityAndTakeChanges_data()
{
    QTest::addColumn<QByteArray>("key");
    for (const Settings::Field& f : Settings::fields())
        QTest::newRow(f.key) << QByteArray(f.key);
}

void TestSettings::equalityAndTakeChanges()
{
    QFETCH(QByteArray, key);
    const Settings::Field& f = *findField(key); // rows come from the table itself

    Settings changed;
    change(f.ref(changed));
    QVERIFY(!(changed == Settings()));
    QVERIFY(!(Settings() == changed));

    // A target that also holds an own setting on which before and after agree.
    Settings target;
    const bool anchorIsPort = key == "api/port";
    if (anchorIsPort)
        target.api.username = QStringLiteral("operator");
    else
        target.api.port = 9000;
    target.edition = QStringLiteral("Studio");

    target.takeChanges(Settings(), changed);
    Settings expected = changed;
    if (anchorIsPort)
        expected.api.username = QStringLiteral("operator");
    else
        expected.api.port = 9000;
    QVERIFY(target == expected);
    QCOMPARE(target.edition, QStringLiteral("Studio"));

    // The change is taken back the other way too.
    target.takeChanges(changed, Settings());
    Settings restored;
    if (anchorIsPort)
        restored.api.username = QStringLiteral("operator");
    else
        restored.api.port = 9000;
    QVERIFY(target == restored);
}

void TestSettings::nonPersistentMembers()
{
    const Settings defaults;
    QVERIFY(defaults.reportedVersion.isEmpty());
    QCOMPARE(defaults.edition, QStringLiteral("ZEVO"));
    QCOMPARE(defaults.defaultTransitionMs, 500);

    Settings other;
    other.reportedVersion = QStringLiteral("9.9");
    other.edition = QStringLiteral("Studio");
    other.defaultTransitionMs = 1200;
    QVERIFY(other == defaults);

    // Never merged, even when before and after differ in them.
    Settings target;
    target.takeChanges(defaults, other);
    QCOMPARE(target.edition, QStringLiteral("ZEVO"));
    QCOMPARE(target.defaultTransitionMs, 500);
    QVERIFY(target.reportedVersion.isEmpty());
}

void TestSettings::takeChangesKeepsAgreedMembers()
{
    // Equal before and after change nothing, whatever the target holds.
    Settings target;
    target.api.port = 9100;
    target.display.outputSize = QSize(1280, 720);
    target.outputs.config.recordingFormat = QStringLiteral("MKV");
    Settings before;
    before.api.port = 8500;
    before.call.port = 9000;
    const Settings copy = target;
    target.takeChanges(before, before);
    QVERIFY(target == copy);

    // The output size and a whole output configuration are taken as wholes.
    Settings after = before;
    after.display.outputSize = QSize(1920, 720);
    after.outputs.config.net[1].srt = true;
    target.takeChanges(before, after);
    QCOMPARE(target.display.outputSize, QSize(1920, 720));
    QVERIFY(target.outputs.config == after.outputs.config);
    QCOMPARE(target.api.port, 9100);
}

void TestSettings::shortcutPresetOnlyCounts()
{
    Shortcut shortcut;
    shortcut.key = QStringLiteral("Ctrl+1");
    shortcut.function = QStringLiteral("PreviewInput");
    shortcut.input = QStringLiteral("1");
    Settings a;
    a.shortcuts.list = {shortcut, shortcut};
    Settings b = a;
    QVERIFY(a == b);
    b.shortcuts.list[1].presetOnly = true;
    QVERIFY(!(a == b));
}

void TestSettings::formatLabel_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("label");
    QTest::newRow("default") << 1080 << 59.94 << "1080p59.94";
    QTest::newRow("720p50") << 720 << 50.0 << "720p50";
    QTest::newRow("rate 0") << 1080 << 0.0 << "1080p0";
    QTest::newRow("23.976 rounds") << 1080 << 23.976 << "1080p23.98";
    QTest::newRow("29.97 stays") << 1080 << 29.97 << "1080p29.97";
    QTest::newRow("60") << 1080 << 60.0 << "1080p60";
    QTest::newRow("100 keeps its zeros") << 1080 << 100.0 << "1080p100";
    QTest::newRow("one decimal") << 1080 << 30.5 << "1080p30.5";
    QTest::newRow("2160p119.88") << 2160 << 119.88 << "2160p119.88";
}

void TestSettings::formatLabel()
{
    QFETCH(int, height);
    QFETCH(double, rate);
    QFETCH(QString, label);
    Settings settings;
    settings.display.outputSize = QSize(1280, height);
    settings.display.frameRate = rate;
    QCOMPARE(settings.formatLabel(), label);
}

void TestSettings::displayThemeId_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("id");
    QTest::newRow("NAVY with blanks") << " NAVY " << "navy";
    QTest::newRow("Slate") << "Slate" << "slate";
    QTest::newRow("black") << "black" << "black";
    QTest::newRow("Charcoal8") << "Charcoal8" << "graphite";
    QTest::newRow("charcoal7") << "charcoal7" << "slate";
    QTest::newRow("Blue") << "Blue" << "navy";
    QTest::newRow("RichMahogany") << "richMAHOGANY" << "mahogany";
    QTest::newRow("MDE") << "mde" << "black";
    QTest::newRow("purple") << "purple" << "graphite";
    QTest::newRow("empty") << "" << "graphite";
}

void TestSettings::displayThemeId()
{
    QFETCH(QString, text);
    QFETCH(QString, id);
    QCOMPARE(tolv::displayThemeId(text), id);
    QVERIFY(displayThemeIds().contains(id));
    QCOMPARE(displayThemeIds(), (QStringList{QStringLiteral("graphite"), QStringLiteral("slate"),
                                             QStringLiteral("navy"), QStringLiteral("mahogany"),
                                             QStringLiteral("black")}));
}

void TestSettings::overlayModel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("ok");
    QTest::newRow("PerScene with blanks") << " PerScene " << 1 << true;
    QTest::newRow("OUTPUT") << "OUTPUT" << 0 << true;
    QTest::newRow("scene") << "scene" << 0 << false;
    QTest::newRow("empty") << "" << 0 << false;
}

void TestSettings::overlayModel()
{
    QFETCH(QString, text);
    QFETCH(int, model);
    QFETCH(bool, ok);
    bool parsed = !ok;
    QCOMPARE(int(Settings::parseOverlayModel(text, &parsed)), model);
    QCOMPARE(parsed, ok);
    QCOMPARE(int(Settings::parseOverlayModel(text)), model);
    // The name of what was parsed reads back as the same model.
    QCOMPARE(int(Settings::parseOverlayModel(Settings::overlayModelName(OverlayModel(model)))), model);
    QCOMPARE(Settings::overlayModelName(OverlayModel::PerScene), QStringLiteral("perScene"));
    QCOMPARE(Settings::overlayModelName(OverlayModel(7)), QStringLiteral("output"));
}

void TestSettings::recordingDirectory_data()
{
    const QString fallback = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             + QStringLiteral("/ZEVOStorage");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("directory");
    QTest::newRow("empty") << "" << fallback;
    QTest::newRow("blanks") << "   " << fallback;
    QTest::newRow("trimmed") << " /media/rec " << "/media/rec";
}

void TestSettings::recordingDirectory()
{
    QFETCH(QString, folder);
    QFETCH(QString, directory);
    Settings settings;
    settings.recording.folder = folder;
    QCOMPARE(settings.recordingDirectory(), directory);
}

void TestSettings::recordingSetupGathersEachRecording()
{
    // Recording 1's fields live in two places; every one of them reaches
    // its setup, and recording 2's block comes as it stands.
    Settings settings;
    OutputConfig& c = settings.outputs.config;
    c.recordingFormat = QStringLiteral("MKV");
    c.recordingCodec = QStringLiteral("ffv1");
    c.recordingSource = 3;
    c.recordingAudioOn = false;
    c.recordingAudio = QStringLiteral("A");
    c.recordingAudioDelayMs = 120;
    c.recordingWav = true;
    c.recordingMp3Kbps = 256;
    settings.recording.stem = QStringLiteral("show");
    settings.recording.bitrateMbps = 20;
    settings.recording.audioKbps = 192;
    settings.recording.profile = QStringLiteral("H264High");
    settings.recording.hardwareEncoder = false;
    c.recorder2.format = QStringLiteral("MP3");
    c.recorder2.stem = QStringLiteral("second");
    const Recorder2Config one = settings.recordingSetup(0);
    QVERIFY(one.enabled);
    QCOMPARE(one.format, QStringLiteral("MKV"));
    QCOMPARE(one.codec, QStringLiteral("ffv1"));
    QCOMPARE(one.source, 3);
    QCOMPARE(one.stem, QStringLiteral("show"));
    QCOMPARE(one.bitrateMbps, 20);
    QCOMPARE(one.audioKbps, 192);
    QCOMPARE(one.profile, QStringLiteral("H264High"));
    QVERIFY(!one.hardwareEncoder);
    QVERIFY(!one.audioOn);
    QCOMPARE(one.audio, QStringLiteral("A"));
    QCOMPARE(one.audioDelayMs, 120);
    QVERIFY(one.wav);
    QCOMPARE(one.mp3Kbps, 256);
    QCOMPARE(settings.recordingSetup(1), c.recorder2);
}

void TestSettings::outputDefaultsJson()
{
    const char* quality = R"({"name":"H264 720p 2.5mbps AAC 128kbps","videoKbps":2500,"width":1280,
        "height":720,"maxFps":0,"audioKbps":128,"source":1,"format":"H264","profile":"Baseline",
        "level":"3.1","preset":"Low Latency HQ","crop":"Original","audioChannels":"Master",
        "hardwareEncoder":true})";
    QJsonObject slot = object(R"({"destination":"None","url":"","key":"","username":"",
        "password":"","userAgent":"FMLE/3.0","label":"","useStream1Quality":true})");
    slot.insert(QStringLiteral("quality"), object(quality));
    QJsonObject firstSlot = slot;
    firstSlot.insert(QStringLiteral("destination"), QStringLiteral("Custom RTMP Server"));
    firstSlot.insert(QStringLiteral("useStream1Quality"), false);
    QJsonObject streaming = object(R"({"profile":"Default","application":"FFMPEG",
        "keyframeSec":2.0,"delaySec":0,"threads":4,"networkBufferSec":20,"strictCbr":false,
        "nalCbr":false,"keyframeAligned":false})");
    streaming.insert(QStringLiteral("slots"), QJsonArray{firstSlot, slot, slot, slot, slot});

    const QJsonObject net = object(R"({"ndi":false,"omt":false,"srt":false,
        "audioChannels":"Master","boost20dB":false,"alpha":"None","resolution":"Default",
        "omtQuality":"Default","srtType":"Caller","srtHost":"","srtPort":10000,"srtLatencyMs":200,
        "srtPassphrase":"","srtKeyLength":32,"srtStreamId":"","srtCodec":"H264",
        "srtVideoKbps":2000,"srtAudioKbps":128,"srtKeyframeSec":2.0,"srtCbr":false,
        "srtSplitStereo":false,"srtHardwareEncoder":true,"srtLowPower":true})");
    const QJsonObject external = object(R"({"virtualDevice":false,"renderer":false,
        "useStreamingSettings":true,"useDisplaySettings":true,"virtualSize":"1280x720",
        "rendererSize":"1920x1080","device":"None","port":"Default","audioDevice":"None",
        "audioChannels":"Master","alpha":"None","audioDelayMs":0})");
    QJsonObject firstExternal = external;
    firstExternal.insert(QStringLiteral("virtualDevice"), true);
    const QJsonObject multiView = object(R"({"layout":0,"slots":[],"titlesBottom":true,
        "inputHeadings":false,"showMeters":true,"inputsOnly":false,"clickToSelect":false})");

    QJsonObject expected = object(R"({"version":1,"recordingFormat":"MP4","recordingCodec":"",
        "recordingSource":1,"ffmpegPath":"","recordingAudioOn":true,"recordingAudio":"Master",
        "recordingAudioDelayMs":0,"recordingWav":false,"recordingMp3Kbps":192,
        "razuzOvurov":{"format":"MP4","folder":"","audio":"Input","newFileEvery":0,"wav":false,
            "ndiOriginal":true,"videoBitrateMbps":8,"profile":"H264Baseline",
            "hardwareEncoder":true,"audioKbps":384,"codec":"","quality":"HQ","sources":[]},
        "recorder2":{"enabled":false,"source":1,"format":"MP4","stem":"capture","bitrateMbps":8,
            "audioKbps":384,"profile":"H264Baseline","hardwareEncoder":true,"codec":"",
            "audioOn":true,"audio":"Master","audioDelayMs":0,"wav":false,"mp3Kbps":192},
        "fullscreen2":{"display":-1,"positionOn":false,"x":0,"y":0,"w":1920,"h":1080,
            "hideCursor":false,"onTop":false,"minimise":false}})");
    expected.insert(QStringLiteral("streaming"), streaming);
    expected.insert(QStringLiteral("net"), QJsonArray{net, net, net, net});
    expected.insert(QStringLiteral("external"),
                    QJsonArray{firstExternal, external, external, external});
    expected.insert(QStringLiteral("multiView"), QJsonArray{multiView, multiView});

    const QJsonObject actual = configJson(OutputConfig());
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QVERIFY2(actual.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(actual.keys(), expected.keys());

    // Compact text, which reads back as the defaults.
    const QString text = OutputConfig().toJson();
    QCOMPARE(text.toUtf8(), QJsonDocument::fromJson(text.toUtf8()).toJson(QJsonDocument::Compact));
    QVERIFY(OutputConfig::fromJson(text) == OutputConfig());
}

void TestSettings::outputDefaultText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("no JSON") << "output please";
    QTest::newRow("array") << "[]";
    QTest::newRow("empty object") << "{}";
    QTest::newRow("version only") << R"({"version":1})";
    QTest::newRow("other version") << R"({"version":"seven"})";
    QTest::newRow("unknown keys") << R"({"colour":"red","net":"none"})";
}

void TestSettings::outputDefaultText()
{
    QFETCH(QString, text);
    QVERIFY(OutputConfig::fromJson(text) == OutputConfig());
}

void TestSettings::outputMemberRoundTrip_data()
{
    QTest::addColumn<Path>("path");
    QList<Path> leaves;
    collectLeaves(configJson(OutputConfig()), Path(), leaves);
    for (const Path& path : leaves) {
        if (path != Path{QStringLiteral("version")})
            QTest::newRow(qPrintable(pathName(path))) << path;
    }
}

// Every member reads from its own key and, secrets apart, writes back to it;
// equality sees a change in any of them.
void TestSettings::outputMemberRoundTrip()
{
    QFETCH(Path, path);
    const QJsonObject defaults = configJson(OutputConfig());
    const QJsonValue old = at(defaults, path);
    QJsonValue changed;
    switch (old.type()) {
    case QJsonValue::Bool: changed = !old.toBool(); break;
    case QJsonValue::Double: changed = old.toDouble() == 7777 ? 7778 : 7777; break;
    case QJsonValue::String: changed = old.toString() + QStringLiteral("-changed"); break;
    case QJsonValue::Array: changed = QJsonArray{QStringLiteral("a"), QStringLiteral("b")}; break;
    default: QFAIL("unexpected JSON type");
    }
    const QJsonObject text = replaced(defaults, path, 0, changed).toObject();
    const OutputConfig config =
        OutputConfig::fromJson(QString::fromUtf8(QJsonDocument(text).toJson()));
    QVERIFY(!(config == OutputConfig()));

    const QJsonValue written = at(configJson(config), path);
    if (secretKeys.count(path.last().toString()))
        QCOMPARE(written, QJsonValue(QString()));
    else
        QCOMPARE(written, changed);
}

void TestSettings::outputFromJson_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Path>("path");
    QTest::addColumn<QJsonValue>("expected");
    const auto s = [](const char* k) { return QVariant(QString::fromLatin1(k)); };
    QTest::newRow("null keeps default") << R"({"net":[{"srtPort":null}]})"
                                        << Path{s("net"), 0, s("srtPort")} << QJsonValue(10000);
    QTest::newRow("text for int") << R"({"net":[{"srtPort":"9000"}]})"
                                  << Path{s("net"), 0, s("srtPort")} << QJsonValue(0);
    QTest::newRow("fraction for int")
        << R"({"streaming":{"slots":[{"quality":{"width":1280.5}}]}})"
        << Path{s("streaming"), s("slots"), 0, s("quality"), s("width")} << QJsonValue(0);
    QTest::newRow("int out of range") << R"({"recordingSource":3000000000})"
                                      << Path{s("recordingSource")} << QJsonValue(0);
    QTest::newRow("negative int") << R"({"fullscreen2":{"display":-3}})"
                                  << Path{s("fullscreen2"), s("display")} << QJsonValue(-3);
    QTest::newRow("number for bool")
        << R"({"streaming":{"slots":[{"quality":{"hardwareEncoder":1}}]}})"
        << Path{s("streaming"), s("slots"), 0, s("quality"), s("hardwareEncoder")}
        << QJsonValue(false);
    QTest::newRow("text for real") << R"({"streaming":{"keyframeSec":"2"}})"
                                   << Path{s("streaming"), s("keyframeSec")} << QJsonValue(0.0);
    QTest::newRow("number for text") << R"({"streaming":{"slots":[{"url":5}]}})"
                                     << Path{s("streaming"), s("slots"), 0, s("url")}
                                     << QJsonValue(QString());
    QTest::newRow("7 slots fill 5")
        << R"({"streaming":{"slots":[{},{},{},{},{"label":"e"},{"label":"f"},{"label":"g"}]}})"
        << Path{s("streaming"), s("slots"), 4, s("label")} << QJsonValue(QStringLiteral("e"));
    QTest::newRow("2 slots leave slot 3 unused")
        << R"({"streaming":{"slots":[{"destination":"YouTube"},{"destination":"Twitch"}]}})"
        << Path{s("streaming"), s("slots"), 2, s("destination")}
        << QJsonValue(QStringLiteral("None"));
    QTest::newRow("2 slots leave slot 3 following")
        << R"({"streaming":{"slots":[{},{"useStream1Quality":false}]}})"
        << Path{s("streaming"), s("slots"), 2, s("useStream1Quality")} << QJsonValue(true);
    QTest::newRow("streaming not an object")
        << R"({"streaming":[1],"recordingFormat":"MKV"})" << Path{s("recordingFormat")}
        << QJsonValue(QStringLiteral("MKV"));
    QTest::newRow("6 net entries fill 4")
        << R"({"net":[{},{},{},{"srt":true},{"srt":false},{"srt":false}]})"
        << Path{s("net"), 3, s("srt")} << QJsonValue(true);
    QTest::newRow("net element not an object") << R"({"net":[5,{"srt":true}]})"
                                               << Path{s("net"), 0, s("srt")} << QJsonValue(false);
    QTest::newRow("net element after a number") << R"({"net":[5,{"srt":true}]})"
                                                << Path{s("net"), 1, s("srt")} << QJsonValue(true);
    QTest::newRow("external 2") << R"({"external":[{},{"virtualDevice":true}]})"
                                << Path{s("external"), 1, s("virtualDevice")} << QJsonValue(true);
    QTest::newRow("one multiview element")
        << R"({"multiView":[{"layout":3,"slots":["k"]}]})" << Path{s("multiView"), 1, s("layout")}
        << QJsonValue(0);
    QTest::newRow("multiview cells")
        << R"({"multiView":[{"slots":["k",2]}]})" << Path{s("multiView"), 0, s("slots")}
        << QJsonValue(QJsonArray{QStringLiteral("k"), QString()});
    QTest::newRow("no sources keeps empty")
        << R"({"razuzOvurov":{"format":"MKV"}})" << Path{s("razuzOvurov"), s("sources")}
        << QJsonValue(QJsonArray());
    QTest::newRow("sources as text") << R"({"razuzOvurov":{"sources":"Input 1"}})"
                                     << Path{s("razuzOvurov"), s("sources")}
                                     << QJsonValue(QJsonArray());
    QTest::newRow("sources with a number")
        << R"({"razuzOvurov":{"sources":["Output 1",4]}})" << Path{s("razuzOvurov"), s("sources")}
        << QJsonValue(QJsonArray{QStringLiteral("Output 1"), QString()});
    QTest::newRow("recorder2") << R"({"recorder2":{"enabled":true}})"
                               << Path{s("recorder2"), s("enabled")} << QJsonValue(true);
}

void TestSettings::outputFromJson()
{
    QFETCH(QString, text);
    QFETCH(Path, path);
    QFETCH(QJsonValue, expected);
    QCOMPARE(at(configJson(OutputConfig::fromJson(text)), path), expected);
}

void TestSettings::effectiveQuality_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("quality");
    QTest::newRow("-3") << -3 << "q0";
    QTest::newRow("0") << 0 << "q0";
    QTest::newRow("1 own") << 1 << "q1";
    QTest::newRow("2 follows stream 1") << 2 << "q0";
    QTest::newRow("4 own") << 4 << "q4";
    QTest::newRow("9 is the fifth") << 9 << "q4";
}

void TestSettings::effectiveQuality()
{
    QFETCH(int, slot);
    QFETCH(QString, quality);
    StreamingConfig streaming;
    for (int i = 0; i < 5; ++i) {
        streaming.streamSlots[std::size_t(i)].quality.name = QStringLiteral("q%1").arg(i);
        streaming.streamSlots[std::size_t(i)].useStream1Quality = i == 2;
    }
    QCOMPARE(streaming.effectiveQuality(slot).name, quality);

    // On a default configuration every slot but the first follows stream 1.
    const StreamingConfig defaults;
    QCOMPARE(&defaults.effectiveQuality(2), &defaults.streamSlots[0].quality);
}

void TestSettings::aiPutWritesEveryRow()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QSettings store(dir.filePath(QStringLiteral("ai.ini")), QSettings::IniFormat);
    ai::AiSettings settings;
    settings.entries[QStringLiteral("text/local")].runtime = QStringLiteral("ollama");
    settings.entries[QStringLiteral("text/openai")].runtime = QStringLiteral("never stored");
    settings.entries[QStringLiteral("image/gemini")].enabled = true;
    settings.entries[QStringLiteral("image/gemini")].model = QStringLiteral("imagen");
    ai::put(store, "ai", settings);

    const QStringList keys = store.allKeys();
    QCOMPARE(keys.size(), 56);
    QVERIFY(keys.contains(QStringLiteral("ai/text/anthropic/enabled")));
    QVERIFY(keys.contains(QStringLiteral("ai/speech/deepgram/model")));
    QVERIFY(keys.contains(QStringLiteral("ai/music/local/folder")));
    QVERIFY(!keys.contains(QStringLiteral("ai/text/openai/runtime")));
    QVERIFY(!keys.contains(QStringLiteral("ai/image/stability/folder")));
    QCOMPARE(store.value(QStringLiteral("ai/text/local/runtime")).toString(),
             QStringLiteral("ollama"));

    // Written and read back through a file.
    store.sync();
    QSettings again(dir.filePath(QStringLiteral("ai.ini")), QSettings::IniFormat);
    ai::AiSettings read;
    ai::get(again, "ai", read);
    QVERIFY(read.entries.value(QStringLiteral("text/openai")).runtime.isEmpty());
    settings.entries[QStringLiteral("text/openai")].runtime.clear();
    QVERIFY(read == settings);
}

void TestSettings::aiGetKeepsAndTrims()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QSettings store(dir.filePath(QStringLiteral("ai.ini")), QSettings::IniFormat);

    // An empty store keeps every value and gives every row an entry.
    ai::AiSettings kept;
    kept.entries[QStringLiteral("video/runway")].model = QStringLiteral("gen4.5");
    ai::get(store, "ai", kept);
    QCOMPARE(kept.entries.size(), 23);
    QCOMPARE(kept.entries.value(QStringLiteral("video/runway")).model, QStringLiteral("gen4.5"));
    ai::AiSettings fresh;
    ai::get(store, "ai", fresh);
    QVERIFY(fresh == ai::AiSettings());

    store.setValue(QStringLiteral("ai/speech/deepgram/model"), QStringLiteral("  nova-3  "));
    store.setValue(QStringLiteral("ai/speech/deepgram/enabled"), true);
    store.setValue(QStringLiteral("ai/speech/local/folder"), QStringLiteral(" /models "));
    store.setValue(QStringLiteral("ai/speech/openai/runtime"), QStringLiteral("whispercpp"));
    ai::AiSettings read;
    read.entries[QStringLiteral("speech/openai")].runtime = QStringLiteral("own");
    ai::get(store, "ai", read);
    const ai::RowSettings deepgram = read.entries.value(QStringLiteral("speech/deepgram"));
    QCOMPARE(deepgram.model, QStringLiteral("nova-3"));
    QVERIFY(deepgram.enabled);
    QCOMPARE(read.entries.value(QStringLiteral("speech/local")).folder, QStringLiteral("/models"));
    // A row of another service never reads runtime or folder.
    QCOMPARE(read.entries.value(QStringLiteral("speech/openai")).runtime, QStringLiteral("own"));
}

void TestSettings::aiEquality()
{
    ai::AiSettings empty;
    ai::AiSettings explicitDefaults;
    explicitDefaults.entries[QStringLiteral("text/local")] = ai::RowSettings();
    explicitDefaults.entries[QStringLiteral("image/flux")] = ai::RowSettings();
    QVERIFY(empty == explicitDefaults);

    ai::AiSettings unknownRow;
    unknownRow.entries[QStringLiteral("text/other")].enabled = true;
    QVERIFY(empty == unknownRow);

    ai::AiSettings changed;
    changed.entries[QStringLiteral("music/local")].folder = QStringLiteral("/m");
    QVERIFY(!(empty == changed));
    changed.entries[QStringLiteral("music/local")].folder.clear();
    changed.entries[QStringLiteral("image/openai")].enabled = true;
    QVERIFY(!(changed == empty));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
