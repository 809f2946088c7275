// The output windows offscreen: the two-write store of the output
// configuration, the streaming quality dialog's reading of its controls,
// the streaming status dialog's lines and log view, the streaming settings
// dialog (slots, destinations, qualities, start and stop, profiles with
// their own secrets, the operator's lock), its opening from the output
// controls, and the output dialog pictures.
#include "audio/tests/fakeoutputs.h"
#include "engine/engine.h"
#include "engine/preset/presetdata.h"
#include "engine/settings/outputchoices.h"
#include "engine/settings/settings.h"
#include "i18n/fonts.h"
#include "outputs/outputmanager.h"
#include "outputs/outputsarea.h"
#include "platform/secrets.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/outputframes.h"
#include "render/renderengine.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/padlock.h"
#include "ui/outputs/outputconfigstore.h"
#include "ui/outputs/outputgrabs.h"
#include "ui/outputs/outputui.h"
#include "ui/outputs/razuzovurovdialog.h"
#include "ui/outputs/streamingprofiles.h"
#include "ui/outputs/streamingqualitydialog.h"
#include "ui/outputs/streamingsettingsdialog.h"
#include "ui/outputs/streamingstatusdialog.h"
#include "ui/outputs/tests/dialogdriver.h"
#include "ui/theme/tests/modalanswer.h"
#include "ui/theme/theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tolv;
using test::child;
using test::choose;
using test::type;
using platform::secrets::SecretStore;
using ui::StreamingQualityDialog;
using ui::StreamingSettingsDialog;
using ui::StreamingStatusDialog;

namespace {

// Engines made here get the outputs area, as the application makes them.
void installTestAreas()
{
    // A factory goes in, not a finished area, because each engine needs an area built over its own
    // context. It has to be installed before the first Rig makes its Engine; initMain() sees to
    // that.
    installAreas({[](AreaContext& context) { return std::make_unique<media::OutputsArea>(context); }});
}

using ui::probes::onNextModal;

// Presses and releases the real button, so the slots connected to it have run when this returns.
// When a button opens a modal window, the call comes back only after that window has closed, so
// onNextModal() has to be armed before the click.
void click(const QWidget& window, const char* button)
{
    QTest::mouseClick(child<QAbstractButton>(window, button), Qt::LeftButton);
}

// Loads the settings afresh from the store and not from an engine, so a test can tell what was
// written from what an engine merely holds. Loading also fills in the secrets: a key that is
// absent from storedText() still appears in the slot's key here.
OutputConfig storedConfig()
{
    return Settings::load().outputs.config;
}

// The raw text under "outputs/config", empty while nothing was stored. Tests search it for keys
// and passwords, which storedConfig() cannot show to be absent, since loading puts them back in.
QString storedText()
{
    return QSettings().value(QStringLiteral("outputs/config")).toString();
}

// The calls of one function the engine ran, by their values.
QStringList valuesOf(const QSignalSpy& spy, const QString& function)
{
    // The order of the calls is kept. A call without a value adds an empty string, so a list
    // holding one empty string means "called once for all slots", while an empty list means the
    // function did not run at all.
    QStringList values;
    for (const QList<QVariant>& call : spy) {
        const auto f = call.at(0).value<FunctionCall>();
        if (f.function == function)
            values.append(f.value);
    }
    return values;
}

// The production as start-up wires it for streams: an engine on a manual
// clock and an output manager over a CPU compositor and an audio engine on
// test devices (nothing is streamed here).
struct Rig {
    // The order of the members matters. They are built from top to bottom, and each takes
    // references to ones above it: the compositor needs the cache, and the cache needs the engine.
    // They go in reverse, so nothing outlives what it refers to. A new member belongs below all
    // that it uses.
    static inline const QSize kMaster{64, 36};
    // Time stands still until a test advances this clock, so uptimes can be compared to the
    // second, whatever the speed of the machine.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000000);
    // Reads the store at the moment the rig is made. init() must have moved the store to the
    // test's own folder by then, and whatever a test wrote before making its rig is part of the
    // engine's settings.
    Engine engine{clock, Settings::load()};
    MediaCache cache{engine, kMaster};
    CpuCompositor compositor{cache, kMaster};
    // 60000 / 1001 is about 59.94, the NTSC frame rate.
    RenderEngine render{engine, cache, compositor, 60000.0 / 1001.0};
    OutputFrames frames{engine, cache, render};
    test::ManualBlockClock blocks;
    media::AudioEngine audio{std::make_shared<test::FakeOutputs>(), blocks.function()};
    // Held by pointer because the windows take it in two ways: the settings dialog accepts a
    // pointer, which may be null, while the status dialog takes a reference.
    std::unique_ptr<media::OutputManager> manager =
        std::make_unique<media::OutputManager>(engine, render, audio, frames);
    // Records from the rig's construction on, so valuesOf() sees the calls of the whole test and
    // not just those since the last check. That is why later checks look at last() or expect the
    // full list.
    QSignalSpy calls{&engine, &Engine::functionExecuted};

    Rig() { audio.outputsDisabled = true; }
    void configure(const std::function<void(OutputConfig&)>& change)
    {
        // Changes a copy and hands the whole configuration back, so the parts the callback leaves
        // alone keep their values. Only the engine learns of it: "outputs/config" stays empty,
        // which multiRecorderOpeningStoresNothing() relies on. A test that wants the values in the
        // store has to call ui::saveOutputConfig() as well.
        OutputConfig config = engine.settings().outputs.config;
        change(config);
        engine.setOutputConfig(config);
    }
};

// Appends inputs of those kinds and titles to the rig's production; answers
// their keys as the windows write them.
QStringList addInputs(Engine& engine, const QList<std::pair<InputType, QString>>& inputs)
{
    // Starts from the production as it stands, so inputs added earlier keep their keys and their
    // places and the new ones follow them. A second call therefore appends rows to an open
    // multi-recorder table and leaves the earlier rows where they were.
    PresetData data = engine.presetData();
    QStringList keys;
    for (const auto& [type, title] : inputs) {
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = type;
        item.title = title;
        data.inputs.append(item);
        // Without braces, since this is the form the multi-recorder's list of sources is compared
        // with later.
        keys.append(item.key.toString(QUuid::WithoutBraces));
    }
    engine.loadPresetData(data, QString());
    return keys;
}

// Ticks or unticks a row of the multi-recorder's table with a click on its
// check box.
void tickRow(QTableWidget* table, int row)
{
    // visualItemRect() answers in the viewport's coordinates and an item view takes its mouse
    // events there, so the click goes to the viewport and not to the table. Ten pixels from the
    // left edge falls on the check box; a click on the text would only select the row.
    const QRect rect = table->visualItemRect(table->item(row, 0));
    const Qt::CheckState before = table->item(row, 0)->checkState();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
    // Guards the ten pixels above: if a style draws the box elsewhere, the failure shows here and
    // not as a wrong list of sources later. QVERIFY leaves only this helper, so the calling test
    // runs on after a failure.
    QVERIFY(table->item(row, 0)->checkState() != before);
}

QStringList rowLabels(const QTableWidget* table)
{
    QStringList labels;
    for (int r = 0; r < table->rowCount(); ++r)
        labels.append(table->item(r, 0)->text());
    return labels;
}

QAbstractButton* formatButton(const QWidget& dialog, const QString& id)
{
    // The format buttons are told apart by their "format" property, not by their text. A button
    // without the property yields an empty string and so matches no real id. The answer is null
    // when no button carries the id.
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->property("format").toString() == id)
            return b;
    return nullptr;
}

// A status source the test fills.
struct FakeStatus {
    // One entry for each of the five streams, by 0-based slot. The log below is shared: the source
    // ignores the slot when asked for it.
    std::array<media::OutputManager::StreamInfo, 5> infos{};
    QList<QString> log;
    StreamingStatusDialog::Source source()
    {
        // Both functions read the fields when the dialog calls them, so a test changes a field and
        // then calls refresh(). They hold a pointer to this object, which must therefore outlive
        // the dialog; the test declares it first. A slot outside 0 to 4 gets a default StreamInfo.
        return {[this](int slot) {
                    return slot >= 0 && slot < 5 ? infos[size_t(slot)] : media::OutputManager::StreamInfo();
                },
                [this](int) { return log; }};
    }
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in "_data"
// supplies the rows for the test of the same name. init() and cleanup() surround each row, not
// just each test, so no row sees the settings, secrets or lock of another. Tests therefore build
// their Rig inside the body and share nothing but the theme and the installed areas.
class OutputsUiTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowsStoreOnlyTheirOwnPart_data();
    void heldDestinationBecomesTheOperatorsOwn();
    void windowsStoreOnlyTheirOwnPart();
    void partChangedByFunctionIsNotWrittenBack();

    void qualityUntouchedKeepsPresetName();
    void qualitySoftwarePresetsAndCustomName();
    void qualitySize_data();
    void qualitySize();
    void qualityVideoBitrate_data();
    void qualityVideoBitrate();
    void qualityFormatWithoutEncoder();
    void qualityChoicesNotOffered();
    void qualityCancelChangesNothing();

    void statusAllSlotsOff();
    void statusLinesFollowStates();
    void statusLogReplacedOnlyWhenChanged();

    void settingsStreamOneAndFollowers();
    void settingsDestinations();
    void settingsNoneHidesButKeeps();
    void settingsPresetKeepsSourceAndEncoder();
    void settingsStartStopButtons();
    void settingsStatesAndColours();
    void settingsAdvancedAndSaveKeepsKeyOutOfText();
    void settingsStoreNoKeyACallerGave();
    void settingsLockRefusesStop();
    void profiles();
    void profileKeepsSecretsOfItsOwn();
    void openedFromOutputControls();

    void multiRecorderDefaults();
    void multiRecorderCheckBoxesShow();
    void multiRecorderFormatsStoreTheirList();
    void multiRecorderOpeningStoresNothing();
    void multiRecorderSourcesInTickOrder();
    void multiRecorderUnsupportedInputsAfterYes();
    void multiRecorderStartStopAndLock();

    void pictures();

private:
    // Holds the settings and the secrets of the running test. init() makes a new folder and
    // cleanup() deletes it with all that was written.
    std::unique_ptr<QTemporaryDir> dir_;
};

void OutputsUiTest::initTestCase()
{
    // A default-constructed QSettings takes its file from these two names, so they must be set
    // before the first one is made.
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    // QSettings::setPath() in init() redirects the INI format only. Without this default, a plain
    // QSettings() would use the platform's native format and reach the user's own settings.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    // Fonts and theme go in before any window exists, because later tests compare pixels: the
    // contrast of the check boxes and the size of a picture.
    fonts::ensureBundled();
    theme::apply(*qApp);
}

void OutputsUiTest::init()
{
    // The order counts: the folder first, then the two stores pointed into it, then the checks.
    // When a check fails, Qt Test skips the test, so nothing is written outside the folder.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_->filePath(QStringLiteral("data"))));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_->filePath(QStringLiteral("settings")));
    // Proves that the variable set above really moved the secret store. Without this a test could
    // overwrite the keys of the person running it; the next line does the same for the settings.
    QVERIFY(SecretStore::defaultFolder().startsWith(dir_->path()));
    QVERIFY(QSettings().fileName().startsWith(dir_->path()));
    // The lock is one value for the whole program, reached by reference, so it would carry over
    // from test to test.
    ui::padlock() = false;
}

void OutputsUiTest::cleanup()
{
    // Runs after a failed test too. A failed check returns from the test at once, so a test that
    // turns the lock on cannot be relied on to turn it off.
    ui::padlock() = false;
    dir_.reset();
}

// ---- the output configuration store ----

void OutputsUiTest::windowsStoreOnlyTheirOwnPart_data()
{
    // Both orders are run so that neither part can owe its survival to having been written last.
    QTest::addColumn<bool>("streamingFirst");
    QTest::newRow("streaming window first") << true;
    QTest::newRow("multi-recorder window first") << false;
}

// A held destination (a caller on the network gave it) stays held while the
// operator leaves its address alone, and is the operator's own once the
// operator types one.
void OutputsUiTest::heldDestinationBecomesTheOperatorsOwn()
{
    Rig rig;
    OutputConfig config = rig.engine.settings().outputs.config;
    config.streaming.streamSlots[0].url = QStringLiteral("rtmp://held.example/app");
    config.streaming.streamSlots[0].elsewhereOnly = true;
    rig.engine.setOutputConfig(config);
    // A reference into the engine's settings, not a copy, so the checks after each dialog see what
    // that dialog has just stored.
    const StreamDestination& slot = rig.engine.settings().outputs.config.streaming.streamSlots[0];
    {
        // The block ends the dialog before the checks, and the second block builds a new one,
        // which reads the engine's configuration again. Only the label is typed here; the address
        // line stays as the dialog filled it, and that is what keeps elsewhereOnly set.
        StreamingSettingsDialog dialog(rig.engine, rig.manager.get());
        type(child<QLineEdit>(dialog, "streamLabel"), QStringLiteral("Main"));
        click(dialog, "saveClose");
    }
    QCOMPARE(slot.label, QStringLiteral("Main"));
    QVERIFY(slot.elsewhereOnly);
    {
        StreamingSettingsDialog dialog(rig.engine, rig.manager.get());
        type(child<QLineEdit>(dialog, "url"), QStringLiteral("rtmp://127.0.0.1/app"));
        click(dialog, "saveClose");
    }
    QCOMPARE(slot.url, QStringLiteral("rtmp://127.0.0.1/app"));
    QVERIFY(!slot.elsewhereOnly);
}

// Two windows, each changing its own part one after the other, leave both
// parts in "outputs/config", in the engine as in the store.
void OutputsUiTest::windowsStoreOnlyTheirOwnPart()
{
    QFETCH(bool, streamingFirst);
    Rig rig;
    // A failed check inside these lambdas ends the lambda only; the comparisons at the end of the
    // test still run.
    auto streamingWindow = [&rig] {
        StreamingSettingsDialog dialog(rig.engine, rig.manager.get());
        type(child<QLineEdit>(dialog, "url"), QStringLiteral("rtmp://one.example/app"));
        click(dialog, "saveClose");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    };
    auto recorderWindow = [&rig] {
        // Stands for the multi-recorder window by calling the same store function with a change to
        // one field. The callback gets a whole configuration but must touch only the part that is
        // its own.
        ui::storeOutputPart(rig.engine, [](OutputConfig& config) { config.razuzOvurov.folder = QStringLiteral("/mc"); });
    };
    if (streamingFirst) {
        streamingWindow();
        recorderWindow();
    } else {
        recorderWindow();
        streamingWindow();
    }
    // The engine and the store are written separately, so both are read back. An address missing
    // from one of them would mean that the second window wrote more than its own part.
    for (const OutputConfig& config : {storedConfig(), rig.engine.settings().outputs.config}) {
        QCOMPARE(config.streaming.streamSlots[0].url, QStringLiteral("rtmp://one.example/app"));
        QCOMPARE(config.razuzOvurov.folder, QStringLiteral("/mc"));
    }
}

// A part a function changed in the engine stays out of the store when a
// window stores another part; its secret stays out of the secret store.
void OutputsUiTest::partChangedByFunctionIsNotWrittenBack()
{
    Rig rig;
    QVERIFY(ui::callFunction(rig.engine, QStringLiteral("StreamingSetURL"), QString(),
                             QStringLiteral("0,rtmp://function.example/app"))
                .ok);
    QVERIFY(ui::callFunction(rig.engine, QStringLiteral("StreamingSetKey"), QString(), QStringLiteral("0,fnkey")).ok);
    QCOMPARE(rig.engine.settings().outputs.config.streaming.streamSlots[0].url,
             QStringLiteral("rtmp://function.example/app"));

    // The callback is applied to the stored configuration and to the engine's, each from its own
    // starting point. So "MKV" arrives in both, while the address, which only the engine has, does
    // not travel into the store with it.
    ui::storeOutputPart(rig.engine, [](OutputConfig& config) { config.recordingFormat = QStringLiteral("MKV"); });
    const OutputConfig stored = storedConfig();
    QCOMPARE(stored.recordingFormat, QStringLiteral("MKV"));
    QCOMPARE(stored.streaming.streamSlots[0].url, QString());
    // Secret names count the streams from 1 while streamSlots counts from 0, so secret 1 belongs
    // to streamSlots[0].
    QVERIFY(!SecretStore().contains(OutputConfig::streamKeySecret(1)));
    // The engine keeps both.
    QCOMPARE(rig.engine.settings().outputs.config.recordingFormat, QStringLiteral("MKV"));
    QCOMPARE(rig.engine.settings().outputs.config.streaming.streamSlots[0].key, QStringLiteral("fnkey"));
}

// ---- the streaming quality dialog ----

void OutputsUiTest::qualityUntouchedKeepsPresetName()
{
    const StreamingConfig streaming;
    // Two different presets, so the name is shown to survive because nothing changed and not
    // because one preset happens to match the dialog's first choices.
    for (const StreamQuality& preset : {outputs::qualityPresets()[0], outputs::qualityPresets()[5]}) {
        StreamingQualityDialog dialog(preset, streaming);
        click(dialog, "save");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.quality(), preset);
        // Filled with 7 and 9 first so that a field storeShared() failed to write would show.
        // Comparing with the given configuration then proves that the dialog hands back the shared
        // values it was opened with.
        StreamingConfig shared;
        shared.keyframeSec = 7;
        shared.threads = 9;
        dialog.storeShared(&shared);
        QCOMPARE(shared, streaming);
    }
}

void OutputsUiTest::qualitySoftwarePresetsAndCustomName()
{
    StreamQuality quality;
    quality.hardwareEncoder = false;
    StreamingQualityDialog dialog(quality, StreamingConfig());
    QComboBox* presets = nullptr;
    // The list is found by an entry that only the software encoder's presets should have. The
    // check for "Low Latency HQ" below makes sure that a hardware preset is not offered next to
    // them.
    for (QComboBox* list : dialog.findChildren<QComboBox*>()) {
        if (list->findText(QStringLiteral("ultrafast")) >= 0)
            presets = list;
    }
    QVERIFY(presets);
    QCOMPARE(presets->currentText(), QStringLiteral("ultrafast"));
    QCOMPARE(presets->findText(QStringLiteral("Low Latency HQ")), -1);
    click(dialog, "save");
    const StreamQuality out = dialog.quality();
    QCOMPARE(out.preset, QStringLiteral("ultrafast"));
    // No control was touched, yet the name is a custom one: the preset list shows "ultrafast",
    // saving takes that value over, and the name is put together again from format, height, video
    // rate, audio format and audio rate.
    QCOMPARE(out.name, QStringLiteral("Custom H264 720p 2500kbps AAC 128kbps"));
    QCOMPARE(out.hardwareEncoder, false);
}

void OutputsUiTest::qualitySize_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QSize>("size");
    // The size the dialog is opened with. Text that cannot be read as a size gives this one back
    // whole; one good number out of two is not used.
    const QSize kept(1280, 720);
    QTest::newRow("capital X") << QStringLiteral("1920X1080") << QSize(1920, 1080);
    QTest::newRow("blanks") << QStringLiteral("  1920  x  1080 ") << QSize(1920, 1080);
    // The empty piece between the two x counts for nothing, so two numbers remain and the size is
    // taken. With "1920 x 1080 x 3" three numbers remain and it is refused.
    QTest::newRow("doubled x") << QStringLiteral("1920xx1080") << QSize(1920, 1080);
    QTest::newRow("one number") << QStringLiteral("1920") << kept;
    // The height 15 is below the least size of 16. It is not raised to 16: the whole entry is
    // dropped and 1280 x 720 stays, though the width alone would do.
    QTest::newRow("under 16") << QStringLiteral("1920 x 15") << kept;
    QTest::newRow("three numbers") << QStringLiteral("1920 x 1080 x 3") << kept;
    QTest::newRow("no number") << QStringLiteral("x") << kept;
    QTest::newRow("words") << QStringLiteral("wide x high") << kept;
}

void OutputsUiTest::qualitySize()
{
    QFETCH(QString, typed);
    QFETCH(QSize, size);
    const StreamQuality given = outputs::qualityPresets()[0];
    StreamingQualityDialog dialog(given, StreamingConfig());
    QLineEdit* line = nullptr;
    // The size line is recognised by its text, which works only while the first preset is 1280 x
    // 720. The check after the loop reports it if that changes.
    for (QLineEdit* candidate : dialog.findChildren<QLineEdit*>()) {
        if (candidate->text() == QStringLiteral("1280 x 720"))
            line = candidate;
    }
    QVERIFY(line);
    type(line, typed);
    const StreamQuality out = dialog.quality();
    QCOMPARE(QSize(out.width, out.height), size);
    // Ties the name to the size. For "1920X1080" both sides are false, since the changed size
    // brings a custom name; for a refused entry the size is still 1280 x 720 and the preset's name
    // must have stayed.
    QCOMPARE(out.name == given.name, size == QSize(1280, 720));
}

void OutputsUiTest::qualityVideoBitrate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("kbps");
    // The least rate is 50. A smaller number is raised to it, and text that is not a plain number
    // ends there too: "2500 kbps" gives 50, not 2500.
    QTest::newRow("30") << QStringLiteral("30") << 50;
    QTest::newRow("with a unit") << QStringLiteral("2500 kbps") << 50;
    QTest::newRow("not in the list") << QStringLiteral("6500") << 6500;
    // 99999999999 is beyond a 32-bit int, whose largest value is 2147483647, so it does not count
    // as a number and gives 50 as well.
    QTest::newRow("too large") << QStringLiteral("99999999999") << 50;
    // Just above the least rate, and taken as typed.
    QTest::newRow("51") << QStringLiteral("51") << 51;
}

void OutputsUiTest::qualityVideoBitrate()
{
    QFETCH(QString, typed);
    QFETCH(int, kbps);
    StreamingQualityDialog dialog{StreamQuality(), StreamingConfig()};
    QComboBox* rates = nullptr;
    // Relies on the rate being the dialog's only editable list. The comparison with "2500" below
    // confirms that the right one was found before anything is typed.
    for (QComboBox* list : dialog.findChildren<QComboBox*>()) {
        if (list->isEditable())
            rates = list;
    }
    QVERIFY(rates);
    QCOMPARE(rates->currentText(), QStringLiteral("2500"));
    type(rates->lineEdit(), typed);
    QCOMPARE(dialog.quality().videoKbps, kbps);
}

// "AV1" has no encoder here: it cannot be chosen and says why; the keys
// skip it. A stored "AV1" is still shown.
void OutputsUiTest::qualityFormatWithoutEncoder()
{
    {
        StreamingQualityDialog dialog{StreamQuality(), StreamingConfig()};
        auto* format = child<QComboBox>(dialog, "streamFormat");
        // A combo box keeps its entries in a QStandardItemModel unless it is given another model,
        // and such a model has flags and a tool tip for each entry. That allows one entry to be
        // switched off and explained while it stays in the list.
        auto* model = qobject_cast<QStandardItemModel*>(format->model());
        QStandardItem* av1 = model->item(format->findText(QStringLiteral("AV1")));
        QVERIFY(!(av1->flags() & Qt::ItemIsEnabled));
        QVERIFY2(av1->toolTip().contains(QStringLiteral("AV1 인코더가 없습니다")), qPrintable(av1->toolTip()));
        QVERIFY(model->item(format->findText(QStringLiteral("HEVC")))->isEnabled());
        format->setFocus();
        // The key goes through the combo box's own handling, which passes over entries that are
        // not enabled. Setting the index by program would not, so the test has to use the
        // keyboard.
        QTest::keyClick(format, Qt::Key_Down);
        QCOMPARE(format->currentText(), QStringLiteral("HEVC"));
        QCOMPARE(dialog.quality().format, QStringLiteral("HEVC"));
        QCOMPARE(dialog.quality().name, QStringLiteral("Custom HEVC 720p 2500kbps AAC 128kbps"));
    }
    // Now the format is already "AV1" when the dialog opens. The whole quality is compared, name
    // included: an entry that cannot be chosen must not be swapped for another just because the
    // dialog was opened.
    StreamQuality stored;
    stored.format = QStringLiteral("AV1");
    StreamingQualityDialog dialog(stored, StreamingConfig());
    QCOMPARE(child<QComboBox>(dialog, "streamFormat")->currentText(), QStringLiteral("AV1"));
    QCOMPARE(dialog.quality(), stored);
}

// Stored values the fixed lists do not offer show, and save, the first
// choice: a keyframe interval of 2.5 s, a source 0 or 5.
void OutputsUiTest::qualityChoicesNotOffered()
{
    struct Case {
        double keyframe;
        int source;
        QString shownKeyframe;
        double savedKeyframe;
    };
    // Case one: 2.5 is not in the list, so 0.5 shows and is saved, and source 0 becomes "Output
    // 1". Case two: 2 is kept, but source 5 lies outside 1 to 4 and becomes 1. Case three: 0.5 and
    // source 3 are both offered, so nothing changes.
    for (const Case& c : {Case{2.5, 0, QStringLiteral("0.5"), 0.5}, Case{2, 5, QStringLiteral("2"), 2.0},
                          Case{0.5, 3, QStringLiteral("0.5"), 0.5}}) {
        StreamingConfig streaming;
        streaming.keyframeSec = c.keyframe;
        StreamQuality quality;
        quality.source = c.source;
        StreamingQualityDialog dialog(quality, streaming);
        QStringList shown;
        for (QComboBox* list : dialog.findChildren<QComboBox*>())
            shown.append(list->currentText());
        QVERIFY2(shown.contains(c.shownKeyframe), qPrintable(shown.join(QLatin1Char('|'))));
        const bool offered = c.source >= 1 && c.source <= 4;
        QVERIFY(shown.contains(QStringLiteral("Output %1").arg(offered ? c.source : 1)));
        StreamingConfig out;
        dialog.storeShared(&out);
        QCOMPARE(out.keyframeSec, c.savedKeyframe);
        QCOMPARE(dialog.quality().source, offered ? c.source : 1);
        // The source is part of the quality, so replacing it makes the name a custom one. The
        // keyframe interval belongs to the shared configuration and leaves through storeShared()
        // instead.
        QCOMPARE(dialog.quality().name == quality.name, offered);
    }
}

// From the streaming settings: "⚙" and Cancel leave the slot and the shared
// values as they were, whatever was typed; Save takes both.
void OutputsUiTest::qualityCancelChangesNothing()
{
    Rig rig;
    StreamingSettingsDialog dialog(rig.engine, rig.manager.get());
    // A copy, since workingCopy() shows the dialog's live state and would change along with it.
    const StreamingConfig before = dialog.workingCopy();
    // Cancel comes first on purpose: it must leave the dialog as it was, so the Save round starts
    // from the same state and its results come from that round alone.
    for (const char* button : {"cancel", "save"}) {
        onNextModal([button](QWidget* modal) {
            auto* quality = qobject_cast<StreamingQualityDialog*>(modal);
            QVERIFY(quality);
            for (QComboBox* list : quality->findChildren<QComboBox*>()) {
                if (list->isEditable())
                    type(list->lineEdit(), QStringLiteral("6500"));
            }
            // Clicks every check box and so turns each one over. That is why strictCbr is expected
            // to be on after Save: it was off when the quality dialog opened.
            for (QCheckBox* box : quality->findChildren<QCheckBox*>())
                QTest::mouseClick(box, Qt::LeftButton);
            click(*quality, button);
        });
        click(dialog, "qualityDetails");
        if (QByteArray(button) == "cancel") {
            QCOMPARE(dialog.workingCopy(), before);
        } else {
            QCOMPARE(dialog.workingCopy().streamSlots[0].quality.videoKbps, 6500);
            QVERIFY(dialog.workingCopy().strictCbr);
            // A rate of 6500 turns the quality into a custom one, which matches no entry in the
            // list of presets, so no entry is selected.
            QCOMPARE(child<QComboBox>(dialog, "quality")->currentIndex(), -1);
        }
    }
}

// ---- the streaming status dialog ----

void OutputsUiTest::statusAllSlotsOff()
{
    Rig rig;
    // The slot is 0-based: slot 2 is shown as stream 3. It has a line although it is off because
    // it is the dialog's own; the other four slots are off too and have none.
    StreamingStatusDialog dialog(rig.engine, *rig.manager, 2);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("송출 로그"));
    QCOMPARE(child<QLabel>(dialog, "streamStatus")->text(),
             QStringLiteral("스트림 3: Off    00:00:00  0 kbps  프레임 0  드롭 0  재연결 0  "));
    QVERIFY(child<QPlainTextEdit>(dialog, "streamLog")->toPlainText().isEmpty());
}

// A slot in Error keeps its line, a stopped one loses it unless it is the
// dialog's own; the uptime runs past two digits of hours.
void OutputsUiTest::statusLinesFollowStates()
{
    Rig rig;
    StreamingStatusDialog dialog(rig.engine, *rig.manager, 0);
    auto* status = child<QLabel>(dialog, "streamStatus");
    rig.engine.setStreamStatus(3, StreamStatus::Live, QString());
    // 100 hours and 61 seconds in milliseconds, which reads 100:01:01. The hours neither wrap at
    // 24 nor get cut to two digits.
    rig.clock->advance(100LL * 3600 * 1000 + 61 * 1000);
    dialog.refresh();
    QStringList lines = status->text().split(QLatin1Char('\n'));
    // One line for the dialog's own slot, which is off, and one for slot 3, which is live. The
    // lines follow the order of the slots, not the order in which they became active.
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(QStringLiteral("스트림 1: Off  ")), qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(QStringLiteral("스트림 4: Live    100:01:01  0 kbps")), qPrintable(lines[1]));

    rig.engine.setStreamStatus(3, StreamStatus::Error, QStringLiteral("failed"));
    rig.engine.setStreamStatus(0, StreamStatus::Connecting, QString());
    dialog.refresh();
    lines = status->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(QStringLiteral("스트림 1: Connecting  ")));
    // The failed slot keeps its line, but its uptime is back to zero: 100:01:01 was the time it
    // had been live.
    QVERIFY(lines[1].startsWith(QStringLiteral("스트림 4: Error    00:00:00")));

    rig.engine.setStreamStatus(3, StreamStatus::Off, QString());
    rig.engine.setStreamStatus(0, StreamStatus::Off, QString());
    dialog.refresh();
    QCOMPARE(status->text().count(QLatin1Char('\n')), 0);
    QVERIFY(status->text().startsWith(QStringLiteral("스트림 1: Off")));

    // A negative time reads as zero. Milliseconds are cut off, not rounded: 3599999 is one
    // millisecond short of an hour and still reads 00:59:59.
    QCOMPARE(StreamingStatusDialog::uptimeText(-5), QStringLiteral("00:00:00"));
    QCOMPARE(StreamingStatusDialog::uptimeText(3599999), QStringLiteral("00:59:59"));
}

// The log view is replaced only when the log changed, keeps the last 1000
// lines, and the figures come from the source.
void OutputsUiTest::statusLogReplacedOnlyWhenChanged()
{
    // No rig is needed here: the dialog is given functions instead of an output manager, so the
    // test decides what figures and lines they answer.
    Engine engine(std::make_shared<ManualClock>(0));
    FakeStatus fake;
    fake.infos[1].status = StreamStatus::Live;
    fake.infos[1].url = QStringLiteral("rtmp://host/app/••••");
    fake.infos[1].kbps = 2499.5;
    fake.infos[1].frames = 1234;
    fake.infos[1].dropped = 5;
    fake.infos[1].attempts = 2;
    fake.infos[1].liveMs = 3723000;
    fake.infos[1].encoder = QStringLiteral("libx264 (software)");
    fake.log = {QStringLiteral("one"), QStringLiteral("two")};
    StreamingStatusDialog dialog(engine, fake.source(), 1);
    // Slot 1 reads as stream 2, 2499.5 is rounded to 2500, and 3723000 ms is 3600 + 2 x 60 + 3
    // seconds, so 01:02:03. The address is shown as the source gives it, with its key already
    // masked.
    QCOMPARE(child<QLabel>(dialog, "streamStatus")->text(),
             QStringLiteral("스트림 2: Live  rtmp://host/app/••••  01:02:03  2500 kbps  프레임 1234  드롭 5  재연결 2  "
                            "libx264 (software)"));
    auto* view = child<QPlainTextEdit>(dialog, "streamLog");
    QCOMPARE(view->toPlainText(), QStringLiteral("one\ntwo"));
    // Filling the view as the dialog opens counts as the first replacement, so the counter starts
    // from 1. Two refreshes with the same log must not raise it.
    QCOMPARE(dialog.logReplacements(), 1);
    dialog.refresh();
    dialog.refresh();
    QCOMPARE(dialog.logReplacements(), 1);
    fake.log.append(QStringLiteral("three"));
    dialog.refresh();
    dialog.refresh();
    QCOMPARE(dialog.logReplacements(), 2);
    QCOMPARE(view->toPlainText(), QStringLiteral("one\ntwo\nthree"));

    // A log that rolls at its cap, lines of another start, lines only taken
    // away: the view shows the newest 1000 lines of each.
    fake.log.clear();
    for (int i = 0; i < 1500; ++i)
        fake.log.append(QStringLiteral("line %1").arg(i));
    dialog.refresh();
    // Of 1500 lines the last 1000 remain, so the first one shown is number 1500 - 1000 = 500.
    QCOMPARE(view->blockCount(), 1000);
    QVERIFY(view->toPlainText().startsWith(QLatin1String("line 500\n")));
    QVERIFY(view->toPlainText().endsWith(QLatin1String("\nline 1499")));
    const QList<QList<QString>> logs{
        fake.log.mid(3) + QList<QString>{QStringLiteral("line 1500"), QStringLiteral("line 1501")},
        {QStringLiteral("new start"), QStringLiteral("line 1501")},
        {QStringLiteral("line 1501")},
        {QStringLiteral("line 1501"), QStringLiteral("line 1501")},
        {},
    };
    for (const QList<QString>& log : logs) {
        fake.log = log;
        const int before = dialog.logReplacements();
        dialog.refresh();
        QCOMPARE(dialog.logReplacements(), before + 1);
        const QList<QString> kept = log.mid(std::max<qsizetype>(0, log.size() - 1000));
        QCOMPARE(view->toPlainText(), kept.join(QLatin1Char('\n')));
    }

    // The view holds the source's lines and no others: a log rolling at
    // the output manager's cap drops its oldest lines from the view too,
    // and a new session whose first line repeats the last one shown shows
    // none of the old session's.
    const auto shows = [view](const QList<QString>& log) {
        // The number of blocks is compared as well as the text. An empty text view still has one
        // block, so this helper is right only for logs that have at least one line.
        return view->toPlainText() == log.join(QLatin1Char('\n')) && view->blockCount() == log.size();
    };
    fake.log.clear();
    // Fills the log exactly to the manager's cap. As the view keeps 1000 lines, shows() can hold
    // here only while kLogLines is no larger than that.
    for (int i = 0; i < media::OutputManager::kLogLines; ++i)
        fake.log.append(QStringLiteral("rolling %1").arg(i));
    dialog.refresh();
    QVERIFY(shows(fake.log));
    // One line leaves and one arrives before each refresh, so the length stays the same through
    // all 50 rounds. A change noticed by length alone would go unseen.
    for (int i = media::OutputManager::kLogLines; i < media::OutputManager::kLogLines + 50; ++i) {
        fake.log.removeFirst();
        fake.log.append(QStringLiteral("rolling %1").arg(i));
        dialog.refresh();
        QVERIFY2(shows(fake.log), qPrintable(QString::number(view->blockCount())));
    }
    // Two lines arrive and five leave between two refreshes, so the log gets shorter while it also
    // gains text.
    fake.log.append(QStringLiteral("more %1").arg(1));
    fake.log.append(QStringLiteral("more %1").arg(2));
    fake.log.remove(0, 5);
    dialog.refresh();
    QVERIFY(shows(fake.log));
    fake.log = {QStringLiteral("old session"), QStringLiteral("Connecting")};
    dialog.refresh();
    QVERIFY(shows(fake.log));
    // The new log begins with the line the old one ended on. Joining the two at that shared line
    // would leave "old session" at the top of the view.
    fake.log = {QStringLiteral("Connecting"), QStringLiteral("new session")};
    dialog.refresh();
    QVERIFY2(shows(fake.log), qPrintable(view->toPlainText()));
}

// ---- the streaming settings dialog ----

// Stream 1 has no follow box and offers no multi-bit-rate entry; a slot that
// follows stream 1 shows its quality, disabled, until unticked.
void OutputsUiTest::settingsStreamOneAndFollowers()
{
    Rig rig;
    // Slot 2 is given a quality of its own although it follows stream 1. The test needs the two to
    // differ, so that it can tell which one the dialog shows.
    rig.configure([](OutputConfig& config) {
        config.streaming.streamSlots[0].quality = outputs::qualityPresets()[5];
        config.streaming.streamSlots[0].quality.hardwareEncoder = false;
        config.streaming.streamSlots[2].quality = outputs::qualityPresets()[9];
        config.streaming.streamSlots[2].destination = QStringLiteral("Twitch");
    });
    StreamingSettingsDialog dialog(rig.engine, rig.manager.get());
    auto* follow = child<QCheckBox>(dialog, "followStream1");
    auto* quality = child<QComboBox>(dialog, "quality");
    auto* hardware = child<QCheckBox>(dialog, "hardwareEncoder");
    auto* destination = child<QComboBox>(dialog, "destination");
    // The dialog is not shown in this test, so isVisible() would be false for all its widgets.
    // isHidden() tells whether the widget itself was hidden, which is the question here.
    QVERIFY(follow->isHidden());
    // Stream 1 has 25 destinations and the later streams 27; "Stream 1 Multi-Bitrate" is one of
    // the two it lacks, as a stream cannot follow itself.
    QCOMPARE(destination->count(), 25);
    QCOMPARE(destination->findText(QStringLiteral("Stream 1 Multi-Bitrate")), -1);
    QVERIFY(quality->isEnabled());
    QVERIFY(!hardware->isChecked());

    click(dialog, "slot3");
    QCOMPARE(dialog.shownSlot(), 2);
    QVERIFY(!follow->isHidden());
    QVERIFY(follow->isChecked());
    QCOMPARE(destination->count(), 27);
    QCOMPARE(quality->currentText(), outputs::qualityPresets()[5].name);
    QVERIFY(!quality->isEnabled());
    QVERIFY(!child<QPushButton>(dialog, "qualityDetails")->isEnabled());
    QVERIFY(!hardware->isEnabled());
    // The box shows stream 1's software encoder, not the slot's own setting, which reappears below
    // as soon as the slot stops following.
    QVERIFY(!hardware->isChecked());

    // Unticking brings back the slot's own preset, unharmed by having shown stream 1's. Following
    // changes what is displayed and does not overwrite the slot.
    QTest::mouseClick(follow, Qt::LeftButton);
    QVERIFY(!follow->isChecked());
    QCOMPARE(quality->currentText(), outputs::qualityPresets()[9].name);
    QVERIFY(quality->isEnabled());
    QVERIFY(hardware->isChecked());
    QCOMPARE(dialog.workingCopy().streamSlots[2].useStream1Quality, false);
}

void OutputsUiTest::settingsDestinations()
{
    Rig rig;
    rig.configure([](OutputConfig& config) {
        config.streaming.streamSlots[0].destination = QStringLiteral("Custom Multi-Bitrate");
        config.streaming.streamSlots[0].url = QStringLiteral("rtmps://old.example/app");
    });
    StreamingSettingsDialog dialog(rig.engine, rig.manager.get());
    auto* destination = child<QComboBox>(dialog, "destination");
    auto* url = child<QLineEdit>(dialog, "url");
    // A stored destination that this slot does not offer is shown as "Custom RTMP Server". store()
    // then takes the shown choice into the working copy, so the old name is gone from there.
    QCOMPARE(destination->currentText(), QStringLiteral("Custom RTMP Server"));
    dialog.store();
    QCOMPARE(dialog.workingCopy().streamSlots[0].destination, QStringLiteral("Custom RTMP Server"));

    // A service's address replaces an "rtmps" one; a service without an
    // address leaves the line alone; an "srt://" address stays.
    choose(destination, QStringLiteral("YouTube Live"));
    QCOMPARE(url->text(), outputs::defaultUrl(QStringLiteral("YouTube Live")));
    QVERIFY(!url->text().isEmpty());
    // This service has no address of its own, so the one filled in for the service before it
    // stays.
    choose(destination, QStringLiteral("Castr"));
    QCOMPARE(url->text(), outputs::defaultUrl(QStringLiteral("YouTube Live")));
    type(url, QStringLiteral("srt://10.0.0.1:9000"));
    choose(destination, QStringLiteral("Twitch"));
    QCOMPARE(url->text(), QStringLiteral("srt://10.0.0.1:9000"));

    // SRT: the key line names the stream id, the placeholder and note say SRT.
    choose(destination, QStringLiteral("Custom SRT Server"));
    QCOMPARE(url->placeholderText(), QStringLiteral("srt://host:port?latency=200"));
    QCOMPARE(child<QLabel>(dialog, "note")->text(), QStringLiteral("SRT 송출 (Caller 모드, MPEG-TS)"));
    choose(destination, QStringLiteral("Facebook"));
    QVERIFY(child<QLabel>(dialog, "note")->text().startsWith(QStringLiteral("서비스 로그인형 목적지는")));
    // The working copy follows the choice at once; no call to store() is needed for the
    // destination.
    QCOMPARE(dialog.workingCopy().streamSlots[0].destination, QStringLiteral("Facebook"));
}

void OutputsUiTest::settingsNoneHidesButKeeps()
{
    Rig rig;
    StreamingSettingsDialog dialog(rig.engine, rig.manager.get());
    type(child<QLineEdit>(dialog, "url"), QStringLiteral("rtmp://keep.example/app"));
    type(child<QLineEdit>(dialog, "streamKey"), QStringLiteral("keepkey"));
    // The label is tidied when it is taken over: blanks at the ends go and runs of blanks inside
    // become one, so this reads "My channel".
    type(child<QLineEdit>(dialog, "streamLabel"), QStringLiteral("  My   channel "));
    choose(child<QComboBox>(dialog, "destination"), QStringLiteral("None"));
    for (const char* name : {"url", "streamKey", "streamLabel", "advanced"})
        QVERIFY2(child<QWidget>(dialog, name)->isHidden(), name);
    // Checked in the working copy because the lines are hidden now. Hiding must not be mistaken
    // for emptying: the address and the key are still there when another destination is chosen.
    const StreamDestination& slot = dialog.workingCopy().streamSlots[0];
    QCOMPARE(slot.destination, QStringLiteral("None"));
    QCOMPARE(slot.url, QStringLiteral("rtmp://keep.example/app"));
    QCOMPARE(slot.key, QStringLiteral("keepkey"));
    QCOMPARE(slot.label, QStringLiteral("My channel"));
    choose(child<QComboBox>(dialog, "destination"), QStringLiteral("Custom RTMP Server"));
    QVERIFY(!child<QWidget>(dialog, "url")->isHidden());
    QCOMPARE(child<QLineEdit>(dialog, "streamKey")->text(), QStringLiteral("keepkey"));
}

void OutputsUiTest::settingsPresetKeepsSourceAndEncoder()
{
    Rig rig;
    rig.configure([](OutputConfig& config) {
        config.streaming.streamSlots[0].quality.source = 3;
        config.streaming.streamSlots[0].quality.hardwareEncoder = false;
    });
    StreamingSettingsDialog dialog(rig.engine, rig.manager.get());
    const StreamQuality& preset = outputs::qualityPresets()[16];
    // A preset brings its name, size and profile, but the source and the choice of encoder stay
    // the slot's own. So source 3 and the software encoder survive, and the slot still carries the
    // preset's name.
    choose(child<QComboBox>(dialog, "quality"), preset.name);
    const StreamQuality& own = dialog.workingCopy().streamSlots[0].quality;
    QCOMPARE(own.name, preset.name);
    QCOMPARE(own.height, preset.height);
    QCOMPARE(own.profile, preset.profile);
    QCOMPARE(own.source, 3);
    QCOMPARE(own.hardwareEncoder, false);
}

// The slot button sends its 0-based slot; the all-streams button stops
// every slot while one is active, even when the shown one is off; each
// press first stores and applies the settings on screen.
void OutputsUiTest::settingsStartStopButtons()
{
    Rig rig;
    StreamingSettingsDialog dialog(rig.engine, rig.manager.get());
    click(dialog, "slot3");
    auto* slotButton = child<QPushButton>(dialog, "slotStartStop");
    QCOMPARE(slotButton->text(), QStringLiteral("3 시작"));
    choose(child<QComboBox>(dialog, "destination"), QStringLiteral("Custom RTMP Server"));
    type(child<QLineEdit>(dialog, "url"), QStringLiteral("rtmp://three.example/app"));
    click(dialog, "slotStartStop");
    // The button reads "3" and the function gets "2": captions count from 1, calls from 0.
    QCOMPARE(valuesOf(rig.calls, QStringLiteral("StartStreaming")), QStringList{QStringLiteral("2")});
    // The address was only typed, and no save button was pressed. That it is in the engine and in
    // the store shows that the start button stored the settings; without that the stream would
    // start with the old address.
    QCOMPARE(rig.engine.settings().outputs.config.streaming.streamSlots[2].url, QStringLiteral("rtmp://three.example/app"));
    QCOMPARE(storedConfig().streaming.streamSlots[2].url, QStringLiteral("rtmp://three.example/app"));

    rig.engine.setStreamStatus(0, StreamStatus::Live, QString());
    // Nothing refreshed the dialog by hand: it hears of the change from the engine and renames its
    // buttons.
    QCOMPARE(child<QPushButton>(dialog, "all")->text(), QStringLiteral("모두 정지"));
    click(dialog, "all");
    // One call with an empty value, which stands for all slots. The button stops them although the
    // dialog shows slot 3, which is off.
    QCOMPARE(valuesOf(rig.calls, QStringLiteral("StopStreaming")), QStringList{QString()});
    QCOMPARE(rig.engine.state().outputs.streams[0].status, StreamStatus::Off);
    QCOMPARE(child<QPushButton>(dialog, "all")->text(), QStringLiteral("모두 시작"));
    click(dialog, "all");
    QCOMPARE(valuesOf(rig.calls, QStringLiteral("StartStreaming")).last(), QString());

    rig.engine.setStreamStatus(2, StreamStatus::Live, QString());
    QCOMPARE(slotButton->text(), QStringLiteral("3 정지"));
    click(dialog, "slotStartStop");
    QCOMPARE(valuesOf(rig.calls, QStringLiteral("StopStreaming")).last(), QStringLiteral("2"));
}

// Error counts as not active: no colour, "시작"; live is red, connecting
// orange; the shown slot's button keeps its own green.
void OutputsUiTest::settingsStatesAndColours()
{
    Rig rig;
    StreamingSettingsDialog dialog(rig.engine, rig.manager.get());
    click(dialog, "slot3");
    const QString shownStyle = QStringLiteral("background:#0b6b1c;color:white;font-weight:bold");
    // Slot 3 is shown and has failed, slot 1 is live and slot 4 is reconnecting, so the checks
    // below meet each colour once, and slot 5 has none.
    rig.engine.setStreamStatus(2, StreamStatus::Error, QStringLiteral("failed"));
    rig.engine.setStreamStatus(0, StreamStatus::Live, QString());
    rig.engine.setStreamStatus(3, StreamStatus::Reconnecting, QString());
    QCOMPARE(child<QPushButton>(dialog, "slotStartStop")->text(), QStringLiteral("3 시작"));
    QCOMPARE(child<QPushButton>(dialog, "slotStartStop")->styleSheet(), QString());
    // Being shown decides this button's style. Its state appears on the start button instead,
    // which has no colour because a failed stream counts as stopped.
    QCOMPARE(child<QPushButton>(dialog, "slot3")->styleSheet(), shownStyle);
    QCOMPARE(child<QPushButton>(dialog, "slot1")->styleSheet(), QStringLiteral("background:#ff2d3d;color:white"));
    QCOMPARE(child<QPushButton>(dialog, "slot4")->styleSheet(), QStringLiteral("background:#e08a1a;color:white"));
    QCOMPARE(child<QPushButton>(dialog, "slot5")->styleSheet(), QString());
    // The button for all streams is red as long as some slot is active, here slots 1 and 4.
    QCOMPARE(child<QPushButton>(dialog, "all")->styleSheet(), QStringLiteral("background:#ff2d3d;color:white"));
    QVERIFY(child<QPushButton>(dialog, "slot3")->isChecked());
    QVERIFY(!child<QPushButton>(dialog, "slot1")->isChecked());

    // Without an output manager and an opener there is no status view.
    StreamingSettingsDialog alone(rig.engine, nullptr);
    QVERIFY(!child<QPushButton>(alone, "showStatus")->isEnabled());
    int opened = -1;
    alone.statusWindowOpener = [&opened](int slot) { opened = slot; };
    // Assigning the opener is a plain write to a field, which the dialog cannot notice.
    // refreshButtons() has to follow, or the status button would stay disabled.
    alone.refreshButtons();
    click(alone, "slot2");
    click(alone, "showStatus");
    QCOMPARE(opened, 1);
}

// The login lines take their texts as they stand; "저장 후 닫기" stores the
// slot with its key in the secret store, never in "outputs/config".
void OutputsUiTest::settingsAdvancedAndSaveKeepsKeyOutOfText()
{
    Rig rig;
    StreamingSettingsDialog dialog(rig.engine, rig.manager.get());
    dialog.show();
    dialog.activateWindow();
    // Focus events arrive only in an active window, and the key line changes its echo mode on
    // them. Without the wait the checks below would depend on timing.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* key = child<QLineEdit>(dialog, "streamKey");
    type(key, QStringLiteral("sk-live-123"));
    // The key is readable while the cursor is in its line and masked as soon as the focus moves
    // on.
    QCOMPARE(key->echoMode(), QLineEdit::Normal);
    child<QLineEdit>(dialog, "url")->setFocus();
    QCOMPARE(key->echoMode(), QLineEdit::Password);

    // Cancel first, so that it is seen to leave the slot at its defaults; the same entries with
    // "ok" are then taken over.
    for (const char* button : {"cancel", "ok"}) {
        onNextModal([button](QWidget* modal) {
            QCOMPARE(modal->windowTitle(), QStringLiteral("고급"));
            type(child<QLineEdit>(*modal, "username"), QStringLiteral(" user "));
            type(child<QLineEdit>(*modal, "password"), QStringLiteral("pw-secret"));
            QCOMPARE(child<QLineEdit>(*modal, "password")->echoMode(), QLineEdit::Password);
            auto* agent = child<QComboBox>(*modal, "userAgent");
            agent->setFocus();
            // One step down the list, so that the choice differs from the default and a lost
            // selection would show.
            QTest::keyClick(agent, Qt::Key_Down);
            click(*modal, button);
        });
        click(dialog, "advanced");
        const StreamDestination& slot = dialog.workingCopy().streamSlots[0];
        const bool ok = QByteArray(button) == "ok";
        // The blanks around the user name stay, unlike those of the label: login data goes to the
        // server as typed.
        QCOMPARE(slot.username, ok ? QStringLiteral(" user ") : QString());
        QCOMPARE(slot.password, ok ? QStringLiteral("pw-secret") : QString());
        QCOMPARE(slot.userAgent, ok ? QStringLiteral("Wirecast/FM 1.0") : QStringLiteral("FMLE/3.0"));
    }
    click(dialog, "saveClose");
    QVERIFY(!storedText().isEmpty());
    QVERIFY(!storedText().contains(QLatin1String("sk-live-123")));
    QVERIFY(!storedText().contains(QLatin1String("pw-secret")));
    QCOMPARE(SecretStore().read(OutputConfig::streamKeySecret(1)), QByteArray("sk-live-123"));
    // The text has no key, yet the loaded slot does: loading reads it back from the secret store.
    QCOMPARE(storedConfig().streaming.streamSlots[0].key, QStringLiteral("sk-live-123"));
    QCOMPARE(rig.engine.settings().outputs.config.streaming.streamSlots[0].password, QStringLiteral("pw-secret"));
}

// The operator stores slot 1's key; a caller on the network then gives the
// slot a key of its own. The window says so under the key, on that slot
// only; "저장 후 닫기" without typing keeps the caller's key for the run
// and the operator's in the store, and so does a profile added from the
// window; a key the operator types is stored, and the note is gone.
void OutputsUiTest::settingsStoreNoKeyACallerGave()
{
    Rig rig;
    // The wait for the active window is left to the callers: QVERIFY returns without a value, so
    // it can stand only in a function that returns nothing, and this one returns the dialog.
    const auto open = [&rig] {
        auto dialog = std::make_unique<StreamingSettingsDialog>(rig.engine, rig.manager.get());
        dialog->show();
        dialog->activateWindow();
        return dialog;
    };
    // isVisible() is right here, in contrast to the tests that never show their dialog, because
    // open() shows it first.
    const auto noted = [](const QWidget& dialog) { return child<QLabel>(dialog, "callerKey")->isVisible(); };
    const SecretStore vault;
    {
        auto dialog = open();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        type(child<QLineEdit>(*dialog, "url"), QStringLiteral("rtmp://live.example/app"));
        type(child<QLineEdit>(*dialog, "streamKey"), QStringLiteral("OPERATORKEY1"));
        QVERIFY(!noted(*dialog));
        click(*dialog, "saveClose");
    }
    QCOMPARE(vault.read(OutputConfig::streamKeySecret(1)), QByteArray("OPERATORKEY1"));

    FunctionCall call;
    call.function = QStringLiteral("StreamingSetKey");
    call.value = QStringLiteral("0,CALLERKEY8");
    // This flag marks the call as coming from the network. The key it brings counts as the
    // caller's and not the operator's, and the dialog and the store treat the two differently.
    call.untrustedPeer = true;
    call.peer = QStringLiteral("10.0.0.8");
    QVERIFY(rig.engine.dispatch(call).ok);
    QCOMPARE(rig.engine.settings().outputs.config.streaming.streamSlots[0].key, QStringLiteral("CALLERKEY8"));
    {
        auto dialog = open();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QVERIFY(noted(*dialog));
        // The caller's key is masked from the start, so opening the window does not reveal it.
        QCOMPARE(child<QLineEdit>(*dialog, "streamKey")->echoMode(), QLineEdit::Password);
        // Away to slot 2 and back: the note belongs to slot 1 and must follow the slot that is
        // shown.
        click(*dialog, "slot2");
        QVERIFY(!noted(*dialog));
        click(*dialog, "slot1");
        QVERIFY(noted(*dialog));
        onNextModal([](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            QVERIFY(input);
            input->setTextValue(QStringLiteral("Late show"));
            input->accept();
        });
        click(*dialog, "addProfile");
        // The key line still holds the caller's key and was not typed in. Saving therefore has to
        // leave the stored key alone: the checks below find the operator's in the store and the
        // caller's in the engine.
        click(*dialog, "saveClose");
    }
    QCOMPARE(vault.read(OutputConfig::streamKeySecret(1)), QByteArray("OPERATORKEY1"));
    QCOMPARE(storedConfig().streaming.streamSlots[0].key, QStringLiteral("OPERATORKEY1"));
    QVERIFY(!storedText().contains(QLatin1String("CALLERKEY8")));
    QCOMPARE(rig.engine.settings().outputs.config.streaming.streamSlots[0].key, QStringLiteral("CALLERKEY8"));
    QVERIFY(vault.read(ui::streamingprofiles::secretName(QStringLiteral("Late show"), OutputConfig::streamKeySecret(1)))
            != QByteArray("CALLERKEY8"));

    {
        auto dialog = open();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QVERIFY(noted(*dialog));
        // Typing makes the key the operator's own, so this time it reaches both the engine and the
        // store.
        type(child<QLineEdit>(*dialog, "streamKey"), QStringLiteral("OPERATORKEY2"));
        click(*dialog, "saveClose");
    }
    QCOMPARE(vault.read(OutputConfig::streamKeySecret(1)), QByteArray("OPERATORKEY2"));
    QCOMPARE(rig.engine.settings().outputs.config.streaming.streamSlots[0].key, QStringLiteral("OPERATORKEY2"));
    auto again = open();
    QVERIFY(QTest::qWaitForWindowActive(again.get()));
    QVERIFY(!noted(*again));
}

// With the lock on, a stop from the dialog is refused with an information
// box and nothing is sent; starting stays free.
void OutputsUiTest::settingsLockRefusesStop()
{
    Rig rig;
    StreamingSettingsDialog dialog(rig.engine, rig.manager.get());
    // Set after the dialog was made: the lock is read when a button is pressed, not when the
    // dialog opens.
    ui::padlock() = true;
    rig.engine.setStreamStatus(0, StreamStatus::Live, QString());
    for (const char* button : {"slotStartStop", "all"}) {
        QString title;
        QString text;
        onNextModal([&title, &text](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        click(dialog, button);
        QCOMPARE(title, QStringLiteral("송출 설정"));
        QCOMPARE(text, QStringLiteral("잠금 상태에서는 송출을(를) 멈출 수 없습니다"));
        // The stream still being live would not prove enough; the list of calls shows that the
        // request did not even reach the engine.
        QVERIFY(valuesOf(rig.calls, QStringLiteral("StopStreaming")).isEmpty());
        QCOMPARE(rig.engine.state().outputs.streams[0].status, StreamStatus::Live);
    }
    // The lock is still on here. Starting slot 2, which is off, goes through and sends its 0-based
    // number.
    click(dialog, "slot2");
    choose(child<QComboBox>(dialog, "destination"), QStringLiteral("Custom RTMP Server"));
    click(dialog, "slotStartStop");
    QCOMPARE(valuesOf(rig.calls, QStringLiteral("StartStreaming")), QStringList{QStringLiteral("1")});
}

void OutputsUiTest::profiles()
{
    Rig rig;
    StreamingSettingsDialog dialog(rig.engine, rig.manager.get());
    auto* list = child<QComboBox>(dialog, "profiles");
    auto* url = child<QLineEdit>(dialog, "url");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->currentText(), QStringLiteral("Default"));

    // "삭제" on "Default" does nothing.
    click(dialog, "deleteProfile");
    QCOMPARE(list->count(), 1);

    // Add: the suggested name is the current one with " COPY".
    auto addAs = [&dialog](const QString& name) {
        // The name is captured by value, since the handler runs later, when the name box appears
        // inside the click below.
        onNextModal([name](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            QVERIFY(input);
            QCOMPARE(input->windowTitle(), QStringLiteral("프로필 추가"));
            QCOMPARE(input->labelText(), QStringLiteral("새 프로필 이름"));
            QVERIFY(input->textValue().endsWith(QLatin1String(" COPY")));
            input->setTextValue(name);
            input->accept();
        });
        click(dialog, "addProfile");
    };
    type(url, QStringLiteral("rtmp://a.example/app"));
    // The blanks at the ends are dropped, so the profile is called "Show A".
    addAs(QStringLiteral("  Show A "));
    QCOMPARE(list->currentText(), QStringLiteral("Show A"));
    // The settings key holds the name's bytes in hexadecimal: "Show A" becomes 53686f772041 and
    // "show a" 73686f772061. The two stay apart even where keys ignore letter case, and a slash in
    // a name cannot open a group in QSettings.
    const QString keyA = QStringLiteral("outputs/streamingProfiles/") + QString::fromLatin1(QByteArray("Show A").toHex());
    QCOMPARE(ui::streamingprofiles::keyOf(QStringLiteral("Show A")), keyA);
    QVERIFY(QSettings().value(keyA).toString().contains(QLatin1String("rtmp://a.example/app")));
    QCOMPARE(OutputConfig::fromJson(QSettings().value(keyA).toString()).streaming.profile, QStringLiteral("Show A"));

    // Letter case makes another profile; adding an existing name overwrites.
    type(url, QStringLiteral("rtmp://lower.example/app"));
    addAs(QStringLiteral("show a"));
    // "Default", "Show A" and "show a". Adding "Show A" again changes its values but not this
    // number.
    QCOMPARE(list->count(), 3);
    type(url, QStringLiteral("rtmp://b.example/app"));
    addAs(QStringLiteral("Show A"));
    QCOMPARE(list->count(), 3);
    QVERIFY(QSettings().value(keyA).toString().contains(QLatin1String("rtmp://b.example/app")));

    // Switching saves the profile left and reads the one chosen; one never
    // stored keeps every value under its name.
    choose(list, QStringLiteral("show a"));
    QCOMPARE(url->text(), QStringLiteral("rtmp://lower.example/app"));
    choose(list, QStringLiteral("Default"));
    // "Default" has not been stored yet, so there is nothing to read: the address of the profile
    // just left stays on screen and now belongs to "Default".
    QCOMPARE(url->text(), QStringLiteral("rtmp://lower.example/app"));
    QCOMPARE(dialog.workingCopy().profile, QStringLiteral("Default"));
    QVERIFY(QSettings().contains(ui::streamingprofiles::keyOf(QStringLiteral("show a"))));
    choose(list, QStringLiteral("Show A"));
    QCOMPARE(url->text(), QStringLiteral("rtmp://b.example/app"));

    // Deleting leaves the values under "Default", which the next switch saves.
    click(dialog, "deleteProfile");
    QCOMPARE(list->currentText(), QStringLiteral("Default"));
    QCOMPARE(list->findText(QStringLiteral("Show A")), -1);
    QVERIFY(!QSettings().contains(keyA));
    QCOMPARE(url->text(), QStringLiteral("rtmp://b.example/app"));
    // Leaving "Default" writes it for the first time, with the address b that the deleted profile
    // left on screen.
    choose(list, QStringLiteral("show a"));
    StreamingConfig savedDefault;
    QVERIFY(ui::streamingprofiles::read(QStringLiteral("Default"), &savedDefault));
    QCOMPARE(savedDefault.streamSlots[0].url, QStringLiteral("rtmp://b.example/app"));

    // Profiles change neither the engine nor "outputs/config".
    QVERIFY(storedText().isEmpty());
    QCOMPARE(rig.engine.settings().outputs.config.streaming.streamSlots[0].url, QString());

    // A new dialog lists the stored profiles after "Default".
    StreamingSettingsDialog again(rig.engine, nullptr);
    QCOMPARE(child<QComboBox>(again, "profiles")->count(), 2);
    QCOMPARE(child<QComboBox>(again, "profiles")->itemText(0), QStringLiteral("Default"));
}

// A profile's keys and passwords go to secrets of its own: saving or
// switching profiles leaves the live slot's "stream-1-key" and the SRT
// passphrases alone; deleting a profile removes its secrets.
void OutputsUiTest::profileKeepsSecretsOfItsOwn()
{
    Rig rig;
    rig.configure([](OutputConfig& config) {
        config.streaming.streamSlots[0].key = QStringLiteral("LIVEKEY");
        config.net[0].srtPassphrase = QStringLiteral("live passphrase");
    });
    // configure() reaches only the engine, so the live key and passphrase are written here.
    // Otherwise there would be nothing in the secret store for the profiles to overwrite.
    ui::saveOutputConfig(rig.engine.settings().outputs.config);
    const SecretStore vault;
    QCOMPARE(vault.read(OutputConfig::streamKeySecret(1)), QByteArray("LIVEKEY"));

    StreamingSettingsDialog dialog(rig.engine, rig.manager.get());
    auto* key = child<QLineEdit>(dialog, "streamKey");
    QCOMPARE(key->text(), QStringLiteral("LIVEKEY"));
    type(key, QStringLiteral("PROFILEKEY"));
    onNextModal([](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        QVERIFY(input);
        // A long name with blanks, because the name of the secret is derived from it and must
        // still be one the secret store accepts.
        input->setTextValue(QStringLiteral("Evening show with a long name"));
        input->accept();
    });
    click(dialog, "addProfile");
    const QString name = QStringLiteral("Evening show with a long name");
    QVERIFY(!QSettings().value(ui::streamingprofiles::keyOf(name)).toString().contains(QLatin1String("PROFILEKEY")));
    const QString profileKey = ui::streamingprofiles::secretName(name, OutputConfig::streamKeySecret(1));
    QVERIFY2(SecretStore::validName(profileKey), qPrintable(profileKey));
    QCOMPARE(vault.read(profileKey), QByteArray("PROFILEKEY"));
    QVERIFY(SecretStore::validName(ui::streamingprofiles::secretName(QStringLiteral("Default"),
                                                                      OutputConfig::streamPasswordSecret(5))));

    // "Default" was not stored before, so the key line keeps "PROFILEKEY" until the next line
    // types over it. Leaving "Default" then saves "DEFAULTKEY" under that profile's secret.
    choose(child<QComboBox>(dialog, "profiles"), QStringLiteral("Default"));
    type(key, QStringLiteral("DEFAULTKEY"));
    choose(child<QComboBox>(dialog, "profiles"), name);
    QCOMPARE(key->text(), QStringLiteral("PROFILEKEY"));
    choose(child<QComboBox>(dialog, "profiles"), QStringLiteral("Default"));
    QCOMPARE(key->text(), QStringLiteral("DEFAULTKEY"));
    // After several switches the live key is still the one saved at the start: no profile wrote to
    // "stream-1-key".
    QCOMPARE(vault.read(OutputConfig::streamKeySecret(1)), QByteArray("LIVEKEY"));
    QCOMPARE(vault.read(OutputConfig::srtPassphraseSecret(1)), QByteArray("live passphrase"));

    choose(child<QComboBox>(dialog, "profiles"), name);
    click(dialog, "deleteProfile");
    // Only the profile's own secret goes with it. The checks after this one make sure that the
    // deletion does not reach the live key or the passphrase.
    QVERIFY(!vault.contains(profileKey));
    QCOMPARE(vault.read(OutputConfig::streamKeySecret(1)), QByteArray("LIVEKEY"));
    QCOMPARE(storedConfig().net[0].srtPassphrase, QStringLiteral("live passphrase"));
}

// The output controls open one dialog at the slot asked for, keep the edits
// of the slot it showed, and hand it their status window opener.
void OutputsUiTest::openedFromOutputControls()
{
    Rig rig;
    QWidget window;
    ui::OutputUi outputs(rig.engine, rig.manager.get(), &rig.frames, {}, &window);
    outputs.openStreamingSettings(2);
    // A QPointer turns null when the dialog is deleted, which lets the test watch for that further
    // down without touching a dead object.
    QPointer<StreamingSettingsDialog> dialog = outputs.streamingSettings();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->parentWidget(), &window);
    QCOMPARE(dialog->shownSlot(), 2);
    type(child<QLineEdit>(*dialog, "streamLabel"), QStringLiteral("third"));
    // A slot out of range is brought to the nearest one: 9 becomes 4, and -3 below becomes 0. The
    // dialog is the same one, moved to another slot.
    outputs.openStreamingSettings(9);
    QCOMPARE(outputs.streamingSettings(), dialog.data());
    QCOMPARE(dialog->shownSlot(), 4);
    // Moving to another slot took the typed label into the working copy, so it is not lost with
    // the lines it was typed in.
    QCOMPARE(dialog->workingCopy().streamSlots[2].label, QStringLiteral("third"));
    outputs.openStreamingSettings(-3);
    QCOMPARE(dialog->shownSlot(), 0);

    int opened = -1;
    outputs.setStatusWindowOpener([&opened](int slot) { opened = slot; });
    click(*dialog, "showStatus");
    QCOMPARE(opened, 0);

    // Without an opener the dialog opens a status window of its own.
    outputs.setStatusWindowOpener({});
    click(*dialog, "showStatus");
    auto* status = dialog->findChild<StreamingStatusDialog*>();
    QVERIFY(status);
    QVERIFY(status->isVisible());
    status->close();

    dialog->close();
    // The dialog is deleted by the event loop after it closes, not within close(), so the check
    // has to wait.
    QTRY_VERIFY(!dialog);
    outputs.openStreamingSettings(1);
    QVERIFY(outputs.streamingSettings());
    // The label was not saved before closing. The new dialog starts from the engine's
    // configuration, where slot 2 has none.
    QCOMPARE(outputs.streamingSettings()->workingCopy().streamSlots[2].label, QString());

    // One multi-recorder dialog at a time, deleted when closed.
    outputs.openRazuzOvurov();
    QPointer<ui::RazuzOvurovDialog> recorder = outputs.razuzOvurov();
    QVERIFY(recorder);
    QVERIFY(recorder->isVisible());
    QCOMPARE(recorder->parentWidget(), &window);
    outputs.openRazuzOvurov();
    QCOMPARE(outputs.razuzOvurov(), recorder.data());
    recorder->close();
    // Deletion is deferred here too; after it the output controls must answer null and not the old
    // address.
    QTRY_VERIFY(!recorder);
    QVERIFY(!outputs.razuzOvurov());
}

// ---- the multi-recorder dialog ----

void OutputsUiTest::multiRecorderDefaults()
{
    Rig rig;
    // One input of each sort: the camera gets a row below and the video does not, as it is hidden
    // until "unsupported" is ticked.
    addInputs(rig.engine, {{InputType::Camera, QStringLiteral("Cam")}, {InputType::Video, QStringLiteral("Clip")}});
    ui::RazuzOvurovDialog dialog(rig.engine, rig.manager.get());
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("멀티코더"));
    QVERIFY(formatButton(dialog, QStringLiteral("MP4"))->isChecked());
    QVERIFY(!formatButton(dialog, QStringLiteral("AVI"))->isChecked());
    QCOMPARE(child<QStackedWidget>(dialog, "pages")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(dialog, "bitrate")->currentText(), QStringLiteral("8"));
    QCOMPARE(child<QComboBox>(dialog, "profile")->currentText(), QStringLiteral("H264Baseline"));
    QVERIFY(child<QCheckBox>(dialog, "hardware")->isChecked());
    QCOMPARE(child<QComboBox>(dialog, "audioKbps")->currentText(), QStringLiteral("384"));
    QCOMPARE(child<QComboBox>(dialog, "quality")->currentText(), QStringLiteral("HQ"));
    QCOMPARE(child<QComboBox>(dialog, "codec")->currentText(), QStringLiteral("MPEG-2"));
    QCOMPARE(child<QComboBox>(dialog, "audio")->currentText(), QStringLiteral("Input"));
    QVERIFY(!child<QPushButton>(dialog, "wav")->isChecked());
    QVERIFY(child<QCheckBox>(dialog, "ndiOriginal")->isChecked());
    // Ticked but not to be changed: the box tells the operator what applies and offers no choice.
    QVERIFY(!child<QCheckBox>(dialog, "ndiOriginal")->isEnabled());
    QVERIFY(!child<QComboBox>(dialog, "newFile")->isEnabled());
    auto* table = child<QTableWidget>(dialog, "sources");
    QCOMPARE(rowLabels(table), (QStringList{QStringLiteral("Output 1"), QStringLiteral("Output 2"),
                                            QStringLiteral("Output 3"), QStringLiteral("Output 4"),
                                            QStringLiteral("Cam")}));
    // No folder of its own is configured for the multi-recorder, so its rows show the general
    // recording folder, in the platform's own notation.
    const QString folder = QDir::toNativeSeparators(rig.engine.settings().recordingDirectory());
    for (int r = 0; r < table->rowCount(); ++r) {
        QCOMPARE(table->item(r, 0)->checkState(), Qt::Unchecked);
        QCOMPARE(table->item(r, 1)->text(), QStringLiteral("00:00:00"));
        QCOMPARE(table->item(r, 2)->text(), QStringLiteral("0"));
        QCOMPARE(table->item(r, 3)->text(), folder);
    }
    // The row shows "Output 1" but carries "Output1", and it is the latter that goes into the list
    // of sources.
    QCOMPARE(table->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("Output1"));
    QCOMPARE(child<QPushButton>(dialog, "start")->text(), QStringLiteral("시작"));
    // The elapsed times the table shows.
    QCOMPARE(StreamingStatusDialog::uptimeText(3723000), QStringLiteral("01:02:03"));
    QCOMPARE(StreamingStatusDialog::uptimeText(qint64(100) * 3600000), QStringLiteral("100:00:00"));
}

// Unticked check boxes stand out from the dark window: the frame of the
// table's first-column boxes and of the option boxes differs clearly from
// the ground they are drawn on.
void OutputsUiTest::multiRecorderCheckBoxesShow()
{
    Rig rig;
    ui::RazuzOvurovDialog dialog(rig.engine, rig.manager.get());
    dialog.resize(900, 600);
    dialog.show();
    QCoreApplication::processEvents();
    // Answers the largest difference in grey, from 0 to 255, between the ground and the other
    // pixels of the area. The ground is taken from the middle of the right edge, so the area must
    // reach past the box there. QRect's right() and bottom() are the last pixels inside, hence the
    // loops that include them.
    const auto contrast = [](const QImage& picture, const QRect& area) {
        const QRgb ground = picture.pixel(area.right(), area.center().y());
        int most = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                most = std::max(most, std::abs(qGray(picture.pixel(x, y)) - qGray(ground)));
        }
        return most;
    };
    auto* table = child<QTableWidget>(dialog, "sources");
    QVERIFY(table->rowCount() > 0);
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
    // The viewport is pictured and not the table, since the rectangle of the row is in the
    // viewport's coordinates; the table's frame and header would shift it.
    const QImage rows = table->viewport()->grab().toImage();
    const QRect firstRow = table->visualItemRect(table->item(0, 0));
    // The box sits left of the text: the first 20 pixels of the row.
    const QRect box(firstRow.left(), firstRow.top(), 20, firstRow.height());
    QVERIFY2(contrast(rows, box) >= 80, qPrintable(QString::number(contrast(rows, box))));
    auto* unsupported = child<QCheckBox>(dialog, "unsupported");
    QVERIFY(!unsupported->isChecked());
    const QImage option = unsupported->grab().toImage();
    const QRect optionBox(0, 0, 18, unsupported->height());
    QVERIFY2(contrast(option, optionBox) >= 80, qPrintable(QString::number(contrast(option, optionBox))));
}

void OutputsUiTest::multiRecorderFormatsStoreTheirList()
{
    // A format other than the default, with values its page offers: opening must go to page 2 and
    // show them.
    Rig rig;
    rig.configure([](OutputConfig& config) {
        config.razuzOvurov.format = QStringLiteral("FFMPEG");
        config.razuzOvurov.videoBitrateMbps = 25;
        config.razuzOvurov.codec = QStringLiteral("ProRes");
    });
    {
        ui::RazuzOvurovDialog dialog(rig.engine, rig.manager.get());
        QCOMPARE(child<QStackedWidget>(dialog, "pages")->currentIndex(), 2);
        QCOMPARE(child<QComboBox>(dialog, "videoQuality")->currentText(), QStringLiteral("25"));
        QCOMPARE(child<QComboBox>(dialog, "codec")->currentText(), QStringLiteral("ProRes"));
        // Filling the lists sets them one after another. If that counted as a change by the
        // operator, half-filled values would be written over the stored ones here.
        QCOMPARE(rig.engine.settings().outputs.config.razuzOvurov.videoBitrateMbps, 25);
        QCOMPARE(rig.engine.settings().outputs.config.razuzOvurov.codec, QStringLiteral("ProRes"));
    }
    rig.configure([](OutputConfig& config) { config.razuzOvurov = RazuzOvurovConfig(); });
    ui::RazuzOvurovDialog dialog(rig.engine, rig.manager.get());
    dialog.show();
    choose(child<QComboBox>(dialog, "bitrate"), QStringLiteral("16"));
    // No save button is involved: a choice in this dialog is stored at once.
    QCOMPARE(storedConfig().razuzOvurov.videoBitrateMbps, 16);
    // Changing the format stores what the new page shows. Its lists are at 8 and "MPEG-2", so the
    // 16 chosen on the first page does not carry over.
    QTest::mouseClick(formatButton(dialog, QStringLiteral("FFMPEG")), Qt::LeftButton);
    QCOMPARE(child<QStackedWidget>(dialog, "pages")->currentIndex(), 2);
    for (const RazuzOvurovConfig& config :
         {rig.engine.settings().outputs.config.razuzOvurov, storedConfig().razuzOvurov}) {
        QCOMPARE(config.format, QStringLiteral("FFMPEG"));
        QCOMPARE(config.videoBitrateMbps, 8);
        QCOMPARE(config.codec, QStringLiteral("MPEG-2"));
    }
    QTest::mouseClick(formatButton(dialog, QStringLiteral("MP4")), Qt::LeftButton);
    // The first page kept its own choice of 16 while it was out of sight. It has no codec list, so
    // the codec is stored empty.
    QCOMPARE(storedConfig().razuzOvurov.videoBitrateMbps, 16);
    QCOMPARE(storedConfig().razuzOvurov.codec, QString());
    // Clicking the selected button keeps it selected.
    QTest::mouseClick(formatButton(dialog, QStringLiteral("MP4")), Qt::LeftButton);
    QVERIFY(formatButton(dialog, QStringLiteral("MP4"))->isChecked());
    QTest::mouseClick(formatButton(dialog, QStringLiteral("HQAVI")), Qt::LeftButton);
    QCOMPARE(child<QStackedWidget>(dialog, "pages")->currentIndex(), 1);
    QCOMPARE(formatButton(dialog, QStringLiteral("HQAVI"))->styleSheet(),
             QStringLiteral("background:#0b6b1c;color:white;font-weight:bold"));
    QCOMPARE(formatButton(dialog, QStringLiteral("MP4"))->styleSheet(), QString());
    // Only the multi-recorder part of the stored configuration is written.
    QCOMPARE(storedConfig().recordingFormat, QStringLiteral("MP4"));
}

void OutputsUiTest::multiRecorderOpeningStoresNothing()
{
    // Values no list of the dialog holds, as a preset or the settings file
    // may carry them.
    Rig rig;
    rig.configure([](OutputConfig& config) {
        config.razuzOvurov.videoBitrateMbps = 10;
        config.razuzOvurov.audioKbps = 256;
        config.razuzOvurov.profile = QStringLiteral("H264Extended");
    });
    const RazuzOvurovConfig before = rig.engine.settings().outputs.config.razuzOvurov;
    // Made after configure(), whose own change would otherwise be counted.
    QSignalSpy changes(&rig.engine, &Engine::outputsChanged);
    ui::RazuzOvurovDialog dialog(rig.engine, rig.manager.get());
    dialog.show();
    // The lists have to show something else for 10, 256 and "H264Extended". As long as the
    // operator changes nothing, that must stay a matter of display.
    QVERIFY(rig.engine.settings().outputs.config.razuzOvurov == before);
    QCOMPARE(changes.count(), 0);
    QVERIFY(storedText().isEmpty());
    // A change the operator makes is stored with what the lists show.
    QTest::mouseClick(child<QPushButton>(dialog, "wav"), Qt::LeftButton);
    QVERIFY(storedConfig().razuzOvurov.wav);
    QVERIFY(rig.engine.settings().outputs.config.razuzOvurov.wav);
    QCOMPARE(child<QPushButton>(dialog, "wav")->styleSheet(),
             QStringLiteral("background:#0b6b1c;color:white;font-weight:bold"));
}

void OutputsUiTest::multiRecorderSourcesInTickOrder()
{
    Rig rig;
    const QStringList keys = addInputs(rig.engine, {{InputType::Camera, QStringLiteral("A")},
                                                    {InputType::NDI, QStringLiteral("B")}});
    ui::RazuzOvurovDialog dialog(rig.engine, rig.manager.get());
    dialog.show();
    auto* table = child<QTableWidget>(dialog, "sources");
    QCOMPARE(table->rowCount(), 6);
    // Rows 0 to 3 are the outputs, so 4 is A and 5 is B. Ticking both gives A, B; unticking A
    // leaves B; ticking A again puts it at the end: B, A. The order of the ticks counts, not that
    // of the rows.
    for (int row : {4, 5, 4, 4})
        tickRow(table, row);
    const QStringList expected{keys[1], keys[0]};
    QCOMPARE(rig.engine.settings().outputs.config.razuzOvurov.sources, expected);
    QCOMPARE(storedConfig().razuzOvurov.sources, expected);
    // A rebuilt table shows the ticks it is given.
    addInputs(rig.engine, {{InputType::Stream, QStringLiteral("C")}});
    QCOMPARE(table->rowCount(), 7);
    QCOMPARE(table->item(4, 0)->checkState(), Qt::Checked);
    QCOMPARE(table->item(5, 0)->checkState(), Qt::Checked);
    QCOMPARE(table->item(6, 0)->checkState(), Qt::Unchecked);
    tickRow(table, 0);
    // "Output1" is the first row of the table but was ticked last, so it goes to the end of the
    // list.
    QCOMPARE(storedConfig().razuzOvurov.sources, expected + QStringList{QStringLiteral("Output1")});
}

void OutputsUiTest::multiRecorderUnsupportedInputsAfterYes()
{
    Rig rig;
    // The video comes first in the production, so once it is shown it must stand above the camera
    // and not at the end of the table.
    addInputs(rig.engine, {{InputType::Video, QStringLiteral("Clip")}, {InputType::Camera, QStringLiteral("Cam")}});
    ui::RazuzOvurovDialog dialog(rig.engine, rig.manager.get());
    dialog.show();
    auto* table = child<QTableWidget>(dialog, "sources");
    auto* box = child<QCheckBox>(dialog, "unsupported");
    QCOMPARE(table->rowCount(), 5);
    // The refusal comes first: it puts the box back to unticked, so the next click asks again.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString text;
        onNextModal([&text, answer](QWidget* modal) {
            auto* question = qobject_cast<QMessageBox*>(modal);
            QVERIFY(question);
            QCOMPARE(question->windowTitle(), QStringLiteral("멀티코더"));
            text = question->text();
            question->button(answer)->click();
        });
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(text, QStringLiteral("파일·이미지 입력의 ISO 녹화는 공식 지원 기능이 아니며 문제를 일으킬 수 있습니다. "
                                      "목록에 보이게 할까요?"));
        QCOMPARE(box->isChecked(), answer == QMessageBox::Yes);
    }
    QCOMPARE(rowLabels(table).mid(4), (QStringList{QStringLiteral("Clip"), QStringLiteral("Cam")}));
    QTest::mouseClick(box, Qt::LeftButton); // off again: no question
    QCOMPARE(rowLabels(table).mid(4), QStringList{QStringLiteral("Cam")});
}

void OutputsUiTest::multiRecorderStartStopAndLock()
{
    Rig rig;
    ui::RazuzOvurovDialog dialog(rig.engine, rig.manager.get());
    dialog.show();
    auto* start = child<QPushButton>(dialog, "start");
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(valuesOf(rig.calls, QStringLiteral("StartRazuzOvurov")).size(), 1);

    // The status is set by hand: the dialog follows what the engine reports and not the mere press
    // of its button.
    rig.engine.setRazuzOvurovStatus(true);
    QCOMPARE(start->text(), QStringLiteral("정지"));
    QCOMPARE(start->styleSheet(), QStringLiteral("background:#ff2d3d;color:white"));
    // While recording runs, whatever would change the recording is locked: folder, format, pages
    // and the rows of sources.
    QVERIFY(!child<QPushButton>(dialog, "folder")->isEnabled());
    QVERIFY(!formatButton(dialog, QStringLiteral("MP4"))->isEnabled());
    QVERIFY(!child<QStackedWidget>(dialog, "pages")->isEnabled());
    QVERIFY(!(child<QTableWidget>(dialog, "sources")->item(0, 0)->flags() & Qt::ItemIsEnabled));

    ui::padlock() = true;
    QString text;
    onNextModal([&text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(text, QStringLiteral("잠금 상태에서는 멀티코더를 멈출 수 없습니다"));
    // The refused press sent nothing. Once the lock is off, the same button sends exactly one
    // stop.
    QVERIFY(valuesOf(rig.calls, QStringLiteral("StopRazuzOvurov")).isEmpty());

    ui::padlock() = false;
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(valuesOf(rig.calls, QStringLiteral("StopRazuzOvurov")).size(), 1);
    rig.engine.setRazuzOvurovStatus(false);
    QCOMPARE(start->text(), QStringLiteral("시작"));
    QVERIFY(child<QPushButton>(dialog, "folder")->isEnabled());
    // The rows were disabled one by one through their flags, so they need checking apart from the
    // buttons.
    QVERIFY(child<QTableWidget>(dialog, "sources")->item(0, 0)->flags() & Qt::ItemIsEnabled);
}

// Every picture is written at its dialog's size; the second slot's differs
// from the first; a picture that cannot be saved is skipped.
void OutputsUiTest::pictures()
{
    Rig rig;
    // The first slot gets an address and the second an SRT destination, which gives the two
    // pictures something to differ in.
    rig.configure([](OutputConfig& config) {
        config.streaming.streamSlots[0].url = QStringLiteral("rtmp://pictures.example/app");
        config.streaming.streamSlots[1].destination = QStringLiteral("Custom SRT Server");
    });
    QWidget parent;
    const QString folder = dir_->filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(folder));
    const QStringList names{QStringLiteral("streaming_settings.png"), QStringLiteral("streaming_settings_slot2.png"),
                            QStringLiteral("streaming_quality.png"),  QStringLiteral("razuzovurov.png"),
                            QStringLiteral("output_settings.png"),    QStringLiteral("recording_setup.png")};
    ui::grabOutputWindows(rig.engine, folder, &parent);
    for (const QString& name : names) {
        const QImage image(QDir(folder).filePath(name));
        QVERIFY2(!image.isNull(), qPrintable(name));
    }
    const QImage first(QDir(folder).filePath(names[0]));
    const QImage second(QDir(folder).filePath(names[1]));
    // An exact size: a change to the dialog's layout, fonts or theme can alter it, and then this
    // line has to follow.
    QCOMPARE(first.size(), QSize(698, 443));
    QVERIFY(first != second);
    QCOMPARE(QImage(QDir(folder).filePath(QStringLiteral("razuzovurov.png"))).width() >= 100, true);
    // The windows made for the pictures are children of the given parent and must be gone on
    // return, or each round would leave another set behind.
    QVERIFY(parent.findChildren<QDialog*>().isEmpty());

    // A folder in the way of one picture: the others are still written.
    const QString other = dir_->filePath(QStringLiteral("other"));
    // Makes a folder with the name of the picture, so the file cannot be written there. This fails
    // in the same way whatever the user's rights are, unlike a write-protected folder.
    QVERIFY(QDir().mkpath(QDir(other).filePath(QStringLiteral("streaming_quality.png"))));
    ui::grabOutputWindows(rig.engine, other, &parent);
    for (const QString& name : names) {
        const QFileInfo file(QDir(other).filePath(name));
        // isFile() is false for the folder in the way and true for the other five pictures,
        // including those written after the failed one.
        QCOMPARE(file.isFile(), name != QStringLiteral("streaming_quality.png"));
    }
}

// Calls initMain() before it creates the application object, so the areas are in place before any
// test code runs. As the class is declared in a source file, the generated code for Q_OBJECT has
// to be included below.
QTEST_MAIN(OutputsUiTest)
#include "tst_outputsui.moc"
